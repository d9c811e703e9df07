/*
 * Compares an export's header line with the header its profile remembers, and tells when the
 * profile's last header line is really a data row. exportHeader decodes the bytes with the
 * profile's encoding, takes as many leading lines as the profile skips and splits the last of them
 * with headerCells. headerDifference and headerIsARow then judge those cells and give a German
 * message, or an empty string when nothing is wrong.
 */
#include "ExportHeader.h"
#include "DelimitedText.h"
#include "ImportCells.h"
#include "TextDecoding.h"

QStringList headerCells(const QString &line, const TImportProfile &profile)
{
    // Only the first record of the split counts; value(0) gives an empty record when the line
    // splits into none, so an empty line gives no cells.
    QStringList cells = splitDelimited(line, profile.separator, profile.quote).records.value(0).cells;
    for (QString &cell : cells)
        cell = cell.trimmed();
    return cells;
}

QStringList exportHeader(const TImportProfile &profile, const QByteArray &bytes)
{
    if (profile.headerLines <= 0)
        return {};
    const TDecodedText decoded = decodeExport(bytes, profile.encoding);
    const TLeadingLines leading = leadingLines(decoded.text, profile.headerLines);
    // A file shorter than the header gives no header at all: with headerLines 6 and a three-line
    // file, the last line read would not be the header line.
    return leading.lines.size() == profile.headerLines ? headerCells(leading.lines.last(), profile) : QStringList();
}

QString headerDifference(const TImportProfile &profile, const QStringList &fileHeader)
{
    if (profile.header.isEmpty() || profile.header == fileHeader)
        return {};
    const qsizetype common = std::min(profile.header.size(), fileHeader.size());
    qsizetype first = 0;
    // first stops at the first differing column, or at common when one list is a prefix of the
    // other; cellText then names the shorter side "nichts". Profile [A, B, C] against file [A, B]
    // gives Spalte 3, file „nichts“, profile „C“.
    while (first < common && profile.header.at(first) == fileHeader.at(first))
        ++first;
    const auto cellText = [](const QStringList &cells, qsizetype i) {
        return i < cells.size() ? QStringLiteral("„%1“").arg(cells.at(i)) : QStringLiteral("nichts");
    };
    // Cells joined by a tab would look run together, so a tab-separated header is shown joined
    // with " | ".
    const QString separator = profile.separator == u'\t' ? QStringLiteral(" | ") : QString(profile.separator);
    return QStringLiteral("Die Kopfzeile der Datei ist nicht die, nach der das Profil „%1“ angelegt wurde: "
                          "die Spalten stehen vielleicht anders (nach einem Update des Prüfgeräts?). "
                          "In Spalte %2 steht %3, das Profil erwartet %4.\nProfil: %5\nDatei:  %6")
        .arg(profile.name)
        .arg(first + 1)
        .arg(cellText(fileHeader, first), cellText(profile.header, first), profile.header.join(separator),
             fileHeader.join(separator));
}

QString headerIsARow(const TImportProfile &profile, const QStringList &fileHeader, int line)
{
    const auto cellOf = [&](ImportField field) -> std::optional<QString> {
        const int column = profile.column(field);
        // Profile columns count from 1; column 0, or one past the header's end, gives no cell, and
        // then the header is not judged a row.
        return column > 0 && column <= fileHeader.size() ? std::optional<QString>(fileHeader.at(column - 1)) : std::nullopt;
    };
    const std::optional<QString> date = cellOf(ImportField::Date);
    const std::optional<QString> time = cellOf(ImportField::Time);
    if (!date || (profile.has(ImportField::Time) && !time))
        return {};
    // Only a date cell that parses with the profile's own formats makes the header a row; a title
    // such as "Datum" does not parse and gives an empty result.
    if (!parseDateTime(*date, time, profile.dateFormat, profile.timeFormat).value.isValid())
        return {};
    return QStringLiteral("Zeile %1 soll nach dem Profil die letzte Kopfzeile sein, ist aber eine Datenzeile (Datum „%2“). "
                          "Das Profil überspringt %3 Zeilen, die Datei hat wohl weniger Kopfzeilen; bitte „Kopfzeilen“ im "
                          "Profil prüfen.")
        .arg(line)
        .arg(*date)
        .arg(profile.headerLines);
}
