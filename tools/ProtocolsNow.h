#pragma once
// The protocols of inspections as the program would print them now, from a
// database opened only to be read.
#include <QList>
#include <QString>

class TfrmDM;
class UntouchedDatabase;

// Attaches the data module to the database that file has opened, with
// transactions that only read and without the upgrade its own Connect does.
void attachReadOnly(TfrmDM &dm, UntouchedDatabase &file);

// Writes the protocols of the inspections, in the order given, as one PDF
// file the way the program prints several at once. The database's schema
// must be the program's.
void renderProtocols(TfrmDM &dm, const QList<int> &inspectionIds, const QString &path);
