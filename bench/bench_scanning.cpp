// Scanning labels in the main window of a customer with 5,000 devices: a
// label of the customer shown moves to its device in the list read already;
// a label of another customer reads that customer's list. Prints the median
// wall and processor time of each and their ratio; the first should stay a
// small fraction of the second, whatever the size of the customer.
#include "Application.h"
#include "DatabaseIdentity.h"
#include "LabelPayload.h"
#include "RunningProgram.h"
#include "UMain.h"
#include <QAbstractItemView>
#include <QComboBox>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

constexpr int kCustomer = 500;
constexpr int kDevices = 5000;
constexpr int kFirstDevice = 500000;
constexpr int kRounds = 21;

// The customer and its devices, numbered 1 to 5,000, each inspected once.
QStringList bigCustomer()
{
    const QString numbers = QStringLiteral(
        "WITH RECURSIVE a AS (SELECT 0 AS I FROM RDB$DATABASE UNION ALL SELECT I + 1 FROM a WHERE I < 99), "
        "b AS (SELECT 0 AS J FROM RDB$DATABASE UNION ALL SELECT J + 1 FROM b WHERE J < %1), "
        "n AS (SELECT 1 + I + 100 * J AS K FROM a CROSS JOIN b) ")
                                .arg(kDevices / 100 - 1);
    return {QStringLiteral("INSERT INTO KUNDEN (ID, NAME) VALUES (%1, 'Großkunde')").arg(kCustomer),
            QStringLiteral("INSERT INTO PRUEFLINGE (ID, BEZEICHNUNG, NUMMER, PRUEFINTERVAL, KUNDEN_ID) ") + numbers +
                QStringLiteral("SELECT %1 + K, 'Gerät', K, 12, %2 FROM n").arg(kFirstDevice).arg(kCustomer),
            QStringLiteral("INSERT INTO PRUEFUNGEN (ID, PRUEFLINGE_ID, PRUEFDATUM, NEXT_PRUEFDATUM, PRUEFER_ID, "
                           "PRUEFGERAETE_ID, SICHTPRUEFUNG_BESTANDEN, FUNKTIONSPRUEFUNG_BESTANDEN) ") +
                numbers +
                QStringLiteral("SELECT %1 + K, %1 + K, DATE '2026-06-10', DATE '2027-06-10', (SELECT MIN(ID) FROM PRUEFER), "
                               "(SELECT MIN(ID) FROM PRUEFGERAETE), 1, 1 FROM n")
                    .arg(kFirstDevice)};
}

struct Cost {
    double wallMs = 0;
    double cpuMs = 0;
};

double processorMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// A label typed into the focus widget as a scanner types it.
Cost scanned(const QString &payload)
{
    QWidget *focus = QApplication::focusWidget();
    QElapsedTimer wall;
    const double cpu = processorMs();
    wall.start();
    QTest::keyClicks(focus, payload);
    QTest::keyClick(focus, Qt::Key_Return);
    QCoreApplication::processEvents();
    return {wall.nsecsElapsed() / 1e6, processorMs() - cpu};
}

Cost median(std::vector<Cost> costs)
{
    std::sort(costs.begin(), costs.end(), [](const Cost &a, const Cost &b) { return a.wallMs < b.wallMs; });
    return costs.at(costs.size() / 2);
}

void warnUnless(bool ok, const char *what)
{
    if (!ok)
        std::fprintf(stderr, "  step did not do what it should: %s\n", what);
}

void print(const char *step, const Cost &c) { std::printf("%-45s %7.1f ms (CPU %.1f)\n", step, c.wallMs, c.cpuMs); }

// The offscreen platform's notes about window hints say nothing here.
QtMessageHandler previousHandler = nullptr;
void quietPlatformNotes(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (!message.startsWith(QStringLiteral("This plugin does not support")))
        previousHandler(type, context, message);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    previousHandler = qInstallMessageHandler(quietPlatformNotes);
    TApplication app(argc, argv);
    prepareTestEnvironment();
    TRunningProgram program(bigCustomer());
    frmMain->show();
    frmMain->activateWindow();
    warnUnless(QTest::qWaitForWindowActive(frmMain), "main window active");
    const QString identity = storedDatabaseIdentity(frmDM->Database).value_or(QString());
    const auto label = [&](int customer, int device, const QString &number) {
        return labelPayloadText({customer, device, number, identity});
    };
    const auto bigLabel = [&](int device) { return label(kCustomer, device, QString::number(device - kFirstDevice)); };
    const auto current = [] { return frmDM->dsetPrueflinge.fieldByName(QStringLiteral("ID"))->asInteger(); };
    TRunningProgram::find<QAbstractItemView>(frmMain, "gridPrueflinge")->setFocus();

    std::vector<Cost> sameCustomer, otherCustomer;
    for (int round = 0; round < kRounds; ++round) {
        const int device = kFirstDevice + 1 + (round * 997) % kDevices; // spread over the list
        otherCustomer.push_back(scanned(bigLabel(device)));
        warnUnless(current() == device, "device of the big customer selected");
        sameCustomer.push_back(scanned(bigLabel(device == kFirstDevice + 1 ? device + 1 : kFirstDevice + 1)));
        warnUnless(frmDM->dsetPrueflinge.recordCount() == kDevices, "still the big customer");
        scanned(label(101, 1001, QStringLiteral("85"))); // back to the demo customer for the next round
        warnUnless(current() == 1001, "demo device selected");
    }
    warnUnless(program.dialogs.messages().isEmpty(), qPrintable(program.dialogs.messages().value(0)));
    const Cost same = median(sameCustomer);
    const Cost other = median(otherCustomer);
    std::printf("customer of %d devices, medians of %d scans\n", kDevices, kRounds);
    print("label of another customer (list read)", other);
    print("label of the customer shown (list kept)", same);
    std::printf("%-45s %7.3f\n", "ratio kept / read", same.wallMs / std::max(0.001, other.wallMs));
    return 0;
}
