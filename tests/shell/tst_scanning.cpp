// A hand scanner reads a label and types its payload with Enter into
// whatever has the focus: the search field, the device list, a button, or
// a field of the inspection window. The program then shows that customer
// and device and opens nothing. Labels are printed for the devices
// selected in the list.
#include "AppTestMain.h"
#include "DatabaseIdentity.h"
#include "LabelDayData.h"
#include "LabelPayload.h"
#include "RunningProgram.h"
#include "UEtiketten.h"
#include "UMain.h"
#include "UPruefung.h"
#include <QLabel>
#include <QRadioButton>
#include <QTimer>
#include <QComboBox>
#include <QTableView>
#include <QtTest>

namespace {

struct Running : TRunningProgram {
    Running() : TRunningProgram(labelday::changes()) {}
    static QComboBox *customers() { return find<QComboBox>(frmMain, "cbKunden"); }
    static QLineEdit *search() { return find<QLineEdit>(frmMain, "editLocate"); }
    static QTableView *devices() { return find<QTableView>(frmMain, "gridPrueflinge"); }
    static qint64 currentDevice() { return frmDM->dsetPrueflinge.fieldByName("ID")->asInteger(); }
    static void showDemoCustomer()
    {
        customers()->setCurrentIndex(customers()->findData(101));
        frmMain->showPrueflinge();
    }
    static void showActive()
    {
        frmMain->show();
        frmMain->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(frmMain));
    }
};

// Types a text as a scanner does, ending with Enter; "ö" and the like
// too, which QTest::keyClicks does not type.
void scan(QWidget *into, const QString &text)
{
    for (const QChar c : text) {
        const auto key = static_cast<Qt::Key>(c.toUpper().unicode()); // Qt's key codes of Latin-1
        QTest::sendKeyEvent(QTest::Click, into, key, QString(c), c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier);
    }
    QTest::keyClick(into, Qt::Key_Return);
}

// A scan into the widget that has the focus, where the user's keys go.
void scanHere(const QString &text)
{
    QWidget *focus = QApplication::focusWidget();
    QVERIFY2(focus, qPrintable(text));
    scan(focus, text);
}

// The inspection window, begun for the current device, as the user finds
// it: active, with the focus in its first value. (Offscreen, the click's
// activation of the main window may come after the inspection window's.)
void beginInspection()
{
    TRunningProgram::click(frmMain, "btnNeuePruefung");
    QVERIFY(frmPruefung->isVisible());
    frmPruefung->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), frmPruefung);
    QCOMPARE(QApplication::focusWidget()->window(), frmPruefung);
}

// The label the program prints today for the i-th device of the day.
QString printedLabel(int i)
{
    return labelPayloadText({labelday::kCustomer, labelday::deviceId(i), labelday::number(i),
                             storedDatabaseIdentity(frmDM->Database).value()});
}

// How often the device list is read from the database.
struct DeviceListReads {
    int count = 0;
    DeviceListReads()
    {
        TDataSet::Event before = frmDM->dsetPrueflinge.afterOpen;
        frmDM->dsetPrueflinge.afterOpen = [this, before](TDataSet &d) {
            ++count;
            if (before)
                before(d);
        };
    }
};

} // namespace

Q_DECLARE_METATYPE(IDialogs::Answer)

class TestScanning : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { prepareTestEnvironment(); }

    void scannedLabelSelectsItsDevice_data()
    {
        QTest::addColumn<QString>("into");
        QTest::addColumn<QString>("before"); // what the search field held
        QTest::addColumn<QString>("label");  // "printed" today, or an older one
        QTest::newRow("search field after Ctrl+F") << "search" << "Mikro" << "printed";
        QTest::newRow("search field that still held a text") << "search, no Ctrl+F" << "Mikro" << "printed";
        QTest::newRow("device list") << "list" << "" << "printed";
        QTest::newRow("version-1 label") << "list" << "" << labelday::payload(5);
        QTest::newRow("version-1 label, US scanner on a German keyboard")
            << "search" << "" << QString(labelday::payload(5)).replace(u';', u'ö');
    }
    void scannedLabelSelectsItsDevice()
    {
        QFETCH(QString, into);
        QFETCH(QString, before);
        QFETCH(QString, label);
        Running r;
        Running::showActive();
        Running::showDemoCustomer();
        Running::search()->setText(before);
        QWidget *target = Running::devices();
        if (into.startsWith(u"search")) {
            target = Running::search();
            if (into == u"search") {
                Running::devices()->setFocus();
                QTest::keyClick(frmMain, Qt::Key_F, Qt::ControlModifier);
                QCOMPARE(QApplication::focusWidget(), target);
            } else {
                target->setFocus();
                Running::search()->end(false);
            }
        } else {
            target->setFocus();
        }
        scan(target, label == u"printed" ? printedLabel(5) : label);
        QCOMPARE(Running::customers()->currentData().toInt(), labelday::kCustomer);
        QCOMPARE(Running::currentDevice(), labelday::deviceId(5));
        QVERIFY(Running::search()->text().isEmpty());
        QVERIFY(r.dialogs.messages().isEmpty());
        // The list shows where the scan went; a further Enter (a scanner
        // set to send two) starts nothing and keeps the device.
        QCOMPARE(QApplication::focusWidget(), Running::devices());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(frmDM->dsetPruefungen.state(), TDataSetState::Browse);
        QCOMPARE(Running::currentDevice(), labelday::deviceId(5));
    }

    // Label after label, wherever the focus is: each selects its device,
    // none opens an inspection, and within the customer the list is not
    // read again.
    void labelsScannedInARow_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<bool>("inspectEach");
        QTest::newRow("device list") << "gridPrueflinge" << false;
        QTest::newRow("search field") << "editLocate" << false;
        QTest::newRow("button Neue Prüfung") << "btnNeuePruefung" << false;
        QTest::newRow("customer list") << "cbKunden" << false;
        QTest::newRow("inspection saved after each") << "btnNeuePruefung" << true;
    }
    void labelsScannedInARow()
    {
        QFETCH(QString, focus);
        QFETCH(bool, inspectEach);
        Running r;
        Running::showActive();
        Running::showDemoCustomer();
        TRunningProgram::find<QWidget>(frmMain, focus.toLatin1().constData())->setFocus();
        DeviceListReads reads;
        const qint64 inspectionsBefore = r.scalar("SELECT COUNT(*) FROM PRUEFUNGEN");
        for (int i = 0; i < 10; ++i) {
            scanHere(printedLabel(i));
            QCOMPARE(Running::currentDevice(), labelday::deviceId(i));
            QCOMPARE(frmDM->dsetPruefungen.state(), TDataSetState::Browse);
            QVERIFY(!frmPruefung->isVisible());
            if (inspectEach) {
                r.click(frmMain, "btnNeuePruefung");
                QVERIFY(frmPruefung->isVisible());
                r.click(frmPruefung, "btnSave");
                QVERIFY(!frmPruefung->isVisible());
                QVERIFY(QTest::qWaitForWindowActive(frmMain));
                QCOMPARE(frmDM->dsetPruefungen.fieldByName("PRUEFLINGE_ID")->asInteger(), labelday::deviceId(i));
            }
        }
        QCOMPARE(reads.count, 1); // the change from the demo customer to the labels' one
        QCOMPARE(r.scalar("SELECT COUNT(*) FROM PRUEFUNGEN"), inspectionsBefore + (inspectEach ? 10 : 0));
        QCOMPARE(r.dialogs.messages(), QStringList());
    }

    // A scan in the inspection window asks before it leaves the inspection;
    // leaving it saves or asks as closing the window does.
    void scanDuringAnInspection_data()
    {
        QTest::addColumn<QList<IDialogs::Answer>>("answers");
        QTest::addColumn<bool>("switched");
        QTest::addColumn<int>("saved");
        using A = IDialogs::Answer;
        QTest::newRow("stay") << QList<A>{A::No} << false << 0;
        QTest::newRow("change, saving") << QList<A>{A::Yes, A::Yes} << true << 1;
        QTest::newRow("change, discarding") << QList<A>{A::Yes, A::No} << true << 0;
        QTest::newRow("change, then cancel") << QList<A>{A::Yes, A::Cancel} << false << 0;
    }
    void scanDuringAnInspection()
    {
        QFETCH(QList<IDialogs::Answer>, answers);
        QFETCH(bool, switched);
        QFETCH(int, saved);
        Running r;
        Running::showActive();
        scanHere(printedLabel(5));
        beginInspection();
        const qint64 inspectionsBefore = r.scalar("SELECT COUNT(*) FROM PRUEFUNGEN");
        for (IDialogs::Answer a : answers)
            r.dialogs.answers.enqueue(a);
        scanHere(printedLabel(6));
        QVERIFY(r.dialogs.answers.isEmpty());
        QStringList asked{"Prüfung für Gerät 105 (Gerät 5) beenden und zu Gerät 106 (Gerät 6) wechseln?"};
        if (answers.size() > 1)
            asked << "Daten in Bearbeitung...\r\nSichern?";
        QCOMPARE(r.dialogs.messages(), asked);
        QCOMPARE(Running::currentDevice(), labelday::deviceId(switched ? 6 : 5));
        QCOMPARE(frmPruefung->isVisible(), !switched);
        QCOMPARE(frmDM->dsetPruefungen.state(), switched ? TDataSetState::Browse : TDataSetState::Insert);
        QCOMPARE(r.scalar("SELECT COUNT(*) FROM PRUEFUNGEN"), inspectionsBefore + saved);
        if (!switched)
            frmDM->dsetPruefungen.cancel();
    }

    // Every file numbers from 1: another firm's label names one of our
    // devices by its keys.
    void labelOfAnotherDatabaseIsRefused_data()
    {
        QTest::addColumn<bool>("inInspection");
        QTest::newRow("main window") << false;
        QTest::newRow("inspection window") << true;
    }
    void labelOfAnotherDatabaseIsRefused()
    {
        QFETCH(bool, inInspection);
        Running r;
        Running::showActive();
        scanHere(printedLabel(5));
        if (inInspection) {
            beginInspection();
        }
        const QString ours = shortDatabaseIdentity(storedDatabaseIdentity(frmDM->Database).value());
        const QString theirs = QString(ours).replace(0, 1, ours.startsWith(u'0') ? u'1' : u'0');
        scanHere(QString(printedLabel(6)).replace(ours, theirs));
        QCOMPARE(r.dialogs.messages(), QStringList{"Dieses Etikett gehört zu einer anderen Datenbank."});
        QCOMPARE(r.dialogs.beeps(), 1);
        QCOMPARE(Running::currentDevice(), labelday::deviceId(5));
        QCOMPARE(frmPruefung->isVisible(), inInspection);
        if (inInspection)
            frmDM->dsetPruefungen.cancel();
    }

    // A bar code that is no label, scanned into the list after a search:
    // it says so, moves nothing, and leaves nothing of the search behind.
    void foreignBarCodeIsNamed()
    {
        Running r;
        Running::showActive();
        Running::showDemoCustomer();
        Running::search()->setFocus();
        scan(Running::search(), QStringLiteral("Mikro"));
        QCOMPARE(QApplication::focusWidget(), Running::devices());
        const qint64 found = Running::currentDevice();
        scanHere(QStringLiteral("4006381333931"));
        QCOMPARE(r.dialogs.messages(), QStringList{"„4006381333931“ ist kein QR-Code eines Velmora-Etiketts."});
        QCOMPARE(Running::currentDevice(), found);
        QVERIFY(Running::search()->text().isEmpty());
    }

    void unknownDeviceIsNamed()
    {
        Running r;
        Running::showDemoCustomer();
        const qint64 before = Running::currentDevice();
        Running::search()->setFocus();
        scan(Running::search(), QStringLiteral("VPP1;K300;G99999;N7"));
        QCOMPARE(r.dialogs.messages(),
                 QStringList{"Das Etikett nennt einen Prüfling, den es in dieser Datenbank nicht gibt (Kunde 300, Prüfling 99999, Nummer 7)."});
        QCOMPARE(Running::customers()->currentData().toInt(), 101);
        QCOMPARE(Running::currentDevice(), before);
    }

    // Ctrl+click selects several devices; "Etiketten..." offers them.
    void labelsForTheSelectedDevices()
    {
        Running r;
        frmMain->show();
        QVERIFY(QTest::qWaitForWindowActive(frmMain));
        Running::customers()->setCurrentIndex(Running::customers()->findData(labelday::kCustomer));
        frmMain->showPrueflinge();
        QTableView *grid = Running::devices();
        TRunningProgram::clickRow(grid, 0);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          grid->visualRect(grid->model()->index(2, 1)).center());
        QString shown;
        bool selectedChosen = false;
        QTimer::singleShot(0, frmMain, [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *labels = qobject_cast<TfrmEtiketten *>(w); labels && labels->isVisible()) {
                    shown = TRunningProgram::find<QLabel>(labels, "lblAnzahl")->text();
                    selectedChosen = TRunningProgram::find<QRadioButton>(labels, "rbAusgewaehlt")->isChecked();
                    labels->close();
                }
        });
        TRunningProgram::find<QAction>(frmMain, "Etiketten1")->trigger();
        QVERIFY2(selectedChosen, qPrintable(shown));
        QCOMPARE(shown, QStringLiteral("2 Etiketten auf 1 Seite"));
    }

    // The keys find the device; a number that differs is pointed out.
    void numberThatDiffersIsPointedOut()
    {
        Running r;
        Running::showDemoCustomer();
        Running::search()->setFocus();
        scan(Running::search(), QStringLiteral("VPP1;K300;G3005;N99"));
        QCOMPARE(Running::currentDevice(), labelday::deviceId(5));
        QCOMPARE(r.dialogs.messages(),
                 QStringList{"Auf dem Etikett steht die Nummer 99, gespeichert ist für diesen Prüfling die Nummer 105."});
    }

    void otherTextsStillSearch()
    {
        Running r;
        Running::showDemoCustomer();
        Running::search()->setFocus();
        scan(Running::search(), QStringLiteral("Mikro"));
        QCOMPARE(frmDM->dsetPrueflinge.fieldByName("BEZEICHNUNG")->asString(), QStringLiteral("Mikrowelle"));
        QVERIFY(r.dialogs.messages().isEmpty());
    }
};

VELMORA_APP_TEST_MAIN(TestScanning)
#include "tst_scanning.moc"
