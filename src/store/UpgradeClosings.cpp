// The closed protocols in the chain of fingerprints: the inspections closed
// before closings were fingerprinted are named by one closing entry, their
// keys as ranges, so that a file with hundreds of thousands of them needs
// one read of the closed table and one append. One part, committed with the
// version number: a run stopped anywhere leaves nothing, and the next start
// does it again. Closings a program already fingerprinted (while the step
// was left to the owner) are not named twice.
#include "Database.h"
#include "Fingerprints.h"
#include "KeyRanges.h"
#include "Migration.h"
#include "Query.h"
#include "UpgradeSteps.h"
#include <algorithm>

namespace {

// The closing entries are the chain's entries of no inspection besides the
// identity: found through the index on PRUEFUNG_ID.
const QString kClosingEntries =
    QStringLiteral("SELECT INHALT FROM FINGERABDRUECKE WHERE PRUEFUNG_ID = 0 AND ART = 'abgeschlossen'");

} // namespace

void fingerprintClosedInspections(MigrationStep &step)
{
    std::vector<KeyRange> named;
    TQuery entries(&step.db());
    entries.setSql(kClosingEntries);
    for (entries.execQuery(); !entries.eof(); entries.next())
        if (const auto ranges = keyRangesOf(canonicalField(entries.asString(0), u"PRUEFUNGEN")))
            named.insert(named.end(), ranges->cbegin(), ranges->cend());
    entries.close();
    const auto isNamed = [&named](int id) {
        return std::any_of(named.cbegin(), named.cend(), [id](const KeyRange &r) { return r.first <= id && id <= r.second; });
    };
    QList<int> unnamed;
    TQuery closed(&step.db());
    closed.setSql(QStringLiteral("SELECT PRUEFUNG_ID FROM PRUEFUNGEN_ABGESCHLOSSEN ORDER BY PRUEFUNG_ID"));
    for (closed.execQuery(); !closed.eof(); closed.next())
        if (const int id = static_cast<int>(closed.asInteger(0)); !isNamed(id))
            unnamed << id;
    closed.close();
    if (!unnamed.isEmpty())
        fingerprintClosing(step.db(), unnamed);
}

bool closedInspectionsFingerprinted(TDatabase &db)
{
    TQuery q(&db);
    q.setSql(QStringLiteral("SELECT COUNT(*) FROM RDB$DATABASE WHERE NOT EXISTS (SELECT 1 FROM PRUEFUNGEN_ABGESCHLOSSEN) OR "
                            "EXISTS (SELECT 1 FROM FINGERABDRUECKE WHERE PRUEFUNG_ID = 0 AND ART = 'abgeschlossen')"));
    q.execQuery();
    return q.asInteger(0) > 0;
}
