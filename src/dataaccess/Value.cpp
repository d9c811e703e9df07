/*
 * Converts a TValue to plain integer, decimal, date-time and text values, as the field accessors
 * use them. Each function tries the variant's alternatives in turn and returns a neutral result
 * (0, a zero decimal, an invalid QDateTime or an empty string) for null or an alternative it does
 * not handle.
 */
#include "Value.h"

qint64 valueToInteger(const TValue &v)
{
    if (const auto *n = std::get_if<qint64>(&v))
        return *n;
    if (const auto *d = std::get_if<TDecimal>(&v))
        return d->rescaled(0).units();
    if (const auto *f = std::get_if<double>(&v))
        return static_cast<qint64>(*f);
    // Text that is not a whole number gives 0: "12.5" reads as 0.
    if (const auto *s = std::get_if<QString>(&v))
        return s->toLongLong();
    return 0;
}

TDecimal valueToDecimal(const TValue &v, int emptyScale)
{
    if (const auto *d = std::get_if<TDecimal>(&v))
        return *d;
    // An integer becomes scale 0 and a double scale 8; text, dates and null give zero at
    // emptyScale.
    if (const auto *n = std::get_if<qint64>(&v))
        return TDecimal(*n, 0);
    if (const auto *f = std::get_if<double>(&v))
        return TDecimal::fromDouble(*f, 8);
    return TDecimal(0, emptyScale);
}

QDateTime valueToDateTime(const TValue &v)
{
    if (const auto *t = std::get_if<TTimestamp>(&v))
        return t->toDateTime();
    // A bare date reads as midnight of that day.
    if (const auto *d = std::get_if<QDate>(&v))
        return QDateTime(*d, QTime(0, 0));
    return QDateTime();
}

QString valueToPlainText(const TValue &v)
{
    if (const auto *s = std::get_if<QString>(&v))
        return *s;
    if (const auto *n = std::get_if<qint64>(&v))
        return QString::number(*n);
    if (const auto *d = std::get_if<TDecimal>(&v))
        return d->toPlainString();
    // 15 significant digits, with no locale grouping or separator.
    if (const auto *f = std::get_if<double>(&v))
        return QString::number(*f, 'g', 15);
    if (const auto *t = std::get_if<TTimestamp>(&v))
        return t->toDate().toString(Qt::ISODate) + u'T' + t->toTime().toString(Qt::ISODate); // as stored, in no zone
    if (const auto *d = std::get_if<QDate>(&v))
        return d->toString(Qt::ISODate);
    return QString();
}
