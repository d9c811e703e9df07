/*
 * Reads, checks and writes import profiles: a fixed table gives each field its JSON key and German
 * label, and the JSON form and the German check of a profile are built on that table. fromJsonText
 * parses the bytes and hands the object to fromJson. fromJson starts from a default profile,
 * overrides whatever keys are present and keeps only the first fault it meets. problem() is asked
 * only when reading found no fault. toJson writes the same keys, leaving out unset columns and
 * units or range ends that add nothing. Unit spellings are checked through MeasuredUnits against
 * the measurement catalogue, whose order the value fields follow.
 */
#include "ImportProfile.h"
#include "Measurements.h"
#include "MeasuredUnits.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <algorithm>

// Value0 to Value4 stand for the measurement catalogue place by place, so units and rangeEnds,
// sized by the value field count, can be indexed by catalogue place.
static_assert(kImportValueCount == kMeasurementCount);

namespace {

// The entries must follow the order of ImportField, because importFieldInfo and problem() index
// this table by the enum's value; the keys name columns, units and range ends in a profile file.
constexpr std::array<ImportFieldInfo, kImportFieldCount> kFields{{
    {ImportField::Customer, "kunde", "Kunde"},
    {ImportField::DeviceNumber, "nummer", "Prüflingsnummer"},
    {ImportField::Payload, "qrcode", "QR-Code des Etiketts"},
    {ImportField::Date, "datum", "Datum"},
    {ImportField::Time, "uhrzeit", "Uhrzeit"},
    {ImportField::Inspector, "pruefer", "Prüfer"},
    {ImportField::Value0, "schutzleiterwiderstand", "Schutzleiterwiderstand"},
    {ImportField::Value1, "isolationswiderstand", "Isolationsprüfung"},
    {ImportField::Value2, "ersatzableitstrom", "Ersatzableitstrom"},
    {ImportField::Value3, "differenzstrom", "Differenzstrom"},
    {ImportField::Value4, "beruehrungsstrom", "Berührungsstrom"},
    {ImportField::Visual, "sichtpruefung", "Sichtprüfung"},
    {ImportField::Function, "funktionspruefung", "Funktionsprüfung"},
    {ImportField::Verdict, "urteil", "Urteil des Messgeräts"},
    {ImportField::Remark, "bemerkung", "Bemerkung"},
    {ImportField::ProtectionClass, "schutzklasse", "Schutzklasse"},
}};

const char *const kEncodingNames[] = {"UTF-8", "ISO 8859-1", "Windows-1252"};

// A missing key yields the fallback, and the two characters backslash and t stand for a tab, as
// toJson writes it; any other length keeps the fallback and records a fault only if none is
// recorded yet, so the first fault wins.
QChar singleChar(const QJsonObject &o, const char *key, QChar fallback, QString *error)
{
    const QString text = o.value(QLatin1String(key)).toString(QString(fallback));
    if (text == u"\\t")
        return u'\t';
    if (text.size() != 1) {
        if (error->isEmpty())
            *error = QStringLiteral("„%1“ muss genau ein Zeichen sein, nicht „%2“.").arg(QLatin1String(key), text);
        return fallback;
    }
    return text.at(0);
}

// The unit of every value column whose unit is not the stored one.
QJsonObject unitsJson(const TImportProfile &p)
{
    QJsonObject object;
    // Only units that differ from the stored one are written; an absent entry reads back as empty,
    // which unit() turns into the stored unit again.
    for (const Measurement &m : kMeasurements)
        if (const QString unit = p.units[static_cast<size_t>(m.limitRow)]; !unit.isEmpty() && unit != m.germanUnit())
            object.insert(QLatin1String(importFieldInfo(valueField(m.limitRow)).key), unit);
    return object;
}

// Values without a range end are left out and read back as empty, which keeps "OL" refused for
// them.
QJsonObject rangeEndsJson(const TImportProfile &p)
{
    QJsonObject object;
    for (const Measurement &m : kMeasurements)
        if (const QString end = p.rangeEnds[static_cast<size_t>(m.limitRow)]; !end.isEmpty())
            object.insert(QLatin1String(importFieldInfo(valueField(m.limitRow)).key), end);
    return object;
}

// The place of a measured value in the catalogue by its JSON key; -1 for
// any other key.
int measurementOfKey(const QString &key)
{
    const auto *info = std::find_if(kFields.begin(), kFields.end(), [&](const ImportFieldInfo &f) { return key == QLatin1String(f.key); });
    // E.g. "isolationswiderstand" is Value1, place 1; "kunde" gives a negative place and
    // "bemerkung" (Remark) place 8, past the last value, so both become -1.
    const int measurement = info == kFields.end() ? -1 : static_cast<int>(info->field) - static_cast<int>(ImportField::Value0);
    return measurement >= 0 && measurement < kImportValueCount ? measurement : -1;
}

} // namespace

const std::array<ImportFieldInfo, kImportFieldCount> &importFields() { return kFields; }

// Indexing by the enum's value is right only because kFields lists the fields in enum order.
const ImportFieldInfo &importFieldInfo(ImportField field) { return kFields[static_cast<size_t>(field)]; }

ImportField valueField(int measurement) { return static_cast<ImportField>(static_cast<int>(ImportField::Value0) + measurement); }

// The names are listed in the order of TextEncoding, so the enum value is the index.
QString encodingName(TextEncoding encoding) { return QString::fromLatin1(kEncodingNames[static_cast<int>(encoding)]); }

std::optional<TextEncoding> encodingFromName(const QString &name)
{
    // Letter case is ignored, so "utf-8" or "windows-1252" are accepted too.
    for (int i = 0; i < 3; ++i)
        if (name.compare(QLatin1String(kEncodingNames[i]), Qt::CaseInsensitive) == 0)
            return static_cast<TextEncoding>(i);
    return std::nullopt;
}

QString TImportProfile::unit(int measurement) const
{
    const QString set = units[static_cast<size_t>(measurement)];
    // An empty entry means the column is written in the unit the program stores for that
    // measurement.
    return set.isEmpty() ? kMeasurements[static_cast<size_t>(measurement)].germanUnit() : set;
}

// With no field mapped every entry is 0, and so is the result.
int TImportProfile::lastColumn() const { return *std::max_element(columns.begin(), columns.end()); }

QString TImportProfile::problem() const
{
    // The checks run in a fixed order and the first that fails is returned, so the user sees one
    // problem at a time.
    if (name.trimmed().isEmpty())
        return QStringLiteral("Das Profil braucht einen Namen.");
    if (name.trimmed().size() > kProfileNameLength)
        return QStringLiteral("Der Name eines Profils darf höchstens %1 Zeichen lang sein.").arg(kProfileNameLength);
    if (separator == quote)
        return QStringLiteral("Trennzeichen und Anführungszeichen müssen verschieden sein.");
    if (separator == u'\n' || separator == u'\r' || separator.isNull())
        return QStringLiteral("Das Trennzeichen darf kein Zeilenende sein.");
    // With both set, a value such as 0,3 would split into two cells.
    if (decimalComma && separator == u',')
        return QStringLiteral("Mit Komma als Trennzeichen kann das Dezimalzeichen nicht auch ein Komma sein.");
    // The device is found either from the label's code alone or from customer and number together.
    if (!has(ImportField::Payload) && !(has(ImportField::Customer) && has(ImportField::DeviceNumber)))
        return QStringLiteral("Das Profil braucht den QR-Code oder Kunde und Prüflingsnummer, um den Prüfling zu finden.");
    for (const ImportField required : {ImportField::Date, ImportField::Visual, ImportField::Function})
        if (!has(required))
            return QStringLiteral("Das Profil braucht eine Spalte für „%1“.").arg(QString::fromUtf8(importFieldInfo(required).label));
    if (dateFormat.trimmed().isEmpty())
        return QStringLiteral("Das Profil braucht ein Datumsformat.");
    if (has(ImportField::Time) && timeFormat.trimmed().isEmpty())
        return QStringLiteral("Zur Spalte „Uhrzeit“ gehört ein Zeitformat.");
    // Each value column's unit, set or stored, must be a known unit of the stored unit's base:
    // "mA" for a resistance has base A, not Ohm, and the message lists mOhm, Ohm, kOhm, MOhm,
    // GOhm.
    for (const Measurement &m : kMeasurements) {
        const auto written = unitNamed(unit(m.limitRow));
        if (!written || written->base != baseOf(m.germanUnit()))
            return QStringLiteral("Die Einheit „%1“ passt nicht zu „%2“ (%3).")
                .arg(unit(m.limitRow), m.germanLabel(), unitsLike(m.germanUnit()).join(QStringLiteral(", ")));
    }
    // i and j are field places, so kFields[i] names the field; unmapped fields hold 0 and are
    // skipped, and the first clashing pair in field order is reported.
    for (size_t i = 0; i < columns.size(); ++i)
        for (size_t j = i + 1; j < columns.size(); ++j)
            if (columns[i] > 0 && columns[i] == columns[j])
                return QStringLiteral("Spalte %1 ist zweimal vergeben: „%2“ und „%3“.")
                    .arg(columns[i])
                    .arg(QString::fromUtf8(kFields[i].label), QString::fromUtf8(kFields[j].label));
    return {};
}

QJsonObject TImportProfile::toJson() const
{
    QJsonObject cols;
    // Only mapped fields are written; the others read back as 0, that is unmapped.
    for (const ImportFieldInfo &f : kFields)
        if (has(f.field))
            cols.insert(QLatin1String(f.key), column(f.field));
    // The format tag is the first thing fromJson checks; a tab separator is written as
    // backslash-t, which singleChar reads back as a tab.
    QJsonObject object{
        {QStringLiteral("format"), QStringLiteral("velmora-importprofil")},
        {QStringLiteral("version"), 1},
        {QStringLiteral("name"), name},
        {QStringLiteral("zeichensatz"), encodingName(encoding)},
        {QStringLiteral("trennzeichen"), separator == u'\t' ? QStringLiteral("\\t") : QString(separator)},
        {QStringLiteral("anfuehrungszeichen"), QString(quote)},
        {QStringLiteral("dezimalkomma"), decimalComma},
        {QStringLiteral("datumsformat"), dateFormat},
        {QStringLiteral("zeitformat"), timeFormat},
        {QStringLiteral("kopfzeilen"), headerLines},
        {QStringLiteral("kunde_als_schluessel"), customerByKey},
        {QStringLiteral("spalten"), cols},
    };
    // Units, range ends and header are written only when there is something in them.
    if (const QJsonObject written = unitsJson(*this); !written.isEmpty())
        object.insert(QStringLiteral("einheiten"), written);
    if (const QJsonObject ends = rangeEndsJson(*this); !ends.isEmpty())
        object.insert(QStringLiteral("messbereiche"), ends);
    if (!header.isEmpty())
        object.insert(QStringLiteral("spaltenkoepfe"), QJsonArray::fromStringList(header));
    return object;
}

QByteArray TImportProfile::toJsonText() const { return QJsonDocument(toJson()).toJson(QJsonDocument::Indented); }

std::optional<TImportProfile> TImportProfile::fromJson(const QJsonObject &o, QString *error)
{
    // Only the first fault is kept, but reading goes on so the rest of the file is still parsed; p
    // is dropped at the end if any fault was found.
    QString fault;
    if (o.value(QStringLiteral("format")).toString() != u"velmora-importprofil") {
        *error = QStringLiteral("Die Datei ist kein Importprofil von Velmora Prüfprotokolle.");
        return std::nullopt;
    }
    // The struct's defaults stay for every key the file lacks; only customerByKey is reset
    // explicitly to false.
    TImportProfile p;
    p.name = o.value(QStringLiteral("name")).toString().trimmed();
    const QString encodingText = o.value(QStringLiteral("zeichensatz")).toString(QStringLiteral("UTF-8"));
    if (const auto encoding = encodingFromName(encodingText))
        p.encoding = *encoding;
    else
        fault = QStringLiteral("Den Zeichensatz „%1“ kennt das Programm nicht (UTF-8, ISO 8859-1 oder Windows-1252).")
                    .arg(encodingText);
    p.separator = singleChar(o, "trennzeichen", p.separator, &fault);
    p.quote = singleChar(o, "anfuehrungszeichen", p.quote, &fault);
    p.decimalComma = o.value(QStringLiteral("dezimalkomma")).toBool(p.decimalComma);
    p.dateFormat = o.value(QStringLiteral("datumsformat")).toString(p.dateFormat);
    p.timeFormat = o.value(QStringLiteral("zeitformat")).toString(p.timeFormat);
    // toInt keeps the default when the value is no number; a negative count is refused just below.
    p.headerLines = o.value(QStringLiteral("kopfzeilen")).toInt(p.headerLines);
    p.customerByKey = o.value(QStringLiteral("kunde_als_schluessel")).toBool(false);
    if (p.headerLines < 0 && fault.isEmpty())
        fault = QStringLiteral("Die Zahl der Kopfzeilen darf nicht negativ sein.");
    for (const QJsonValue cell : o.value(QStringLiteral("spaltenkoepfe")).toArray())
        p.header << cell.toString().trimmed();
    const QJsonObject cols = o.value(QStringLiteral("spalten")).toObject();
    for (auto it = cols.begin(); it != cols.end(); ++it) {
        const auto *info = std::find_if(kFields.begin(), kFields.end(),
                                        [&](const ImportFieldInfo &f) { return it.key() == QLatin1String(f.key); });
        // A value that is no integer becomes -1 and is refused; 0 is accepted and leaves the field
        // unmapped, since has() treats 0 as absent.
        const int number = it.value().toInt(-1);
        if (info == kFields.end()) {
            if (fault.isEmpty())
                fault = QStringLiteral("Die Spalte „%1“ kennt das Programm nicht.").arg(it.key());
        } else if (number < 0 || number > 1000) {
            if (fault.isEmpty())
                fault = QStringLiteral("„%1“ braucht eine Spaltennummer ab 1.").arg(it.key());
        } else {
            // Two fields given the same number are accepted here and caught afterwards by
            // problem().
            p.setColumn(info->field, number);
        }
    }
    const QJsonObject units = o.value(QStringLiteral("einheiten")).toObject();
    for (auto it = units.begin(); it != units.end(); ++it) {
        const int measurement = measurementOfKey(it.key());
        if (measurement < 0) {
            if (fault.isEmpty())
                fault = QStringLiteral("Eine Einheit gibt es nur für Messwerte, nicht für „%1“.").arg(it.key());
        } else {
            const auto unit = unitNamed(it.value().toString());
            // A known spelling is stored canonically ("kΩ" as "kOhm"); an unknown one is kept as
            // written, so problem() can quote it in its message.
            p.units[static_cast<size_t>(measurement)] = unit ? unit->name : it.value().toString();
        }
    }
    const QJsonObject rangeEnds = o.value(QStringLiteral("messbereiche")).toObject();
    for (auto it = rangeEnds.begin(); it != rangeEnds.end(); ++it) {
        const int measurement = measurementOfKey(it.key());
        // A JSON number becomes text with up to 15 significant digits, so 299 gives "299"; the
        // pattern then allows up to 13 digits with an optional point and up to 8 more, refusing
        // signs, commas and forms like "1e+20".
        const QString end = it.value().isDouble() ? QString::number(it.value().toDouble(), 'g', 15) : it.value().toString();
        static const QRegularExpression plain(QStringLiteral("^\\d{1,13}(\\.\\d{1,8})?$"));
        if (measurement < 0 || !plain.match(end).hasMatch()) {
            if (fault.isEmpty())
                fault = QStringLiteral("„messbereiche“: „%1“ braucht eine Zahl mit Punkt, etwa „299“.").arg(it.key());
        } else {
            p.rangeEnds[static_cast<size_t>(measurement)] = end;
        }
    }
    // problem() runs only when reading found no fault, so its message never replaces an earlier
    // one.
    if (fault.isEmpty())
        fault = p.problem();
    if (!fault.isEmpty()) {
        *error = fault;
        return std::nullopt;
    }
    return p;
}

std::optional<TImportProfile> TImportProfile::fromJsonText(const QByteArray &text, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &parseError);
    // Broken JSON and a top level that is not an object, such as an array, are refused before
    // fromJson sees anything.
    if (!doc.isObject()) {
        *error = QStringLiteral("Die Datei ist kein gültiges JSON-Profil (%1).").arg(parseError.errorString());
        return std::nullopt;
    }
    return fromJson(doc.object(), error);
}
