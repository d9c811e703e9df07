/*
 * These are widget tests of the device window, run against the program on the demo database. Each
 * test builds a fresh Running, which creates that database with extra rows and settings and starts
 * the program; only after that do frmMain, frmPruefling and the data module frmDM exist.
 * Navigation buttons on the main window open the device window for a new device or the current
 * one. The tests type into its controls by object name and then check both the widgets and the
 * fields of frmDM's device dataset. Messages and questions go to r.dialogs, which records the
 * messages and answers from a queue that has to be filled before the question is asked.
 */
#include "AppTestMain.h"
#include "DeviceSuggestions.h"
#include "NewDatabase.h"
#include "RunningProgram.h"
#include "UMain.h"
#include "UPruefling.h"
#include <QComboBox>
#include <QLabel>
#include <QtTest>

namespace {

// The running program on the demo database; a device of another customer
// and one without a name give the name list more entries.
struct Running : TRunningProgram {
    // Customer 102 with one named and one unnamed device gives the name list an entry from another
    // customer and a blank name to leave out.
    Running()
        : TRunningProgram([](TAppHome &home) {
              home.createDatabase({"INSERT INTO KUNDEN (ID, NAME) VALUES (102, 'Bauer')",
                                   "INSERT INTO PRUEFLINGE (ID, BEZEICHNUNG, NUMMER, PRUEFINTERVAL, KUNDEN_ID) VALUES (1100, 'Kaffeemaschine', 1, 12, 102)",
                                   "INSERT INTO PRUEFLINGE (ID, NUMMER, PRUEFINTERVAL, KUNDEN_ID) VALUES (1101, 2, 12, 102)"});
              // Runs with customer 101 as the current customer and 24 as the interval a new device
              // is given, which newDeviceAndSymbol checks.
              TAppHome::setSetting("KundeID", 101);
              TAppHome::setSetting("DefaultIntervallPruefling", 24);
          })
    {
    }
    // A field of the current record in the data module's device dataset, so that checks see what
    // the window wrote, not only what it shows.
    TField *device(const char *name) { return frmDM->dsetPrueflinge.fieldByName(name); }
    // DBNavButton1 on the main window opens the device window on a new device.
    void newDevice() { click(frmMain, "DBNavButton1"); }
    // Looks up a control of the device window by object name; W is the widget type the test needs.
    template<class W = QWidget>
    static W *field(const char *objectName) { return find<W>(frmPruefling, objectName); }
};

} // namespace

class TestDeviceWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { prepareTestEnvironment(); }

    void newDeviceAndSymbol()
    {
        Running r;
        // FImageLoaded holds which protection-class symbol the window shows.
        QCOMPARE(frmPruefling->FImageLoaded, 1); // Drucker, class I, right after start
        r.newDevice();
        QVERIFY(frmPruefling->isVisible());
        QCOMPARE(frmPruefling->windowTitle(), QStringLiteral("Prüfling"));
        // -1 means no symbol for a new device with no class chosen, matching the empty pixmap
        // below.
        QCOMPARE(frmPruefling->FImageLoaded, -1);
        QVERIFY(r.field<QLabel>("Image1")->pixmap().isNull());
        QCOMPARE(r.field<QLineEdit>("editNummer")->text(), QStringLiteral("87"));
        QCOMPARE(r.field<QComboBox>("cbPruefinterval")->currentText(), QStringLiteral("24"));
        // setCurrentIndex does not emit activated, which Qt sends only for a user choice, so the
        // test emits it as the user's pick would.
        r.field<QComboBox>("cbSchutzklasse")->setCurrentIndex(1);
        emit r.field<QComboBox>("cbSchutzklasse")->activated(1);
        QCOMPARE(r.device("SCHUTZKLASSE")->asString(), QStringLiteral("II"));
        // Choosing class II writes II to the record and switches the symbol to 2.
        QCOMPARE(frmPruefling->FImageLoaded, 2);
        QVERIFY(!r.field<QLabel>("Image1")->pixmap().isNull());
    }

    void cableLengthRow()
    {
        Running r;
        // DBNavButton2 opens the current device, the printer of the demo, for editing.
        r.click(frmMain, "DBNavButton2"); // edit Drucker
        QVERIFY(!r.field<QLineEdit>("editLaenge")->isVisible());
        // The length checkbox shows the length row and the limit labels for the
        // protective-conductor resistance.
        r.click(frmPruefling, "chkLaenge");
        QVERIFY(r.field<QLineEdit>("editLaenge")->isVisible());
        QCOMPARE(r.field<QLabel>("DbBez1")->text(), QStringLiteral("Max."));
        QCOMPARE(r.field<QLabel>("DbGrenzwert0")->text(), QStringLiteral("0,30"));
        QCOMPARE(r.field<QLabel>("DbBez2")->text(), QStringLiteral("Ohm"));
        r.field<QLineEdit>("editLaenge")->setFocus();
        QTest::keyClicks(r.field<QLineEdit>("editLaenge"), "20");
        QTest::keyClick(r.field<QLineEdit>("editLaenge"), Qt::Key_Return);
        // A cable length of 20 raises the limit from 0,30 to 0,50 Ohm.
        QCOMPARE(r.field<QLabel>("DbGrenzwert0")->text(), QStringLiteral("0,50"));
        // A length below zero is refused; the length and its limit stay.
        r.field<QLineEdit>("editLaenge")->selectAll();
        // Typing over the selection so that -5 replaces the 20.
        QTest::keyClicks(r.field<QLineEdit>("editLaenge"), "-5");
        QTest::keyClick(r.field<QLineEdit>("editLaenge"), Qt::Key_Return);
        QCOMPARE(r.dialogs.messages(), QStringList{QStringLiteral("Eine Leitungslänge kann nicht negativ sein.")});
        QCOMPARE(r.device("LAENGE")->asFloat(), 20.0);
        QCOMPARE(r.field<QLabel>("DbGrenzwert0")->text(), QStringLiteral("0,50"));
        r.click(frmPruefling, "chkLaenge");
        QVERIFY(!r.field<QLineEdit>("editLaenge")->isVisible());
        // Unchecking clears the length, and saving stores no length and the limit without a cable
        // again.
        r.click(frmPruefling, "btnSave");
        QVERIFY(!frmPruefling->isVisible());
        QVERIFY(r.device("LAENGE")->isNull());
        QCOMPARE(r.device("GRENZWERT0")->displayText(), QStringLiteral("0,30"));
    }

    // Each refused number says what is wrong with it, and the device keeps
    // its value.
    void refusedNumberSaysWhy_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("negative length") << "editLaenge" << "LAENGE" << "-5" << "Eine Leitungslänge kann nicht negativ sein.";
        QTest::newRow("too large") << "editLaenge" << "LAENGE" << "100000000000000000000"
                                   << "„100000000000000000000“ ist zu groß.";
        QTest::newRow("decimal point") << "editLaenge" << "LAENGE" << "0.25"
                                       << "„0.25“ ist keine gültige Zahl. Bitte ein Komma verwenden: 0,25";
        // The number column holds whole numbers, so a decimal comma is refused there.
        QTest::newRow("fraction in a whole number") << "editNummer" << "NUMMER" << "2,5" << "„2,5“ ist keine ganze Zahl.";
    }
    void refusedNumberSaysWhy()
    {
        QFETCH(QString, control);
        QFETCH(QString, column);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        Running r;
        r.click(frmMain, "DBNavButton2"); // edit Drucker
        // Checking the length box makes editLaenge visible for the rows that type into it.
        r.click(frmPruefling, "chkLaenge");
        // The displayed value is captured before typing so the refusal can be checked to leave it
        // unchanged.
        const QString before = r.device(qPrintable(column))->displayText();
        auto *edit = r.field<QLineEdit>(qPrintable(control));
        edit->setFocus();
        // Ctrl+A selects the old text, so the typed value replaces it instead of being appended.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, typed);
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(r.dialogs.messages(), QStringList{message});
        QCOMPARE(r.device(qPrintable(column))->displayText(), before);
    }

    // A label's code carries the number: the box takes no minus, and a
    // negative number that comes another way is refused with its reason.
    void deviceNumberHasNoSign()
    {
        Running r;
        r.click(frmMain, "DBNavButton2"); // edit Drucker
        auto *edit = r.field<QLineEdit>("editNummer");
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, "-412");
        // The box drops the minus as it is typed, leaving 412, which is accepted without a
        // message.
        QCOMPARE(edit->text(), QStringLiteral("412"));
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(r.device("NUMMER")->asString(), QStringLiteral("412"));
        QVERIFY(r.dialogs.messages().isEmpty());
        try {
            // Setting the field directly bypasses the box; the field itself has to refuse the
            // negative number, showing a message and aborting.
            r.device("NUMMER")->setAsString(QStringLiteral("-5"));
            QFAIL("a negative number was taken");
        } catch (const EAbort &) {
        }
        QCOMPARE(r.dialogs.messages(), QStringList{"Eine Prüflingsnummer kann nicht negativ sein."});
        QCOMPARE(r.device("NUMMER")->asString(), QStringLiteral("412"));
        r.click(frmPruefling, "btnSave");
        // The dataset back in Browse means the post went through, and the database below holds the
        // number.
        QCOMPARE(frmDM->dsetPrueflinge.state(), TDataSetState::Browse);
        QCOMPARE(r.scalar("SELECT NUMMER FROM PRUEFLINGE WHERE BEZEICHNUNG = 'Drucker'"), qint64(412));
    }

    void nameListOffersAllCustomers()
    {
        Running r;
        r.newDevice();
        QStringList names;
        for (int i = 0; i < r.field<QComboBox>("cbBezeichnung")->count(); ++i)
            names << r.field<QComboBox>("cbBezeichnung")->itemText(i);
        // Kaffeemaschine belongs to customer 102, so the list covers all customers, and the
        // unnamed device 1101 adds no empty entry.
        QCOMPARE(names, QStringList({"Drucker", "Kaffeemaschine", "Mikrowelle"})); // no empty name
        r.field<QComboBox>("cbBezeichnung")->setFocus();
        QTest::keyClicks(r.field<QComboBox>("cbBezeichnung"), "Toaster");
        r.click(frmPruefling, "btnSave");
        QCOMPARE(frmDM->dsetPrueflinge.state(), TDataSetState::Browse);
        // Toaster was just posted, so it is found only if the list is refilled after the post.
        QVERIFY(r.field<QComboBox>("cbBezeichnung")->findText("Toaster") >= 0); // refilled after the post
    }

    // Another workstation, or this one after its next start, is offered the
    // name and place a saved device brought in.
    void savedDeviceIsSuggestedToNextConnection()
    {
        Running r;
        r.newDevice();
        // Typing without Return leaves the values in the edit lines for the save to pick up.
        r.typeWithoutReturn(r.field<QComboBox>("cbBezeichnung")->lineEdit(), "Toaster");
        r.typeWithoutReturn(r.field<QComboBox>("cbOrt")->lineEdit(), "Werkstatt");
        r.click(frmPruefling, "btnSave");
        QCOMPARE(frmDM->dsetPrueflinge.state(), TDataSetState::Browse);

        // A second connection of its own reads the file, so the suggestions must come from the
        // database and not from the running window's lists.
        TDatabase other;
        TTransaction t(&other);
        other.params = connectionParams();
        other.setDatabaseName(r.home.dbPath);
        other.open();
        DeviceSuggestions suggestions;
        QCOMPARE(suggestions.names(other), QStringList({"Drucker", "Kaffeemaschine", "Mikrowelle", "Toaster"}));
        QCOMPARE(suggestions.places(other), QStringList({"Raum 10", "Raum 11", "Werkstatt"}));
    }

    void duplicateNumberKeepsWindowOpen()
    {
        Running r;
        r.newDevice();
        r.field<QLineEdit>("editNummer")->setFocus();
        r.field<QLineEdit>("editNummer")->selectAll();
        // 85 is the number of a device already in the demo data.
        QTest::keyClicks(r.field<QLineEdit>("editNummer"), "85");
        r.click(frmPruefling, "btnSave");
        QVERIFY(r.dialogs.messages().contains("Nummer '85' ist schon vergeben..."));
        QVERIFY(frmPruefling->isVisible());
        // The window stays open in Insert so that the entered data is not lost and the number can
        // be corrected.
        QCOMPARE(frmDM->dsetPrueflinge.state(), TDataSetState::Insert);
        // BitBtn1 leaves without saving; the dataset still holds its two devices.
        r.click(frmPruefling, "BitBtn1");
        QVERIFY(!frmPruefling->isVisible());
        QCOMPARE(frmDM->dsetPrueflinge.recordCount(), 2);
    }

    void closeQuestion_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("open");
        QTest::addColumn<QString>("name");
        // Cancel keeps the window open with the edit, No discards the new name, Yes saves it.
        QTest::newRow("cancel") << int(IDialogs::Answer::Cancel) << true << "Drucker neu";
        QTest::newRow("no") << int(IDialogs::Answer::No) << false << "Drucker";
        QTest::newRow("yes") << int(IDialogs::Answer::Yes) << false << "Drucker neu";
    }
    void closeQuestion()
    {
        QFETCH(int, answer);
        QFETCH(bool, open);
        QFETCH(QString, name);
        Running r;
        r.click(frmMain, "DBNavButton2");
        r.field<QComboBox>("cbBezeichnung")->setFocus();
        r.field<QComboBox>("cbBezeichnung")->lineEdit()->selectAll();
        QTest::keyClicks(r.field<QComboBox>("cbBezeichnung"), "Drucker neu");
        // The answer is queued before close, because the save question is asked during close.
        r.dialogs.answers.enqueue(IDialogs::Answer(answer));
        frmPruefling->close();
        // The last message is the save question, asked because the name was changed in the window.
        QCOMPARE(r.dialogs.messages().last(), QStringLiteral("Daten in Bearbeitung...\r\nSichern?"));
        QCOMPARE(frmPruefling->isVisible(), open);
        QCOMPARE(r.device("BEZEICHNUNG")->asString(), name);
    }
};

VELMORA_APP_TEST_MAIN(TestDeviceWindow)
#include "tst_devicewindow.moc"
