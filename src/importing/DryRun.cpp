/*
 * Performs the dry run of an import: decodes the export, skips the profile's header lines,
 * compares the header with the profile, splits the rest into records and reads each record into a
 * TImportRow with a state and messages. TRowReader reads one record in a fixed order (column
 * counts, device, protection class, values, checks, date, inspector, remark, then our own
 * verdict); the first fault sets the state and later faults only add messages. markRepeats runs
 * once every row is read, because it compares rows with stored inspections and with earlier rows
 * of the file. The database overload adds a notice when the same bytes were imported before;
 * previewRows gives the profile dialog raw cells without judging them.
 */
#include "DryRun.h"
#include "DelimitedText.h"
#include "ExportHeader.h"
#include "ImportCells.h"
#include "ImportLookups.h"
#include "Clock.h"
#include "LabelPayload.h"
#include "Measurements.h"
#include "Query.h"
#include "TextDecoding.h"
#include <QCryptographicHash>
#include <QSet>

namespace {

// Indexed by the RowState value, so the order must match the enum; rowStateText reads it directly.
constexpr const char *kStateTexts[kRowStateCount] = {
    "bereit",          "Kunde unbekannt",      "Prüfling unbekannt", "bereits importiert", "Wert keine Zahl",
    "Datum fehlt",     "Datum in der Zukunft", "Datum weit zurück",  "Urteil weicht ab",   "zu wenige Spalten",
    "zu viele Spalten", "ungültig",
};

// An export holds the measurements of weeks, not decades: an older date is
// a misread format (a two-digit year) until the user looks.
constexpr int kOldestYearsBack = 10;

const QString kCheckingExport = QStringLiteral("Export wird geprüft");

QString label(ImportField field) { return QString::fromUtf8(importFieldInfo(field).label); }

// Reads one record into a row; every fault is noted with its state, the
// first fault decides the row's state.
class TRowReader {
public:
    // headerWidth: the cells of the file's header line, 0 without one.
    TRowReader(const TImportLookups &lookups, const TImportProfile &profile, const TImportChoice &choice, int headerWidth,
               TImportRow &row)
        : L(lookups), P(profile), C(choice), R(row), headerWidth(headerWidth)
    {
    }

    // cutOff: the file ends inside this row, whose last cell is then lost
    // rather than empty.
    void read(bool cutOff)
    {
        // Instruments leave out the separator before an empty last cell.
        if (!cutOff && R.cells.size() == std::max(headerWidth, P.lastColumn()) - 1)
            R.cells << QString();
        // Surplus cells are counted only against a header line; without one they are allowed. This
        // fault does not stop reading, so the row still lists its other problems.
        if (headerWidth > 0 && R.cells.size() > headerWidth)
            fault(RowState::TooManyColumns,
                  QStringLiteral("Die Zeile hat %1, die Kopfzeile %2: steht ein Trennzeichen „%3“ ohne Anführungszeichen in "
                                 "einem Wert, etwa der Bemerkung?")
                      .arg(countOf(R.cells.size(), QStringLiteral("Spalte"), QStringLiteral("Spalten")))
                      .arg(headerWidth)
                      .arg(P.separator == u'\t' ? QStringLiteral("Tab") : QString(P.separator)));
        // With fewer cells than the profile's last column, cell() would index past the end, so
        // reading stops here.
        if (R.cells.size() < P.lastColumn()) {
            fault(RowState::TooFewColumns,
                  QStringLiteral("Die Zeile hat %1, das Profil braucht %2.")
                      .arg(countOf(R.cells.size(), QStringLiteral("Spalte"), QStringLiteral("Spalten")))
                      .arg(P.lastColumn()));
            return;
        }
        findDevice();
        readProtectionClass();
        readValues();
        readChecks();
        readDate();
        readInspector();
        readRemark();
        judge();
    }

    // The state is set only with the first message; e.g. a row with an unknown customer and a
    // future date stays UnknownCustomer and lists both messages.
    void fault(RowState state, const QString &message)
    {
        if (R.messages.isEmpty())
            R.state = state;
        R.messages << message;
    }

private:
    // nullopt when the profile maps no column to the field; columns are 1-based, and read() has
    // made sure the row reaches the profile's last column.
    std::optional<QString> cell(ImportField field) const
    {
        if (!P.has(field))
            return std::nullopt;
        return R.cells.at(P.column(field) - 1).trimmed();
    }

    // A QR payload, when present, alone decides the device; without one, both customer and device
    // number must be mapped.
    void findDevice()
    {
        const QString payloadText = cell(ImportField::Payload).value_or(QString());
        if (!payloadText.isEmpty()) {
            findByPayload(payloadText);
            return;
        }
        if (!P.has(ImportField::Customer) || !P.has(ImportField::DeviceNumber)) {
            fault(RowState::UnknownDevice, QStringLiteral("Der QR-Code fehlt."));
            return;
        }
        R.customerText = *cell(ImportField::Customer);
        const QString numberText = *cell(ImportField::DeviceNumber);
        if (R.customerText.isEmpty()) {
            fault(RowState::UnknownCustomer, QStringLiteral("Der Kunde fehlt."));
            return;
        }
        // parseDeviceNumber gives nothing for an empty, negative or non-integer text; the message
        // names which of these applied.
        const auto number = parseDeviceNumber(numberText);
        if (!number) {
            const bool negative = numberText.trimmed().startsWith(u'-');
            fault(RowState::UnknownDevice,
                  numberText.isEmpty() ? QStringLiteral("Die Prüflingsnummer fehlt.")
                  : negative ? QStringLiteral("Prüflingsnummer „%1“ ist negativ; Prüflingsnummern beginnen bei 0.").arg(numberText)
                             : QStringLiteral("Prüflingsnummer „%1“ ist keine ganze Zahl.").arg(numberText));
            return;
        }
        R.deviceNumber = *number;
        bool ambiguous = false;
        // A lookup by key finds at most one customer; a lookup by name may find several, which is
        // reported as ambiguous rather than choosing one.
        const auto customer = P.customerByKey ? L.customerByKey(R.customerText) : L.customerByName(R.customerText, &ambiguous);
        if (!customer) {
            fault(RowState::UnknownCustomer,
                  ambiguous ? QStringLiteral("Mehrere Kunden heißen „%1“; das Profil sollte den Kundenschlüssel lesen.")
                                  .arg(R.customerText)
                            : QStringLiteral("Kunde „%1“ ist nicht angelegt.").arg(R.customerText));
            return;
        }
        R.customerId = *customer;
        const QList<const TKnownDevice *> devices = L.devicesByNumber(R.customerId, R.deviceNumber);
        // No matching device and several matching devices both leave the device unknown.
        if (devices.size() != 1) {
            fault(RowState::UnknownDevice,
                  devices.isEmpty() ? QStringLiteral("Kunde „%1“ hat keinen Prüfling Nr. %2.")
                                          .arg(L.customerName(R.customerId), R.deviceNumber)
                                    : QStringLiteral("Kunde „%1“ hat mehrere Prüflinge Nr. %2.")
                                          .arg(L.customerName(R.customerId), R.deviceNumber));
            return;
        }
        useDevice(*devices.first());
    }

    void findByPayload(const QString &text)
    {
        const auto payload = parseLabelPayload(text);
        if (!payload) {
            fault(RowState::UnknownDevice, QStringLiteral("„%1“ ist kein QR-Code eines Velmora-Etiketts.").arg(text));
            return;
        }
        // A payload of another database is refused before its device id is looked up.
        if (!labelOfDatabase(*payload, L.databaseIdentity())) {
            fault(RowState::UnknownDevice, QStringLiteral("Dieses Etikett gehört zu einer anderen Datenbank („%1“).").arg(text));
            return;
        }
        const TKnownDevice *device = L.deviceById(payload->deviceId);
        R.deviceNumber = parseDeviceNumber(payload->deviceNumber).value_or(QString());
        // The key alone could name another firm's device: customer and
        // number must agree as well.
        if (!device || device->customerId != payload->customerId || device->number != R.deviceNumber) {
            fault(RowState::UnknownDevice,
                  QStringLiteral("Den Prüfling des QR-Codes „%1“ gibt es in dieser Datenbank nicht.").arg(text));
            return;
        }
        R.customerId = device->customerId;
        R.customerText = L.customerName(device->customerId);
        useDevice(*device);
    }

    void useDevice(const TKnownDevice &device)
    {
        R.deviceId = device.id;
        R.nextInterval = device.interval;
        // Stored class and own limit are kept for judge(); without a device, schutzklasse stays
        // empty and ownLimit zero.
        schutzklasse = device.schutzklasse;
        ownLimit = device.ownLimit;
        R.deviceText = QStringLiteral("%1 Nr. %2 (%3)").arg(device.name, device.number, L.customerName(device.customerId));
        // An inactive device is only a warning; the row can still be ready.
        if (!device.active)
            R.warnings << QStringLiteral("Der Prüfling ist als nicht aktiv geführt.");
    }

    // The device is judged by its stored class; a file that names another
    // says that the record or the measurement is wrong.
    void readProtectionClass()
    {
        const auto text = cell(ImportField::ProtectionClass);
        if (!text)
            return;
        const TCellClass read = parseProtectionClass(*text);
        // An unreadable class makes the row unreadable so no verdict of ours is compared; a
        // readable class that differs from the stored one is only a warning.
        if (!read.error.isEmpty()) {
            fault(RowState::Invalid, read.error);
            unreadable = true;
        } else if (R.deviceId && !read.schutzklasse.isEmpty() && read.schutzklasse != schutzklasse) {
            R.warnings << QStringLiteral("Die Datei nennt Schutzklasse %1, der Prüfling ist mit Schutzklasse %2 angelegt; "
                                         "beurteilt wird nach Schutzklasse %2.")
                              .arg(read.schutzklasse, schutzklasse.isEmpty() ? QStringLiteral("(keiner)") : schutzklasse);
        }
    }

    void readValues()
    {
        for (const Measurement &m : kMeasurements) {
            const auto text = cell(valueField(m.limitRow));
            if (!text)
                continue;
            // Each value is parsed with the profile's decimal comma, the column's unit, the
            // program's unit and the profile's range-end text; the result carries the stored
            // value, the unrounded figure and whether it lies beyond a range end.
            const TCellNumber number = parseMeasuredValue(*text, {P.decimalComma, P.unit(m.limitRow), m.germanUnit(), P.rangeEnds[static_cast<size_t>(m.limitRow)]},
                                   m.germanLabel());
            if (!number.error.isEmpty()) {
                fault(RowState::NotANumber, number.error);
                unreadable = true;
            }
            R.values[static_cast<size_t>(m.limitRow)] = number.value;
            exact[static_cast<size_t>(m.limitRow)] = number.exact;
            bounds[static_cast<size_t>(m.limitRow)] = number.bound;
            written[static_cast<size_t>(m.limitRow)] = *text;
        }
    }

    void readChecks()
    {
        for (const ImportField field : {ImportField::Visual, ImportField::Function, ImportField::Verdict}) {
            const auto text = cell(field);
            if (!text)
                continue;
            const TCellCheck check = parseCheck(*text, label(field));
            // A visual or function check must give a result; the instrument's verdict may be
            // empty, and then nothing is compared with it later.
            if (!check.error.isEmpty() || (!check.passed && field != ImportField::Verdict)) {
                fault(RowState::Invalid, check.error.isEmpty() ? QStringLiteral("%1 fehlt.").arg(label(field)) : check.error);
                unreadable = true;
            }
            if (field == ImportField::Visual)
                R.visual = check.passed.value_or(false);
            else if (field == ImportField::Function)
                R.function = check.passed.value_or(false);
            else
                R.instrumentVerdict = check.passed;
        }
    }

    void readDate()
    {
        // The time cell is optional and passed as such; date.missing tells an empty date from one
        // that does not match the format.
        const TCellDateTime date = parseDateTime(*cell(ImportField::Date), cell(ImportField::Time), P.dateFormat, P.timeFormat);
        if (!date.value.isValid()) {
            fault(date.missing ? RowState::DateMissing : RowState::Invalid, date.error);
            return;
        }
        R.when = date.value;
        // A date after now, or before the same day kOldestYearsBack years ago, is a fault.
        if (R.when > TClock::now())
            fault(RowState::DateInFuture,
                  QStringLiteral("Das Datum %1 liegt in der Zukunft.").arg(R.when.toString(QStringLiteral("dd.MM.yyyy HH:mm"))));
        else if (R.when.date() < TClock::today().addYears(-kOldestYearsBack))
            fault(RowState::DateLongAgo, QStringLiteral("Das Datum %1 liegt mehr als %2 Jahre zurück; stimmt das Datumsformat "
                                                        "des Profils (%3)?")
                                             .arg(R.when.toString(QStringLiteral("dd.MM.yyyy")))
                                             .arg(kOldestYearsBack)
                                             .arg(P.dateFormat));
    }

    void readInspector()
    {
        const QString name = cell(ImportField::Inspector).value_or(QString());
        // A row without an inspector takes the window's choice; an id of zero or less means none
        // was chosen.
        if (name.isEmpty()) {
            R.inspectorId = C.inspectorId;
            R.inspectorText = L.inspectorName(R.inspectorId);
            if (R.inspectorId <= 0)
                fault(RowState::Invalid, QStringLiteral("Die Zeile nennt keinen Prüfer, und keiner ist gewählt."));
            return;
        }
        R.inspectorText = name;
        if (const auto id = L.inspectorByName(name))
            R.inspectorId = *id;
        else
            fault(RowState::Invalid, QStringLiteral("Prüfer „%1“ ist nicht angelegt.").arg(name));
    }

    void readRemark() { R.remark = cell(ImportField::Remark).value_or(QString()); }

    // Our own verdicts, with our limits and rules; the instrument's verdict
    // is only compared with them.
    void judge()
    {
        // Measurements with a device limit column use the device's own limit, the others the row
        // limit from the lookups; limitFor turns that into the limit for the device's protection
        // class.
        for (const Measurement &m : kMeasurements) {
            const auto i = static_cast<size_t>(m.limitRow);
            if (!R.values[i])
                continue;
            const double rowLimit = m.deviceLimitColumn ? ownLimit : L.rowLimit(m.limitRow);
            const double limit = m.limitFor(rowLimit, schutzklasse);
            // An exact value is compared directly; a value beyond a range end can be judged only
            // when the device, and with it the limit, is known.
            if (bounds[i] == ValueBound::Exact)
                R.passed[i] = m.passes(exact[i], limit);
            else if (R.deviceId) // without the device the limit is not known
                judgeRangeEnd(m, limit);
        }
        R.ourVerdict = inspectionResult(R.visual, R.function, R.passed, schutzklasse);
        // Only rows with a device and no unreadable cell count as judged, and only those are
        // compared with the instrument's verdict, so a mismatch never comes from a missing value.
        R.judged = R.deviceId != 0 && !unreadable;
        if (R.judged && R.instrumentVerdict && *R.instrumentVerdict != R.ourVerdict)
            fault(RowState::VerdictDiffers,
                  QStringLiteral("Das Messgerät sagt „%1“, nach den Grenzwerten dieses Programms ist die Prüfung „%2“. "
                                 "Die Zeile wird nicht übernommen; bitte von Hand prüfen.")
                      .arg(*R.instrumentVerdict ? QStringLiteral("bestanden") : QStringLiteral("nicht bestanden"),
                           R.ourVerdict ? QStringLiteral("bestanden") : QStringLiteral("nicht bestanden")));
    }

    // A value beyond the instrument's measuring range is stored as the
    // range's figure; it counts only when the range alone decides the verdict.
    void judgeRangeEnd(const Measurement &m, double limit)
    {
        const auto i = static_cast<size_t>(m.limitRow);
        const QString figure = QStringLiteral("%1 %2").arg(R.values[i]->toLocaleString(QLocale(QLocale::German)), m.germanUnit());
        const QString side = bounds[i] == ValueBound::Above ? QStringLiteral("über") : QStringLiteral("unter");
        // boundedPasses gives a result only when the range end alone decides. Without one the row
        // is unreadable with NotANumber; with one, the range figure is kept and a warning says how
        // it was judged.
        R.passed[i] = boundedPasses(m.kind, bounds[i], exact[i], limit);
        if (!R.passed[i]) {
            fault(RowState::NotANumber,
                  QStringLiteral("%1: „%2“ heißt nur „%3 %4“; ob der Grenzwert %5 %6 eingehalten ist, sagt das nicht.")
                      .arg(m.germanLabel(), written[i], side, figure, QLocale(QLocale::German).toString(limit), m.germanUnit()));
            unreadable = true;
            return;
        }
        R.warnings << QStringLiteral("%1: „%2“ liegt %3 dem Messbereich; gespeichert wird %4, beurteilt als „%5“.")
                          .arg(m.germanLabel(), written[i], side, figure,
                               *R.passed[i] ? QStringLiteral("bestanden") : QStringLiteral("nicht bestanden"));
    }

    const TImportLookups &L;
    const TImportProfile &P;
    const TImportChoice &C;
    TImportRow &R;
    const int headerWidth;
    QString schutzklasse;
    double ownLimit = 0.0;
    std::array<double, kMeasurementCount> exact{}; // the values as written, judged unrounded
    // Per measurement: Exact, or which end of the measuring range the written value lies beyond.
    std::array<ValueBound, kMeasurementCount> bounds{};
    std::array<QString, kMeasurementCount> written; // the cells, for messages
    // Set by any cell that could not be read; it keeps the row from being judged.
    bool unreadable = false;
};

// A row for the same device at the same minute as a stored inspection, or
// as an earlier row of the file, would be a second record of one inspection.
void markRepeats(const TImportLookups &lookups, QList<TImportRow> &rows)
{
    // Maps a device-and-minute key to a file line with that key, for the message about repeats
    // within the file.
    QHash<qint64, int> firstLine;
    for (TImportRow &row : rows) {
        // Rows without a device or a date, or with too few columns, cannot be repeats.
        if (!row.deviceId || !row.when.isValid() || row.state == RowState::TooFewColumns)
            continue;
        const qint64 key = TImportLookups::minuteKey(row.deviceId, row.when);
        const QString message =
            lookups.inspected(row.deviceId, row.when)
                ? QStringLiteral("Für diesen Prüfling ist am %1 schon eine Prüfung gespeichert.")
                      .arg(row.when.toString(QStringLiteral("dd.MM.yyyy HH:mm")))
            : firstLine.contains(key) ? QStringLiteral("Dieselbe Prüfung steht schon in Zeile %1 der Datei.").arg(firstLine.value(key))
                                      : QString();
        // QHash::insert replaces the line, so a third row with the same key names the second, the
        // latest earlier row with that key.
        firstLine.insert(key, row.line);
        if (message.isEmpty())
            continue;
        // A repeat overrides any earlier state, and its message goes first so it is the one seen
        // in the message column.
        row.state = RowState::AlreadyImported;
        row.messages.prepend(message);
    }
}

QString alreadyImportedNotice(TDatabase &database, const QByteArray &sha256)
{
    TQuery q(&database);
    // Only the newest batch with the same hash that has not been undone is reported.
    q.setSql(QStringLiteral("SELECT FIRST 1 ID, IMPORTIERT_AM FROM IMPORTSTAPEL WHERE SHA256 = :SHA AND RUECKGAENGIG_AM IS NULL "
                            "ORDER BY IMPORTIERT_AM DESC"));
    q.paramByName(QStringLiteral("SHA")).setAsString(QString::fromLatin1(sha256));
    q.execQuery();
    QString notice;
    if (!q.eof())
        notice = QStringLiteral("Diese Datei wurde schon am %1 importiert (Stapel %2).")
                     .arg(q.asDateTime(1).toString(QStringLiteral("dd.MM.yyyy 'um' HH:mm")))
                     .arg(q.asInteger(0));
    q.close();
    return notice;
}

} // namespace

QString rowStateText(RowState state) { return QString::fromUtf8(kStateTexts[static_cast<int>(state)]); }

int TDryRun::count(RowState state) const
{
    return static_cast<int>(std::count_if(rows.begin(), rows.end(), [state](const TImportRow &r) { return r.state == state; }));
}

QString TDryRun::stateCounts(RowState first) const
{
    QStringList parts;
    // Counts states from first onward in enum order; the ready count is always listed, even at
    // zero, other states only when present. E.g. 3 ready and 2 already imported give "3 bereit, 2
    // bereits importiert".
    for (int s = static_cast<int>(first); s < kRowStateCount; ++s)
        if (const int n = count(static_cast<RowState>(s)); n > 0 || s == 0) // "0 bereit" is said
            parts << QStringLiteral("%1 %2").arg(n).arg(rowStateText(static_cast<RowState>(s)));
    return parts.join(QStringLiteral(", "));
}

QString TDryRun::nonRowsText() const
{
    QStringList parts;
    if (headerLines == 1)
        parts << QStringLiteral("Zeile 1 (Kopfzeile)");
    else if (headerLines > 1)
        parts << QStringLiteral("Zeile 1 bis %1 (Kopfzeilen)").arg(headerLines);
    if (!blankLines.isEmpty()) {
        QStringList numbers;
        for (const int line : blankLines)
            numbers << QString::number(line);
        parts << QStringLiteral("%1 %2 (leer)")
                     .arg(blankLines.size() == 1 ? QStringLiteral("Zeile") : QStringLiteral("Zeilen"), numbers.join(QStringLiteral(", ")));
    }
    return parts.isEmpty() ? QString() : QStringLiteral("Keine Datenzeilen: ") + parts.join(QStringLiteral(", "));
}

QString TDryRun::countsText() const { return stateCounts(RowState::Ready); }

// Starts after Ready, so it covers every state that keeps a row from being imported.
QString TDryRun::leftOutText() const { return stateCounts(RowState::UnknownCustomer); }

void reportRows(const Progress &progress, const QString &text, qint64 done, qint64 total)
{
    reportEvery(100, progress, text, done, total, QStringLiteral("Zeilen"));
}

TDryRun dryRunImport(const TImportLookups &lookups, const TImportProfile &profile, const QString &fileName,
                     const QByteArray &bytes, const TImportChoice &choice, const Progress &progress)
{
    TDryRun run;
    run.profile = profile;
    run.fileName = fileName;
    run.bytes = bytes;
    // The hash of the raw bytes is what alreadyImportedNotice looks up among stored batches.
    run.sha256 = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
    run.choice = choice;
    // An incomplete profile, an undecodable file, a differing header or a header that reads like a
    // data row each end the run with no rows and a fileError.
    if (const QString problem = profile.problem(); !problem.isEmpty()) {
        run.fileError = QStringLiteral("Das Profil ist unvollständig: ") + problem;
        return run;
    }
    const TDecodedText decoded = decodeExport(bytes, profile.encoding);
    if (!decoded.error.isEmpty()) {
        run.fileError = decoded.error;
        return run;
    }
    // The header lines are skipped as lines, not records: a quote opened in
    // an instrument's preamble must not run over the rows.
    const TLeadingLines leading = leadingLines(decoded.text, profile.headerLines);
    const TSplitText split = splitDelimited(decoded.text.mid(leading.rest), profile.separator, profile.quote,
                                            static_cast<int>(leading.lines.size()) + 1);
    run.headerLines = static_cast<int>(leading.lines.size());
    run.blankLines = split.blankLines;
    if (!leading.lines.isEmpty())
        run.fileHeader = headerCells(leading.lines.last(), profile);
    // headerDiffers lets the window offer to take the file's header into the profile.
    if (const QString difference = headerDifference(profile, run.fileHeader); !difference.isEmpty()) {
        run.fileError = difference;
        run.headerDiffers = true;
        return run;
    }
    if (const QString skippedRow = headerIsARow(profile, run.fileHeader, run.headerLines); !skippedRow.isEmpty()) {
        run.fileError = skippedRow;
        return run;
    }
    const qsizetype count = split.records.size();
    for (qsizetype i = 0; i < count; ++i) {
        reportRows(progress, kCheckingExport, i, count);
        const TTextRecord &record = split.records.at(i);
        TImportRow row;
        row.line = record.line;
        row.cells = record.cells;
        // headerWidth is the cell count of the file's header line, zero when there are no header
        // lines.
        TRowReader reader(lookups, profile, choice, static_cast<int>(run.fileHeader.size()), row);
        // Only the last record can be cut off by the end of the file.
        const bool last = i == count - 1;
        if (last && split.endsInsideQuotes)
            reader.fault(RowState::Invalid, QStringLiteral("Die Datei endet in einem offenen Anführungszeichen: "
                                                           "die letzte Zeile ist abgeschnitten."));
        reader.read(last && split.endsWithoutLineEnd);
        if (last && split.endsWithoutLineEnd && row.state == RowState::TooFewColumns)
            row.messages << QStringLiteral("Die Datei endet mitten in dieser Zeile; sie ist wohl abgeschnitten.");
        run.rows << row;
    }
    reportRows(progress, kCheckingExport, count, count);
    // markRepeats needs every row read, since it compares each row with earlier ones.
    markRepeats(lookups, run.rows);
    if (run.rows.isEmpty())
        run.fileError = QStringLiteral("Die Datei enthält nach %1 keine Datenzeilen.")
                            .arg(countOf(profile.headerLines, QStringLiteral("Kopfzeile"), QStringLiteral("Kopfzeilen")));
    return run;
}

TDryRun dryRunImport(TDatabase &database, const TImportProfile &profile, const QString &fileName, const QByteArray &bytes,
                     const TImportChoice &choice, const Progress &progress)
{
    const TImportLookups lookups(database);
    TDryRun run = dryRunImport(lookups, profile, fileName, bytes, choice, progress);
    // The notice changes no row; it only tells the user that the same bytes are in a batch that
    // was not undone.
    run.fileNotice = alreadyImportedNotice(database, run.sha256);
    return run;
}

QList<QStringList> previewRows(const TImportProfile &profile, const QByteArray &bytes, int count, QString *error)
{
    const TDecodedText decoded = decodeExport(bytes, profile.encoding);
    *error = decoded.error;
    QList<QStringList> rows;
    if (!decoded.error.isEmpty())
        return rows;
    const TLeadingLines leading = leadingLines(decoded.text, profile.headerLines);
    // Each header line is split on its own, so a quote in it cannot reach later lines; a blank
    // header line has no record and gives an empty row.
    for (const QString &line : leading.lines)
        rows << splitDelimited(line, profile.separator, profile.quote).records.value(0).cells;
    const TSplitText split = splitDelimited(decoded.text.mid(leading.rest), profile.separator, profile.quote);
    for (qsizetype i = 0; i < split.records.size() && rows.size() < count; ++i)
        rows << split.records.at(i).cells;
    // Header lines count toward count, and mid cuts the list when there are more header lines than
    // count.
    return rows.mid(0, count);
}
