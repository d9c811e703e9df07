/*
 * Reads and writes the closing and version tables of inspections through parameterised queries.
 * closeInspections inserts a closing row for each inspection not yet closed and then names all
 * newly closed ones in a single fingerprint entry. keepInspectionVersion copies the stored
 * inspection row into PRUEFUNGEN_VERSIONEN under the next version number, and latestCorrection
 * reads the newest such copy back.
 */
#include "ClosedInspections.h"
#include "Clock.h"
#include "Database.h"
#include "Fingerprints.h"
#include "Query.h"

namespace {

// The same list names the columns of both the INSERT and the SELECT, so these columns must exist
// under these names in PRUEFUNGEN and in PRUEFUNGEN_VERSIONEN.
const QString kKeptColumns = QStringLiteral(
    "BEZEICHNUNG, PRUEFDATUM, NEXT_PRUEFDATUM, PRUEFER_ID, PRUEFGERAETE_ID, PRUEFLINGE_ID, SICHTPRUEFUNG_BESTANDEN, "
    "SCHUTZLEITWIDERSTAND, SCHUTZLEITWIDERSTAND_BESTANDEN, ISOLATIONSPRUEFUNG, ISOLATIONSPRUEFUNG_BESTANDEN, "
    "ERSATZABLEITSTROM, ERSATZABLEITSTROM_BESTANDEN, DIFFERENZSTROM, DIFFERENZSTROM_BESTANDEN, BERUEHRUNGSSTROM, "
    "BERUEHRUNGSSTROM_BESTANDEN, FUNKTIONSPRUEFUNG_BESTANDEN, BEMERKUNG");

} // namespace

// Closed when at least one closing row names the id.
bool isInspectionClosed(TDatabase &db, int pruefungId)
{
    TQuery q(&db);
    q.setSql(QStringLiteral("SELECT COUNT(*) FROM PRUEFUNGEN_ABGESCHLOSSEN WHERE PRUEFUNG_ID = :ID"));
    q.paramByName(QStringLiteral("ID")).setAsInteger(pruefungId);
    q.execQuery();
    return q.asInteger(0) > 0;
}

void closeInspections(TDatabase &db, const QList<int> &pruefungIds)
{
    QList<int> newlyClosed;
    TQuery q(&db);
    q.setSql(QStringLiteral("INSERT INTO PRUEFUNGEN_ABGESCHLOSSEN (PRUEFUNG_ID, ABGESCHLOSSEN) VALUES (:ID, :JETZT)"));
    for (int id : pruefungIds) {
        // newlyClosed also skips ids repeated in the input: for {5, 5, 7} with 7 already closed,
        // only 5 is inserted, once, and the fingerprint entry names {5}.
        if (newlyClosed.contains(id) || isInspectionClosed(db, id))
            continue;
        q.paramByName(QStringLiteral("ID")).setAsInteger(id);
        q.paramByName(QStringLiteral("JETZT")).setAsDateTime(TClock::now());
        q.execQuery();
        q.close();
        newlyClosed << id;
    }
    // An empty input, or one whose inspections are all closed already, writes no fingerprint
    // entry.
    if (!newlyClosed.isEmpty())
        fingerprintClosing(db, newlyClosed);
}

void keepInspectionVersion(TDatabase &db, int pruefungId, const QString &reason)
{
    TQuery q(&db);
    // The version is the number of copies stored plus one, e.g. 3 when two exist; the casts type
    // parameters that stand in the select list, and with no inspection of that id nothing is
    // inserted.
    q.setSql(QStringLiteral("INSERT INTO PRUEFUNGEN_VERSIONEN (PRUEFUNG_ID, VERSION, KORRIGIERT, GRUND, %1) "
                            "SELECT p.ID, (SELECT COUNT(*) FROM PRUEFUNGEN_VERSIONEN v WHERE v.PRUEFUNG_ID = p.ID) + 1, "
                            "CAST(:KORRIGIERT AS TIMESTAMP), CAST(:GRUND AS VARCHAR(200)), %1 FROM PRUEFUNGEN p WHERE p.ID = :ID")
                 .arg(kKeptColumns));
    q.paramByName(QStringLiteral("KORRIGIERT")).setAsDateTime(TClock::now());
    q.paramByName(QStringLiteral("GRUND")).setAsString(reason);
    q.paramByName(QStringLiteral("ID")).setAsInteger(pruefungId);
    q.execQuery();
    q.close();
}

std::optional<TCorrection> latestCorrection(TDatabase &db, int pruefungId)
{
    TQuery q(&db);
    q.setSql(QStringLiteral("SELECT FIRST 1 VERSION, KORRIGIERT, GRUND FROM PRUEFUNGEN_VERSIONEN WHERE PRUEFUNG_ID = :ID "
                            "ORDER BY VERSION DESC"));
    q.paramByName(QStringLiteral("ID")).setAsInteger(pruefungId);
    q.execQuery();
    if (q.eof())
        return std::nullopt;
    // A stored copy is the version that was replaced, so the inspection as it is now is one more:
    // newest copy 2 gives current version 3.
    return TCorrection{static_cast<int>(q.asInteger(0)) + 1, q.asDateTime(1), q.asString(2)};
}
