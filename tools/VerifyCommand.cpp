/*
 * Implements verify and verify-pdf. runVerifyCommand parses the arguments for either command and
 * dispatches to verifyProtocolPdf or verifyDatabase. verifyDatabase opens the file as an
 * UntouchedDatabase, recomputes the fingerprints, checks an anchor when one is given, and prints
 * the report. The exit code is Ok when the report is sound, Found when something differs, and a
 * refusal for a file that cannot be read.
 */
#include "VerifyCommand.h"
#include "VerifyPdfCommand.h"
#include "PageCommand.h"
#include "ChainAnchor.h"
#include "CollectedMessages.h"
#include "DatabaseFiles.h"
#include "DbError.h"
#include "FingerprintCheck.h"
#include "OpenFailure.h"
#include "ProgramLocale.h"
#include "SchemaVersion.h"
#include "TerminalProgress.h"
#include "ToolConnection.h"
#include "UntouchedDatabase.h"
#include <QGuiApplication>
#include <QTextStream>

namespace {

using namespace pagecommand;
using cli::out;
constexpr int Found = Refused; // something differs

int usage(const QString &why)
{
    return cli::usageWith(why, "  velmora-db verify PFAD [--anchor DATEI] [--quiet]\n"
                               "                                           Fingerabdrücke aller Prüfungen nachrechnen, mit\n"
                               "                                           --anchor auch gegen einen Anker (velmora-db anchor)\n"
                               "  velmora-db verify-pdf PFAD DATEI.pdf     Protokoll (PDF) mit der Datenbank vergleichen\n");
}

// Reads the file as it is (see UntouchedDatabase): no upgrade, nothing
// written, so that what is checked is what was there.
int verifyDatabase(const QString &path, const std::optional<ChainAnchor> &anchor)
{
    UntouchedDatabase file(path);
    if (const int failed = file.openForChecking(); failed != Ok)
        return failed;
    try {
        if (!isVelmoraDatabase(file.db()))
            return refuse(foreignDatabaseText(path));
        TFingerprintReport report = verifyFingerprints(file.db(), cli::terminalProgress());
        if (anchor)
            if (const QString mismatch = anchorMismatch(file.db(), *anchor); !mismatch.isEmpty())
                report.findings.prepend({TFingerprintFinding::Kind::Broken, 0, mismatch});
        // Asked before the rollback ends the read transaction.
        const bool upgradeIsDue = upgradeDue(file.db());
        file.transaction().rollback();
        out() << report.text() << Qt::endl;
        if (upgradeIsDue)
            out() << notUpgradedNote() << Qt::endl;
        return report.sound() ? Ok : Found;
    } catch (const EDatabaseError &e) {
        return refuse(e.message());
    }
}

} // namespace

int runVerifyCommand(int argc, char *argv[])
{
    // The protocol is laid out again with fonts, not shown: no display is needed.
    const bool pdf = qstrcmp(argv[1], "verify-pdf") == 0;
    QStringList given;
    QString anchorFile;
    return pagecommand::run(
        argc, argv,
        [&given, &anchorFile, pdf](const QStringList &args) {
            given = args;
            QString problem;
            // Only verify knows --anchor; it is taken out of given before the count check.
            if (!pdf)
                anchorFile = cli::takeFileOption(given, QStringLiteral("--anchor"), problem);
            if (!problem.isEmpty())
                return problem;
            // verify-pdf expects the database and the PDF, verify the database alone.
            return given.size() == (pdf ? 2 : 1) ? QString() : QStringLiteral("Falsche Zahl von Angaben.");
        },
        usage,
        [&given, &anchorFile, pdf](TCollectedMessages &) {
            if (pdf)
                return verifyProtocolPdf(given[0], given[1]);
            std::optional<ChainAnchor> anchor;
            if (!anchorFile.isEmpty()) {
                QString why;
                anchor = readAnchorFile(anchorFile, &why);
                if (!anchor) {
                    err() << why << Qt::endl;
                    // An unreadable anchor file counts as a usage error, not a refusal.
                    return int(Usage);
                }
            }
            return verifyDatabase(given[0], anchor);
        });
}
