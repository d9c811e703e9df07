/*
 * Compares two PdfMakeup records, file and protocol, and turns each difference into a PdfFinding
 * holding a German sentence. Checks of the whole file come first (replacement text, page count,
 * document information), all with page 0. Then each page that both have gets checks of its
 * annotations, content streams and text. Texts are compared through comparable, which strips what
 * changes between printings; only when a page differs does firstDifference find and quote the
 * first differing line.
 */
#include "ProtocolPdfCheck.h"
#include "CountText.h"
#include <QRegularExpression>

namespace {

const QString kEdited = QStringLiteral("die Datei wurde nachträglich bearbeitet");

// The page's lines as compared, the empty ones left out.
QStringList comparableLines(const QString &page)
{
    QStringList lines;
    for (const QString &line : page.split(u'\n'))
        if (const QString c = comparable(line); !c.isEmpty())
            lines << c;
    return lines;
}

QString shortened(const QString &line)
{
    constexpr int kShown = 60;
    // Lines over 60 characters keep 59 and gain an ellipsis, so a 61-character line shows 59
    // characters plus "…".
    return line.size() > kShown ? line.left(kShown - 1) + u'…' : line;
}

// The first line that differs, on both sides ("nichts" past the end).
QString firstDifference(int page, const QString &inFile, const QString &inProtocol)
{
    const QStringList file = comparableLines(inFile);
    const QStringList protocol = comparableLines(inProtocol);
    qsizetype i = 0;
    // i stops at the first unequal line or at the end of the shorter list; when one page is a
    // prefix of the other, the longer side's next line is quoted against "nichts".
    while (i < file.size() && i < protocol.size() && file.at(i) == protocol.at(i))
        ++i;
    auto quoted = [](const QStringList &lines, qsizetype i) {
        return i < lines.size() ? QStringLiteral("„%1“").arg(shortened(lines.at(i))) : QStringLiteral("nichts");
    };
    return QStringLiteral("der Text des Protokolls weicht von der Datenbank ab: Seite %1 zeigt %2, das Protokoll %3; %4 (oder "
                          "Stammdaten wie Anschriften wurden seither geändert).")
        .arg(page)
        .arg(quoted(file, i), quoted(protocol, i), kEdited);
}

QStringList differingInfo(const PdfMakeup &file, const PdfMakeup &protocol)
{
    QStringList names = file.info.keys() + protocol.info.keys();
    names.removeDuplicates();
    // QMap::value gives an empty string for a missing name, so a name absent on one side and empty
    // on the other is not reported.
    names.removeIf([&](const QString &name) { return file.info.value(name) == protocol.info.value(name); });
    return names;
}

} // namespace

QString comparable(QString text)
{
    static const QRegularExpression printDate(QStringLiteral("Gedruckt am [0-9.]+"));
    // A later unchanged save gives a new fingerprint.
    static const QRegularExpression shortForm(QStringLiteral("Fingerabdruck [0-9a-f]{4}( [0-9a-f]{4}){3}"));
    static const QRegularExpression fullForm(QStringLiteral("SHA-256 [0-9a-f]{64}"));
    // Checked on its own; a protocol printed before identities has none.
    static const QRegularExpression identity(QStringLiteral("Datenbank [0-9a-f]{8}"));
    static const QRegularExpression space(QStringLiteral("\\s+"));
    // The patterns are applied before white space is collapsed, so they match only where the text
    // has the single blanks they contain.
    for (const QRegularExpression *r : {&printDate, &shortForm, &fullForm, &identity})
        text.remove(*r);
    return text.replace(space, QStringLiteral(" ")).trimmed();
}

QList<PdfFinding> differencesFromProtocol(const PdfMakeup &file, const PdfMakeup &protocol)
{
    QList<PdfFinding> findings;
    // Only replacement text present in file but absent in protocol is reported, not the reverse.
    if (file.actualText && !protocol.actualText)
        findings << PdfFinding{0, QStringLiteral("Das Protokoll enthält ersetzten Text (/ActualText); %1.").arg(kEdited)};
    if (file.pageTexts.size() != protocol.pageTexts.size())
        findings << PdfFinding{0, QStringLiteral("Die Datei hat %1, das Protokoll hat %2; %3.")
                                      .arg(countOf(file.pageTexts.size(), QStringLiteral("Seite"), QStringLiteral("Seiten")))
                                      .arg(protocol.pageTexts.size())
                                      .arg(kEdited)};
    if (const QStringList names = differingInfo(file, protocol); !names.isEmpty())
        findings << PdfFinding{0, QStringLiteral("Die Angaben der Datei (%1) weichen vom Protokoll ab; %2.")
                                      .arg(names.join(QStringLiteral(", ")), kEdited)};
    for (int i = 0; i < file.pageTexts.size() && i < protocol.pageTexts.size(); ++i) {
        const int page = i + 1;
        // value(i) gives 0 past the end of a list; only more annotations in file than in protocol
        // count, and fewer do not.
        if (file.annotations.value(i) > protocol.annotations.value(i))
            findings << PdfFinding{page, QStringLiteral("Das Protokoll enthält Anmerkungen (Seite %1); %2.").arg(page).arg(kEdited)};
        // Any difference in the number of content streams counts, in either direction.
        if (file.contentStreams.value(i) != protocol.contentStreams.value(i))
            findings << PdfFinding{page, QStringLiteral("Seite %1 hat %2, das Protokoll hat %3; %4.")
                                             .arg(page)
                                             .arg(countOf(file.contentStreams.value(i), QStringLiteral("Inhaltsstrom"),
                                                          QStringLiteral("Inhaltsströme")))
                                             .arg(protocol.contentStreams.value(i))
                                             .arg(kEdited)};
        if (comparable(file.pageTexts.at(i)) != comparable(protocol.pageTexts.at(i)))
            findings << PdfFinding{page, firstDifference(page, file.pageTexts.at(i), protocol.pageTexts.at(i))};
    }
    return findings;
}
