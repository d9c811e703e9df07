#pragma once
// Reading one cell of an export as what the profile says it is. Nothing is
// guessed: a cell that does not read cleanly gives a German reason.
#include "Decimal.h"
#include "Measurements.h"
#include <QDateTime>
#include <QString>
#include <optional>

// Whether a value is the measurement or only the end of the instrument's
// measuring range: "> 299" and "OL" above it, "< 0,01" below it.
enum class ValueBound { Exact, Above, Below };

struct TCellNumber {
    std::optional<TDecimal> value; // none: the cell is empty (not measured); four places, as stored
    double exact = 0.0;            // as written, for judging: 0,30004 is above 0,3
    QString error;                 // German; set when the cell is no number
    ValueBound bound = ValueBound::Exact;
};

// How a column of measured values is written.
struct TValueColumn {
    bool decimalComma = true;
    QString unit;       // the column's, as the profile names it
    QString storedUnit; // the program's ("Ohm", "MOhm", "mA")
    QString rangeEnd;   // the top of the measuring range in the column's unit, for "OL"; plain, may be empty
};

// A measured value: digits with at most one decimal sign of the profile's
// kind, in the column's unit, converted to the stored unit. A unit of the
// same kind may follow the digits ("0,08Ohm", "19.99M", "> 299 MΩ"); "<"
// or ">" before them, or "OL", mark the end of the measuring range. "-",
// "---" and "n.g." are not measured. Anything else is refused, never
// trimmed into a number: a group separator, the other decimal sign, a unit
// of another kind.
TCellNumber parseMeasuredValue(const QString &cell, const TValueColumn &column, const QString &label);

// The verdict of a value that is only a range end, when the range decides
// it: above 299 MOhm passes a minimum of 1 MOhm. None: the true value may
// lie on either side of the limit.
std::optional<bool> boundedPasses(LimitKind kind, ValueBound bound, double figure, double limit);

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
