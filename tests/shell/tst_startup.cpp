/*
 * Checks how the program starts on good, missing, foreign, newer, damaged and held database files,
 * and what it stores when it closes. Each test builds a TRunningProgram, often with a callback
 * that prepares the home's database file through the helpers here. It then reads messages, status
 * panels, the customer combo box, enabled actions and stored settings. Data rows name a file
 * condition, and the callback in unusableFile branches on that text, so row names and branches
 * must match.
 */
#include "HeldDatabase.h"
#include "RunningProgram.h"
#include "SchemaVersion.h"
#include "UDlgSplash.h"
#include "UMain.h"
#include "USettings.h"
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <QSettings>
#include <QtTest>
#include <optional>

namespace {

// Expected only for the row whose file is held open through THeldDatabase.
const QString kInUse = QStringLiteral("Es wird bereits von einem Programm auf die Datenbank zugegriffen...");
// %1 is replaced with the home's database path in unusableFile before comparing.
const QString kForeign = QStringLiteral("Falsche Datenbank...\n%1 ist keine Datenbank von Velmora Prüfprotokolle.");

// Looked up by object name on each call, so it follows whichever frmMain currently exists.
QComboBox *customers() { return TRunningProgram::find<QComboBox>(frmMain, "cbKunden"); }

// Item texts in combo order, so comparisons against it also check the sorting of customers.
QStringList customerNames()
{
    QStringList names;
    for (int i = 0; i < customers()->count(); ++i)
        names << customers()->itemText(i);
    return names;
}

// Panel 0 shows the connection state and panel 1 the database path, as the tests compare them.
QString status(int panel) { return frmMain->statusPanel(panel)->text(); }

bool enabled(const char *command) { return TRunningProgram::find<QAction>(frmMain, command)->isEnabled(); }

// A Firebird file of another program, with the given tables.
void createForeignFile(const QString &path, const QStringList &tables)
{
    // The database is declared before the transaction, so the transaction is destroyed first.
    TDatabase db;
    TTransaction t(&db);
    db.setDatabaseName(path);
    // Creation parameters, since the file is made here rather than opened.
    db.params = createDatabaseParams();
    db.createDatabase();
    TQuery q(&db);
    // One statement per entry; an empty list leaves a file without user tables, the "foreign, no
    // tables" row.
    for (const QString &sql : tables) {
        q.setSql(sql);
        q.execQuery();
    }
    t.commit();
}

// The demo database as a newer program leaves it: upgraded past the last
// step this program knows.
void makeNewer(const QString &path)
{
    TDatabase db;
    TTransaction t(&db);
    // Connection parameters, since this file already exists and is only opened.
    db.params = connectionParams();
    db.setDatabaseName(path);
    db.open();
    // Migrating first makes the newer version number the only difference. If the latest version is
    // 7, the row becomes 8, and startup must show newerSchemaMessage(8, 7).
    runMigrations(db);
    TQuery q(&db);
    q.setSql(QStringLiteral("UPDATE SCHEMAVERSION SET VERSION = %1").arg(latestSchemaVersion() + 1));
    q.execQuery();
    t.commit();
}

// The demo database cut short, or overwritten with other bytes.
bool damage(const QString &path, qint64 truncateTo)
{
    QFile f(path);
    // A non-negative size cuts the file, 4096 for "truncated"; a negative one replaces the
    // content. The result feeds QVERIFY(prepared), so an unchanged file fails the test instead of
    // passing as intact.
    if (truncateTo >= 0)
        return f.resize(truncateTo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    f.write(QByteArray(20000, 'x'));
    return true;
}

// The columns of the tables a file's owner made.
qint64 userColumns(const QString &path)
{
    TDatabase db;
    db.params = connectionParams();
    db.setDatabaseName(path);
    db.open();
    TTransaction t(&db);
    TQuery q(&db);
    // Firebird marks its own system columns with a non-zero flag, so this counts only columns of
    // tables someone created.
    q.setSql("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$SYSTEM_FLAG = 0");
    q.execQuery();
    return q.asInteger(0);
}

} // namespace

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { prepareTestEnvironment(); }

    // A file the program cannot use: one message, nothing connected, only
    // the commands that choose or make another file.
    void unusableFile_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message"); // %1: the file's path
        QTest::addColumn<QString>("statusText");
        // No file at all is a first start, not a failure (the first-start window offers a file).
        QTest::newRow("missing") << "missing" << "" << "Datenbank nicht verbunden";
        QTest::newRow("without marker row") << "without marker row" << kForeign << "Datenbank nicht verbunden";
        QTest::newRow("foreign, no tables") << "foreign, no tables" << kForeign << "Datenbank nicht verbunden";
        QTest::newRow("foreign, a table named like ours") << "foreign, a table named like ours" << kForeign
                                                          << "Datenbank nicht verbunden";
        QTest::newRow("of a newer program") << "of a newer program" << newerSchemaMessage(latestSchemaVersion() + 1, latestSchemaVersion())
                                            << "Datenbank nicht verbunden";
        // The trailing line break marks a message that continues with the engine's text; the
        // status panel stays empty here.
        QTest::newRow("truncated") << "truncated" << "%1 ist keine Datenbank dieses Programms oder beschädigt.\n" << "";
        QTest::newRow("not a database") << "not a database" << "%1 ist keine Datenbank dieses Programms oder beschädigt.\n" << "";
        // Only a file that is really held blames another program.
        QTest::newRow("held by another program") << "held by another program" << kInUse << "";
    }
    void unusableFile()
    {
        QFETCH(QString, file);
        QFETCH(QString, message);
        QFETCH(QString, statusText);
        // Only the "like ours" row gets a table, GRENZWERTE with two columns, so userColumns must
        // later report 2.
        const QStringList foreignTables = file.endsWith("like ours") ? QStringList{"CREATE TABLE GRENZWERTE (ID INTEGER, WERT DECIMAL(18,4))"}
                                                                     : QStringList();
        // Declared outside the callback so the holder keeps the file held for the whole test; held
        // reports whether holding succeeded.
        std::optional<THeldDatabase> other;
        bool prepared = true; // the file is as the row says
        TRunningProgram p([&](TAppHome &home) {
            // A foreign file replaces the creation of our database; every other row except
            // "missing" creates ours first.
            if (file.startsWith("foreign"))
                createForeignFile(home.dbPath, foreignTables);
            else if (file == "without marker row")
                home.createDatabase({"DELETE FROM SETTINGS"});
            else if (file != "missing")
                home.createDatabase();
            // Runs after createDatabase, so the newer schema is applied to a complete database.
            if (file == "of a newer program")
                makeNewer(home.dbPath);
            if (file == "truncated" || file == "not a database")
                prepared = damage(home.dbPath, file == "truncated" ? 4096 : -1);
            else if (file == "held by another program")
                prepared = other.emplace(home.dbPath).held;
        });
        QVERIFY(prepared);
        // A message ending in a line break goes on with the engine's own text.
        const QString expected = message.contains("%1") ? message.arg(p.home.dbPath) : message;
        const QStringList shown = p.dialogs.messages();
        // The "missing" row expects no message at all, the others exactly one.
        QCOMPARE(shown.size(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty())
            QVERIFY2(expected.endsWith(u'\n') ? shown.first().startsWith(expected) : shown.first() == expected, qPrintable(shown.first()));
        QVERIFY(!frmDM->Database.connected());
        QCOMPARE(status(0), statusText);
        QCOMPARE(customers()->count(), 0);
        // With nothing connected, editing and connection commands are off; only choosing a
        // connection and making a new file remain.
        QVERIFY(!TRunningProgram::find<QMenu>(frmMain, "Bearbeiten1")->isEnabled());
        QVERIFY(!enabled("Verbinden1"));
        QVERIFY(!enabled("Trennen1"));
        QVERIFY(!enabled("Backup1"));
        QVERIFY(enabled("Verbindung1"));
        QVERIFY(enabled("Neu1"));
        // A missing file leaves panel 1 empty rather than showing the path.
        if (file == "missing")
            QCOMPARE(status(1), QString());
        // Another program's file keeps exactly its columns.
        if (file.startsWith("foreign"))
            QCOMPARE(userColumns(p.home.dbPath), qint64(foreignTables.isEmpty() ? 0 : 2));
    }

    void demoDatabase()
    {
        // Without a callback the home holds a database with one customer, two devices and two
        // inspections, as checked below.
        TRunningProgram p;
        QCOMPARE(p.dialogs.messages(), QStringList());
        QCOMPARE(status(0), QStringLiteral("Datenbank Verbunden"));
        QCOMPARE(status(1), p.home.dbPath);
        QCOMPARE(customerNames(), QStringList{"Demo-Kunde"});
        QVERIFY(p.find<QMenu>(frmMain, "Bearbeiten1")->isEnabled());
        QVERIFY(enabled("Trennen1"));
        QCOMPARE(frmDM->dsetPrueflinge.recordCount(), 2);
        QCOMPARE(frmDM->dsetPrueflinge.fieldByName("BEZEICHNUNG")->asString(), QStringLiteral("Drucker"));
        QCOMPARE(frmDM->dsetAnzahlPrueflinge.fieldByName("COUNT")->asInteger(), qint64(2));
        QCOMPARE(p.find<QTableView>(frmMain, "gridPrueflinge")->model()->rowCount(), 2);
        QCOMPARE(frmDM->dsetPruefungen.recordCount(), 2);
        QCOMPARE(frmDM->dsetPruefungen.fieldByName("Pruefer")->asString(), QStringLiteral("Demo-Prüfer"));
        // The display text uses day.month.year and hours:minutes.
        QCOMPARE(frmDM->dsetPruefungen.fieldByName("PRUEFDATUM")->displayText(), QStringLiteral("10.07.2014 18:33"));
        // The schema was brought up to date and the limits loaded.
        QCOMPARE(frmDM->GetGrenzwert(2).Wert_I, 3.5);
        QCOMPARE(frmDM->GetGrenzwert(1).Anzeige, QStringLiteral("Min.     2,00 MOhm"));
    }

    // The task bar and the window switcher show the program's own icon.
    void windowIcon()
    {
        TRunningProgram p;
        frmMain->show();
        QVERIFY(!frmMain->windowIcon().pixmap(48, 48).isNull());
        QCOMPARE(frmMain->windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
    }

    void rememberedCustomer_data()
    {
        QTest::addColumn<int>("remembered");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("dueCounts");
        // Customer 103 exists and owns the one device, Radio; 555 matches no customer, so the
        // first name in sorted order is shown with no devices.
        QTest::newRow("exists") << 103 << "Zahn" << "1 überfällig, 0 in 30 Tagen";
        QTest::newRow("deleted") << 555 << "Ärzte GmbH" << "0 überfällig, 0 in 30 Tagen";
    }
    void rememberedCustomer()
    {
        QFETCH(int, remembered);
        QFETCH(QString, selected);
        QFETCH(QString, dueCounts);
        TRunningProgram p([&](TAppHome &home) {
            home.createDatabase({"INSERT INTO KUNDEN (ID, NAME) VALUES (102, 'Bauer')",
                                 "INSERT INTO KUNDEN (ID, NAME) VALUES (103, 'Zahn')",
                                 "INSERT INTO KUNDEN (ID, NAME) VALUES (104, 'Ärzte GmbH')",
                                 "INSERT INTO KUNDEN (ID, NAME) VALUES (105, 'bergmann')",
                                 "INSERT INTO PRUEFLINGE (ID, BEZEICHNUNG, PRUEFINTERVAL, KUNDEN_ID) VALUES (1100, 'Radio', 12, 103)"});
            // Set in the callback so the setting is in place when the program reads it at start.
            TAppHome::setSetting("KundeID", remembered);
        });
        QCOMPARE(customerNames(), QStringList({"Ärzte GmbH", "Bauer", "bergmann", "Demo-Kunde", "Zahn"}));
        QCOMPARE(customers()->currentText(), selected);
        // Only Zahn owns a device, so the list and the count dataset both report 1 for it and 0
        // otherwise.
        const qint64 devices = selected == "Zahn" ? 1 : 0;
        QCOMPARE(frmDM->dsetPrueflinge.recordCount(), int(devices));
        QCOMPARE(frmDM->dsetAnzahlPrueflinge.fieldByName("COUNT")->asInteger(), devices);
        // The status bar counts what is due of the customer shown.
        QCOMPARE(p.find<QLabel>(frmMain, "StatusPanelDue")->text(), dueCounts);
    }

    void noCustomers()
    {
        TRunningProgram p({"DELETE FROM KUNDEN"});
        QCOMPARE(customers()->count(), 0);
        QVERIFY(frmDM->dsetPrueflinge.active());
        QVERIFY(frmDM->dsetPrueflinge.isEmpty());
        // With no customer the count dataset is not opened at all, while the device list is open
        // and empty.
        QVERIFY(!frmDM->dsetAnzahlPrueflinge.active());
        QCOMPARE(p.find<QLabel>(frmMain, "txtAnzahl")->text(), QString());
        // Destroying the program is what writes settings, so this step must come before reading
        // them.
        p.program.destroy();
        QVERIFY(!TAppHome::setting("KundeID").isValid()); // nothing selected, nothing stored
        QCOMPARE(TAppHome::setting("windows").toString(), QStringLiteral("Systemstandard"));
    }

    void disconnectAndConnectSelectRememberedCustomer()
    {
        TRunningProgram p([](TAppHome &home) {
            home.createDatabase({"INSERT INTO KUNDEN (ID, NAME) VALUES (102, 'Bauer')"});
            // Remembers 101, the demo customer, so the start selects it over Bauer.
            TAppHome::setSetting("KundeID", 101);
        });
        QCOMPARE(customers()->currentText(), QStringLiteral("Demo-Kunde"));
        customers()->setCurrentIndex(0); // Bauer, chosen by the user
        frmMain->showPrueflinge();
        // Disconnecting clears the customers and closes the device list but keeps the path in
        // panel 1.
        p.find<QAction>(frmMain, "Trennen1")->trigger();
        QCOMPARE(status(0), QStringLiteral("Datenbank nicht verbunden"));
        QCOMPARE(status(1), p.home.dbPath);
        QCOMPARE(customers()->count(), 0);
        QVERIFY(!frmDM->dsetPrueflinge.active());
        p.find<QAction>(frmMain, "Verbinden1")->trigger();
        QCOMPARE(status(0), QStringLiteral("Datenbank Verbunden"));
        QCOMPARE(customerNames(), QStringList({"Bauer", "Demo-Kunde"}));
        // After reconnecting, the remembered customer 101 is selected again, not Bauer, which the
        // user chose while connected.
        QCOMPARE(customers()->currentText(), QStringLiteral("Demo-Kunde"));
        QCOMPARE(p.dialogs.messages(), QStringList());
    }

    void closingStoresCustomerAndStyle()
    {
        TRunningProgram p;
        QVERIFY(frmMain && frmDM && frmDM->FormValid());
        p.program.destroy();
        // Destroying clears the global window pointers, which later tests rely on.
        QVERIFY(!frmMain && !frmDM);
        // The demo customer shown at start is stored under KundeID on close.
        QCOMPARE(TAppHome::setting("KundeID").toString(), QStringLiteral("101"));
        QCOMPARE(TAppHome::setting("windows").toString(), QStringLiteral("Systemstandard"));
    }

    void styleMenu()
    {
        TRunningProgram p([](TAppHome &home) {
            home.createDatabase();
            TAppHome::setSetting("windows", "Klassisch"); // Qt's classic style; offscreen starts with Fusion
        });
        const QList<QAction *> items = p.find<QMenu>(frmMain, "Ansicht1")->actions();
        QVERIFY(items.size() >= 2);
        QCOMPARE(items.first()->text(), QStringLiteral("Systemstandard"));
        // The current style index points into FStyleNames, so the stored name selects the menu
        // entry.
        QCOMPARE(frmMain->FStyleNames.at(frmMain->FCurrentStyleNum), QStringLiteral("Klassisch"));
        // The stored name "Klassisch" is applied as Qt's style named "windows".
        QCOMPARE(QApplication::style()->name(), QStringLiteral("windows"));
        // The first menu entry is the system default at index 0; choosing it checks it and is
        // stored on close.
        items.first()->trigger();
        QVERIFY(items.first()->isChecked());
        QCOMPARE(frmMain->FCurrentStyleNum, 0);
        p.program.destroy();
        QCOMPARE(TAppHome::setting("windows").toString(), QStringLiteral("Systemstandard"));
    }

    void infoTitle_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("title");
        // The rows pin the title for a two-digit and a one-digit third part of the version, each
        // with the trailing text the row expects.
        QTest::newRow("two-digit release") << "1.2.14.1" << "Velmora V1.2.14";
        QTest::newRow("one-digit release") << "1.2.3.4" << "Velmora V1.2.3.";
    }
    void infoTitle()
    {
        QFETCH(QString, version);
        QFETCH(QString, title);
        QCOMPARE(TdlgSplash::titleFor(version), title);
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
