#pragma once
// The units an instrument writes a measured value in, and the shift of the
// decimal point that brings a value into the unit the program stores
// (Ohm, MOhm, mA). Every unit here is a power of ten of Ohm or ampere, so a
// value converts exactly, as written, never through a double.
#include <QString>
#include <optional>

struct TUnit {
    QString name;  // canonical: "mOhm", "Ohm", "kOhm", "MOhm", "µA", "mA", "A"
    QString base;  // "Ohm" or "A"
    int power = 0; // of ten, against the base
};

// A unit as written in a profile or behind a value: "Ω", "MΩ", "ohm",
// "uA", "μA" (Greek mu) and "µA" (micro sign) are all understood.
// A bare prefix ("M", "k", "m", "µ") names that prefix of baseOfColumn
// ("19.99M" in a resistance column). None: not a unit of resistance or
// current.
std::optional<TUnit> unitNamed(const QString &text, const QString &baseOfColumn = QString());

// "Ohm" for "MOhm", "A" for "mA".
QString baseOf(const QString &storedUnit);

// The units a column of the measurement stored in storedUnit may be
// written in, for the profile dialog.
QStringList unitsLike(const QString &storedUnit);

// Plain digits with '.' ("450", "0.08") moved by power places of ten:
// ("450", -3) gives "0.450".
QString shiftedDecimal(const QString &plain, int power);
