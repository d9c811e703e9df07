#pragma once
// The closed protocols (PRUEFUNGEN_ABGESCHLOSSEN) against the chain: every
// inspection a closing entry names is closed, and every closed inspection
// is named by one. Files before the step that put the closings into the
// chain have nothing to compare with.
#include "FingerprintCheck.h"
#include "KeyRanges.h"
#include <vector>

class ClosingCheck {
public:
    // A closing entry, in the order of the chain; an unreadable list of
    // inspections is a finding.
    void noteEntry(int nr, const QString &content, QList<TFingerprintFinding> &findings);
    void compare(TDatabase &db, QList<TFingerprintFinding> &findings);

private:
    std::vector<KeyRange> m_named;
};
