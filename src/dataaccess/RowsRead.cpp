#include "RowsRead.h"
#include "Database.h"
#include "FbApi.h"
#include "Query.h"
#include <QSet>
#include <functional>
#include <ibase.h>

using namespace Firebird;

namespace {

QSet<int> relationIds(TDatabase &db, const QStringList &tables)
{
    QSet<int> ids;
    TQuery q(&db);
    q.setSql(QStringLiteral("SELECT RDB$RELATION_ID FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :NAME"));
    for (const QString &table : tables) {
        q.paramByName(QStringLiteral("NAME")).setAsString(table);
        q.execQuery();
        if (!q.eof())
            ids.insert(static_cast<int>(q.asInteger(0)));
        q.close();
    }
    return ids;
}

int number(const unsigned char *p, short length)
{
    return static_cast<int>(isc_vax_integer(reinterpret_cast<const char *>(p), length));
}

// The rows read of the tables whose ids pass take (all when it is empty),
// and the pages fetched.
TEngineWork countedWork(TDatabase &db, const std::function<bool(int table)> &take)
{
    const unsigned char items[] = {isc_info_fetches, isc_info_read_seq_count, isc_info_read_idx_count, isc_info_end};
    unsigned char buffer[32768] = {};
    fb::Status status;
    fb::guarded([&] { db.attachment()->getInfo(&status, sizeof(items), items, sizeof(buffer), buffer); });
    // Each item: its tag, a length of two bytes, then its value; for the
    // row counts, per table its number (two bytes) and its count (four
    // bytes: one connection's counts stay far below 2^31, where the engine
    // would switch to eight).
    TEngineWork work;
    const unsigned char *p = buffer;
    const unsigned char *end = buffer + sizeof(buffer);
    while (p + 3 <= end && *p != isc_info_end && *p != isc_info_truncated) {
        const int length = number(p + 1, 2);
        const unsigned char *entry = p + 3;
        const unsigned char *entriesEnd = entry + length;
        if (*p == isc_info_fetches) {
            work.pageFetches = isc_portable_integer(entry, static_cast<short>(length));
        } else {
            for (; entry + 6 <= entriesEnd; entry += 6)
                if (take(number(entry, 2)))
                    work.rowsRead += number(entry + 2, 4);
        }
        p = entriesEnd;
    }
    return work;
}

} // namespace

qint64 rowsRead(TDatabase &db, const QStringList &tables)
{
    const QSet<int> ids = relationIds(db, tables);
    return countedWork(db, [&ids](int table) { return ids.contains(table); }).rowsRead;
}

TEngineWork engineWork(TDatabase &db)
{
    return countedWork(db, [](int) { return true; });
}
