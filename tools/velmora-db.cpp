// velmora-db: the administrators' companion of the program. Creates,
// upgrades, checks, backs up and restores database files with the
// program's own code.
#include "AnchorCommand.h"
#include "BackgroundUpgrade.h"
#include "Database.h"
#include "DatabaseFiles.h"
#include "CommandLine.h"
#include "CommandSignals.h"
#include "DbError.h"
#include "LabelCommand.h"
#include "ImportCommand.h"
#include "IndexStatistics.h"
#include "NewDatabase.h"
#include "OpenFailure.h"
#include "ProgramLocale.h"
#include "Query.h"
#include "DueCommand.h"
#include "FileCopy.h"
#include "HeldFiles.h"
#include "ReportCommand.h"
#include "ServerAccess.h"
#include "ServerLogin.h"
#include "WorkstationGrants.h"
#include "USettings.h"
#include "TerminalProgress.h"
#include "ToolConnection.h"
#include "UMisc.h"
#include "UUpdateDB.h"
#include "VerifyCommand.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <cstdio>
#include <functional>
#include <ibase.h>

namespace {

using namespace cli;

// The commands in short; "--help" adds the forms of report, due and labels
// and the exit codes (the manual page is checked against all of it).
const char *const kCalls =
             "  velmora-db create PFAD                   neue Datenbank mit Demodaten anlegen\n"
             "  velmora-db upgrade PFAD [--quiet]        Datenbank auf den aktuellen Stand bringen\n"
             "  velmora-db check PFAD                    Datenbank prüfen und Zeilen zählen\n"
             "  velmora-db backup PFAD ORDNER            Sicherungskopie mit Datum im Namen anlegen\n"
             "  velmora-db restore SICHERUNG ZIEL [--force]\n"
             "                                           Sicherung zurückspielen (--force ersetzt ZIEL,\n"
             "                                           die alte Datei bleibt als ZIEL.bak,\n"
             "                                           oder ZIEL.bak.1 usw., wenn es die schon gibt)\n"
             "  velmora-db grant PFAD BENUTZER           einem Serverbenutzer alle Rechte für die Arbeit geben\n"
             "  velmora-db dbname                        Pfad der Datenbank aus den Einstellungen ausgeben\n"
             "  --quiet                                  bei upgrade, verify und import keinen Fortschritt\n"
             "                                           auf stderr zeigen\n"
             "  Auf dem Server (rechner:/pfad/datei.fdb oder rechner/port:/pfad/datei.fdb):\n"
             "    --user NAME                            Benutzer (sonst SYSDBA); Kennwort aus ISC_PASSWORD\n"
             "                                           oder im Terminal erfragt\n"
             "  velmora-db report PFAD ...               Bericht als PDF schreiben (velmora-db report ohne Angaben zeigt wie)\n"
             "  velmora-db due PFAD ...                  Fälligkeiten als PDF oder CSV (velmora-db due ohne Angaben zeigt wie)\n"
             "  velmora-db labels PFAD ...               Prüfetiketten als PDF schreiben (velmora-db labels ohne Angaben zeigt wie)\n"
             "  velmora-db verify PFAD [--anchor DATEI] [--quiet]\n"
             "                                           Fingerabdrücke aller Prüfungen nachrechnen, mit\n"
             "                                           --anchor auch gegen einen Anker\n"
             "  velmora-db anchor PFAD [--out DATEI] [--quiet]\n"
             "                                           Anker der Fingerabdrücke (neuester Eintrag) ausgeben,\n"
             "                                           mit --out in DATEI und zum Ausdrucken in DATEI mit\n"
             "                                           der Endung .pdf\n"
             "  velmora-db verify-pdf PFAD DATEI.pdf     Protokoll (PDF) mit der Datenbank vergleichen\n"
             "  velmora-db import PFAD DATEI --profile NAME [--dry-run] [--kopfzeile-annehmen] [--quiet]\n"
             "                                           Messwerte aus dem Export eines Prüfgeräts übernehmen\n"
             "                                           (--pruefer NAME für Zeilen ohne Prüfer, --geraet NAME\n"
             "                                           das Prüfgerät der Messungen)\n"
             "  velmora-db import PFAD --undo STAPEL     Importstapel STAPEL zurücknehmen\n"
             "  velmora-db --version                     Version ausgeben\n"
             "  velmora-db --help                        diese Hilfe mit allen Aufrufen ausgeben\n";

// Only help() prints this list, not usage(). The codes must match what the commands actually
// return: verify-pdf's Found, for example, is the same code as a refusal.
const char *const kExitCodes = "Rückgabewerte:\n"
                               "  0  erledigt (bei verify und verify-pdf: nichts gefunden)\n"
                               "  1  abgelehnt (Grund auf stderr), bei verify und verify-pdf auch: etwas gefunden\n"
                               "  2  Aufruf nicht verstanden\n"
                               "  3  Anmeldung am Server abgelehnt; bei import: Zeilen ausgelassen\n"
                               "  130  mit Strg+C (SIGINT) abgebrochen\n"
                               "  143  mit SIGTERM abgebrochen\n";

// Writes the short list of calls to stderr, not stdout, and returns Usage. main ends here for
// every argument list it does not match, including a malformed --user and --force given to any
// command other than restore.
int usage()
{
    err() << "Aufruf:\n" << kCalls << Qt::flush;
    return Usage;
}

// Unlike usage(), this was asked for, so it goes to stdout and returns Ok. The forms of report,
// due and labels come from their own modules, so this text follows any change made there.
int help()
{
    out() << "Aufruf:\n"
          << kCalls << "\nBerichte, Fälligkeiten und Etiketten:\n"
          << reportCalls() << dueCalls() << labelCalls() << "\n"
          << kExitCodes << Qt::flush;
    return Ok;
}

// Used by changeOurDatabase, check and restore, so all three refuse a foreign file with the same
// text.
QString notOurs(const QString &path) { return foreignDatabaseText(path); }


// Copies of files are made on the machine that holds them.
int refuseOnServer(const QString &path)
{
    // Used by backup and restore for every path they are given. The refusal names the path the
    // caller passed.
    return refuse(QStringLiteral("%1 liegt auf einem Server: Dateien kopiert und sichert dort der Server selbst "
                                 "(gbak), oder velmora-db auf dem Server mit dem Dateipfad.")
                      .arg(path));
}

using Connection = TToolConnection;

// The checks run in this order: a server path is refused, then an existing file is refused, so
// create never overwrites anything. An EDatabaseError from createVelmoraDatabase is refused with a
// fixed first line followed by the engine's message.
int create(const QString &path)
{
    if (onServer(path))
        return refuse(QStringLiteral("Eine neue Datenbank entsteht als Datei (velmora-db create PFAD) und wird dann in den "
                                     "Datenordner des Servers kopiert."));
    if (QFileInfo::exists(path))
        return refuse(QStringLiteral("Datenbank existiert bereits"));
    Connection c(path);
    try {
        createVelmoraDatabase(c.db, path);
    } catch (const EDatabaseError &e) {
        return refuse(QStringLiteral("Fehler beim Erzeugen der Datenbank\n") + e.message());
    }
    out() << "Neue Datenbank erzeugt: " << path << Qt::endl;
    return Ok;
}

// Opens a database of this program and changes it; failures are refused
// with their own text.
int changeOurDatabase(const QString &path, const std::function<void(TDatabase &)> &change, const QString &done)
{
    // An open that fails already gives its own exit code and text, and that code is passed on
    // unchanged.
    Connection c(path);
    if (const int failed = c.openOrRefuse(); failed != Ok)
        return failed;
    try {
        // Another program's file is never altered.
        if (!isVelmoraDatabase(c.db))
            return refuse(notOurs(path));
        // The change runs inside the connection's transaction. If it throws EDatabaseError, the
        // commit below is skipped and the exception's message is refused, so nothing of a
        // half-done change is committed here.
        change(c.db);
        c.transaction.commit();
    } catch (const EDatabaseError &e) {
        return refuse(e.message());
    }
    out() << done << Qt::endl;
    return Ok;
}

// CheckAndUpdate runs whether or not anything was due, so the completion text is printed for an
// already current database too.
int upgrade(const QString &path)
{
    return changeOurDatabase(
        path, [](TDatabase &db) { TUpdateDB(&db).CheckAndUpdate(upgradeProgress(terminalProgress())); },
        QStringLiteral("Datenbank ist auf dem aktuellen Stand: ") + path);
}

// Check is not read-only: after counting, it recomputes the index statistics and commits them. Any
// EDatabaseError raised while counting or recomputing is reported as damage to the file.
int check(const QString &path)
{
    Connection c(path);
    if (const int failed = c.openOrRefuse(); failed != Ok)
        return failed;
    try {
        if (!isVelmoraDatabase(c.db))
            return refuse(notOurs(path));
        out() << "Velmora-Datenbank: " << path << "\n";
        // Counting reads every data page of every table, the fingerprints',
        // versions' and imports' too.
        TQuery q(&c.db);
        for (const QString &table : userTables(c.db)) {
            q.setSql(QStringLiteral("SELECT COUNT(*) FROM ") + table);
            q.execQuery();
            // A negative field width left-aligns the name and pads it to 26 characters, so a
            // 10-letter table name gets 16 spaces and the counts line up in one column.
            out() << QStringLiteral("  %1 %2\n").arg(table, -26).arg(q.asInteger(0));
            // The same query object is reused for the next table, so it is closed before its SQL
            // is replaced.
            q.close();
        }
        out() << QStringLiteral("Indexstatistik neu berechnet: %1 Indizes\n").arg(recomputeIndexStatistics(c.db));
        // Without this commit the recomputed statistics would not be kept.
        c.transaction.commit();
        out() << Qt::flush;
    } catch (const EDatabaseError &e) {
        // Flushing first lets the table lines already counted appear before the refusal.
        out() << Qt::flush;
        return refuse(damagedDatabaseText(path) + u'\n' + e.message());
    }
    return Ok;
}

// A database a program has open is neither copied nor replaced. Asked
// through the engine's lock, which needs only read access and leaves the
// file as it is.
QString heldText(const QString &path)
{
    // An empty string means no engine holds the file. Callers test isEmpty and prepend their own
    // first line.
    return isLockedByAnEngine(path) ? kDatabaseInUse : QString();
}

// The checks run in this order: server path, missing file, missing folder, file held by a program.
// Only then is the folder touched.
int backup(const QString &path, const QString &folder)
{
    if (onServer(path))
        return refuseOnServer(path);
    if (!QFileInfo::exists(path))
        return refuseMissing(path);
    if (!QFileInfo(folder).isDir())
        return refuse(QStringLiteral("Den Ordner %1 gibt es nicht.").arg(folder));
    if (const QString held = heldText(path); !held.isEmpty())
        return refuse(QStringLiteral("Die Datenbank kann nicht gesichert werden:\n") + held);
    // This runs with the same folder and database as the copy, before the target name is chosen.
    removeStaleBackupParts(folder, path, QDateTime::currentDateTime());
    const QString target = QDir(folder).filePath(backupFileName(QDateTime::currentDateTime(), path));
    // An existing backup of the same name is refused rather than overwritten.
    if (QFileInfo::exists(target))
        return refuse(QStringLiteral("Die Sicherung %1 existiert bereits.").arg(target));
    const TFileCopyResult copy = copyFileCompletely(path, target);
    if (!copy.ok())
        return refuse(copy.failure);
    out() << "Sicherung angelegt: " << target << Qt::endl;
    return Ok;
}

// The backup itself is only read, so it may lie on a read-only medium and
// keeps its checksum: what is checked is the copy beside the target, which
// then takes the target's name in one rename.
int restore(const QString &backupPath, const QString &target, bool force)
{
    // Both paths are checked for a server, since either one would otherwise be copied or replaced
    // on a machine that does not hold it.
    if (onServer(backupPath))
        return refuseOnServer(backupPath);
    if (onServer(target))
        return refuseOnServer(target);
    if (!QFileInfo::exists(backupPath))
        return refuseMissing(backupPath);
    // An earlier restore's kept file is never overwritten.
    const QString kept = freeKeptName(target);
    if (QFileInfo::exists(target)) {
        if (!force)
            return refuse(QStringLiteral("Die Datei %1 gibt es bereits. Mit --force wird sie ersetzt; "
                                         "die alte Datei bleibt dann als %2.")
                              .arg(target, kept));
        // A damaged target is what a restore is for; one in use is not replaced.
        if (const QString held = heldText(target); !held.isEmpty())
            return refuse(QStringLiteral("Die Datenbank kann nicht ersetzt werden:\n") + held);
    }
    // The copy is staged beside the target with ".neu" appended: for target /data/a.fdb it is
    // /data/a.fdb.neu. Only this staged copy is opened for identification, never the backup
    // itself.
    const QString staged = target + QStringLiteral(".neu");
    const TFileCopyResult copy = copyFileCompletely(backupPath, staged);
    if (!copy.ok())
        return refuse(copy.failure);
    const FileIdentity identity = identifyDatabaseFile(staged);
    if (identity != FileIdentity::Ours) {
        const QString why = identity == FileIdentity::Foreign
            ? notOurs(backupPath)
            : QStringLiteral("Die Sicherung kann nicht gelesen werden:\n") + damagedDatabaseText(backupPath);
        // The staged copy is removed in every failure branch after it exists, so a refused restore
        // leaves no ".neu" file behind.
        QFile::remove(staged);
        return refuse(why);
    }
    // An empty string means the staged copy now has the target's name, and any previous target has
    // the kept name.
    if (const QString failure = replaceFile(staged, target, kept); !failure.isEmpty()) {
        QFile::remove(staged);
        return refuse(failure);
    }
    out() << "Sicherung zurückgespielt: " << target;
    // Without --force the target did not exist before, so nothing was kept. The note appears only
    // when --force was given and the kept file is really there.
    if (QFileInfo::exists(kept) && force)
        out() << " (die alte Datei ist " << kept << ")";
    out() << Qt::endl;
    return Ok;
}

// Going through changeOurDatabase gives grant the same foreign-file refusal and the same single
// commit as upgrade.
int grant(const QString &path, const QString &user)
{
    return changeOurDatabase(
        path, [&](TDatabase &db) { grantWorkstationUser(db, user); },
        QStringLiteral("%1 darf mit %2 arbeiten.").arg(user, path));
}

} // namespace

// Only argv[2] is tested for an empty file name: "backup '' DIR" is caught, but an empty later
// argument is not. --version and --help are recognised only as the sole argument.
int main(int argc, char *argv[])
{
    // Every command's first argument is a file ("" from an empty variable
    // in a script); the engine would answer in English.
    if (argc > 2 && QByteArray(argv[2]).trimmed().isEmpty()) {
        // This returns Usage, just like any other call that is not understood.
        std::fputs("Es ist keine Datenbankdatei angegeben.\n", stderr);
        return cli::Usage;
    }
    if (argc == 2 && qstrcmp(argv[1], "--version") == 0) {
        std::printf("velmora-db %s\n", qPrintable(GetFileVersionString()));
        return cli::Ok;
    }
    if (argc == 2 && (qstrcmp(argv[1], "--help") == 0 || qstrcmp(argv[1], "-h") == 0))
        return help();
    // The signal handling is installed before any dispatch, so the commands handed off below with
    // the raw argc and argv are covered too.
    endCommandsOnSignals();
    // These commands parse their own arguments and are dispatched before QCoreApplication exists.
    // verify-pdf goes through runVerifyCommand together with verify.
    if (argc > 1 && qstrcmp(argv[1], "report") == 0)
        return runReportCommand(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "due") == 0)
        return runDueCommand(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "labels") == 0)
        return runLabelCommand(argc, argv);
    if (argc > 1 && (qstrcmp(argv[1], "verify") == 0 || qstrcmp(argv[1], "verify-pdf") == 0))
        return runVerifyCommand(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "anchor") == 0)
        return runAnchorCommand(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "import") == 0)
        return runImportCommand(argc, argv);
    // The application object and its names are set up only for the commands handled in this file,
    // before TSettings is constructed for dbname.
    QCoreApplication app(argc, argv);
    app.setOrganizationName(QStringLiteral("Orbenta"));
    app.setApplicationName(QStringLiteral("Tarnholm"));
    applyProgramLocale(); // the progress's numbers as the program shows them
    // mid(1) drops the program's own name, so args[0] is the command.
    QStringList args = app.arguments().mid(1);
    // --quiet is removed from wherever it stands, so "upgrade PFAD --quiet" still counts as two
    // arguments.
    takeQuietOption(args);
    bool malformed = false;
    setServerUser(takeUserOption(args, malformed));
    if (malformed)
        return usage();
    // removeAll returns how many were removed, so --force given twice still counts as given.
    const bool force = args.removeAll(QStringLiteral("--force")) > 0;
    const QString command = args.value(0);
    if (force && command != u"restore")
        return usage();
    // The argument counts must match exactly. "backup PFAD" without a folder, for example, falls
    // through to usage().
    if (args.size() == 2 && command == u"create")
        return create(args[1]);
    if (args.size() == 2 && command == u"upgrade")
        return upgrade(args[1]);
    if (args.size() == 2 && command == u"check")
        return check(args[1]);
    if (args.size() == 3 && command == u"backup")
        return backup(args[1], args[2]);
    if (args.size() == 3 && command == u"restore")
        return restore(args[1], args[2], force);
    if (args.size() == 3 && command == u"grant")
        return grant(args[1], args[2]);
    // dbname opens no database: it only prints the path stored in the settings.
    if (args.size() == 1 && command == u"dbname") {
        out() << TSettings().DBName() << Qt::endl;
        return Ok;
    }
    return usage();
}
