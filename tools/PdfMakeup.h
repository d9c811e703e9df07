#pragma once
// What verify-pdf compares of a PDF file with the protocol the program
// prints: its text page by page and what a PDF editor adds without
// changing that text (replacement text, annotations, more content streams,
// other document information). Read with poppler's pdftotext and pdfinfo
// and with qpdf.
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

struct PdfMakeup {
    QStringList pageTexts;
    QList<int> contentStreams; // of each page
    QList<int> annotations;    // of each page
    // An /ActualText anywhere: in a content stream or the structure tree.
    bool actualText = false;
    // pdfinfo's lines by name and the XML metadata ("XMP"), without the
    // dates and the file's size, which differ between two printouts of the
    // same protocol, and the number of pages, compared on its own.
    QMap<QString, QString> info;
};

// Nullopt with the reason in failure when a tool is missing or the file
// cannot be read.
std::optional<PdfMakeup> readPdfMakeup(const QString &path, QString *failure);
