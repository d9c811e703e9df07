#pragma once
// The words of a refused change to a row that another workstation changed
// since this one read it.
#include <QList>
#include <QString>
#include <optional>

struct TChangedField {
    QString label;
    QString stored;               // what is stored now
    std::optional<QString> typed; // what the user typed, while editing
};

// "Der Datensatz wurde inzwischen an einem anderen Arbeitsplatz geändert."
QString recordChangedText();
// "\n\nGespeichert ist jetzt:" and a line per field; empty without fields.
QString changedFieldsText(const QList<TChangedField> &fields);
