#include "ImportCells.h"
#include "Clock.h"
#include "MeasuredUnits.h"
#include <QRegularExpression>

namespace {

QString quoted(const QString &text) { return QStringLiteral("„%1“").arg(text); }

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
    if (!read.isValid() || !format.contains(QStringLiteral("yy")) || format.contains(QStringLiteral("yyyy")))
        return read;
    const int thisYear = TClock::today().year();
    const int twoDigits = read.date().year() % 100;
    int year = thisYear - thisYear % 100 + twoDigits;
    if (year - thisYear > 50)
        year -= 100;
    else if (thisYear - year > 50)
        year += 100;
    const QDate date(year, read.date().month(), read.date().day());
    return date.isValid() ? QDateTime(date, read.time()) : QDateTime();
}

} // namespace

TCellNumber parseMeasuredValue(const QString &cell, const TValueColumn &column, const QString &label)
{
    const bool decimalComma = column.decimalComma;
    const QString text = cell.trimmed();
    if (text.isEmpty())
        return {};
    const QChar decimal = decimalComma ? u',' : u'.';
    const QChar other = decimalComma ? u'.' : u',';
    static const QRegularExpression number(QStringLiteral("^-?\\d{1,13}([.,]\\d{1,8})?$"));
    const auto refuse = [&](const QString &why) {
        return TCellNumber{std::nullopt, 0.0, QStringLiteral("%1: %2 %3").arg(label, quoted(text), why)};
    };
    if (!number.match(text).hasMatch()) {
        static const QRegularExpression numberThenMore(QStringLiteral("^-?\\d+([.,]\\d+)?\\s*[^\\d.,\\s]\\S*$"));
        if (numberThenMore.match(text).hasMatch())
            return refuse(QStringLiteral("ist keine reine Zahl (Einheit oder Zeichen angehängt?). "
                                         "Werte werden nicht zurechtgelegt."));
        return refuse(QStringLiteral("ist keine Zahl."));
    }
    if (text.contains(other))
        return refuse(QStringLiteral("hat %1 als Dezimalzeichen, das Profil erwartet %2.")
                          .arg(quoted(QString(other)), quoted(QString(decimal))));
    if (text.startsWith(u'-'))
        return refuse(QStringLiteral("ist negativ; ein Messwert ist nie kleiner als null."));
    QString plain = text;
    plain.replace(decimal, u'.');
    const auto written = unitNamed(column.unit);
    const auto stored = unitNamed(column.storedUnit);
    if (written && stored)
        plain = shiftedDecimal(plain, written->power - stored->power);
    const auto value = TDecimal::parse(plain, 4, QLocale::c());
    if (!value)
        return refuse(QStringLiteral("ist keine Zahl."));
    return {value, plain.toDouble(), {}};
}

TCellCheck parseCheck(const QString &cell, const QString &label)
{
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
    return {digits.contains(number) ? QString(number.toInt(), u'I') : number, {}};
}

std::optional<QString> parseDeviceNumber(const QString &cell)
{
    static const QRegularExpression digits(QStringLiteral("^\\d{1,18}$"));
    const QString text = cell.trimmed();
    if (!digits.match(text).hasMatch())
        return std::nullopt;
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
        const QString format = timeCell || timeFormat.trimmed().isEmpty() ? dateFormat : dateFormat + u' ' + timeFormat;
        return {{}, QStringLiteral("Datum „%1“ passt nicht zum Format %2.").arg(dateText, format)};
    }
    return {value, {}};
}
