#pragma once
// The earlier versions kept by corrections (PRUEFUNGEN_VERSIONEN) against
// the chain: a kept version holds the data that the inspection's newest
// entry of that version recorded, and the entry of the correction that
// followed it hashes its time and reason. A kept version older than the
// inspection's first entry was kept before the chain and cannot be checked.
#include "FingerprintCheck.h"
#include "Fingerprints.h"
#include "Sha256.h"
#include <QSet>
#include <map>
#include <set>
#include <optional>

class KeptVersionCheck {
public:
    // Reads which inspections have kept versions.
    explicit KeptVersionCheck(TDatabase &db);
    // Every entry of an inspection, in the order of the chain; pruefungId,
    // kind and version as its hashed text says.
    void noteEntry(int pruefungId, FingerprintKind kind, int version, const QString &content);
    // Adds a finding for every kept version that differs from the chain,
    // lacks its correction or is missing; returns the inspections concerned.
    QSet<int> compare(TDatabase &db, QList<TFingerprintFinding> &findings) const;

private:
    using Key = std::pair<int, int>; // inspection, version
    QSet<int> m_keptInspections;
    std::map<int, int> m_firstVersion;                       // of the kept inspections' entries
    std::map<Key, Sha256::Digest> m_recorded;                // newest entry of each version
    std::map<Key, std::optional<Sha256::Digest>> m_corrections; // correction lines; none in the first format
};
