// The everyday steps on a small and a large database with the same visible
// work: one customer of 50 devices with 4 inspections each. Each step runs
// through the program's own windows (offscreen, driven as the scenario tests
// drive them) or, for the import, through the code its window calls. Prints
// wall and processor time per step for both sizes and their ratio; marks
// the steps that grow with the file. Then the first start of a large file
// from before fingerprints.
#include "Application.h"
#include "BenchImportProfile.h"
#include "DryRun.h"
#include "Fingerprints.h"
#include "Query.h"
#include "ImportBatch.h"
#include "ProcessMemory.h"
#include "RowsRead.h"
#include "RunningProgram.h"
#include "ScaleData.h"
#include "TestDatabase.h"
#include "UDM.h"
#include "UEtiketten.h"
#include "UMain.h"
#include "UPreviewExt.h"
#include "UPruefling.h"
#include "UPruefung.h"
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <algorithm>
#include <functional>

namespace {

// A fixed moment that the sessions and TClock both use as now, so due dates and the import rows
// dated the previous day come out the same on every run.
const QDateTime kNow(QDate(2026, 12, 10), QTime(9, 30));

// The cost of one step. A wall or processor time of -1 means the step was never measured;
// untilShown relies on this to record only the first sighting of its window.
struct Cost {
    double wallMs = -1;
    double cpuMs = -1;
    TEngineWork work; // on the program's connection, triggers and procedures included
};

// What the engine has done for the program's connection so far.
TEngineWork workSoFar()
{
    // Without an open connection this reports no work, so a step timed before the program connects
    // counts nothing instead of querying a closed database.
    return frmDM && frmDM->Database.connected() ? engineWork(frmDM->Database) : TEngineWork{};
}

// Each of the two counters is subtracted on its own, giving the engine work done between the
// earlier reading and this one.
TEngineWork workSince(const TEngineWork &before)
{
    const TEngineWork now = workSoFar();
    return {now.pageFetches - before.pageFetches, now.rowsRead - before.rowsRead};
}

// Processor time of the whole process in milliseconds, from the POSIX process clock. For example,
// 2 s and 500,000 ns give 2000.5 ms.
double processorMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// Wall and processor time of the work and the events it left queued.
template <typename Work>
Cost timed(Work work)
{
    // The engine counters are read before the clocks start, so reading them is not part of the
    // time.
    const TEngineWork before = workSoFar();
    QElapsedTimer wall;
    const double cpu = processorMs();
    wall.start();
    work();
    // Events the work left queued run here, so repaints and deferred slots count in the step.
    QCoreApplication::processEvents();
    // The work is filled in after both clocks are read, so querying the counters stays outside the
    // time.
    Cost cost{wall.nsecsElapsed() / 1e6, processorMs() - cpu, {}};
    cost.work = workSince(before);
    return cost;
}

// A modal window: the time from the command until it shows; then closed.
template <typename Window>
Cost untilShown(const std::function<void()> &command)
{
    // Stays at -1 until the timer sees the window, which makes sure the step is measured and the
    // window closed only once.
    Cost cost;
    QElapsedTimer wall;
    double cpu = 0;
    const TEngineWork before = workSoFar();
    // The poll fires inside the modal window's own event loop while command() has not returned, so
    // it can see the window as soon as it shows.
    QTimer look;
    look.setInterval(1);
    QObject::connect(&look, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *window = qobject_cast<Window *>(w); window && window->isVisible() && cost.wallMs < 0) {
                // Measured at the first poll that finds the window visible, so the time is at most
                // about one interval late.
                cost = {wall.nsecsElapsed() / 1e6, processorMs() - cpu, workSince(before)};
                look.stop();
                // Closing the window ends its modal loop and lets command() return.
                window->close();
            }
    });
    look.start();
    // The clocks start after the timer is already running, right before the command.
    cpu = processorMs();
    wall.start();
    command();
    look.stop();
    // When the window never showed, the cost keeps its -1 marks.
    if (cost.wallMs < 0)
        std::fprintf(stderr, "  the window did not show\n");
    return cost;
}

using P = TRunningProgram;
// The main window's device list, looked up by object name on every call, for the steps that click
// a row.
QAbstractItemView *deviceGrid() { return P::find<QAbstractItemView>(frmMain, "gridPrueflinge"); }
void clickDevice(int row) { P::clickRow(deviceGrid(), row); }

TImportProfile importProfile()
{
    // The field order must match the header and columns that importExport writes.
    return benchImportProfile({ImportField::Customer, ImportField::DeviceNumber, ImportField::Date, ImportField::Time,
                               ImportField::Value0, ImportField::Value1, ImportField::Visual, ImportField::Function,
                               ImportField::Verdict});
}

// 100 rows of yesterday over the visible customer's devices.
QByteArray importExport()
{
    // The visible customer's device numbers in ascending order, which the rows below cycle
    // through.
    QList<int> numbers;
    TQuery q(&frmDM->Database);
    q.setSql(QStringLiteral("SELECT NUMMER FROM PRUEFLINGE WHERE KUNDEN_ID = %1 ORDER BY NUMMER").arg(scale::kVisibleCustomer));
    for (q.execQuery(); !q.eof(); q.next())
        numbers << static_cast<int>(q.asInteger(0));
    q.close();
    QString text = QStringLiteral("Kunde;Nr;Datum;Zeit;RPE;RISO;Sicht;Funktion;Urteil\r\n");
    // For i = 73 the row gets time 09:13 (8 + 73/60 hours, 73 % 60 minutes), first value 0,18 (5 +
    // 73 % 20) and, with 50 devices, numbers[23].
    for (int i = 0; i < 100; ++i)
        text += QStringLiteral("%1;%2;09.12.2026;%3:%4;0,%5;19,99;i.O.;i.O.;bestanden\r\n")
                    .arg(scale::visibleCustomerName())
                    .arg(numbers.at(i % numbers.size()))
                    .arg(8 + i / 60, 2, 10, QChar(u'0'))
                    .arg(i % 60, 2, 10, QChar(u'0'))
                    .arg(5 + i % 20, 2, 10, QChar(u'0'));
    return text.toLatin1();
}

// The median by wall time of rounds of a quick step, each timing its own part.
Cost medianOf(int rounds, const std::function<Cost(int round)> &round)
{
    // With 5 rounds the third fastest is returned; with an even count, the upper of the two middle
    // costs. Zero rounds would throw from at().
    std::vector<Cost> costs;
    for (int i = 0; i < rounds; ++i)
        costs.push_back(round(i));
    std::sort(costs.begin(), costs.end(), [](const Cost &a, const Cost &b) { return a.wallMs < b.wallMs; });
    return costs.at(costs.size() / 2);
}

using Results = std::vector<std::pair<QString, Cost>>;

// The program over a copy of the file, in a home of its own; its start is
// timed from the moment the copy is in place until the main window shows.
struct StartClock {
    // Started in the copy callback and read after the main window shows, so the file copy is not
    // counted in the start.
    QElapsedTimer wall;
    double cpu = 0;
};
// The constructor starts the program, shows the main window and keeps the start's cost. Its work
// is the engine's total so far, all of it from the start.
struct Session : TRunningProgram {
    Cost start;
    explicit Session(const QString &source, StartClock clock = {})
        : TRunningProgram(
              [&](TAppHome &home) {
                  if (!QFile::copy(source, home.dbPath))
                      qFatal("cannot copy %s", qPrintable(source));
                  // The copy is set to owner read and write, so the program can write to it
                  // whatever the cached source allowed.
                  QFile(home.dbPath).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
                  // The clocks start only once the copy is in place.
                  clock.cpu = processorMs();
                  clock.wall.start();
              },
              kNow)
    {
        frmMain->show();
        // Lets the work queued during start-up finish before the clock is read.
        QCoreApplication::processEvents();
        start = {clock.wall.nsecsElapsed() / 1e6, processorMs() - clock.cpu, workSoFar()};
    }
};

void newInspection()
{
    P::click(frmMain, "btnNeuePruefung");
    P::click(frmPruefung, "btnCopy");
}

void warnUnless(bool ok, const char *what)
{
    if (!ok)
        std::fprintf(stderr, "  step did not do what it should: %s\n", what);
}

const QString kVerify = QStringLiteral("Prüfen (Fingerabdrücke)");
const QString kBareRead = QStringLiteral("dieselben Zeilen nur lesen");

// The rows the verification reads, read and nothing more: its floor.
void readWhatVerifyReads(TDatabase &db)
{
    TQuery chain(&db);
    chain.setSql(QStringLiteral("SELECT NR, PRUEFUNG_ID, ART, VERSION, INHALT, WERT, ERSTELLT FROM FINGERABDRUECKE ORDER BY NR"));
    qsizetype characters = 0;
    for (chain.execQuery(); !chain.eof(); chain.next())
        characters += chain.asString(4).size();
    TInspectionBodies inspections(db);
    int rows = 0;
    while (inspections.next())
        ++rows;
    if (characters == 0 && rows > 0)
        std::fprintf(stderr, "  step did not do what it should: chain read\n");
}

Results everydaySteps(const QString &file, qint64 &verifyPeakKiB)
{
    Results r;
    Session s(file);
    // printTable pairs the two sizes' steps by index, so every step must be pushed in the same
    // order on each run.
    r.push_back({QStringLiteral("Datei öffnen (Start)"), s.start});
    auto *customers = P::find<QComboBox>(frmMain, "cbKunden");
    r.push_back({QStringLiteral("Kunde wählen"), timed([&] {
                     const int index = customers->findData(scale::kVisibleCustomer);
                     customers->setCurrentIndex(index);
                     // setCurrentIndex alone does not emit activated, so the signal is emitted by
                     // hand, as a user's choice would emit it.
                     emit customers->activated(index);
                 })});
    // With the visible customer chosen, the list must hold exactly that customer's devices.
    warnUnless(deviceGrid()->model()->rowCount() == scale::kVisibleDevices, "50 devices listed");
    r.push_back({QStringLiteral("50 Prüflinge durchgehen"), timed([&] {
                     for (int row = 0; row < scale::kVisibleDevices; ++row) {
                         clickDevice(row);
                         // Each click's events run before the next click, so the loading for every
                         // row is inside the time.
                         QCoreApplication::processEvents();
                     }
                 })});
    const QString inspections = QStringLiteral("SELECT COUNT(*) FROM PRUEFUNGEN");
    clickDevice(0);
    r.push_back({QStringLiteral("Neue Prüfung öffnen"), timed([] { newInspection(); })});
    // The count is taken before the save, so the check query stays outside the timed step.
    qint64 before = s.scalar(inspections);
    r.push_back({QStringLiteral("Prüfung speichern"), timed([] { P::click(frmPruefung, "btnSave"); })});
    warnUnless(!frmPruefung->isVisible() && s.scalar(inspections) == before + 1, "inspection saved");
    // Each round picks a new device, rows 4 to 8 for five rounds, and only the save is timed.
    r.push_back({QStringLiteral("Prüfung speichern, Median aus 5"), medianOf(5, [](int i) {
                     clickDevice(4 + i);
                     newInspection();
                     return timed([] { P::click(frmPruefung, "btnSave"); });
                 })});

    clickDevice(1);
    before = s.scalar(inspections);
    // The inspection count must drop by exactly one.
    r.push_back({QStringLiteral("Prüfung löschen"), timed([] { P::click(frmMain, "btnPruefungLoeschen"); })});
    warnUnless(s.scalar(inspections) == before - 1, "inspection deleted");

    clickDevice(2);
    const QString devices = QStringLiteral("SELECT COUNT(*) FROM PRUEFLINGE");
    before = s.scalar(devices);
    // Only the device count is checked here, not the inspections that belonged to the device.
    r.push_back({QStringLiteral("Prüfling mit 4 Prüfungen löschen"), timed([] { P::click(frmMain, "DBNavButton3"); })});
    warnUnless(s.scalar(devices) == before - 1, "device deleted");

    clickDevice(3);
    r.push_back({QStringLiteral("Prüfling öffnen"), timed([] { P::click(frmMain, "DBNavButton2"); })});
    r.push_back({QStringLiteral("Prüfling speichern"), timed([] { P::click(frmPruefling, "btnSave"); })});
    // The device was saved without any edits; the check is only that its window closed.
    warnUnless(!frmPruefling->isVisible(), "device saved");

    r.push_back({QStringLiteral("Nächste Prüflingsnummer (Neuer Prüfling)"), timed([] { P::click(frmMain, "DBNavButton1"); })});
    warnUnless(frmPruefling->isVisible(), "device window for a new device");
    // The new-device window is left through BitBtn1 before the next step.
    P::click(frmPruefling, "BitBtn1");

    // The window opens on every customer's due devices: what it shows grows
    // with the firm, not with its history. Its count goes to stderr.
    r.push_back({QStringLiteral("Fälligkeiten öffnen (alle Kunden)"), timed([] {
                     P::find<QAction>(frmMain, "Faelligkeiten1")->trigger();
                     QCoreApplication::processEvents();
                 })});
    // This label is found among all windows, not under frmMain.
    std::fprintf(stderr, "  Fälligkeiten: %s\n", qPrintable(P::find<QLabel>("lblFaelligGesamt")->text()));
    r.push_back({QStringLiteral("Fälligkeiten, ein Kunde gewählt"), timed([] {
                     auto *customer = P::find<QComboBox>("cbFaelligKunde");
                     // Only the index is set here, so currentIndexChanged is sent, not activated.
                     customer->setCurrentIndex(customer->findData(scale::kVisibleCustomer));
                 })});
    clickDevice(0);
    newInspection();
    // The due-dates window stays open during this save, so any refresh of it caused by the save is
    // in the time.
    r.push_back({QStringLiteral("Prüfung speichern, Fälligkeiten offen"), timed([] { P::click(frmPruefung, "btnSave"); })});
    // The due-dates window is closed through its combo's top-level window, and its events run
    // before the report step.
    P::find<QComboBox>("cbFaelligKunde")->window()->close();
    QCoreApplication::processEvents();

    clickDevice(0);
    r.push_back({QStringLiteral("Bericht erzeugen (1 Protokoll)"),
                 untilShown<TPreviewExt>([] { P::click(frmMain, "btnBerichtErzeugen"); })});
    r.push_back({QStringLiteral("Etiketten-Fenster (Kunde)"),
                 untilShown<TfrmEtiketten>([] { P::find<QAction>(frmMain, "Etiketten1")->trigger(); })});

    // The export and the profile are built before timing, so only the dry run's own work is
    // counted.
    const QByteArray bytes = importExport();
    const TImportProfile profile = importProfile();
    TDryRun run;
    r.push_back({QStringLiteral("Import-Probelauf (100 Zeilen)"), timed([&] {
                     run = dryRunImport(frmDM->Database, profile, QStringLiteral("bench.csv"), bytes,
                                        {11, 11});
                 })});
    // All 100 rows must come out ready; otherwise the run's counts go to stderr.
    warnUnless(run.readyCount() == 100, qPrintable(run.countsText()));
    before = s.scalar(inspections);
    // The import applies the rows the dry run found, so the inspection count must grow by exactly
    // 100.
    r.push_back({QStringLiteral("Import (100 Zeilen)"), timed([&] { importDryRun(frmDM->Database, run); })});
    warnUnless(s.scalar(inspections) == before + 100, "100 rows imported");

    readWhatVerifyReads(frmDM->Database); // both timed below on the same warm cache
    // resetPeak runs right before the verification and VmHWM is read right after it, so the
    // reading covers that step.
    resetPeak();
    // Earlier messages are cleared, so the first message read afterwards is the verification's
    // own; only its first two lines are printed.
    s.dialogs.clear();
    r.push_back({kVerify, timed([] { P::find<QAction>(frmMain, "Pruefen1")->trigger(); })});
    verifyPeakKiB = procStatusKiB("VmHWM");
    std::fprintf(stderr, "  Prüfen says: %s\n", qPrintable(s.dialogs.messages().value(0).section(u'\n', 0, 1)));
    r.push_back({kBareRead, timed([] { readWhatVerifyReads(frmDM->Database); })});
    return r;
}

// Finds a step by its name; an unknown name gives 0.
double costOf(const Results &r, const QString &step)
{
    for (const auto &[name, cost] : r)
        if (name == step)
            return cost.wallMs;
    return 0.0;
}

// For example, 12.4 and 3.6 give "12 ms (CPU 4)".
QString milliseconds(const Cost &c) { return QStringLiteral("%1 ms (CPU %2)").arg(c.wallMs, 0, 'f', 0).arg(c.cpuMs, 0, 'f', 0); }

QString marked(double ratio) { return QString::asprintf(ratio > 1.2 ? "**%.2f**" : "%.2f", ratio); }

// Times, and the engine's work (pages fetched, rows read), with their ratios.
void printTable(const Results &small, const Results &large)
{
    std::printf("| Step | SMALL | LARGE | ratio | page fetches SMALL / LARGE | ratio | rows read SMALL / LARGE |\n"
                "|---|---|---|---|---|---|---|\n");
    for (size_t i = 0; i < small.size() && i < large.size(); ++i) {
        const Cost &s = small[i].second;
        const Cost &l = large[i].second;
        // A small step faster than 0.5 ms counts as 0.5 ms, so 0.1 ms against 3 ms gives a ratio
        // of 6, not 30. No page fetches counts as one.
        const double ratio = l.wallMs / std::max(0.5, s.wallMs);
        const double fetches = double(l.work.pageFetches) / double(std::max<qint64>(1, s.work.pageFetches));
        std::printf("| %s | %s | %s | %s | %lld / %lld | %s | %lld / %lld |\n", qPrintable(small[i].first),
                    qPrintable(milliseconds(s)), qPrintable(milliseconds(l)), qPrintable(marked(ratio)),
                    static_cast<long long>(s.work.pageFetches), static_cast<long long>(l.work.pageFetches),
                    qPrintable(marked(fetches)), static_cast<long long>(s.work.rowsRead), static_cast<long long>(l.work.rowsRead));
    }
}

Cost firstStart(const QString &file, QString &outcome)
{
    Session s(file);
    // Only the start is timed; the fingerprints and inspections are counted afterwards, outside
    // it.
    const Cost cost = s.start;
    outcome = QStringLiteral("%1 fingerprints, %2 inspections")
                  .arg(s.scalar(QStringLiteral("SELECT COUNT(*) FROM FINGERABDRUECKE")))
                  .arg(s.scalar(QStringLiteral("SELECT COUNT(*) FROM PRUEFUNGEN")));
    return cost;
}

} // namespace

// The offscreen platform's notes about window hints say nothing here.
QtMessageHandler previousHandler = nullptr;
void quietPlatformNotes(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Messages that start with this text are dropped; all others go on to the handler that was
    // installed before.
    if (!message.startsWith(QStringLiteral("This plugin does not support")))
        previousHandler(type, context, message);
}

int main(int argc, char **argv)
{
    // The platform is offscreen unless the caller chose one, so the windows run without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The user's own cache, not the isolated test home.
    const QString defaultCache = scale::cacheFolder({});
    // Installed before the application is created, so the notes from its own platform start-up are
    // filtered too.
    previousHandler = qInstallMessageHandler(quietPlatformNotes);
    TApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption cacheOpt("cache", "Folder of the generated files (default $XDG_CACHE_HOME/velmora-bench).", "folder");
    QCommandLineOption onlyOpt("only", "small or large: one size only, no table.", "size");
    QCommandLineOption noFirstStartOpt("no-first-start", "Skip the first start of the large file from before fingerprints.");
    QCommandLineOption generateOpt("generate", "Generate the files and stop.");
    parser.addOptions({cacheOpt, onlyOpt, noFirstStartOpt, generateOpt});
    parser.process(app);
    prepareTestEnvironment();
    // Every step after this runs against the fixed moment kNow.
    TClock::setFixedNow(kNow);
    // A given folder goes through cacheFolder; without one, the default worked out before the test
    // environment was prepared is used.
    const QString cache = parser.isSet(cacheOpt) ? scale::cacheFolder(parser.value(cacheOpt)) : defaultCache;
    const QString only = parser.value(onlyOpt);

    QString smallFile, largeFile;
    // With --only small the large file is skipped, and with --only large the small one; any other
    // value builds both.
    if (only != QStringLiteral("large"))
        smallFile = scale::ensureCurrent(cache, scale::kSmall);
    if (only != QStringLiteral("small"))
        largeFile = scale::ensureCurrent(cache, scale::kLarge);
    // --generate stops once the files exist, before any program starts.
    if (parser.isSet(generateOpt))
        return 0;

    Results small, large;
    qint64 smallPeak = -1, largePeak = -1;
    if (!smallFile.isEmpty()) { // the first run pays for loading fonts, pictures, plugins
        std::fprintf(stderr, "warm-up on SMALL\n");
        // The warm-up's results are discarded, and the peak it writes is overwritten by the run
        // below.
        everydaySteps(smallFile, smallPeak);
    }
    if (!smallFile.isEmpty()) {
        std::fprintf(stderr, "SMALL\n");
        small = everydaySteps(smallFile, smallPeak);
    }
    if (!largeFile.isEmpty()) {
        std::fprintf(stderr, "LARGE\n");
        large = everydaySteps(largeFile, largePeak);
    }
    // With a single size, a plain list of that size's steps is printed, since the table needs
    // both.
    if (small.empty() || large.empty()) {
        for (const auto &[step, cost] : small.empty() ? large : small)
            std::printf("%s %s\n", qPrintable(step.leftJustified(45)), qPrintable(milliseconds(cost)));
    } else {
        printTable(small, large);
        std::printf("\npeak RSS (VmHWM) during Prüfen: SMALL %s, LARGE %s\n", qPrintable(mib(smallPeak)), qPrintable(mib(largePeak)));
        // The verification time is divided by the time for a bare read of the same rows: 300 ms
        // against 100 ms gives 3.00.
        std::printf("Prüfen against reading the same rows: SMALL %.2f, LARGE %.2f\n", costOf(small, kVerify) / costOf(small, kBareRead),
                    costOf(large, kVerify) / costOf(large, kBareRead));
        const auto save = [](const Results &r) { return costOf(r, QStringLiteral("Prüfung speichern, Median aus 5")); };
        // The + flag always prints the sign, so a save 40 ms slower on the large file shows as
        // +40.
        std::printf("a save at %d inspections: %.0f ms, %+.0f ms against the small file (medians of 5)\n",
                    scale::kLarge.inspections, save(large), save(large) - save(small));
    }
    // Runs unless it is skipped or only the small size was asked for.
    if (!parser.isSet(noFirstStartOpt) && only != QStringLiteral("small")) {
        QString outcome;
        // The earlier form of the large file is built or reused, and the session then copies it.
        const Cost cost = firstStart(scale::ensureBeforeFingerprints(cache, scale::kLarge), outcome);
        std::printf("first start of the LARGE file from before fingerprints: %s; then %s\n", qPrintable(milliseconds(cost)),
                    qPrintable(outcome));
    }
    return 0;
}
