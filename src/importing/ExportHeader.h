#pragma once
// The header line of an export, compared with the one its profile was made
// from: after a firmware update an instrument may order its columns anew,
// and a profile read by position would then store one value as another.
#include "ImportProfile.h"
#include <QByteArray>
#include <QStringList>

// The cells of a header line as the profile splits it, trimmed.
QStringList headerCells(const QString &line, const TImportProfile &profile);

// The header of a sample export: the cells of its last header line; empty
// when the profile skips no lines or the file does not read.
QStringList exportHeader(const TImportProfile &profile, const QByteArray &bytes);

// Why the file's header is not the profile's, naming the first column that
// differs and showing both; empty when they agree or the profile remembers
// no header.
QString headerDifference(const TImportProfile &profile, const QStringList &fileHeader);

// Why the last header line is a row that too many "Kopfzeilen" would skip
// (its date cell reads as a date); empty when it is no row.
QString headerIsARow(const TImportProfile &profile, const QStringList &fileHeader, int line);
