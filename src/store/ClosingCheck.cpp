/*
 * Compares the closing entries of the fingerprint chain with PRUEFUNGEN_ABGESCHLOSSEN. noteEntry
 * collects the key ranges each closing entry names while the chain is walked; compare, called
 * afterwards, merges those ranges and walks the closed table in key order alongside them. Keys a
 * range names but the table lacks are reported as reopened runs, and closed keys no range names as
 * closed without entry. Databases below kClosingsInChainStep are not compared.
 */
#include "ClosingCheck.h"
#include "ClosedInspections.h"
#include "Database.h"
#include "Fingerprints.h"
#include "Query.h"
#include "SchemaVersion.h"
#include <algorithm>

namespace {

using Kind = TFingerprintFinding::Kind;

// One finding per run of keys; the finding carries the run's first key as its inspection.
TFingerprintFinding reopened(qint64 from, qint64 to)
{
    const QString text =
        from == to ? QStringLiteral("Prüfung %1 ist laut der Kette abgeschlossen, in PRUEFUNGEN_ABGESCHLOSSEN aber nicht mehr: "
                                    "ihr Protokoll wurde außerhalb des Programms wieder geöffnet.")
                         .arg(from)
                   : QStringLiteral("Prüfungen %1 bis %2 sind laut der Kette abgeschlossen, in PRUEFUNGEN_ABGESCHLOSSEN aber "
                                    "nicht mehr: ihre Protokolle wurden außerhalb des Programms wieder geöffnet.")
                         .arg(from)
                         .arg(to);
    return {Kind::Closed, static_cast<int>(from), text};
}

TFingerprintFinding closedWithoutEntry(int id)
{
    return {Kind::Closed, id,
            QStringLiteral("Prüfung %1 ist in PRUEFUNGEN_ABGESCHLOSSEN abgeschlossen, die Kette nennt aber keinen Abschluss "
                           "(außerhalb des Programms eingetragen).")
                .arg(id)};
}

// Sorted, and overlapping or touching ranges joined.
std::vector<KeyRange> merged(std::vector<KeyRange> ranges)
{
    // Example: [5,7], [1,3], [4,4] sort to [1,3], [4,4], [5,7] and join to [1,7], since each start
    // is at most the previous end plus one; the 64-bit sum keeps an end at the largest int from
    // overflowing.
    std::sort(ranges.begin(), ranges.end());
    std::vector<KeyRange> out;
    for (const KeyRange &r : ranges)
        if (!out.empty() && qint64(r.first) <= qint64(out.back().second) + 1)
            out.back().second = std::max(out.back().second, r.second);
        else
            out.push_back(r);
    return out;
}

} // namespace

void ClosingCheck::noteEntry(int nr, const QString &content, QList<TFingerprintFinding> &findings)
{
    const std::optional<std::vector<KeyRange>> ranges = keyRangesOf(canonicalField(content, u"PRUEFUNGEN"));
    // An unreadable list adds no ranges, so the inspections it closed are later reported as closed
    // without entry.
    if (!ranges) {
        findings << TFingerprintFinding{Kind::Broken, 0,
                                        QStringLiteral("Eintrag %1 nennt die abgeschlossenen Prüfungen unlesbar.").arg(nr)};
        return;
    }
    m_named.insert(m_named.end(), ranges->cbegin(), ranges->cend());
}

void ClosingCheck::compare(TDatabase &db, QList<TFingerprintFinding> &findings)
{
    if (storedSchemaVersion(db) < kClosingsInChainStep)
        return;
    const std::vector<KeyRange> named = merged(std::move(m_named));
    // Both in ascending order: one merge. from is the first key of the
    // current range not yet found in the table.
    size_t r = 0;
    qint64 from = named.empty() ? 0 : named.front().first;
    // Finishes the current range: keys from from up to its end were never found and are reported
    // as one reopened run; then from moves to the next range's start.
    const auto finishRange = [&] {
        if (from <= named[r].second)
            findings << reopened(from, named[r].second);
        if (++r < named.size())
            from = named[r].first;
    };
    TQuery q(&db);
    q.setSql(QStringLiteral("SELECT PRUEFUNG_ID FROM PRUEFUNGEN_ABGESCHLOSSEN ORDER BY PRUEFUNG_ID"));
    for (q.execQuery(); !q.eof(); q.next()) {
        const int id = static_cast<int>(q.asInteger(0));
        // Ranges ending below this key can get no more hits, so they are finished first.
        while (r < named.size() && named[r].second < id)
            finishRange();
        // Example: range [3,8] with closed keys 3 and 6: at 3, from becomes 4; at 6, keys 4 to 5
        // are reported and from becomes 7; finishing reports 7 to 8.
        if (r < named.size() && named[r].first <= id) {
            if (from < id)
                findings << reopened(from, id - 1);
            from = qint64(id) + 1;
        } else {
            findings << closedWithoutEntry(id);
        }
    }
    // Ranges beyond the last closed key are finished here; with an empty table each range is
    // reported whole.
    while (r < named.size())
        finishRange();
}
