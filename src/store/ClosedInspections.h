#pragma once
// Closed inspections: once the protocol of an inspection has been printed
// or saved as PDF, a change keeps the earlier version with the reason of
// the correction, and the inspection cannot be deleted.
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

class TDatabase;

// The number of the schema step that puts the closings into the chain of
// fingerprints: from it on, a closed inspection without its entry is a finding.
constexpr int kClosingsInChainStep = 15;

bool isInspectionClosed(TDatabase &db, int pruefungId);
// Marks the inspections as closed (those already closed stay as they were),
// in the current transaction, and names the newly closed ones in one entry
// of the chain of fingerprints.
void closeInspections(TDatabase &db, const QList<int> &pruefungIds);
// Copies the inspection as it is stored now into PRUEFUNGEN_VERSIONEN, as
// the version the correction replaces.
void keepInspectionVersion(TDatabase &db, int pruefungId, const QString &reason);

struct TCorrection {
    int version = 1;  // of the inspection as it is now
    QDateTime at;     // of the latest correction
    QString reason;
};
// The latest correction of an inspection; nullopt when it was never corrected.
std::optional<TCorrection> latestCorrection(TDatabase &db, int pruefungId);
