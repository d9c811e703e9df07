/*
 * Maps the spellings of a unit onto a table of eight units, each a power of ten of Ohm or A, and
 * moves a plain decimal's point by such a power. canonical() folds the spellings and unitNamed()
 * looks the result up in the table. baseOf() and unitsLike() both go through that lookup, so an
 * unknown unit has no base and no alternatives.
 */
#include "MeasuredUnits.h"
#include <QStringList>
#include <array>

namespace {

struct Known {
    const char *name; // UTF-8
    const char *base;
    int power;
};

constexpr std::array<Known, 8> kUnits{{
    {"mOhm", "Ohm", -3},
    {"Ohm", "Ohm", 0},
    {"kOhm", "Ohm", 3},
    {"MOhm", "Ohm", 6},
    {"GOhm", "Ohm", 9},
    {"µA", "A", -6},
    {"mA", "A", -3},
    {"A", "A", 0},
}};

TUnit unitOf(const Known &k) { return {QString::fromUtf8(k.name), QString::fromUtf8(k.base), k.power}; }

// One spelling per unit: the ohm sign and "ohm" become "Ohm", the Greek mu
// and a "u" before "A" the micro sign.
QString canonical(QString text)
{
    text = text.trimmed();
    text.replace(QChar(0x03A9), QStringLiteral("Ohm")); // Ω, Greek capital omega
    text.replace(QChar(0x2126), QStringLiteral("Ohm")); // Ω, the ohm sign
    text.replace(QChar(0x03BC), QChar(0x00B5));         // μ, Greek mu
    // After the symbols are replaced, "ohm" at the end in any letter case is rewritten, so "kohm"
    // becomes "kOhm".
    if (text.endsWith(QStringLiteral("ohm"), Qt::CaseInsensitive))
        text = text.chopped(3) + QStringLiteral("Ohm");
    // Only the whole text "uA" is rewritten; "u" before anything else is left as it is.
    if (text == u"uA")
        text = QString(QChar(0x00B5)) + u'A';
    return text;
}

} // namespace

std::optional<TUnit> unitNamed(const QString &text, const QString &baseOfColumn)
{
    QString name = canonical(text);
    static const QStringList prefixes{QStringLiteral("m"), QStringLiteral("k"), QStringLiteral("M"), QStringLiteral("G"),
                                      QString(QChar(0x00B5)), QStringLiteral("u")};
    // A bare prefix is completed with the column's base: "M" in an Ohm column gives "MOhm", while
    // "u" there gives "uOhm", which is not in the table.
    if (!baseOfColumn.isEmpty() && prefixes.contains(name))
        name = canonical(name + baseOfColumn);
    for (const Known &k : kUnits)
        if (name == QString::fromUtf8(k.name))
            return unitOf(k);
    return std::nullopt;
}

QString baseOf(const QString &storedUnit)
{
    const auto unit = unitNamed(storedUnit);
    return unit ? unit->base : QString();
}

QStringList unitsLike(const QString &storedUnit)
{
    QStringList names;
    const QString base = baseOf(storedUnit);
    for (const Known &k : kUnits)
        if (QString::fromUtf8(k.base) == base)
            names << QString::fromUtf8(k.name);
    return names;
}

QString shiftedDecimal(const QString &plain, int power)
{
    const qsizetype point = plain.indexOf(u'.');
    const QString whole = point < 0 ? plain : plain.left(point);
    QString digits = whole + (point < 0 ? QString() : plain.mid(point + 1));
    // ("1.5", 3): digits "15", point at 4, padded to "1500"; ("450", -3): point at 0, so one zero
    // goes in front and the point lands after it, giving "0.450".
    qsizetype newPoint = whole.size() + power;
    if (newPoint <= 0) {
        digits = QString(-newPoint + 1, u'0') + digits;
        newPoint = 1;
    } else if (newPoint > digits.size()) {
        digits += QString(newPoint - digits.size(), u'0');
    }
    return newPoint == digits.size() ? digits : digits.left(newPoint) + u'.' + digits.mid(newPoint);
}
