/*
 * Fills the read-only label record set from the database. Each of the three open calls records its
 * device condition, parameters and named keys, and open then builds a query that joins each device
 * to its latest inspection, leaves out devices with a negative number and loads the rows. For
 * every record calculate fills the QR payload, the next-inspection month and the result.
 * withoutLabel reuses the condition and parameters of the last open, so it reports on whatever
 * that open asked for.
 */
#include "LabelData.h"
#include "DatabaseIdentity.h"
#include "LabelPayload.h"
#include "Measurements.h"
#include "Query.h"
#include "UDM.h"
#include <QHash>
#include <QSet>
#include <QStringList>

// Declares every selected column, one flag field per measurement, and three calculated fields that
// calculate fills for each record.
TLabelData::TLabelData(TfrmDM &dm) : m_records(&dm.Database)
{
    m_records.addField(QStringLiteral("PRUEFLING_ID"), TFieldType::Integer);
    m_records.addField(QStringLiteral("KUNDEN_ID"), TFieldType::Integer);
    m_records.addField(QStringLiteral("NUMMER"), TFieldType::Decimal, 0);
    m_records.addField(QStringLiteral("BEZEICHNUNG"), TFieldType::String, 50);
    m_records.addField(QStringLiteral("SCHUTZKLASSE"), TFieldType::String, 10); // class I needs its protective conductor
    m_records.addField(QStringLiteral("PRUEFUNG_ID"), TFieldType::Integer);
    m_records.addField(QStringLiteral("PRUEFDATUM"), TFieldType::DateTime)->displayFormat = QStringLiteral("dd.mm.yyyy");
    m_records.addField(QStringLiteral("NEXT_PRUEFDATUM"), TFieldType::DateTime)->displayFormat = QStringLiteral("dd.mm.yyyy");
    addFlagField(m_records, QStringLiteral("SICHTPRUEFUNG_BESTANDEN"), QStringLiteral("Ja;Nein"));
    for (const Measurement &m : kMeasurements)
        addFlagField(m_records, m.flagColumn(), QStringLiteral("Ja;Nein"));
    addFlagField(m_records, QStringLiteral("FUNKTIONSPRUEFUNG_BESTANDEN"), QStringLiteral("Ja;Nein"));
    m_records.addField(QStringLiteral("FIRMA"), TFieldType::String, 60);
    m_records.addField(QStringLiteral("FIRMA_TELEFON"), TFieldType::String, 30);
    m_records.addCalculatedField(QStringLiteral("Payload"), TFieldType::String, 60);
    m_records.addCalculatedField(QStringLiteral("NaechstePruefung"), TFieldType::String, 7);
    m_records.addCalculatedField(QStringLiteral("Ergebnis"), TFieldType::String, 20);
    m_records.readOnly = true;
    m_records.onCalcFields = [this](TDataSet &) { calculate(); };
}

namespace {

// "p.ID IN (…) OR p.ID IN (…)": keys are numbers, so they can stand in the
// statement itself, in lists shorter than the 1,500 values the engine takes
// in one; "1 = 0" for no keys.
QString keyCondition(const QString &column, const QList<int> &ids)
{
    // Keys are split into IN lists of at most 1000, so 2,500 keys give three lists of 1000, 1000
    // and 500, joined with OR inside parentheses.
    constexpr qsizetype kInListLimit = 1000;
    QStringList lists;
    for (qsizetype from = 0; from < ids.size(); from += kInListLimit) {
        QStringList keys;
        for (int id : ids.mid(from, kInListLimit))
            keys << QString::number(id);
        lists << QStringLiteral("%1 IN (%2)").arg(column, keys.join(u','));
    }
    // An empty key list yields "1 = 0", which matches no device, rather than an empty IN list.
    return lists.isEmpty() ? QStringLiteral("1 = 0") : u'(' + lists.join(QStringLiteral(" OR ")) + u')';
}

} // namespace

void TLabelData::openForDevices(const QList<int> &deviceIds)
{
    m_askedCondition = keyCondition(QStringLiteral("p.ID"), deviceIds);
    m_askedParams.clear();
    // Only this open keeps keys, so withoutLabel can report them in the order asked; the other
    // opens clear them.
    m_askedKeys = deviceIds;
    open(QString(), m_askedCondition, m_askedParams);
}

void TLabelData::openForCustomer(int customerId)
{
    m_askedCondition = QStringLiteral("p.KUNDEN_ID = :KUNDE");
    m_askedParams = {{QStringLiteral("KUNDE"), TValue(qint64(customerId))}};
    m_askedKeys.clear();
    open(QString(), m_askedCondition, m_askedParams);
}

void TLabelData::openForDay(int customerId, const QDate &day)
{
    m_askedCondition = QStringLiteral("p.KUNDEN_ID = :KUNDE AND EXISTS (SELECT 1 FROM PRUEFUNGEN q WHERE q.PRUEFLINGE_ID = p.ID "
                                      "AND CAST(q.PRUEFDATUM AS DATE) = :DAY)");
    m_askedParams = {{QStringLiteral("KUNDE"), TValue(qint64(customerId))}, {QStringLiteral("DAY"), TValue(day)}};
    m_askedKeys.clear();
    // The day goes into the inspection subquery, so each device joins to its last inspection of
    // that day, while m_askedCondition also carries the EXISTS test so withoutLabel looks at the
    // same devices.
    open(QStringLiteral("AND CAST(q.PRUEFDATUM AS DATE) = :DAY"), QStringLiteral("p.KUNDEN_ID = :KUNDE"), m_askedParams);
}

QList<TLabelData::Unlabelled> TLabelData::withoutLabel()
{
    TQuery query(m_records.database());
    // Lists the asked devices that open leaves out, those with a negative number or with no
    // inspection at all; the fourth column flags the negative number to pick the reason.
    query.setSql(QStringList{
        QStringLiteral("SELECT p.ID, p.NUMMER, p.BEZEICHNUNG, IIF(p.NUMMER < 0, 1, 0) FROM PRUEFLINGE p"),
        QStringLiteral("WHERE %1 AND (p.NUMMER < 0 OR NOT EXISTS (SELECT 1 FROM PRUEFUNGEN q WHERE q.PRUEFLINGE_ID = p.ID))")
            .arg(m_askedCondition),
        QStringLiteral("ORDER BY p.NUMMER NULLS LAST, p.ID")});
    for (const auto &[name, value] : m_askedParams)
        query.paramByName(name).setValue(value);
    QList<Unlabelled> found;
    for (query.execQuery(); !query.eof(); query.next()) {
        // A null number reads "ohne Nr.", and trimmed removes the trailing space when the name is
        // empty.
        const QString number = query.isNull(1) ? QStringLiteral("ohne Nr.") : QStringLiteral("Nr. ") + query.asString(1);
        found << Unlabelled{static_cast<int>(query.asInteger(0)), (number + u' ' + query.asString(2)).trimmed(),
                            query.asInteger(3) ? QStringLiteral("negative Nummer") : QStringLiteral("noch nie geprüft")};
    }
    // Without named keys the query's order, by number with nulls last and then by ID, is the
    // answer.
    if (m_askedKeys.isEmpty())
        return found;
    // Named keys: in the order asked, each once, an unknown one too. Ctrl+A
    // on a big customer asks for thousands: sets, not list searches.
    QHash<int, Unlabelled> byKey;
    for (const Unlabelled &u : found)
        byKey.insert(u.id, u);
    QSet<int> done;
    const TField *device = m_records.fieldByName(QStringLiteral("PRUEFLING_ID"));
    // Devices that got a row in the last open count as done and are never listed, and a key asked
    // twice is listed once because it is added to done.
    for (int row = 0; row < m_records.recordCount(); ++row)
        done.insert(static_cast<int>(valueToInteger(m_records.valueAt(row, device))));
    QList<Unlabelled> result;
    for (int id : m_askedKeys) {
        if (done.contains(id))
            continue;
        done.insert(id);
        // A key that got no row and is not found by the query, for example one with no device,
        // gets an empty name and "unbekannt".
        result << byKey.value(id, Unlabelled{id, QString(), QStringLiteral("unbekannt")});
    }
    return result;
}

void TLabelData::open(const QString &inspectionCondition, const QString &deviceCondition, const Params &params)
{
    m_records.close();
    // The database identity is read on each open, before any record is calculated, so every
    // payload carries the current one; when none is stored it is empty.
    m_databaseIdentity = storedDatabaseIdentity(*m_records.database()).value_or(QString());
    m_records.setSelectSql(QStringList{
        QStringLiteral("SELECT p.ID AS PRUEFLING_ID, p.KUNDEN_ID, p.NUMMER, p.BEZEICHNUNG, p.SCHUTZKLASSE, r.ID AS PRUEFUNG_ID,"),
        QStringLiteral("r.PRUEFDATUM,"),
        QStringLiteral("r.NEXT_PRUEFDATUM, r.SICHTPRUEFUNG_BESTANDEN,"),
        measurementFlagColumns(QStringLiteral("r.")).join(QStringLiteral(", ")) + u',',
        QStringLiteral("r.FUNKTIONSPRUEFUNG_BESTANDEN,"),
        // The firm: its short name, else its name, and its phone.
        QStringLiteral("(SELECT FIRST 1 COALESCE(NULLIF(TRIM(a.KURZNAME), ''), a.NAME) FROM AUFTRAGNEHMER a ORDER BY a.ID) AS FIRMA,"),
        QStringLiteral("(SELECT FIRST 1 a.TELEFON FROM AUFTRAGNEHMER a ORDER BY a.ID) AS FIRMA_TELEFON"),
        // The latest inspection, also when two share its time.
        QStringLiteral("FROM PRUEFLINGE p JOIN PRUEFUNGEN r ON r.ID ="),
        QStringLiteral("(SELECT FIRST 1 q.ID FROM PRUEFUNGEN q WHERE q.PRUEFLINGE_ID = p.ID %1").arg(inspectionCondition),
        QStringLiteral("ORDER BY q.PRUEFDATUM DESC, q.ID DESC)"),
        QStringLiteral("WHERE %1 AND (p.NUMMER IS NULL OR p.NUMMER >= 0) ORDER BY p.NUMMER NULLS LAST, p.ID").arg(deviceCondition)});
    for (const auto &[name, value] : params)
        m_records.paramByName(name).setValue(value);
    // Opening runs the query; onCalcFields then calls calculate for the records.
    m_records.open();
}

void TLabelData::calculate()
{
    TDataSet &d = m_records;
    TLabelPayload payload;
    // Reads the fields of the current record of m_records.
    payload.customerId = static_cast<int>(d.fieldByName(QStringLiteral("KUNDEN_ID"))->asInteger());
    payload.deviceId = static_cast<int>(d.fieldByName(QStringLiteral("PRUEFLING_ID"))->asInteger());
    payload.deviceNumber = d.fieldByName(QStringLiteral("NUMMER"))->asString();
    payload.databaseIdentity = m_databaseIdentity;
    d.fieldByName(QStringLiteral("Payload"))->setAsString(labelPayloadText(payload));
    const TField *next = d.fieldByName(QStringLiteral("NEXT_PRUEFDATUM"));
    // NEXT_PRUEFDATUM is formatted MM/yyyy, with a two-digit month, and a null date leaves the
    // field empty.
    d.fieldByName(QStringLiteral("NaechstePruefung"))
        ->setAsString(next->isNull() ? QString() : next->asDateTime().date().toString(QStringLiteral("MM/yyyy")));
    d.fieldByName(QStringLiteral("Ergebnis"))
        ->setAsString(inspectionPassed(d) ? QStringLiteral("Bestanden") : QStringLiteral("Nicht bestanden"));
}

// The label layout finds the record set under this name.
QMap<QString, TDataSet *> TLabelData::connections() { return {{QStringLiteral("rvDsetEtiketten"), &m_records}}; }
