// The inspection record set of the current device, the two record sets
// that give the earlier inspection to compare with, and the rules that judge
// every measured value and combine the verdicts.
#include "UDM.h"
#include "Attention.h"
#include "Clock.h"
#include "InspectionDates.h"
#include "Measurements.h"
#include "RuleRefusal.h"
#include "RememberedTools.h"

namespace {

TField *measurement(TDataSet &d, const QString &name)
{
    // Stored with four decimals. The value is shown with two decimals and digit grouping, and
    // edited with all four.
    TField *f = d.addField(name, TFieldType::Decimal, 4);
    f->displayFormat = QStringLiteral("#,##0.00");
    f->editFormat = QStringLiteral("0.0000");
    return f;
}

// The columns both comparison record sets read: the checks and every
// measurement with its flag.
void declareComparison(TDataSet &d, const QString &condition, TDataSource *master)
{
    // Column order of the statement: device, date, visual check, each measurement value with its
    // flag, then the function check.
    const QStringList columns = QStringList{QStringLiteral("PRUEFLINGE_ID"), QStringLiteral("PRUEFDATUM"),
                                            QStringLiteral("SICHTPRUEFUNG_BESTANDEN")} +
                                measurementColumns() + QStringList{QStringLiteral("FUNKTIONSPRUEFUNG_BESTANDEN")};
    // FIRST 1 with the caller's ORDER BY keeps at most one row, the newest that matches the
    // condition.
    d.setSelectSql(QStringLiteral("SELECT FIRST 1 ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM PRUEFUNGEN ") +
                   condition);
    d.addField(QStringLiteral("PRUEFLINGE_ID"), TFieldType::Integer);
    d.addField(QStringLiteral("PRUEFDATUM"), TFieldType::DateTime)->displayFormat = QStringLiteral("dd.mm.yyyy hh:mm");
    addFlagField(d, QStringLiteral("SICHTPRUEFUNG_BESTANDEN"), QStringLiteral("Bestanden;Fehler"));
    for (const Measurement &m : kMeasurements) {
        measurement(d, m.valueColumn());
        d.addField(m.flagColumn(), TFieldType::Boolean);
    }
    addFlagField(d, QStringLiteral("FUNKTIONSPRUEFUNG_BESTANDEN"), QStringLiteral("Bestanden;Fehler"));
    // Both comparison sets are only read. They follow the master source, which fills their
    // parameters from its current row.
    d.readOnly = true;
    d.setMasterSource(master);
}

} // namespace

void TfrmDM::declareInspections()
{
    const QStringList columnList =
        QStringLiteral("ID, BEZEICHNUNG, PRUEFDATUM, NEXT_PRUEFDATUM, PRUEFER_ID, PRUEFGERAETE_ID, PRUEFLINGE_ID, "
                       "SICHTPRUEFUNG_BESTANDEN")
            .split(QStringLiteral(", ")) +
        measurementColumns() + QStringList{QStringLiteral("FUNKTIONSPRUEFUNG_BESTANDEN"), QStringLiteral("BEMERKUNG")};
    const QString columns = columnList.join(QStringLiteral(", "));
    TDataSet &d = dsetPruefungen;
    // Newest inspection first, so the first row of a device's list is its latest inspection.
    d.setSelectSql(QStringLiteral("SELECT ") + columns +
                   QStringLiteral(" FROM PRUEFUNGEN WHERE PRUEFLINGE_ID = :ID ORDER BY PRUEFDATUM DESC"));
    // Insert and update statements are built from this same column list, so a column added here is
    // also written back.
    declareTableStatements(d, QStringLiteral("PRUEFUNGEN"), columnList);
    // Deletion goes by the key of the row as it was read, not by the device.
    d.deleteSql = {QStringLiteral("DELETE FROM PRUEFUNGEN WHERE ID = :OLD_ID")};
    // The refresh statement rereads one stored row. It needs both the device and the row's
    // original key, so a refreshed row must still belong to the current device.
    d.refreshSql = {QStringLiteral("SELECT ") + columns +
                    QStringLiteral(" FROM PRUEFUNGEN WHERE( PRUEFLINGE_ID = :ID ) and ( PRUEFUNGEN.ID = :OLD_ID )")};
    // New rows take their ID from this sequence, through the ID field.
    d.generatorName = QStringLiteral("SEQ_PRUEFUNGEN");
    d.generatorField = QStringLiteral("ID");
    // Rows follow the current device, whose ID fills the :ID parameter of the select statement.
    d.setMasterSource(&dsrcPrueflinge);

    d.addField(QStringLiteral("ID"), TFieldType::Integer);
    d.addField(QStringLiteral("BEZEICHNUNG"), TFieldType::String, 50);
    TField *datum = d.addField(QStringLiteral("PRUEFDATUM"), TFieldType::DateTime);
    datum->defaultExpression = QStringLiteral("current_timestamp");
    datum->displayFormat = QStringLiteral("dd.mm.yyyy hh:mm");
    datum->displayLabel = QStringLiteral("Prüfdatum");
    datum->displayWidth = 16;
    // The next inspection is due on a day; its time is always midnight.
    d.addField(QStringLiteral("NEXT_PRUEFDATUM"), TFieldType::DateTime)->displayFormat = QStringLiteral("dd.mm.yyyy");
    d.addField(QStringLiteral("PRUEFER_ID"), TFieldType::Integer);
    d.addField(QStringLiteral("PRUEFGERAETE_ID"), TFieldType::Integer);
    d.addField(QStringLiteral("PRUEFLINGE_ID"), TFieldType::Integer);
    // The check counts as failed by default. A new record set up by dsetPruefungenNewRecord sets
    // it to passed instead.
    addFlagField(d, QStringLiteral("SICHTPRUEFUNG_BESTANDEN"), QStringLiteral("Bestanden;Fehler"))->defaultExpression =
        QStringLiteral("Fehler");
    for (const Measurement &m : kMeasurements) {
        measurement(d, m.valueColumn());
        // Each measurement's flag is shown as "Ja;Nein". It is left empty until its value has been
        // judged.
        addFlagField(d, m.flagColumn(), QStringLiteral("Ja;Nein"))->defaultExpression = QStringLiteral("Nein");
    }
    addFlagField(d, QStringLiteral("FUNKTIONSPRUEFUNG_BESTANDEN"), QStringLiteral("Bestanden;Fehler"))->defaultExpression =
        QStringLiteral("Fehler");
    d.addField(QStringLiteral("BEMERKUNG"), TFieldType::Memo);
    // The inspector's name comes from the lookup set's row whose ID equals PRUEFER_ID. The
    // instrument's name below is found the same way.
    d.addLookupField(QStringLiteral("Pruefer"), 20, &dsetPrueferLookup, QStringLiteral("PRUEFER_ID"), QStringLiteral("ID"),
                     QStringLiteral("NAME"));
    d.addLookupField(QStringLiteral("Pruefgeraet"), 20, &dsetPruefgeraeteLookup, QStringLiteral("PRUEFGERAETE_ID"),
                     QStringLiteral("ID"), QStringLiteral("NAME"));
    // Each value change first goes through refuseNegative and then re-judges that measurement's
    // flag. m refers to the element of kMeasurements, which the lambda keeps by reference.
    for (const Measurement &m : kMeasurements)
        d.fieldByName(m.valueColumn())->onChange = [this, &m](TField &value) {
            refuseNegative(value, QStringLiteral("Ein Messwert kann nicht negativ sein."));
            judge(m);
        };
    // Computed verdict, defaults for new rows, and a reread of the comparisons after storing or
    // deleting. The source's state change switches which comparison is shown.
    d.onCalcFields = [this](TDataSet &) { dsetPruefungenCalcFields(); };
    d.onNewRecord = [this](TDataSet &) { dsetPruefungenNewRecord(); };
    d.afterPost = [this](TDataSet &) { dsetPruefungenAfterPost(); };
    d.afterDelete = [this](TDataSet &) { rereadComparisons(); };
    dsrcPruefungen.onStateChange = [this](TDataSource &) { dsrcPruefungenStateChange(); };
    // The overall verdict. It is not stored and is recomputed by dsetPruefungenCalcFields for each
    // row.
    TField *result = d.addCalculatedField(QStringLiteral("Pruefung_Bestanden"), TFieldType::Boolean);
    result->displayLabel = QStringLiteral("Prüfung");
    result->displayValues = QStringLiteral("Bestanden;Nicht bestanden");

    // followInspectionDate is given a callable rather than a number, so the device's interval in
    // months is read each time it is needed, not once here.
    followInspectionDate(d, [this] {
        return static_cast<int>(dsetPrueflinge.fieldByName(QStringLiteral("PRUEFINTERVAL"))->asInteger());
    });

    // The earlier inspection is the latest one of the same device dated strictly before the
    // current row. Its :PRUEFLINGE_ID and :PRUEFDATUM come from the current row through
    // dsrcPruefungen.
    declareComparison(dsetPruefungenVorher,
                      QStringLiteral("WHERE PRUEFLINGE_ID =:PRUEFLINGE_ID AND PRUEFDATUM <:PRUEFDATUM ORDER BY PRUEFDATUM DESC"),
                      &dsrcPruefungen);
    // The latest stored inspection of the device, whatever the date of the current row.
    declareComparison(dsetPruefungenLetzter, QStringLiteral("WHERE PRUEFLINGE_ID =:PRUEFLINGE_ID ORDER BY PRUEFDATUM DESC"),
                      &dsrcPruefungen);
}

// A boolean field whose two display texts are given as "true text;false text".
TField *addFlagField(TDataSet &dataSet, const QString &name, const QString &texts)
{
    TField *f = dataSet.addField(name, TFieldType::Boolean);
    f->displayValues = texts;
    return f;
}

bool inspectionPassed(TDataSet &record, const QString &schutzklasse)
{
    // One slot per limit row, indexed by each measurement's limitRow. A slot stays empty when its
    // measurement's flag is empty, so unjudged values are handed on as absent rather than as
    // failed.
    std::array<std::optional<bool>, kMeasurementCount> passed;
    for (const Measurement &m : kMeasurements)
        if (const TField *flag = record.fieldByName(m.flagColumn()); !flag->isNull())
            passed[static_cast<size_t>(m.limitRow)] = flag->asBoolean();
    // Both checks are read as booleans. The verdict itself is combined by inspectionResult from
    // the checks, the per-measurement results and the protection class.
    return inspectionResult(record.fieldByName(QStringLiteral("SICHTPRUEFUNG_BESTANDEN"))->asBoolean(),
                            record.fieldByName(QStringLiteral("FUNKTIONSPRUEFUNG_BESTANDEN"))->asBoolean(), passed, schutzklasse);
}

bool inspectionPassed(TDataSet &record)
{
    // The inspection report's rows carry the class as PRUEFLING_SCHUTZKLASSE and the inventory
    // rows as SCHUTZKLASSE. Without either field, an empty class is passed.
    const TField *klasse = record.findField(QStringLiteral("PRUEFLING_SCHUTZKLASSE"));
    if (!klasse)
        klasse = record.findField(QStringLiteral("SCHUTZKLASSE"));
    return inspectionPassed(record, klasse ? klasse->asString() : QString());
}

namespace {

// Whether a new inspection holds anything that decides its verdict: a
// judged value or a check that failed.
bool anythingJudged(TDataSet &record)
{
    // Any judged measurement, passed or failed, is enough.
    for (const Measurement &m : kMeasurements)
        if (!record.fieldByName(m.flagColumn())->isNull())
            return true;
    // With no judged value, only a failed check decides. A new record starts with both checks
    // passed, so it has nothing judged until a value or a failed check is entered.
    return !record.fieldByName(QStringLiteral("SICHTPRUEFUNG_BESTANDEN"))->asBoolean() ||
           !record.fieldByName(QStringLiteral("FUNKTIONSPRUEFUNG_BESTANDEN"))->asBoolean();
}

} // namespace

QDateTime nextInspectionDate(const QDate &today, int months) { return QDateTime(today.addMonths(months), QTime(0, 0)); }

void TfrmDM::judge(const Measurement &measurement)
{
    TField *value = dsetPruefungen.fieldByName(measurement.valueColumn());
    TField *passed = dsetPruefungen.fieldByName(measurement.flagColumn());
    // An emptied value also empties its flag. The measurement then drops out of the verdict
    // instead of keeping an old result.
    if (value->isNull())
        passed->clear();
    else
        passed->setAsBoolean(measurement.passes(value->asFloat(), currentLimit(measurement)));
    // The inspection view, when there is one, is told after each judgement.
    if (FInspectionView)
        FInspectionView->valueJudged();
}

QString TfrmDM::currentSchutzklasse()
{
    // Without an open device set the class is empty.
    return dsetPrueflinge.active() ? dsetPrueflinge.fieldByName(QStringLiteral("SCHUTZKLASSE"))->asString() : QString();
}

double TfrmDM::currentLimit(const Measurement &measurement)
{
    // The stored limit row of this measurement, chosen for the current device's class by limitFor.
    return measurement.limitFor(GetGrenzwertValue(measurement.limitRow), currentSchutzklasse());
}

QString TfrmDM::valueNote(const Measurement &measurement)
{
    // No note without an open inspection set or without a value.
    if (!dsetPruefungen.active())
        return {};
    const TField *value = dsetPruefungen.fieldByName(measurement.valueColumn());
    if (value->isNull())
        return {};
    std::optional<double> previous;
    QDate previousDate;
    // This source points either at the earlier or at the latest inspection, depending on the state
    // of the inspection set. The note therefore compares with whichever is shown.
    TDataSet *earlier = dsrcPruefungenVorher.dataSet();
    if (earlier && earlier->active() && !earlier->isEmpty()) {
        const TField *earlierValue = earlier->fieldByName(measurement.valueColumn());
        if (!earlierValue->isNull())
            previous = earlierValue->asFloat();
        // The date is taken even when the earlier value is empty, so the note can still name the
        // earlier inspection.
        previousDate = earlier->fieldByName(QStringLiteral("PRUEFDATUM"))->asDateTime().date();
    }
    return ::valueNote(measurement, value->asFloat(), currentLimit(measurement), previous, previousDate);
}

void TfrmDM::dsetPruefungenCalcFields()
{
    TDataSet &d = dsetPruefungen;
    TField *verdict = d.fieldByName(QStringLiteral("Pruefung_Bestanden"));
    // Only while inserting can the verdict stay empty. A stored row always gets a verdict.
    if (d.state() == TDataSetState::Insert && !anythingJudged(d))
        verdict->clear(); // nothing measured yet: no verdict to show
    else
        verdict->setAsBoolean(inspectionPassed(d, currentSchutzklasse()));
}

void TfrmDM::dsetPruefungenNewRecord()
{
    TDataSet &d = dsetPruefungen;
    // Yields 0 when the set is closed or has no rows.
    const auto currentId = [](TDataSet &set) {
        return set.active() && !set.isEmpty() ? set.fieldByName(QStringLiteral("ID"))->asInteger() : qint64(0);
    };
    // The new inspection belongs to the current device.
    d.fieldByName(QStringLiteral("PRUEFLINGE_ID"))->setAsInteger(dsetPrueflinge.fieldByName(QStringLiteral("ID"))->asInteger());
    const RememberedTools remembered(Database, *Settings());
    // The remembered inspector wins. Without one, the current row of the inspector set is used.
    // The instrument below is chosen the same way.
    d.fieldByName(QStringLiteral("PRUEFER_ID"))
        ->setAsInteger(remembered.inspector(DefaultPrueferId).value_or(currentId(dsetPruefer)));
    d.fieldByName(QStringLiteral("PRUEFGERAETE_ID"))
        ->setAsInteger(remembered.instrument(DefaultPruefgeraeteId).value_or(currentId(dsetPruefgeraete)));
    d.fieldByName(QStringLiteral("PRUEFDATUM"))->setAsDateTime(TClock::now());
    d.fieldByName(QStringLiteral("SICHTPRUEFUNG_BESTANDEN"))->setAsBoolean(true);
    // Flags start empty, so no measurement counts as judged until its value is entered.
    for (const Measurement &m : kMeasurements)
        d.fieldByName(m.flagColumn())->clear();
    d.fieldByName(QStringLiteral("FUNKTIONSPRUEFUNG_BESTANDEN"))->setAsBoolean(true);
    const int months = static_cast<int>(dsetPrueflinge.fieldByName(QStringLiteral("PRUEFINTERVAL"))->asInteger());
    // The next date counts from today at midnight, not from the time of the inspection.
    d.fieldByName(QStringLiteral("NEXT_PRUEFDATUM"))->setAsDateTime(nextInspectionDate(TClock::today(), months));
    if (FInspectionView)
        FInspectionView->showWindow();
}

void TfrmDM::dsetPruefungenAfterPost()
{
    // The comparisons and the device's due date are updated first. The inspector and instrument of
    // the stored row then become the defaults for the next new inspection and are stored.
    rereadComparisons();
    DefaultPrueferId = static_cast<int>(dsetPruefungen.fieldByName(QStringLiteral("PRUEFER_ID"))->asInteger());
    DefaultPruefgeraeteId = static_cast<int>(dsetPruefungen.fieldByName(QStringLiteral("PRUEFGERAETE_ID"))->asInteger());
    RememberedTools(Database, *Settings()).remember(DefaultPrueferId, DefaultPruefgeraeteId);
}

// A stored or deleted inspection changes which one is the latest or the one
// before, while the parameters of the comparison statements may not change;
// the device's next inspection date follows its latest inspection.
void TfrmDM::rereadComparisons()
{
    // The device row is read again so its next inspection date matches the stored inspections. The
    // main view is told that due dates changed.
    dsetPrueflinge.rereadCurrentRow();
    if (FMainView)
        FMainView->dueDatesChanged();
    // Only open comparison sets are refreshed. Closed ones read fresh data when they are opened.
    for (TDataSet *comparison : {&dsetPruefungenVorher, &dsetPruefungenLetzter})
        if (comparison->active())
            comparison->refresh();
}

void TfrmDM::dsrcPruefungenStateChange()
{
    // While a new inspection is entered, the comparison shows the latest stored inspection under
    // the heading "Letzte Messung".
    if (dsetPruefungen.state() == TDataSetState::Insert) {
        dsrcPruefungenVorher.setDataSet(&dsetPruefungenLetzter);
        if (FInspectionView)
            FInspectionView->setComparisonHeading(QStringLiteral("Letzte Messung"));
        return;
    }
    // In any other state the comparison is the inspection before the current row. Starting an edit
    // also brings up the inspection view.
    dsrcPruefungenVorher.setDataSet(&dsetPruefungenVorher);
    if (FInspectionView) {
        FInspectionView->setComparisonHeading(QStringLiteral("Vorherige Messung"));
        if (dsetPruefungen.state() == TDataSetState::Edit)
            FInspectionView->showWindow();
    }
}
