#pragma once
// Reading one cell of an export as what the profile says it is. Nothing is
// guessed: a cell that does not read cleanly gives a German reason.
#include "Decimal.h"
#include <QDateTime>
#include <QString>
#include <optional>

struct TCellNumber {
    std::optional<TDecimal> value; // none: the cell is empty (not measured); four places, as stored
    double exact = 0.0;            // as written, for judging: 0,30004 is above 0,3
    QString error;                 // German; set when the cell is no number
};

// How a column of measured values is written.
struct TValueColumn {
    bool decimalComma = true;
    QString unit;       // the column's, as the profile names it
    QString storedUnit; // the program's ("Ohm", "MOhm", "mA")
};

// A measured value: digits with at most one decimal sign of the profile's
// kind, in the column's unit, converted to the stored unit. A unit, a group
// separator or the other decimal sign is refused, never stripped.
TCellNumber parseMeasuredValue(const QString &cell, const TValueColumn &column, const QString &label);

struct TCellCheck {
    std::optional<bool> passed; // none: the cell is empty
    QString error;
};

// A pass or fail text as instruments write it ("bestanden", "i.O.", "OK",
// "ja", "1", "pass"; "nicht bestanden", "n.i.O.", "Fehler", "nein", "0",
// "fail").
TCellCheck parseCheck(const QString &cell, const QString &label);

struct TCellClass {
    QString schutzklasse; // "I", "II", "III"; empty: the cell is empty
    QString error;
};

// A protection class as instruments write it ("SK II", "Schutzklasse 2",
// "II", "2").
TCellClass parseProtectionClass(const QString &cell);

// A device number: digits only, up to 18; leading zeros do not count.
std::optional<QString> parseDeviceNumber(const QString &cell);

struct TCellDateTime {
    QDateTime value; // invalid: missing or unreadable, error says which
    QString error;
    bool missing = false;
};

// The date cell, and the time cell when the profile has one; with no time
// cell the time is read from the date cell when a time format is given.
// A two-digit year ("yy") is the year of that ending nearest today.
TCellDateTime parseDateTime(const QString &dateCell, const std::optional<QString> &timeCell, const QString &dateFormat,
                            const QString &timeFormat);
