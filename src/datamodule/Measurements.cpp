/*
 * Judges the measurements of the kMeasurements table: the limit a protection class sets, whether a
 * value passes, and the whole inspection result. It also lists the value and flag columns that
 * statements read, each value followed by its flag.
 */
#include "Measurements.h"

double Measurement::limitFor(double rowLimit, const QString &schutzklasse) const
{
    return classOneApplies(schutzklasse) ? *classOneLimit : rowLimit;
}

bool Measurement::passes(double value, double limit) const
{
    return kind == LimitKind::Minimum ? value >= limit : value <= limit;
}

QStringList measurementColumns()
{
    QStringList columns;
    for (const Measurement &m : kMeasurements)
        columns << m.valueColumn() << m.flagColumn();
    return columns;
}

QStringList measurementFlagColumns(const QString &prefix)
{
    QStringList columns;
    for (const Measurement &m : kMeasurements)
        columns << prefix + m.flagColumn();
    return columns;
}

bool inspectionResult(bool visual, bool function, const std::array<std::optional<bool>, kMeasurementCount> &passed,
                      const QString &schutzklasse)
{
    bool result = visual && function;
    for (const Measurement &m : kMeasurements) {
        const std::optional<bool> &flag = passed[static_cast<size_t>(m.limitRow)];
        if (flag)
            result = result && *flag;
        else if (m.classOneOnly && schutzklasse == u"I")
            result = false;
    }
    return result;
}
