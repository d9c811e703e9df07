/*
 * Imports a measurement export file through an import profile, or takes back an earlier import
 * batch. run opens the database in the connection's transaction, upgrades its schema, and finds
 * the profile, the inspector and the instrument. It then does a dry run that gives each row a
 * state, and prints the rows as a tab-separated table on standard output. Unless --dry-run is
 * given, the ready rows are imported and the transaction is committed. When any row was not ready,
 * the exit code is 3 and those rows are listed on standard error.
 */
#include "ImportCommand.h"
#include "ServerAccess.h"
#include "ToolConnection.h"
#include "Database.h"
#include "DatabaseFiles.h"
#include "DbError.h"
#include "DryRun.h"
#include "ImportBatch.h"
#include "ExportFile.h"
#include "ProfileStore.h"
#include "ProgramLocale.h"
#include "Query.h"
#include "CommandLine.h"
#include "BackgroundUpgrade.h"
#include "TerminalProgress.h"
#include "UUpdateDB.h"
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

namespace {

using cli::err;
using cli::out;
using cli::refuse;
using cli::usageWith;

// RowsLeftOut is returned even after a successful import or a dry run, so a script can tell that
// some rows were skipped.
enum Exit { AllReady = 0, RowsLeftOut = 3 }; // 1 refused, 2 not understood: CommandLine.h

struct Request {
    QString database, file, profile, inspector, instrument;
    bool dryRun = false;
    bool acceptHeader = false; // a file whose header is not the profile's
    int undoBatch = 0;         // --undo: the batch to take back instead of importing
};

int usage(const QString &why)
{
    return usageWith(why, "  velmora-db import PFAD DATEI --profile NAME [--dry-run] [--pruefer NAME] [--geraet NAME]\n"
                          "                    [--kopfzeile-annehmen] [--quiet]\n"
                          "  velmora-db import PFAD --undo STAPEL\n"
                          "    NAME des Profils in der Datenbank oder Pfad einer Profildatei (.json);\n"
                          "    --pruefer für Zeilen ohne Prüfer, --geraet das Prüfgerät der Messungen\n"
                          "    (ohne Angabe: das einzige angelegte); --kopfzeile-annehmen liest eine Datei,\n"
                          "    deren Kopfzeile nicht die des Profils ist, und merkt sie im gespeicherten Profil.\n"
                          "    --undo löscht die Prüfungen des Importstapels STAPEL, solange keine geändert wurde.\n");
}

QString parse(const QStringList &args, Request &r)
{
    QStringList positional;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        // value takes the next argument whatever it looks like, even one starting with "--". It
        // reports false only when the list has ended.
        const auto value = [&](QString &target) {
            if (i + 1 >= args.size())
                return false;
            target = args[++i];
            return true;
        };
        if (a == u"--dry-run")
            r.dryRun = true;
        else if (a == u"--kopfzeile-annehmen")
            r.acceptHeader = true;
        else if (a == u"--profile") {
            if (!value(r.profile))
                return QStringLiteral("Nach --profile fehlt der Name.");
        } else if (a == u"--pruefer") {
            if (!value(r.inspector))
                return QStringLiteral("Nach --pruefer fehlt der Name.");
        } else if (a == u"--geraet") {
            if (!value(r.instrument))
                return QStringLiteral("Nach --geraet fehlt der Name.");
        } else if (a == u"--undo") {
            // ok stays false when no value follows, so a missing value and a non-number get the
            // same message. "--undo 0" and "--undo -3" convert fine but are refused by the range
            // check.
            QString number;
            bool ok = false;
            if (value(number))
                r.undoBatch = number.toInt(&ok);
            if (!ok || r.undoBatch <= 0)
                return QStringLiteral("Nach --undo fehlt die Nummer des Importstapels.");
        } else if (a.startsWith(u"--"))
            return QStringLiteral("Unbekannte Angabe %1.").arg(a);
        else
            positional << a;
    }
    // Undo mode takes exactly one positional argument, the database. Any import option given with
    // it is refused rather than ignored.
    if (r.undoBatch > 0) {
        if (positional.size() != 1 || !r.profile.isEmpty() || r.dryRun || r.acceptHeader || !r.inspector.isEmpty() ||
            !r.instrument.isEmpty())
            return QStringLiteral("--undo braucht nur die Datenbank und die Nummer des Stapels.");
        r.database = positional[0];
        return {};
    }
    // Import mode needs the database and the export file, in that order.
    if (positional.size() != 2)
        return QStringLiteral("Datenbank und Exportdatei angeben.");
    if (r.profile.isEmpty())
        return QStringLiteral("Das Importprofil fehlt (--profile NAME).");
    r.database = positional[0];
    r.file = positional[1];
    return {};
}

// A profile stored in the database under the name wins. Only when there is none and the name is an
// existing file is that file read as JSON. If neither applies, nullopt is returned without this
// function setting error itself, so the caller reports whatever loadProfile left there.
std::optional<TImportProfile> profileNamed(TDatabase &db, const QString &name, QString *error)
{
    if (auto stored = loadProfile(db, name, error))
        return stored;
    if (!QFileInfo(name).isFile())
        return std::nullopt;
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Die Profildatei %1 kann nicht gelesen werden: %2").arg(name, file.errorString());
        return std::nullopt;
    }
    return TImportProfile::fromJsonText(file.readAll(), error);
}

// The key of the named row of a master table, or of its only row when no
// name is given; the reason otherwise.
int chooseRow(TDatabase &db, const QString &table, const QString &name, const QString &what, const QString &option,
              QString *error)
{
    // All rows are read and the query is closed before matching, so every name is at hand for the
    // error text.
    TQuery q(&db);
    // table comes only from the fixed table names the callers in this file pass.
    q.setSql(QStringLiteral("SELECT ID, NAME FROM %1 ORDER BY NAME").arg(table));
    QList<QPair<int, QString>> rows;
    for (q.execQuery(); !q.eof(); q.next())
        rows.append({static_cast<int>(q.asInteger(0)), q.asString(1)});
    q.close();
    QStringList names;
    for (const auto &[id, rowName] : rows) {
        // Names match regardless of case, and the first match in name order wins, so --geraet abc
        // finds a row named ABC.
        if (!name.isEmpty() && rowName.compare(name, Qt::CaseInsensitive) == 0)
            return id;
        names << rowName;
    }
    // With no name given, a table with a single row picks that row. With two rows A and B, the
    // caller gets 0 and an error asking for the option, listing "A, B".
    if (name.isEmpty() && rows.size() == 1)
        return rows.first().first;
    *error = name.isEmpty() ? QStringLiteral("Bitte %1 mit %2 NAME wählen: %3.").arg(what, option, names.join(QStringLiteral(", ")))
                            : QStringLiteral("%1 „%2“ ist nicht angelegt (angelegt: %3).").arg(what, name, names.join(QStringLiteral(", ")));
    // 0 means nothing was chosen, and error is set on every path that reaches this line.
    return 0;
}

// As the program shows values: at least two places.
QString valueText(const std::optional<TDecimal> &value)
{
    if (!value)
        return QStringLiteral("-");
    // The number of places follows the decimal's own plain text, with at least two. 0.5 has one
    // digit after the point and shows with 2 places, 1.234 shows with 3, and 12 with 2. Formatting
    // goes through double in the current default locale.
    const int places = std::max(2, static_cast<int>(value->toPlainString().section(u'.', 1).size()));
    return QLocale().toString(value->toDouble(), 'f', places);
}

void printTable(const TDryRun &run)
{
    // The header names five value columns between date and verdict, and each row adds one cell per
    // entry of values. The columns line up only when values has that many entries.
    out() << "Zeile\tZustand\tPrüfling\tDatum\tSL-Widerst.\tIsolation\tErsatzabl.\tDifferenz\tBerührung\tUrteil\tPrüfer\t"
             "Sicht\tFunktion\tBemerkung\tMeldung\n";
    for (const TImportRow &r : run.rows) {
        QStringList cells{QString::number(r.line), rowStateText(r.state),
                          r.deviceText.isEmpty() ? QStringLiteral("?") : r.deviceText,
                          r.when.isValid() ? r.when.toString(QStringLiteral("dd.MM.yyyy HH:mm")) : QStringLiteral("-")};
        for (const auto &v : r.values)
            cells << valueText(v);
        // A row that was not judged shows "-"; otherwise ourVerdict decides between passed and
        // failed.
        cells << (!r.judged ? QStringLiteral("-") : r.ourVerdict ? QStringLiteral("bestanden") : QStringLiteral("nicht bestanden"));
        // A row with too few columns was not read as far as the visual and function checks, so
        // both show "-" rather than Fehler.
        const bool checksRead = r.state != RowState::TooFewColumns;
        const auto check = [&](bool passed) {
            return !checksRead ? QStringLiteral("-") : passed ? QStringLiteral("Bestanden") : QStringLiteral("Fehler");
        };
        // A remark may hold tabs and line ends; the table keeps one line a row.
        QString remark = r.remark;
        remark.replace(QRegularExpression(QStringLiteral("[\t\r\n]+")), QStringLiteral(" "));
        cells << (r.inspectorText.isEmpty() ? QStringLiteral("-") : r.inspectorText) << check(r.visual) << check(r.function)
              << remark << r.message();
        out() << cells.join(u'\t') << '\n';
    }
    // The summary, any notes on rows that are not data and any file notice follow the table. The
    // stream is then flushed.
    out() << "Summe: " << run.countsText() << '\n';
    if (const QString nonRows = run.nonRowsText(); !nonRows.isEmpty())
        out() << nonRows << '\n';
    if (!run.fileNotice.isEmpty())
        out() << run.fileNotice << '\n';
    out() << Qt::flush;
}

void printLeftOut(const TDryRun &run)
{
    // This list goes to standard error, kept apart from the table on standard output.
    err() << "Nicht importiert:\n";
    for (const TImportRow &r : run.rows)
        if (!r.ready())
            err() << "  Zeile " << r.line << ": " << rowStateText(r.state) << " – " << r.message() << '\n';
    err() << Qt::flush;
}

// Takes a batch back as the window "Importstapel" does.
int runUndo(const Request &r)
{
    // The undo runs in the connection's transaction. The commit below is reached only when
    // undoBatch returned without throwing, so a refused undo is never committed.
    TToolConnection connection(r.database);
    if (const int failed = connection.openOrRefuse(); failed != cli::Ok)
        return failed;
    try {
        if (!isVelmoraDatabase(connection.db))
            return refuse(QStringLiteral("%1 ist keine Datenbank von Velmora Prüfprotokolle.").arg(r.database));
        // The schema is brought up to date before undoBatch works on it, as it is for an import.
        TUpdateDB(&connection.db).CheckAndUpdate(upgradeProgress(cli::terminalProgress()));
        undoBatch(connection.db, r.undoBatch); // refuses with the reason, as the window says it
        connection.transaction.commit();
        out() << "Importstapel " << r.undoBatch << " ist zurückgenommen." << Qt::endl;
        return cli::Ok;
    } catch (const EDatabaseError &e) {
        return refuse(e.message());
    }
}

int run(const Request &r)
{
    if (r.undoBatch > 0)
        return runUndo(r);
    TToolConnection connection(r.database);
    if (const int failed = connection.openOrRefuse(); failed != cli::Ok)
        return failed;
    TDatabase &db = connection.db;
    TTransaction &transaction = connection.transaction;
    // The export file is read before any check of the database, so an unreadable file is refused
    // whatever the database holds.
    const TExportFile file = readExportFile(r.file);
    if (!file.ok())
        return refuse(file.failure);
    const QByteArray &bytes = file.bytes;
    try {
        if (!isVelmoraDatabase(db))
            return refuse(QStringLiteral("%1 ist keine Datenbank von Velmora Prüfprotokolle.").arg(r.database));
        TUpdateDB(&db).CheckAndUpdate(upgradeProgress(cli::terminalProgress()));
        QString error;
        auto profile = profileNamed(db, r.profile, &error);
        if (!profile)
            return refuse(error);
        TImportChoice choice;
        // Without --pruefer only rows that name no inspector need one; they
        // are left out with the reason.
        choice.inspectorId = chooseRow(db, QStringLiteral("PRUEFER"), r.inspector, QStringLiteral("Prüfer"),
                                       QStringLiteral("--pruefer"), &error);
        // A named inspector that is not found is refused. Without a name, the 0 is kept and the
        // error text is dropped.
        if (choice.inspectorId == 0 && !r.inspector.isEmpty())
            return refuse(error);
        choice.instrumentId = chooseRow(db, QStringLiteral("PRUEFGERAETE"), r.instrument, QStringLiteral("Prüfgerät"),
                                        QStringLiteral("--geraet"), &error);
        // An instrument is always required. 0 means the given name was not found, or no name was
        // given and the table does not hold exactly one row.
        if (choice.instrumentId == 0)
            return refuse(error);
        TDryRun dryRun = dryRunImport(db, *profile, r.file, bytes, choice, cli::terminalProgress());
        // With --kopfzeile-annehmen, the file's own header replaces the profile's and the dry run
        // is repeated, so the rows are read against the header they were written with. If the
        // second run still reports a differing header, the refusal below applies.
        const bool newHeader = dryRun.headerDiffers && r.acceptHeader;
        if (newHeader) {
            profile->header = dryRun.fileHeader;
            dryRun = dryRunImport(db, *profile, r.file, bytes, choice, cli::terminalProgress());
        }
        // Without the option, a differing header is refused, with a hint to that option.
        if (dryRun.headerDiffers)
            return refuse(QStringLiteral("%1: %2\nPassen die Spalten des Profils trotzdem, liest --kopfzeile-annehmen die Datei.")
                              .arg(r.file, dryRun.fileError));
        if (!dryRun.fileError.isEmpty())
            return refuse(QStringLiteral("%1: %2").arg(r.file, dryRun.fileError));
        printTable(dryRun);
        // The new header is saved only for a real import, and only into a profile stored in the
        // database under that name. A profile read from a .json file is not saved back.
        if (newHeader && !r.dryRun && storedProfileNames(db).contains(profile->name)) {
            saveProfile(db, *profile);
            out() << "Die neue Kopfzeile ist im Profil „" << profile->name << "“ gemerkt." << Qt::endl;
        }
        if (!r.dryRun) {
            // A batchId of 0 is reported as nothing imported.
            const TImportResult result = importDryRun(db, dryRun, {}, cli::terminalProgress());
            transaction.commit();
            if (result.batchId)
                out() << "Importiert: " << countOf(result.imported, QStringLiteral("Prüfung"), QStringLiteral("Prüfungen"))
                      << " (Stapel " << result.batchId << ")." << Qt::endl;
            else
                out() << "Importiert: nichts, keine Zeile war bereit." << Qt::endl;
        } else {
            // In a dry run the transaction is never committed.
            out() << "Probelauf: nichts wurde geschrieben." << Qt::endl;
        }
        // A file without rows counts as all ready: 0 of 0 returns AllReady.
        if (dryRun.readyCount() == dryRun.rows.size())
            return AllReady;
        printLeftOut(dryRun);
        return RowsLeftOut;
    } catch (const EDatabaseError &e) {
        return refuse(e.message());
    }
}

} // namespace

int runImportCommand(int argc, char *argv[])
{
    // A plain core application is enough here, since import renders no pages, unlike the page
    // commands.
    QCoreApplication app(argc, argv);
    app.setOrganizationName(QStringLiteral("Orbenta"));
    app.setApplicationName(QStringLiteral("Tarnholm"));
    applyProgramLocale();
    Request request;
    // mid(2) drops the program path and the command word, leaving only the arguments after it.
    QStringList args = app.arguments().mid(2);
    // --quiet and --user are taken out before parse, which would otherwise refuse them as unknown
    // options.
    cli::takeQuietOption(args);
    bool malformed = false;
    setServerUser(takeUserOption(args, malformed));
    if (const QString problem = malformed ? QStringLiteral("--user ohne Namen") : parse(args, request); !problem.isEmpty())
        return usage(problem);
    return run(request);
}
