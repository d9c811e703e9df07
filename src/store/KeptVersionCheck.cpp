/*
 * Checks the earlier versions kept by corrections against the chain, in three phases that must run
 * in this order. The constructor reads which inspections have kept versions, noteEntry is fed
 * every chain entry in chain order, and compare then reads the kept versions once, row by row.
 * noteEntry collects, per inspection and version, a SHA-256 of the recorded data and one of the
 * correction lines. compare hashes the same parts of each kept row again and reports each
 * mismatch, each kept version the chain does not name, and each correction whose kept version is
 * gone.
 */
#include "KeptVersionCheck.h"
#include "Database.h"
#include "Query.h"

namespace {

// The lines "KORRIGIERT=" and "GRUND=" of a correction entry; none in an
// entry of the first format.
std::optional<QString> correctionLinesOf(QStringView content)
{
    // The slice runs from "KORRIGIERT=" through the newline before the last "VORHER=": for
    // "…\nKORRIGIERT=t\nGRUND=g\nVORHER=h" it is "KORRIGIERT=t\nGRUND=g\n". A missing VORHER=
    // gives -1, which is below from, and so none.
    const qsizetype from = content.indexOf(u"\nKORRIGIERT=");
    const qsizetype to = content.lastIndexOf(u"\nVORHER=");
    if (from < 0 || to < from)
        return std::nullopt;
    return content.mid(from + 1, to - from).toString();
}

TFingerprintFinding finding(int id, const QString &text) { return {TFingerprintFinding::Kind::KeptVersion, id, text}; }

} // namespace

KeptVersionCheck::KeptVersionCheck(TDatabase &db)
{
    TQuery q(&db);
    q.setSql(QStringLiteral("SELECT DISTINCT PRUEFUNG_ID FROM PRUEFUNGEN_VERSIONEN"));
    for (q.execQuery(); !q.eof(); q.next())
        m_keptInspections.insert(static_cast<int>(q.asInteger(0)));
}

void KeptVersionCheck::noteEntry(int pruefungId, FingerprintKind kind, int version, const QString &content)
{
    if (kind == FingerprintKind::Corrected) {
        const std::optional<QString> lines = correctionLinesOf(content);
        // Stored for every inspection, with kept versions or without, under the version the
        // correction produced. A later correction entry of the same version replaces the earlier
        // one.
        m_corrections[{pruefungId, version}] = lines ? std::optional(sha256OfUtf8(*lines)) : std::nullopt;
    }
    // Only the inspections with kept versions: memory stays small.
    if (kind == FingerprintKind::Deleted || !m_keptInspections.contains(pruefungId))
        return;
    // Entries arrive in chain order, so try_emplace keeps the version of the inspection's first
    // entry. The assignment below, by contrast, lets the newest entry of each version win.
    m_firstVersion.try_emplace(pruefungId, version);
    m_recorded[{pruefungId, version}] = sha256OfUtf8(recordedData(content));
}

QSet<int> KeptVersionCheck::compare(TDatabase &db, QList<TFingerprintFinding> &findings) const
{
    QSet<int> concerned;
    const auto add = [&](int id, const QString &text) {
        findings << finding(id, text);
        concerned.insert(id);
    };
    std::set<Key> kept;
    TInspectionBodies versions(db, TInspectionBodies::Source::KeptVersions);
    while (versions.next()) {
        const int id = versions.pruefungId();
        const int version = versions.version();
        // Recorded before the skip below, so that the final loop also counts kept versions that
        // cannot be compared.
        kept.insert({id, version});
        const auto first = m_firstVersion.find(id);
        if (first == m_firstVersion.end() || first->second > version)
            continue; // kept before the inspection had an entry: nothing to compare with
        const auto recorded = m_recorded.find({id, version});
        if (recorded == m_recorded.end())
            add(id, QStringLiteral("Prüfung %1: die aufbewahrte frühere Fassung (Version %2) hat keinen Fingerabdruck in der "
                                   "Kette (außerhalb des Programms eingefügt).")
                        .arg(id)
                        .arg(version));
        else if (sha256OfUtf8(versions.recorded()) != recorded->second)
            add(id, QStringLiteral("Prüfung %1: die aufbewahrte frühere Fassung (Version %2) passt nicht mehr zu ihrem "
                                   "Fingerabdruck (außerhalb des Programms geändert).")
                        .arg(id)
                        .arg(version));
        // Kept version v was replaced by the correction that made version v + 1; for example, kept
        // version 2 pairs with the correction entry of version 3. A first-format correction stores
        // no lines, so for it only its presence is checked.
        const auto correction = m_corrections.find({id, version + 1});
        if (correction == m_corrections.end())
            add(id, QStringLiteral("Prüfung %1: zur aufbewahrten früheren Fassung (Version %2) nennt die Kette keine "
                                   "Korrektur (außerhalb des Programms eingefügt).")
                        .arg(id)
                        .arg(version));
        else if (correction->second && sha256OfUtf8(versions.correction()) != *correction->second)
            add(id, QStringLiteral("Prüfung %1: Zeitpunkt oder Grund der Korrektur zu Version %2 passen nicht mehr zu ihrem "
                                   "Fingerabdruck (außerhalb des Programms geändert).")
                        .arg(id)
                        .arg(version + 1));
    }
    // This is the reverse direction: each correction of version v needs its kept version v - 1 to
    // still exist.
    for (const auto &[key, lines] : m_corrections)
        if (!kept.contains({key.first, key.second - 1}))
            add(key.first, QStringLiteral("Prüfung %1: die frühere Fassung (Version %2) fehlt: sie wurde außerhalb des "
                                          "Programms gelöscht.")
                               .arg(key.first)
                               .arg(key.second - 1));
    return concerned;
}
