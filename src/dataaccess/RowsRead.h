#pragma once
#include <QStringList>

class TDatabase;

// How many rows of the given tables this connection has read since it was
// attached, as the engine counts them (through an index or in table order):
// to confirm that a step reads only what it shows, however many rows the
// tables hold. Reads nothing of the tables themselves.
qint64 rowsRead(TDatabase &db, const QStringList &tables);

// What this connection has made the engine do since it was attached: pages
// fetched from its cache and rows read, of every table, by the statements
// and the triggers and procedures they ran. Unlike a time, the difference
// over a step is the same on every run, so it shows whether the step's work
// grows with the file.
struct TEngineWork {
    qint64 pageFetches = 0;
    qint64 rowsRead = 0;
};
TEngineWork engineWork(TDatabase &db);
