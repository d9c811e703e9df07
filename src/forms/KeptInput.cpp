#include "KeptInput.h"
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
    for (int i = 0; i < dataSet.fieldCount(); ++i) {
        const TField *field = dataSet.field(i);
        if (!written(*field))
            continue;
        const TValue typed = field->value();
        if (m_inserting || typed != field->oldValue())
            m_typed.append({field->fieldName(), typed});
    }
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
    for (const auto &[name, typed] : m_typed)
        if (m_dataSet.fieldByName(name)->value() != typed)
            return false;
    return true;
}

void KeptInput::restore() const
{
    if (m_inserting) {
        m_dataSet.append();
    } else {
        if (!locateRow())
            throw ERecordConflict(ERecordConflict::Kind::Deleted, recordDeletedText());
        m_dataSet.edit();
    }
    // Field rules run as for typing; a value a rule changed is set back.
    for (int pass = 0; pass < 2; ++pass)
        for (const auto &[name, typed] : m_typed)
            m_dataSet.fieldByName(name)->setValue(typed);
}
