#pragma once
#include <QString>

// A number with its noun in the right form: "1 Prüfung", "2 Prüfungen".
inline QString countOf(qint64 n, const QString &singular, const QString &plural)
{
    return QStringLiteral("%1 %2").arg(n).arg(n == 1 ? singular : plural);
}
