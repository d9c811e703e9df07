/*
 * Builds the German texts for a refused change: the record-changed sentence, and a line per
 * changed field with the stored value and, while editing, what was typed.
 */
#include "ConflictText.h"

QString recordChangedText() { return QStringLiteral("Der Datensatz wurde inzwischen an einem anderen Arbeitsplatz geändert."); }

QString changedFieldsText(const QList<TChangedField> &fields)
{
    QString text;
    for (const TChangedField &f : fields) {
        text += QStringLiteral("\n%1: jetzt „%2“").arg(f.label, f.stored);
        if (f.typed)
            text += QStringLiteral(", Ihre Eingabe „%1“").arg(*f.typed);
    }
    return text.isEmpty() ? text : QStringLiteral("\n\nGespeichert ist jetzt:") + text;
}
