/*
 * Runs poppler and qpdf tools as child processes and hands back their standard output.
 * pdfToolOutput starts a program, waits for it, and reports either a missing program or an exit it
 * does not accept, quoting the program's standard error. pdfText and pdfPageTexts build on it for
 * pdftotext.
 */
#include "PdfText.h"
#include <QProcess>

std::optional<QByteArray> pdfToolOutput(const QString &program, const QString &package, const QStringList &args,
                                        const QString &file, QString *failure, int acceptedExit)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForStarted()) {
        *failure = QStringLiteral("Das Programm %1 (Paket %2) fehlt.").arg(program, package);
        return std::nullopt;
    }
    // Waits up to 60 seconds for the tool to finish.
    p.waitForFinished(60000);
    // A crash, or an exit code outside 0 to acceptedExit, fails with the tool's standard error in
    // the message.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() < 0 || p.exitCode() > acceptedExit) {
        *failure = QStringLiteral("Die Datei %2 kann nicht gelesen werden (%1): %3")
                       .arg(program, file, QString::fromUtf8(p.readAllStandardError()).trimmed());
        return std::nullopt;
    }
    return p.readAllStandardOutput();
}

std::optional<QString> pdfText(const QString &path, QString *failure)
{
    const std::optional<QByteArray> text = pdfToolOutput(QStringLiteral("pdftotext"), QStringLiteral("poppler-utils"),
                                                         {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")},
                                                         path, failure);
    return text ? std::optional<QString>(QString::fromUtf8(*text)) : std::nullopt;
}

std::optional<QStringList> pdfPageTexts(const QString &path, QString *failure)
{
    const std::optional<QString> text = pdfText(path, failure);
    if (!text)
        return std::nullopt;
    // pdftotext ends every page with a form feed.
    QStringList pages = text->split(u'\f');
    // The split leaves an empty entry after the last form feed, which is dropped; "a\fb\f" splits
    // into a, b and an empty string, leaving two pages.
    pages.removeLast();
    return pages;
}
