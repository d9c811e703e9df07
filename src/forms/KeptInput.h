#pragma once
// What the user typed into the row a record set inserts or edits, kept
// apart from the record set: reconnecting closes every record set, and the
// typed row must come back into the reopened one.
#include "DataSet.h"
#include <QList>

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
    // into it; an inserted row keeps the key drawn for it. An edited row
    // that another workstation changed meanwhile is refused as a post
    // refuses it (ERecordConflict with what is stored now), still editing
    // with the typed values, so that saving once more stores them.
    void restore() const;

private:
    struct Field {
        QString name;
        TValue asRead; // before editing began
        TValue typed;
    };
    bool locateRow() const;
    QString changedElsewhere() const;
    TDataSet &m_dataSet;
    bool m_inserting;
    QString m_keyField;
    TValue m_key;
    QList<Field> m_fields;
};
