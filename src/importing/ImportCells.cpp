/*
 * Reads single export cells as measured values in the stored unit, pass or fail checks, protection
 * classes, device numbers and dates. Each parser gives the value with an empty error, an empty
 * result for an empty cell, or a German reason naming the label and the cell's text. Characters
 * are never stripped to force a number out of a cell. Dates written with a two-digit year are
 * moved to the century nearest TClock::today().
 */
#include "ImportCells.h"
#include "Clock.h"
#include "MeasuredUnits.h"
#include <QRegularExpression>

namespace {

QString quoted(const QString &text) { return QStringLiteral("„%1“").arg(text); }

// Lower case without spaces or dots, so "n.i.O." becomes "nio" and "nicht bestanden" becomes
// "nichtbestanden", the forms the lists in parseCheck hold.
QString normalizedCheck(const QString &cell)
{
    QString text = cell.trimmed().toLower();
    text.remove(u' ');
    text.remove(u'.');
    return text;
}

// Qt reads "yy" as 19yy; an instrument means the year nearest today
// ("04.12.26" written in 2026 is 2026, not 1926).
QDateTime nearestCentury(const QDateTime &read, const QString &format)
{
    // Only a format with "yy" but no "yyyy" has a two-digit year; any other value is returned as
    // read.
    if (!read.isValid() || !format.contains(QStringLiteral("yy")) || format.contains(QStringLiteral("yyyy")))
        return read;
    const int thisYear = TClock::today().year();
    const int twoDigits = read.date().year() % 100;
    // In 2026, a read 1926 gives twoDigits 26 and year 2026. A read 1999 gives 2099, which is 73
    // years ahead, more than 50, so it becomes 1999.
    int year = thisYear - thisYear % 100 + twoDigits;
    if (year - thisYear > 50)
        year -= 100;
    else if (thisYear - year > 50)
        year += 100;
    const QDate date(year, read.date().month(), read.date().day());
    // A day that does not exist in the moved year, such as 29 February, gives an invalid value,
    // which parseDateTime reports as a date not matching the format.
    return date.isValid() ? QDateTime(date, read.time()) : QDateTime();
}

} // namespace

TCellNumber parseMeasuredValue(const QString &cell, const TValueColumn &column, const QString &label)
{
    const QString text = cell.trimmed();
    static const QRegularExpression notMeasured(QStringLiteral("^(-+|n\\.\\s*g\\.?)$"), QRegularExpression::CaseInsensitiveOption);
    // An empty cell, "-", "---", "n.g." or "n. g" comes back with no value and no error: not
    // measured.
    if (text.isEmpty() || notMeasured.match(text).hasMatch())
        return {};
    const QChar decimal = column.decimalComma ? u',' : u'.';
    const QChar other = column.decimalComma ? u'.' : u',';
    // A refusal also has no value, but it carries an error; callers tell a refusal from an empty
    // cell by the error.
    const auto refuse = [&](const QString &why) {
        return TCellNumber{std::nullopt, 0.0, QStringLiteral("%1: %2 %3").arg(label, quoted(text), why), ValueBound::Exact};
    };
    const auto written = unitNamed(column.unit);
    const auto stored = unitNamed(column.storedUnit);
    if (!written || !stored)
        return refuse(QStringLiteral("hat keine bekannte Einheit."));
    const auto converted = [&](QString plain, const TUnit &unit, ValueBound bound) {
        // The decimal point moves by the difference of the written and the stored unit's powers,
        // so the text is in the stored unit before parsing. exact keeps every written place for
        // judging, while the TDecimal keeps four places in the C locale.
        plain = shiftedDecimal(plain, unit.power - stored->power);
        const auto value = TDecimal::parse(plain, 4, QLocale::c());
        return value ? TCellNumber{value, plain.toDouble(), {}, bound} : refuse(QStringLiteral("ist keine Zahl."));
    };
    // "OL" stands for the profile's range end, read in the column's unit and marked Above.
    if (text.compare(QStringLiteral("OL"), Qt::CaseInsensitive) == 0) {
        if (column.rangeEnd.isEmpty())
            return refuse(QStringLiteral("heißt „über dem Messbereich“; das Profil nennt für diese Spalte kein Ende des "
                                         "Messbereichs (JSON „messbereiche“)."));
        return converted(column.rangeEnd, *written, ValueBound::Above);
    }
    // Groups: an optional "<" or ">", digits mixed with dots and commas, and an optional unit that
    // starts with something other than a digit, space or separator.
    static const QRegularExpression form(QStringLiteral("^([<>])?\\s*(-?[\\d.,]+)\\s*([^\\d\\s.,][^\\d]*)?$"));
    const QRegularExpressionMatch parts = form.match(text);
    // The stricter test allows up to 13 digits and at most one decimal mark with up to 8 places,
    // so "1.234,5" is refused here.
    static const QRegularExpression number(QStringLiteral("^-?\\d{1,13}([.,]\\d{1,8})?$"));
    if (!parts.hasMatch() || !number.match(parts.captured(2)).hasMatch())
        return refuse(QStringLiteral("ist keine Zahl."));
    QString plain = parts.captured(2);
    // "0.3" in a column with decimal comma is refused, not read as 3 or as 0,3.
    if (plain.contains(other))
        return refuse(QStringLiteral("hat %1 als Dezimalzeichen, das Profil erwartet %2.")
                          .arg(quoted(QString(other)), quoted(QString(decimal))));
    if (plain.startsWith(u'-'))
        return refuse(QStringLiteral("ist negativ; ein Messwert ist nie kleiner als null."));
    TUnit unit = *written;
    if (const QString unitText = parts.captured(3).trimmed(); !unitText.isEmpty()) {
        // A unit in the cell replaces the column's but must share the stored unit's base; a unit
        // of another kind is refused with the units that would fit.
        const auto inCell = unitNamed(unitText, stored->base);
        if (!inCell || inCell->base != stored->base)
            return refuse(QStringLiteral("hat die Einheit %1; hier passt nur %2.")
                              .arg(quoted(unitText), unitsLike(column.storedUnit).join(QStringLiteral(", "))));
        unit = *inCell;
    }
    // The decimal mark becomes '.', because converted parses in the C locale.
    plain.replace(decimal, u'.');
    const QString sign = parts.captured(1);
    return converted(plain, unit, sign == u">" ? ValueBound::Above : sign == u"<" ? ValueBound::Below : ValueBound::Exact);
}

std::optional<bool> boundedPasses(LimitKind kind, ValueBound bound, double figure, double limit)
{
    // A bounded figure decides only when the whole open range lies on one side of the limit. Above
    // 299 against a minimum of 1 passes; Above 299 against a maximum of 1 fails; Above 0.5 against
    // a minimum of 1 gives none.
    switch (bound) {
    case ValueBound::Exact:
        break;
    case ValueBound::Above: // the true value is more than the figure
        if (figure >= limit)
            return kind == LimitKind::Minimum;
        return std::nullopt;
    case ValueBound::Below: // the true value is less than the figure
        if (figure <= limit)
            return kind == LimitKind::Maximum;
        return std::nullopt;
    }
    return kind == LimitKind::Maximum ? figure <= limit : figure >= limit;
}

TCellCheck parseCheck(const QString &cell, const QString &label)
{
    // Entries are compared after normalizedCheck, so they are written lower case without spaces or
    // dots.
    static const QStringList passed = {"bestanden", "io", "ok", "ja", "j", "1", "pass", "passed", "yes", "y", "gut", "+", "true"};
    static const QStringList failed = {"nichtbestanden", "nio", "fehler", "nein", "n", "0", "fail", "failed", "no", "-",
                                       "false", "nok"};
    const QString text = normalizedCheck(cell);
    if (text.isEmpty())
        return {};
    if (passed.contains(text))
        return {true, {}};
    if (failed.contains(text))
        return {false, {}};
    return {std::nullopt,
            QStringLiteral("%1: %2 heißt weder bestanden noch nicht bestanden.").arg(label, quoted(cell.trimmed()))};
}

TCellClass parseProtectionClass(const QString &cell)
{
    static const QRegularExpression written(QStringLiteral("^(?:SK|Schutzklasse)?\\s*(I{1,3}|[123])$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QString text = cell.trimmed();
    if (text.isEmpty())
        return {};
    const QRegularExpressionMatch match = written.match(text);
    if (!match.hasMatch())
        return {{}, QStringLiteral("Schutzklasse %1 ist keine der Klassen I, II und III.").arg(quoted(text))};
    const QString number = match.captured(1).toUpper();
    static const QStringList digits{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
    // Digits become Roman numerals ("2" gives "II"); a Roman class is kept, upper-cased.
    return {digits.contains(number) ? QString(number.toInt(), u'I') : number, {}};
}

std::optional<QString> parseDeviceNumber(const QString &cell)
{
    static const QRegularExpression digits(QStringLiteral("^\\d{1,18}$"));
    const QString text = cell.trimmed();
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    // Leading zeros drop out through the number: "0042" gives "42". Eighteen digits fit in a
    // qlonglong.
    return QString::number(text.toLongLong());
}

TCellDateTime parseDateTime(const QString &dateCell, const std::optional<QString> &timeCell, const QString &dateFormat,
                            const QString &timeFormat)
{
    const QString dateText = dateCell.trimmed();
    if (dateText.isEmpty())
        return {{}, QStringLiteral("Das Datum fehlt."), true};
    const QString timeText = timeCell ? timeCell->trimmed() : QString();
    if (timeCell && timeText.isEmpty())
        return {{}, QStringLiteral("Die Uhrzeit fehlt."), true};
    QDateTime value;
    // Three cases: a separate time cell; no time format, when the time is midnight; or date and
    // time read together from the date cell with the formats joined by a space.
    if (timeCell) {
        const QDate date = QDate::fromString(dateText, dateFormat);
        const QTime time = QTime::fromString(timeText, timeFormat);
        if (!date.isValid())
            return {{}, QStringLiteral("Datum „%1“ passt nicht zum Format %2.").arg(dateText, dateFormat)};
        if (!time.isValid())
            return {{}, QStringLiteral("Uhrzeit „%1“ passt nicht zum Format %2.").arg(timeText, timeFormat)};
        value = QDateTime(date, time);
    } else if (timeFormat.trimmed().isEmpty()) {
        const QDate date = QDate::fromString(dateText, dateFormat);
        if (date.isValid())
            value = QDateTime(date, QTime(0, 0));
    } else {
        value = QDateTime::fromString(dateText, dateFormat + u' ' + timeFormat);
    }
    value = nearestCentury(value, dateFormat);
    if (!value.isValid()) {
        // The message names the format that was actually tried.
        const QString format = timeCell || timeFormat.trimmed().isEmpty() ? dateFormat : dateFormat + u' ' + timeFormat;
        return {{}, QStringLiteral("Datum „%1“ passt nicht zum Format %2.").arg(dateText, format)};
    }
    return {value, {}};
}
