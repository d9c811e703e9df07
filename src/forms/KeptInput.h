#pragma once
// What the user typed into the row a record set inserts or edits, kept
// apart from the record set: reconnecting closes every record set, and the
// typed row must come back into the reopened one.
#include "DataSet.h"
#include <QList>
#include <QPair>

class KeptInput {
public:
    // Takes the state, the row's key and the typed values of a record set
    // that is inserting or editing.
    explicit KeptInput(TDataSet &dataSet);

    // In the reopened record set: true when the row is stored as typed
    // already (its commit reached the server just before the connection
    // broke); the record set then stands on it. Throws ERecordConflict when
    // an edited row is gone.
    bool storedAlready() const;
    // Starts inserting or editing the row again and writes the typed values
    // into it. An inserted row keeps the key drawn for it.
    void restore() const;

private:
    bool locateRow() const;
    TDataSet &m_dataSet;
    bool m_inserting;
    QString m_keyField;
    TValue m_key;
    // An insert keeps every field; an edit only what the user changed, so
    // that another workstation's change of other fields stays.
    QList<QPair<QString, TValue>> m_typed;
};
