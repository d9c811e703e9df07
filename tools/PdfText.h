#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// Runs a program of a PDF toolkit on a file named among args (package names
// it for the message when it is missing); its standard output, or nullopt
// with the reason in failure. Exit codes up to acceptedExit count as
// success (qpdf says 3 for warnings).
std::optional<QByteArray> pdfToolOutput(const QString &program, const QString &package, const QStringList &args,
                                        const QString &file, QString *failure, int acceptedExit = 0);

// The text layer of a PDF file as poppler's pdftotext reads it (UTF-8, in
// reading order); nullopt with the reason in failure when it cannot be read.
std::optional<QString> pdfText(const QString &path, QString *failure);

// The same text, one entry for each page.
std::optional<QStringList> pdfPageTexts(const QString &path, QString *failure);
