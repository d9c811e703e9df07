#pragma once
// Compares a protocol PDF with the one the program renders now for the same
// inspections: only the file exactly as printed passes.
#include "PdfMakeup.h"
#include <QList>
#include <QString>

struct PdfFinding {
    int page = 0; // counted from 1; 0 for the file as a whole
    QString text; // a sentence, without the inspections concerned
};

QList<PdfFinding> differencesFromProtocol(const PdfMakeup &file, const PdfMakeup &protocol);

// What two texts of a protocol share when nothing was changed: without the
// print date and the fingerprint lines, with white space as single blanks.
QString comparable(QString text);
