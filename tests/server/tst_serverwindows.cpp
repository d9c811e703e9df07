// The program's windows on a database through a Firebird server, with
// another workstation changing the same records.
#include "AppTestMain.h"
#include "RunningProgram.h"
#include "ServedDatabase.h"
#include "ServerLogin.h"
#include "UDlgConnection.h"
#include "UMain.h"
#include "UPruefling.h"
#include "UPruefung.h"
#include <QLabel>
#include <QTableView>

namespace {

constexpr int kKunde = 101;
constexpr qint64 kDrucker = 1001;

TScriptedDialogs &scripted() { return dynamic_cast<TScriptedDialogs &>(dialogs()); }

const QString kConnectionLost = QStringLiteral("Die Verbindung zum Datenbankserver ist unterbrochen.");

// What a save that the broken connection stopped asked, one entry per question.
QStringList saveAgainQuestions(const TScriptedDialogs &d)
{
    QStringList asked;
    for (const TScriptedDialogs::Shown &s : d.shown)
        if (s.kind == u"ask" && s.text.startsWith(kConnectionLost) && s.text.contains(QStringLiteral("„Erneut speichern“")))
            asked << s.text;
    return asked;
}

// Stores a copy of the inspection the program is inserting through a
// connection of its own, as if the program's commit had reached the server
// just before the connection broke.
void storeAsIfCommitted(const QString &databaseName, TDataSet &inspection)
{
    TDatabase other;
    TTransaction transaction(&other);
    other.params = connectionParamsFor(databaseName, {QStringLiteral("ANNA"), TFirebirdServer::passwordOf(QStringLiteral("ANNA"))});
    other.setDatabaseName(databaseName);
    other.open();
    transaction.start();
    const QStringList columns = {"ID", "PRUEFLINGE_ID", "PRUEFER_ID", "PRUEFGERAETE_ID", "PRUEFDATUM", "NEXT_PRUEFDATUM",
                                 "SICHTPRUEFUNG_BESTANDEN", "SCHUTZLEITWIDERSTAND", "SCHUTZLEITWIDERSTAND_BESTANDEN",
                                 "FUNKTIONSPRUEFUNG_BESTANDEN"};
    TQuery insert(&other, &transaction);
    insert.setSql(QStringLiteral("INSERT INTO PRUEFUNGEN (%1) VALUES (:%2)").arg(columns.join(", "), columns.join(", :")));
    for (const QString &c : columns)
        insert.paramByName(c).setValue(inspection.fieldByName(c)->value());
    insert.execQuery();
    transaction.commit();
    other.close();
}

} // namespace

class TestServerWindows : public QObject {
    Q_OBJECT
    std::unique_ptr<TServedDatabase> served;

    // The program started on the served database as ANNA, who types her
    // password when asked.
    std::unique_ptr<TRunningProgram> startProgram()
    {
        const QString name = served->name;
        return std::make_unique<TRunningProgram>([name](TAppHome &) {
            TAppHome::setSetting("DBName", name);
            TAppHome::setSetting("DBUser", "ANNA");
            TAppHome::setSetting("KundeID", kKunde);
            scripted().passwords.enqueue(TFirebirdServer::passwordOf(QStringLiteral("ANNA")));
        });
    }

private slots:
    void initTestCase()
    {
        prepareTestEnvironment();
        qunsetenv("DBUS_SESSION_BUS_ADDRESS"); // no desktop keyring
        VELMORA_SERVE_DATABASE(served);
    }
    void cleanupTestCase() { served.reset(); }

    // The device window keeps what the user typed when another workstation
    // changed the device meanwhile; the message shows both, and a second
    // "Sichern" stores the typed value.
    void deviceWindowKeepsInputOnConflict()
    {
        auto r = startProgram();
        QCOMPARE(r->dialogs.shown.value(0).kind, QStringLiteral("password"));
        QVERIFY(frmDM->Database.connected());
        QVERIFY(frmDM->dsetPrueflinge.locate("ID", TValue(kDrucker)));
        r->click(frmMain, "DBNavButton2"); // "Prüfling bearbeiten"
        QVERIFY(frmPruefling->isVisible());
        r->type(r->find<QLineEdit>(frmPruefling, "EditSerienNr"), "SN-ANNA");
        QCOMPARE(served->runWorkstation(kKunde, {"edit-device", QString::number(kDrucker), "SERIENNR", "SN-BERND"}), QString());
        r->dialogs.clear();
        r->click(frmPruefling, "btnSave");
        const QString shown = r->dialogs.messages().join(u'\n');
        QVERIFY2(shown.startsWith("Der Datensatz wurde inzwischen an einem anderen Arbeitsplatz geändert."), qPrintable(shown));
        QVERIFY2(shown.contains("Serien-Nr.: jetzt „SN-BERND“, Ihre Eingabe „SN-ANNA“"), qPrintable(shown));
        QVERIFY(frmPruefling->isVisible());
        QCOMPARE(r->find<QLineEdit>(frmPruefling, "EditSerienNr")->text(), QStringLiteral("SN-ANNA"));
        r->click(frmPruefling, "btnSave");
        QVERIFY(!frmPruefling->isVisible());
        QCOMPARE(r->text("SELECT SERIENNR FROM PRUEFLINGE WHERE ID = 1001"), QStringLiteral("SN-ANNA"));
    }

    // A device another workstation adds shows in the main window's list by
    // itself; the chosen device stays chosen.
    void mainWindowFollowsOtherWorkstations()
    {
        auto r = startProgram();
        auto *grid = r->find<QTableView>(frmMain, "gridPrueflinge");
        QVERIFY(frmDM->dsetPrueflinge.locate("ID", TValue(kDrucker)));
        const int before = grid->model()->rowCount();
        QTest::qWait(500); // the notice of the connect itself passes first
        QVERIFY(served->runWorkstation(kKunde, {"add-device"}).startsWith(u'D'));
        QTRY_COMPARE_WITH_TIMEOUT(grid->model()->rowCount(), before + 1, 15000);
        QCOMPARE(frmDM->dsetPrueflinge.fieldByName("ID")->asInteger(), kDrucker);
    }

    // The server goes away while an inspection or a device is typed.
    // "Sichern" asks whether to save again; while the server is still away
    // the same question comes again and the window keeps what was typed.
    // With the server back on its port, "Erneut speichern" connects again,
    // stores the row once, and the status bar says connected again.
    void savedAgainWhenServerIsBack_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("countStored");
        QTest::newRow("neue Prüfung") << "btnNeuePruefung" << "editSchutzleitwiderstand" << "0,17"
                                      << "SELECT COUNT(*) FROM PRUEFUNGEN WHERE PRUEFLINGE_ID = 1001 AND SCHUTZLEITWIDERSTAND = 0.17";
        QTest::newRow("Prüfling bearbeiten") << "DBNavButton2" << "EditSerienNr" << "SN-ZURUECK"
                                             << "SELECT COUNT(*) FROM PRUEFLINGE WHERE ID = 1001 AND SERIENNR = 'SN-ZURUECK'";
    }
    void savedAgainWhenServerIsBack()
    {
        QFETCH(QString, command);
        QFETCH(QString, edit);
        QFETCH(QString, typed);
        QFETCH(QString, countStored);
        auto r = startProgram();
        QVERIFY(frmDM->dsetPrueflinge.locate("ID", TValue(kDrucker)));
        r->click(frmMain, qPrintable(command));
        auto *field = r->find<QLineEdit>(qPrintable(edit));
        QWidget *window = field->window();
        r->type(field, typed);
        const QString shownBefore = field->text();

        served->server.stop();
        r->dialogs.clear();
        r->dialogs.answers << IDialogs::Answer::SaveAgain << IDialogs::Answer::Cancel;
        r->click(window, "btnSave");
        QCOMPARE(saveAgainQuestions(r->dialogs).size(), 2);
        QCOMPARE(r->dialogs.messages(), saveAgainQuestions(r->dialogs)); // nothing else was said
        QVERIFY(window->isVisible());
        QCOMPARE(field->text(), shownBefore);

        QCOMPARE(served->server.restart(), QString());
        r->dialogs.clear();
        r->dialogs.answers.enqueue(IDialogs::Answer::SaveAgain);
        r->click(window, "btnSave");
        QCOMPARE(saveAgainQuestions(r->dialogs).size(), 1);
        QCOMPARE(r->dialogs.messages(), saveAgainQuestions(r->dialogs));
        QVERIFY(!window->isVisible());
        QCOMPARE(r->scalar(countStored), 1);
        QTRY_COMPARE(frmMain->statusPanel(0)->text(), QStringLiteral("Datenbank Verbunden"));
        QCOMPARE(frmMain->selectedCustomerId(), std::optional<int>(kKunde));
        QCOMPARE(frmDM->dsetPrueflinge.fieldByName("ID")->asInteger(), kDrucker);
    }

    // The commit of a new inspection reached the server just before the
    // connection broke: saving again finds the row under its key and
    // stores nothing twice.
    void committedInspectionNotStoredTwice()
    {
        auto r = startProgram();
        QVERIFY(frmDM->dsetPrueflinge.locate("ID", TValue(kDrucker)));
        r->click(frmMain, "btnNeuePruefung");
        r->type(r->find<QLineEdit>(frmPruefung, "editSchutzleitwiderstand"), "0,19");
        const qint64 key = frmDM->dsetPruefungen.fieldByName("ID")->asInteger();

        served->server.stop();
        r->dialogs.answers.enqueue(IDialogs::Answer::Cancel);
        r->click(frmPruefung, "btnSave");
        QVERIFY(frmPruefung->isVisible());
        QCOMPARE(served->server.restart(), QString());
        storeAsIfCommitted(served->name, frmDM->dsetPruefungen);

        r->dialogs.clear();
        r->dialogs.answers.enqueue(IDialogs::Answer::SaveAgain);
        r->click(frmPruefung, "btnSave");
        QCOMPARE(saveAgainQuestions(r->dialogs).size(), 1);
        QCOMPARE(r->dialogs.messages(), saveAgainQuestions(r->dialogs));
        QVERIFY(!frmPruefung->isVisible());
        QCOMPARE(r->scalar("SELECT COUNT(*) FROM PRUEFUNGEN WHERE PRUEFLINGE_ID = 1001 AND SCHUTZLEITWIDERSTAND = 0.19"), 1);
        QCOMPARE(frmDM->dsetPruefungen.fieldByName("ID")->asInteger(), key);
        QVERIFY(!frmDM->dsetPruefungen.editing());
    }

    // Another workstation changed the device while the connection was
    // broken: saving again refuses as any save does, with what is stored now
    // and what was typed; the window keeps the typed value, and "Sichern"
    // once more stores it.
    void changedMeanwhileRefusedAfterReconnect()
    {
        auto r = startProgram();
        QVERIFY(frmDM->dsetPrueflinge.locate("ID", TValue(kDrucker)));
        r->click(frmMain, "DBNavButton2"); // "Prüfling bearbeiten"
        auto *serial = r->find<QLineEdit>(frmPruefling, "EditSerienNr");
        r->type(serial, "SN-ANNA-2");
        served->server.stop();
        r->click(frmPruefling, "btnSave"); // "Abbrechen" to "Erneut speichern"
        QCOMPARE(served->server.restart(), QString());
        QCOMPARE(served->runWorkstation(kKunde, {"edit-device", QString::number(kDrucker), "SERIENNR", "SN-BERND-2"}), QString());

        r->dialogs.clear();
        r->dialogs.answers.enqueue(IDialogs::Answer::SaveAgain);
        r->click(frmPruefling, "btnSave");
        const QString shown = r->dialogs.messages().join(u'\n');
        QVERIFY2(shown.contains("Der Datensatz wurde inzwischen an einem anderen Arbeitsplatz geändert."), qPrintable(shown));
        QVERIFY2(shown.contains("Serien-Nr.: jetzt „SN-BERND-2“, Ihre Eingabe „SN-ANNA-2“"), qPrintable(shown));
        QVERIFY(frmPruefling->isVisible());
        QCOMPARE(serial->text(), QStringLiteral("SN-ANNA-2"));
        QCOMPARE(r->text("SELECT SERIENNR FROM PRUEFLINGE WHERE ID = 1001"), QStringLiteral("SN-BERND-2"));
        r->click(frmPruefling, "btnSave");
        QVERIFY(!frmPruefling->isVisible());
        QCOMPARE(r->text("SELECT SERIENNR FROM PRUEFLINGE WHERE ID = 1001"), QStringLiteral("SN-ANNA-2"));
    }

    // After the server came back, "Datenbank → Verbindung" with the same
    // database connects again and keeps the chosen customer and device.
    void reconnectFromMainWindowKeepsChoice()
    {
        auto r = startProgram();
        constexpr qint64 kMikrowelle = 1002; // not the first device of the list
        QVERIFY(frmDM->dsetPrueflinge.locate("ID", TValue(kMikrowelle)));
        served->server.stop();
        QCOMPARE(served->server.restart(), QString());
        r->dialogs.clear();
        r->dialogs.passwords.enqueue(TFirebirdServer::passwordOf(QStringLiteral("ANNA")));
        TdlgDbConnection dialog(frmMain);
        QCOMPARE(r->find<QLineEdit>(&dialog, "editDatabase")->text(), served->name);
        r->click(&dialog, "btnOK");
        QCOMPARE(r->dialogs.messages(), QStringList());
        QVERIFY(frmDM->Database.connected());
        QCOMPARE(frmMain->statusPanel(0)->text(), QStringLiteral("Datenbank Verbunden"));
        QCOMPARE(frmMain->selectedCustomerId(), std::optional<int>(kKunde));
        QCOMPARE(frmDM->dsetPrueflinge.fieldByName("ID")->asInteger(), kMikrowelle);
    }

    // The server goes away while a device is edited: "Sichern" says so in
    // German, the window keeps what was typed, and the status bar no longer
    // claims a connection. Last, as it stops the server.
    void serverGoneWhileSaving()
    {
        auto r = startProgram();
        QVERIFY(frmDM->dsetPrueflinge.locate("ID", TValue(kDrucker)));
        r->click(frmMain, "DBNavButton2"); // "Prüfling bearbeiten"
        r->type(r->find<QLineEdit>(frmPruefling, "EditSerienNr"), "SN-OHNE-SERVER");
        served->server.stop();
        r->dialogs.clear();
        r->click(frmPruefling, "btnSave");
        const QString shown = r->dialogs.messages().join(u'\n');
        QVERIFY2(shown.startsWith(QStringLiteral("Die Verbindung zum Datenbankserver ist unterbrochen.")), qPrintable(shown));
        QVERIFY2(!shown.contains(QStringLiteral("connection"), Qt::CaseInsensitive), qPrintable(shown));
        QVERIFY(frmPruefling->isVisible());
        QCOMPARE(r->find<QLineEdit>(frmPruefling, "EditSerienNr")->text(), QStringLiteral("SN-OHNE-SERVER"));
        QTRY_COMPARE(frmMain->statusPanel(0)->text(), QStringLiteral("Keine Verbindung zum Server"));
    }
};

VELMORA_APP_TEST_MAIN(TestServerWindows)
#include "tst_serverwindows.moc"
