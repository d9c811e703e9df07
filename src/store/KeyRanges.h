#pragma once
// A set of keys written short, as a closing entry of the chain names its
// inspections: ascending, runs of consecutive keys as "from-to", separated
// by commas ("1-3000,3005"). Long lists of closed inspections stay small.
#include <QList>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

using KeyRange = std::pair<int, int>; // first and last key, both included

// The text of the keys (in any order; a key given twice counts once).
QString keyRangesText(QList<int> keys);
// The ranges a text names; none for a text keyRangesText does not write.
std::optional<std::vector<KeyRange>> keyRangesOf(QStringView text);
