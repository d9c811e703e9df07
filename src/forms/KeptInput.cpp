#include "KeptInput.h"
#include "ConflictText.h"
#include "DbError.h"

namespace {

// The fields a post writes.
bool written(const TField &field) { return field.kind() == TFieldKind::Data && !field.readOnly; }

} // namespace

KeptInput::KeptInput(TDataSet &dataSet)
    : m_dataSet(dataSet), m_inserting(dataSet.state() == TDataSetState::Insert),
      m_keyField(dataSet.generatorField.isEmpty() ? QStringLiteral("ID") : dataSet.generatorField),
      m_key(dataSet.fieldByName(m_keyField)->value())
{
    for (int i = 0; i < dataSet.fieldCount(); ++i)
        if (const TField *field = dataSet.field(i); written(*field))
            m_fields.append({field->fieldName(), m_inserting ? TValue() : field->oldValue(), field->value()});
}

bool KeptInput::locateRow() const { return !isNull(m_key) && m_dataSet.locate(m_keyField, m_key); }

bool KeptInput::storedAlready() const
{
    if (!locateRow()) {
        if (m_inserting)
            return false;
        throw ERecordConflict(ERecordConflict::Kind::Deleted, recordDeletedText());
    }
    // A drawn key belongs to this one new row; nobody else stores it.
    if (m_inserting)
        return true;
    for (const Field &f : m_fields)
        if (f.typed != f.asRead && m_dataSet.fieldByName(f.name)->value() != f.typed)
            return false;
    return true;
}

// The fields another workstation changed since the row was read, as the
// refusal of a post names them; empty when none. Reads the current row.
QString KeptInput::changedElsewhere() const
{
    QList<TChangedField> changed;
    for (const Field &f : m_fields) {
        const TField *field = m_dataSet.fieldByName(f.name);
        // A memo not read before the break cannot be compared.
        if (std::holds_alternative<TBlobRef>(f.asRead) || field->value() == f.asRead)
            continue;
        changed << TChangedField{field->label(), field->plainTextOf(field->value()), field->plainTextOf(f.typed)};
    }
    return changedFieldsText(changed);
}

void KeptInput::restore() const
{
    QString changed;
    if (m_inserting) {
        m_dataSet.append();
    } else {
        if (!locateRow())
            throw ERecordConflict(ERecordConflict::Kind::Deleted, recordDeletedText());
        changed = changedElsewhere();
        m_dataSet.edit();
    }
    // Only what the user changed is written back, so that another
    // workstation's change of other fields stays. Field rules run as for
    // typing; a value a rule changed is set back.
    for (int pass = 0; pass < 2; ++pass)
        for (const Field &f : m_fields)
            if (m_inserting || f.typed != f.asRead)
                m_dataSet.fieldByName(f.name)->setValue(f.typed);
    if (!changed.isEmpty())
        throw ERecordConflict(ERecordConflict::Kind::Changed, recordChangedText() + changed);
}
