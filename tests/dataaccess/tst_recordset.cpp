/*
 * Exercises the record sets (TDataSet) and data sources against a small throwaway database. Each
 * test builds a fresh Fixture, so no test sees another's changes. Tests that must prove a value
 * reached the file call reconnect and read it again through a plain query or scalar. The cases
 * cover navigation, key generation, posting with commit and refresh, master-detail, decimals,
 * failing statements and commits, field events, filters, lookups, searches, times and
 * disconnecting.
 */
#include "DataSet.h"
#include "DataSource.h"
#include "DbError.h"
#include "Formats.h"
#include "TestDatabase.h"
#include <QtTest>
#include <memory>
#include <time.h>

namespace {

// Customers, devices and inspections, shaped like the program's own tables,
// with record sets declared the way the program declares them.
struct Fixture {
    // The tables are created through exec before the transaction is started below, so every test
    // begins from the same committed rows.
    TTestDatabase t;
    std::unique_ptr<TDataSet> kunden, geraete, pruefungen, pruefer;
    std::unique_ptr<TDataSource> dsrcKunden, dsrcGeraete;

    Fixture()
    {
        // NAME_GROSS is computed by the database; it only gets a value through the refresh
        // statement after a post. BEMERKUNG is a text blob, read as a memo.
        t.exec("CREATE TABLE KUNDEN (ID INTEGER NOT NULL PRIMARY KEY, AKTIV SMALLINT DEFAULT 1 NOT NULL, "
               "NAME VARCHAR(60) NOT NULL, BEMERKUNG BLOB SUB_TYPE TEXT, NAME_GROSS COMPUTED BY (UPPER(NAME)))");
        // GRENZWERT0 holds four decimal places, so its default 0.3 is 3000 units in the decimal
        // tests.
        t.exec("CREATE TABLE GERAETE (ID INTEGER NOT NULL PRIMARY KEY, KUNDEN_ID INTEGER NOT NULL, "
               "BEZEICHNUNG VARCHAR(50), GRENZWERT0 DECIMAL(18,4) DEFAULT 0.3 NOT NULL, NUMMER DECIMAL(18,0), "
               "PRUEFER_ID INTEGER, AM TIMESTAMP)");
        t.exec("CREATE TABLE PRUEFER (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(50) NOT NULL)");
        t.exec("CREATE SEQUENCE SEQ_KUNDEN");
        // The key test expects the first key drawn from this sequence to be 101.
        t.exec("ALTER SEQUENCE SEQ_KUNDEN RESTART WITH 100");
        t.exec("CREATE SEQUENCE SEQ_GERAETE");
        // Customer 1 has two devices, customer 2 (inactive) has one, and customer 3 has none.
        // Inspector 8's name is longer than the lookup field's width of 20.
        t.exec("INSERT INTO KUNDEN (ID, NAME) VALUES (1, 'Bauer')");
        t.exec("INSERT INTO KUNDEN (ID, NAME, AKTIV) VALUES (2, 'Zahn', 0)");
        t.exec("INSERT INTO KUNDEN (ID, NAME) VALUES (3, 'Ärzte GmbH')");
        t.exec("INSERT INTO GERAETE (ID, KUNDEN_ID, BEZEICHNUNG, NUMMER, PRUEFER_ID) VALUES (10, 1, 'Drucker', 1, 7)");
        t.exec("INSERT INTO GERAETE (ID, KUNDEN_ID, BEZEICHNUNG, NUMMER, PRUEFER_ID) VALUES (11, 1, 'Radio', 2, 8)");
        t.exec("INSERT INTO GERAETE (ID, KUNDEN_ID, BEZEICHNUNG, NUMMER) VALUES (12, 2, 'Mikrowelle', 1)");
        t.exec("INSERT INTO PRUEFER VALUES (7, 'Meier')");
        t.exec("INSERT INTO PRUEFER VALUES (8, 'Ein sehr langer Prüfername über zwanzig Zeichen')");
        // The record sets below run inside this transaction; posts and deletes commit it
        // retaining.
        t.transaction->start();

        kunden = std::make_unique<TDataSet>(&t.database);
        kunden->setSelectSql("SELECT ID, AKTIV, NAME, BEMERKUNG, NAME_GROSS FROM KUNDEN ORDER BY ID");
        kunden->insertSql = {"INSERT INTO KUNDEN (ID, AKTIV, NAME, BEMERKUNG)", "VALUES (:ID, :AKTIV, :NAME, :BEMERKUNG)"};
        // OLD_ID names the key the row had when it was read, so an update or delete finds the row
        // even if ID was edited.
        kunden->modifySql = {"UPDATE KUNDEN SET AKTIV = :AKTIV, NAME = :NAME, BEMERKUNG = :BEMERKUNG WHERE ID = :OLD_ID"};
        kunden->deleteSql = {"DELETE FROM KUNDEN WHERE ID = :OLD_ID"};
        kunden->refreshSql = {"SELECT ID, AKTIV, NAME, BEMERKUNG, NAME_GROSS FROM KUNDEN WHERE ID = :OLD_ID"};
        // With generatorName and generatorField set, a new row draws its ID from the sequence as
        // soon as it starts; see keyDrawnWhenRowStartsAndConsumedByCancel.
        kunden->generatorName = "SEQ_KUNDEN";
        kunden->generatorField = "ID";
        kunden->addField("ID", TFieldType::Integer);
        TField *aktiv = kunden->addField("AKTIV", TFieldType::Boolean);
        // Boolean display values map true to "Ja" and false to "Nein"; the default makes a new
        // customer active.
        aktiv->displayValues = "Ja;Nein";
        aktiv->defaultExpression = "True";
        kunden->addField("NAME", TFieldType::String, 60)->displayLabel = "Name";
        kunden->addField("BEMERKUNG", TFieldType::Memo);
        kunden->addField("NAME_GROSS", TFieldType::String, 60);
        dsrcKunden = std::make_unique<TDataSource>(nullptr, kunden.get());

        pruefer = std::make_unique<TDataSet>(&t.database);
        pruefer->setSelectSql("SELECT ID, NAME FROM PRUEFER");
        pruefer->addField("ID", TFieldType::Integer);
        pruefer->addField("NAME", TFieldType::String, 50);

        geraete = std::make_unique<TDataSet>(&t.database);
        // The :ID parameter is filled from the master set's ID field, so the detail shows only the
        // current customer's devices.
        geraete->setSelectSql("SELECT ID, KUNDEN_ID, BEZEICHNUNG, GRENZWERT0, NUMMER, PRUEFER_ID, AM FROM GERAETE "
                              "WHERE KUNDEN_ID = :ID ORDER BY BEZEICHNUNG");
        geraete->insertSql = {"INSERT INTO GERAETE (ID, KUNDEN_ID, BEZEICHNUNG, GRENZWERT0, NUMMER, PRUEFER_ID, AM) "
                              "VALUES (:ID, :KUNDEN_ID, :BEZEICHNUNG, :GRENZWERT0, :NUMMER, :PRUEFER_ID, :AM)"};
        geraete->modifySql = {"UPDATE GERAETE SET BEZEICHNUNG = :BEZEICHNUNG, GRENZWERT0 = :GRENZWERT0, "
                              "NUMMER = :NUMMER, AM = :AM WHERE ID = :OLD_ID"};
        geraete->deleteSql = {"DELETE FROM GERAETE WHERE ID = :OLD_ID"};
        // The refresh statement repeats the master's :ID, so a refresh after a post needs the
        // master parameter as well.
        geraete->refreshSql = {"SELECT ID, KUNDEN_ID, BEZEICHNUNG, GRENZWERT0, NUMMER, PRUEFER_ID, AM FROM GERAETE "
                               "WHERE KUNDEN_ID = :ID AND GERAETE.ID = :OLD_ID"};
        geraete->generatorName = "SEQ_GERAETE";
        geraete->generatorField = "ID";
        geraete->addField("ID", TFieldType::Integer);
        geraete->addField("KUNDEN_ID", TFieldType::Integer);
        geraete->addField("BEZEICHNUNG", TFieldType::String, 50);
        // Display and edit formats are read in the German locale: "#,##0.00" shows 1234567.8901 as
        // "1.234.567,89". The default is written with a decimal comma.
        TField *grenz = geraete->addField("GRENZWERT0", TFieldType::Decimal, 4);
        grenz->displayFormat = "#,##0.00";
        grenz->editFormat = "0.0000";
        grenz->defaultExpression = "0,3000";
        geraete->addField("NUMMER", TFieldType::Decimal, 0);
        geraete->addField("PRUEFER_ID", TFieldType::Integer);
        geraete->addField("AM", TFieldType::DateTime)->displayFormat = "dd.mm.yyyy hh:mm";
        // The lookup field shows the inspector's NAME for PRUEFER_ID, cut to 20 characters, and
        // needs the pruefer set open.
        geraete->addLookupField("Pruefer", 20, pruefer.get(), "PRUEFER_ID", "ID", "NAME");
        geraete->setMasterSource(dsrcKunden.get());
        dsrcGeraete = std::make_unique<TDataSource>(nullptr, geraete.get());
    }
};

} // namespace

class TestRecordSet : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { prepareTestEnvironment(); }

    // With the rows ordered by ID, the last row is "Ärzte GmbH" (active, so "Ja") and the one
    // before it is "Zahn" (inactive, "Nein"). Stepping past the last row sets eof but leaves recNo
    // at 3.
    void opensWithAllRowsAndNavigates()
    {
        Fixture f;
        f.kunden->open();
        QCOMPARE(f.kunden->recordCount(), 3);
        QVERIFY(f.kunden->bof());
        QCOMPARE(f.kunden->fieldByName("NAME")->asString(), QStringLiteral("Bauer"));
        f.kunden->next();
        f.kunden->next();
        QCOMPARE(f.kunden->recNo(), 3);
        QVERIFY(!f.kunden->eof());
        f.kunden->next();
        QVERIFY(f.kunden->eof());
        QCOMPARE(f.kunden->recNo(), 3);
        f.kunden->first();
        f.kunden->prior();
        QVERIFY(f.kunden->bof());
        // moveBy returns the number of rows actually moved: 2 from the first of three rows.
        QCOMPARE(f.kunden->moveBy(2), 2);
        f.kunden->last();
        QCOMPARE(f.kunden->fieldByName("NAME")->asString(), QStringLiteral("Ärzte GmbH"));
        QCOMPARE(f.kunden->fieldByName("AKTIV")->displayText(), QStringLiteral("Ja"));
        f.kunden->prior();
        QCOMPARE(f.kunden->fieldByName("AKTIV")->displayText(), QStringLiteral("Nein"));
        f.kunden->close();
        QCOMPARE(f.kunden->state(), TDataSetState::Inactive);
    }

    // The key and the defaults are set before onNewRecord runs. A cancelled row does not give its
    // key back, so the next append draws 102.
    void keyDrawnWhenRowStartsAndConsumedByCancel()
    {
        Fixture f;
        f.kunden->open();
        QStringList order;
        f.kunden->onNewRecord = [&](TDataSet &d) {
            order << QStringLiteral("new:%1:%2").arg(d.fieldByName("ID")->asInteger()).arg(d.fieldByName("AKTIV")->asBoolean());
        };
        f.kunden->append();
        QCOMPARE(f.kunden->state(), TDataSetState::Insert);
        QCOMPARE(order, QStringList({"new:101:1"})); // key and defaults before the new-record event
        f.kunden->cancel();
        QCOMPARE(f.kunden->recordCount(), 3);
        f.kunden->append();
        QCOMPARE(f.kunden->fieldByName("ID")->asInteger(), qint64(102));
        f.kunden->fieldByName("NAME")->setAsString("Neu");
        f.kunden->post();
        QCOMPARE(f.t.scalar("SELECT MAX(ID) FROM KUNDEN"), qint64(102));
    }

    // A post commits retaining: the transaction stays active, and every open set keeps its rows.
    void commitRetainingKeepsSetsOpenAndReachesDisk()
    {
        Fixture f;
        f.kunden->open();
        f.pruefer->open();
        f.kunden->edit();
        f.kunden->fieldByName("NAME")->setAsString("Bäuerle");
        f.kunden->post();
        QVERIFY(f.t.transaction->active());
        QVERIFY(f.pruefer->active());
        QCOMPARE(f.pruefer->recordCount(), 2);
        QCOMPARE(f.kunden->recordCount(), 3);
        // A second connection-less look: detach and read the file again.
        f.t.reconnect();
        TQuery q(&f.t.database);
        q.setSql("SELECT NAME FROM KUNDEN WHERE ID = 1");
        q.execQuery();
        QCOMPARE(q.asString(0), QStringLiteral("Bäuerle"));
    }

    // "müller" is stored, and only the refresh after the post brings back the database's computed
    // upper-case name; before the post it is null.
    void refreshAfterPostShowsDatabaseValues()
    {
        Fixture f;
        f.kunden->open();
        f.kunden->append();
        f.kunden->fieldByName("NAME")->setAsString("müller");
        QVERIFY(f.kunden->fieldByName("NAME_GROSS")->isNull());
        f.kunden->post();
        QCOMPARE(f.kunden->fieldByName("NAME_GROSS")->asString(), QStringLiteral("MÜLLER"));
        QCOMPARE(f.kunden->state(), TDataSetState::Browse);
    }

    // The detail is opened from the master's afterOpen, so it follows each master move. It holds
    // 2, then 1, then 0 devices, and it closes with the master.
    void masterDetailFollowsMaster()
    {
        Fixture f;
        f.kunden->afterOpen = [&](TDataSet &) { f.geraete->open(); };
        f.kunden->open();
        QCOMPARE(f.geraete->recordCount(), 2);
        QCOMPARE(f.geraete->paramByName("ID").value(), TValue(qint64(1)));
        f.kunden->next();
        QVERIFY(f.geraete->active());
        QCOMPARE(f.geraete->recordCount(), 1);
        QCOMPARE(f.geraete->fieldByName("BEZEICHNUNG")->asString(), QStringLiteral("Mikrowelle"));
        f.kunden->next();
        QCOMPARE(f.geraete->recordCount(), 0);
        f.kunden->close();
        QVERIFY(!f.geraete->active());
    }

    // A post on the detail succeeds only if its refresh statement gets both OLD_ID and the
    // master's :ID; otherwise the edited row could not be read back.
    void refreshStatementTakesMasterParameter()
    {
        Fixture f;
        f.kunden->afterOpen = [&](TDataSet &) { f.geraete->open(); };
        f.kunden->open();
        f.geraete->edit();
        f.geraete->fieldByName("BEZEICHNUNG")->setAsString("Drucker 2");
        f.geraete->post();
        QCOMPARE(f.geraete->fieldByName("BEZEICHNUNG")->asString(), QStringLiteral("Drucker 2"));
        QCOMPARE(f.geraete->fieldByName("KUNDEN_ID")->asInteger(), qint64(1));
    }

    // units is the typed value times 10000. shown rounds to two places with thousands grouping, so
    // 6,875 is shown as 6,88.
    void decimalsExactThroughRecordSet_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("units");
        QTest::addColumn<QString>("shown");
        QTest::newRow("0.3") << "0,3" << qint64(3000) << "0,30";
        QTest::newRow("19.99") << "19,99" << qint64(199900) << "19,99";
        QTest::newRow("6.875") << "6,875" << qint64(68750) << "6,88";
        QTest::newRow("1234567.8901") << "1234567,8901" << qint64(12345678901) << "1.234.567,89";
    }
    void decimalsExactThroughRecordSet()
    {
        QFETCH(QString, typed);
        QFETCH(qint64, units);
        QFETCH(QString, shown);
        Fixture f;
        f.kunden->afterOpen = [&](TDataSet &) { f.geraete->open(); };
        f.kunden->open();
        f.geraete->append();
        // The new device starts from the default "0,3000", that is 3000 units, before any text is
        // typed.
        QCOMPARE(f.geraete->fieldByName("GRENZWERT0")->asDecimal().units(), qint64(3000)); // default "0,3000"
        f.geraete->fieldByName("KUNDEN_ID")->setAsInteger(1);
        f.geraete->fieldByName("GRENZWERT0")->setEditText(typed);
        f.geraete->post();
        const qint64 id = f.geraete->fieldByName("ID")->asInteger();
        f.kunden->close();
        // The master is closed and the database reconnected, so the value checked below is read
        // back from the file.
        f.t.reconnect();
        f.kunden->open();
        QVERIFY(f.geraete->locate("ID", id));
        TField *g = f.geraete->fieldByName("GRENZWERT0");
        QCOMPARE(g->asDecimal().units(), units);
        QCOMPARE(g->displayText(), shown);
        QCOMPARE(g->editText(), formats::formatNumber(TDecimal(units, 4), "0.0000"));
    }

    // A bad text is reported by isValidText with a message, and setEditText throws for it. Both
    // leave the stored 3000 units and the Edit state untouched.
    void notANumberIsRefusedAndValueKept()
    {
        Fixture f;
        f.kunden->afterOpen = [&](TDataSet &) { f.geraete->open(); };
        f.kunden->open();
        f.geraete->edit();
        TField *g = f.geraete->fieldByName("GRENZWERT0");
        QString message;
        QVERIFY(!g->isValidText("0,3x", &message));
        QVERIFY2(message.contains(QStringLiteral("keine gültige Zahl")), qPrintable(message));
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, g->setEditText("abc"));
        QCOMPARE(g->asDecimal().units(), qint64(3000));
        QCOMPARE(f.geraete->state(), TDataSetState::Edit);
    }

    // The insert fails on NAME NOT NULL, yet the set stays in Insert with the typed memo kept.
    // Once the name is filled in, the same row posts, and the count goes from 3 to 4.
    void failedPostStaysInEditingAndWritesNothing()
    {
        Fixture f;
        f.kunden->open();
        f.kunden->append();
        f.kunden->fieldByName("BEMERKUNG")->setAsString("ohne Namen");
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, f.kunden->post()); // NAME is NOT NULL
        QCOMPARE(f.kunden->state(), TDataSetState::Insert);
        QCOMPARE(f.kunden->fieldByName("BEMERKUNG")->asString(), QStringLiteral("ohne Namen"));
        QCOMPARE(f.t.scalar("SELECT COUNT(*) FROM KUNDEN"), qint64(3));
        f.kunden->fieldByName("NAME")->setAsString("Nachgetragen");
        f.kunden->post();
        QCOMPARE(f.t.scalar("SELECT COUNT(*) FROM KUNDEN"), qint64(4));
    }

    void changeOfVanishedRowIsRefused_data()
    {
        QTest::addColumn<bool>("deleting");
        QTest::newRow("update") << false;
        QTest::newRow("delete") << true;
    }
    void changeOfVanishedRowIsRefused()
    {
        QFETCH(bool, deleting);
        Fixture f;
        f.kunden->open();
        // The row is removed directly, so the set still holds it while the database no longer
        // does.
        f.t.exec("DELETE FROM KUNDEN WHERE ID = 1"); // gone behind the record set's back
        try {
            if (deleting) {
                f.kunden->deleteRecord();
            } else {
                f.kunden->edit();
                f.kunden->fieldByName("NAME")->setAsString("Bauer & Söhne");
                f.kunden->post();
            }
            QFAIL("a change of no row counted as saved");
        } catch (const EDatabaseError &e) {
            QCOMPARE(e.message(), QStringLiteral("Der Datensatz wurde inzwischen gelöscht oder geändert."));
        }
        // The refused change leaves an update in Edit and a delete in Browse. The set still shows
        // its 3 rows, while the file holds 2.
        QCOMPARE(f.kunden->state(), deleting ? TDataSetState::Browse : TDataSetState::Edit);
        QCOMPARE(f.kunden->recordCount(), 3);
        f.t.reconnect();
        QCOMPARE(f.t.scalar("SELECT COUNT(*) FROM KUNDEN"), qint64(2));
    }

    void failedCommitUndoesTheStatement_data()
    {
        QTest::addColumn<bool>("deleting");
        QTest::newRow("post") << false;
        QTest::newRow("delete") << true;
    }
    void failedCommitUndoesTheStatement()
    {
        QFETCH(bool, deleting);
        Fixture f;
        f.t.exec("CREATE EXCEPTION E_COMMIT 'Speichern abgelehnt'");
        // The trigger fails only the first commit after the session flag is set, because it clears
        // the flag before raising.
        f.t.exec("CREATE TRIGGER FAIL_ONE_COMMIT ON TRANSACTION COMMIT AS BEGIN "
                 "IF (RDB$GET_CONTEXT('USER_SESSION', 'FAIL_COMMIT') = '1') THEN BEGIN "
                 "RDB$SET_CONTEXT('USER_SESSION', 'FAIL_COMMIT', NULL); EXCEPTION E_COMMIT; END END");
        f.kunden->open();
        f.t.scalar("SELECT RDB$SET_CONTEXT('USER_SESSION', 'FAIL_COMMIT', '1') FROM RDB$DATABASE");
        try {
            if (deleting) {
                f.kunden->deleteRecord();
            } else {
                f.kunden->append();
                f.kunden->fieldByName("NAME")->setAsString("Verworfen");
                f.kunden->post();
            }
            QFAIL("a failed commit counted as saved");
        } catch (const EDatabaseError &e) {
            QVERIFY2(e.message().contains("Speichern abgelehnt"), qPrintable(e.message()));
        }
        // After the refused commit, a post stays in Insert with the new row counted (4), and a
        // delete leaves the row in place (3).
        QCOMPARE(f.kunden->state(), deleting ? TDataSetState::Browse : TDataSetState::Insert);
        QCOMPARE(f.kunden->recordCount(), deleting ? 3 : 4);
        f.kunden->cancel(); // the user gives up the row
        // The next change commits normally and takes nothing of the failed one along.
        f.kunden->first();
        f.kunden->edit();
        f.kunden->fieldByName("NAME")->setAsString("Bauer neu");
        f.kunden->post();
        // The reconnect proves that the failed row never reached the file and a failed delete
        // removed nothing. Only the later edit was saved.
        f.t.reconnect();
        QCOMPARE(f.t.scalar("SELECT COUNT(*) FROM KUNDEN WHERE NAME = 'Verworfen'"), qint64(0));
        QCOMPARE(f.t.scalar("SELECT COUNT(*) FROM KUNDEN"), qint64(3));
        QCOMPARE(f.t.scalar("SELECT COUNT(*) FROM KUNDEN WHERE NAME = 'Bauer neu'"), qint64(1));
    }

    void refusedFieldChangeKeepsOldValue()
    {
        Fixture f;
        f.kunden->afterOpen = [&](TDataSet &) { f.geraete->open(); };
        f.kunden->open();
        TField *g = f.geraete->fieldByName("GRENZWERT0");
        int changes = 0;
        // The handler runs before a value is kept. Aborting rejects 1.01 and keeps 0.5, but the
        // call still counts, so the three sets give changes == 3.
        g->onChange = [&](TField &field) {
            ++changes;
            if (field.asDecimal() > TDecimal(1, 0))
                abortSilently();
        };
        f.geraete->edit();
        g->setAsDecimal(TDecimal(5, 1));
        QVERIFY_THROWS_EXCEPTION(EAbort, g->setAsDecimal(TDecimal(101, 2)));
        QCOMPARE(g->asDecimal(), TDecimal(5, 1));
        g->setAsDecimal(TDecimal(100, 2)); // exactly 1.00 is fine
        QCOMPARE(changes, 3);
        // cancel restores the stored 0.3, undoing both accepted values.
        f.geraete->cancel();
        QCOMPARE(g->asDecimal(), TDecimal(3, 1));
    }

    void eventOrder()
    {
        Fixture f;
        QStringList order;
        auto log = [&](const char *name) { return [&order, name](TDataSet &) { order << name; }; };
        f.kunden->beforeOpen = log("beforeOpen");
        f.kunden->afterOpen = log("afterOpen");
        f.kunden->afterScroll = log("afterScroll");
        f.kunden->beforeInsert = log("beforeInsert");
        f.kunden->onNewRecord = log("newRecord");
        f.kunden->afterInsert = log("afterInsert");
        f.kunden->beforePost = log("beforePost");
        f.kunden->afterPost = log("afterPost");
        f.kunden->beforeDelete = log("beforeDelete");
        f.kunden->afterDelete = log("afterDelete");
        f.kunden->afterCancel = log("afterCancel");
        f.dsrcKunden->onStateChange = [&](TDataSource &s) { order << QStringLiteral("state:%1").arg(int(s.state())); };
        // The expected list fixes these rules: every move and every return to browsing ends in
        // afterScroll; "state:1" marks browsing and "state:3" inserting; a post has no afterScroll
        // of its own; and a delete changes no state.
        f.kunden->open();
        f.kunden->next();
        f.kunden->append();
        f.kunden->fieldByName("NAME")->setAsString("X");
        f.kunden->post();
        f.kunden->deleteRecord();
        f.kunden->insert();
        f.kunden->cancel();
        QCOMPARE(order, QStringList({"beforeOpen", "state:1", "afterOpen", "afterScroll", "afterScroll",
                                     "beforeInsert", "state:3", "newRecord", "afterInsert", "afterScroll",
                                     "beforePost", "state:1", "afterPost",
                                     "beforeDelete", "afterDelete", "afterScroll",
                                     "beforeInsert", "state:3", "newRecord", "afterInsert", "afterScroll",
                                     "state:1", "afterCancel", "afterScroll"}));
    }

    void deleteCommitsAndKeepsPosition()
    {
        Fixture f;
        f.kunden->open();
        f.kunden->next();
        // After the second row, "Zahn", is deleted, the cursor stands on the row that followed it.
        // The delete is committed, as the reconnect shows.
        f.kunden->deleteRecord();
        QCOMPARE(f.kunden->recordCount(), 2);
        QCOMPARE(f.kunden->fieldByName("NAME")->asString(), QStringLiteral("Ärzte GmbH"));
        f.t.reconnect();
        QCOMPARE(f.t.scalar("SELECT COUNT(*) FROM KUNDEN"), qint64(2));
    }

    // Customer 3 has no devices, so edit on the empty detail starts an insert instead.
    void editOnEmptySetInserts()
    {
        Fixture f;
        f.kunden->afterOpen = [&](TDataSet &) { f.geraete->open(); };
        f.kunden->open();
        f.kunden->last(); // Ärzte GmbH has no devices
        QVERIFY(f.geraete->isEmpty());
        f.geraete->edit();
        QCOMPARE(f.geraete->state(), TDataSetState::Insert);
    }

    // Moving to another row posts a pending edit. A new row with nothing typed in it is dropped by
    // the move, so the count stays 3.
    void movingAwayPostsPendingChanges()
    {
        Fixture f;
        f.kunden->open();
        f.kunden->edit();
        f.kunden->fieldByName("NAME")->setAsString("Bauer & Söhne");
        f.kunden->next();
        QCOMPARE(f.kunden->state(), TDataSetState::Browse);
        QCOMPARE(f.t.scalar("SELECT COUNT(*) FROM KUNDEN WHERE NAME = 'Bauer & Söhne'"), qint64(1));
        // An untouched new row is dropped on a move.
        f.kunden->append();
        f.kunden->first();
        QCOMPARE(f.kunden->recordCount(), 3);
    }

    void memoReadWhenNeededAndWritten()
    {
        Fixture f;
        f.t.exec("UPDATE KUNDEN SET BEMERKUNG = 'Hinweis: Zählerschrank' WHERE ID = 1");
        f.kunden->open();
        QCOMPARE(f.kunden->fieldByName("BEMERKUNG")->asString(), QStringLiteral("Hinweis: Zählerschrank"));
        f.kunden->edit();
        // 70000 characters, more than 65535, are written and read back whole. Setting the memo to
        // empty stores null.
        f.kunden->fieldByName("BEMERKUNG")->setAsString(QString(70000, u'ä'));
        f.kunden->post();
        f.kunden->close();
        f.kunden->open();
        QCOMPARE(f.kunden->fieldByName("BEMERKUNG")->asString(), QString(70000, u'ä'));
        f.kunden->edit();
        f.kunden->fieldByName("BEMERKUNG")->setAsString(QString());
        f.kunden->post();
        QCOMPARE(f.t.scalar("SELECT COUNT(*) FROM KUNDEN WHERE ID = 1 AND BEMERKUNG IS NULL"), qint64(1));
    }

    void textRules()
    {
        Fixture f;
        f.kunden->open();
        f.kunden->edit();
        TField *name = f.kunden->fieldByName("NAME");
        // 80 characters are cut to the 60 of the column's size.
        name->setAsString(QString(80, u'x'));
        QCOMPARE(name->asString().size(), 60); // cut to the column's size
        name->setAsString(QString());
        QVERIFY(name->isNull()); // empty text is stored as null
        name->setAsString(QStringLiteral("Kunde ☺ Łukasiewicz")); // any character the connection's UTF-8 holds
        QCOMPARE(name->asString(), QStringLiteral("Kunde ☺ Łukasiewicz"));
    }

    void filterHandler()
    {
        Fixture f;
        // Only active customers pass: 3 rows become 2 once filtering is on.
        f.kunden->onFilterRecord = [](TDataSet &d, bool &accept) { accept = d.fieldByName("AKTIV")->asBoolean(); };
        f.kunden->open();
        QCOMPARE(f.kunden->recordCount(), 3);
        f.kunden->setFiltered(true);
        QCOMPARE(f.kunden->recordCount(), 2);
        f.kunden->tag = 2;
        // refresh reads again and applies the new handler. It reads tag from the set, which leaves
        // only the inactive "Zahn".
        f.kunden->onFilterRecord = [](TDataSet &d, bool &accept) { accept = d.tag == 2 && !d.fieldByName("AKTIV")->asBoolean(); };
        f.kunden->refresh();
        QCOMPARE(f.kunden->recordCount(), 1);
        QCOMPARE(f.kunden->fieldByName("NAME")->asString(), QStringLiteral("Zahn"));
    }

    void lookupAndCalculatedFields()
    {
        Fixture f;
        TField *upper = f.kunden->addCalculatedField("Kurz", TFieldType::String, 3);
        Q_UNUSED(upper);
        int calculations = 0;
        // onCalcFields runs once for each row at open, so 3 times. Its "Bauer-Kunde" is cut to the
        // field's width of 3, giving "Bau".
        f.kunden->onCalcFields = [&](TDataSet &d) {
            ++calculations;
            d.fieldByName("Kurz")->setAsString(d.fieldByName("NAME")->asString() + "-Kunde");
        };
        f.pruefer->open();
        f.kunden->afterOpen = [&](TDataSet &) { f.geraete->open(); };
        f.kunden->open();
        QCOMPARE(calculations, 3);
        QCOMPARE(f.kunden->fieldByName("Kurz")->asString(), QStringLiteral("Bau")); // cut to its width
        QCOMPARE(f.geraete->fieldByName("Pruefer")->asString(), QStringLiteral("Meier"));
        f.geraete->next();
        // Inspector 8's long name is cut to the lookup width: "Ein sehr langer Prüf" is 20
        // characters.
        QCOMPARE(f.geraete->fieldByName("Pruefer")->asString(), QStringLiteral("Ein sehr langer Prüf"));
        f.kunden->edit();
        f.kunden->fieldByName("NAME")->setAsString("Xaver");
        QCOMPARE(f.kunden->fieldByName("Kurz")->asString(), QStringLiteral("Xav")); // follows the change at once
    }

    void prefixSearch()
    {
        Fixture f;
        f.kunden->open();
        // The search ignores case: "ä" finds "Ärzte GmbH". With true, it starts after the current
        // row, so "z" from row 2 finds nothing and the cursor stays where it was.
        QVERIFY(f.kunden->locatePrefix("NAME", "ä", false));
        QCOMPARE(f.kunden->recNo(), 3);
        QVERIFY(f.kunden->locatePrefix("NAME", "Z", false));
        QCOMPARE(f.kunden->recNo(), 2);
        QVERIFY(!f.kunden->locatePrefix("NAME", "z", true)); // nothing after the current row
        QCOMPARE(f.kunden->recNo(), 2);
        // A number field is searched by its text: "3" finds ID 3.
        QVERIFY(f.kunden->locatePrefix("ID", "3", false));
        QCOMPARE(f.kunden->recNo(), 3);
    }

    void dateTimeField()
    {
        Fixture f;
        f.kunden->afterOpen = [&](TDataSet &) { f.geraete->open(); };
        f.kunden->open();
        f.geraete->edit();
        const QDateTime at(QDate(2024, 1, 31), QTime(9, 5));
        f.geraete->fieldByName("AM")->setAsDateTime(at);
        f.geraete->post();
        // The display format "dd.mm.yyyy hh:mm" gives "31.01.2024 09:05", and the stored value
        // comes back equal.
        QCOMPARE(f.geraete->fieldByName("AM")->displayText(), QStringLiteral("31.01.2024 09:05"));
        QCOMPARE(f.geraete->fieldByName("AM")->asDateTime(), at);
    }

    // A stored time is shown as it was typed, also one that the local clock
    // skips when summer time begins (02:30 on 29 March 2026 in Berlin).
    void dateTimeShownAsStoredAcrossSummerTime()
    {
        const QByteArray zoneBefore = qgetenv("TZ");
        qputenv("TZ", "Europe/Berlin");
        tzset();
        // The guard puts the old TZ back even when a check fails and the test returns early.
        const auto restore = qScopeGuard([&] {
            zoneBefore.isNull() ? qunsetenv("TZ") : qputenv("TZ", zoneBefore);
            tzset();
        });
        Fixture f;
        f.kunden->afterOpen = [&](TDataSet &) { f.geraete->open(); };
        f.kunden->open();
        f.geraete->edit();
        TField *am = f.geraete->fieldByName("AM");
        // The time part is (2·3600 + 30·60) · 10000 = 90,000,000 for 02:30. The value is set
        // directly, so no local-time conversion runs before display.
        am->setValue(TTimestamp{static_cast<qint32>(QDate(2026, 3, 29).toJulianDay() - 2400001), (2 * 3600 + 30 * 60) * 10000u});
        QCOMPARE(am->displayText(), QStringLiteral("29.03.2026 02:30"));
        QCOMPARE(valueToPlainText(am->value()), QStringLiteral("2026-03-29T02:30:00"));
    }

    void dataSourceSwitchesRecordSet()
    {
        Fixture f;
        f.kunden->open();
        f.pruefer->open();
        struct Link : TDataLink {
            int changes = 0;
            void activeChanged() override { ++changes; }
        } link;
        TDataSource source(nullptr, f.kunden.get());
        link.setDataSource(&source);
        const int before = link.changes;
        source.setDataSet(f.pruefer.get());
        // Switching the source's set tells the link once, through activeChanged.
        QCOMPARE(link.changes, before + 1);
        QCOMPARE(link.dataSet(), f.pruefer.get());
        QVERIFY(!link.edit()); // the inspectors set here has no change statements
    }

    void disconnectClosesRecordSets()
    {
        Fixture f;
        f.kunden->open();
        f.pruefer->open();
        // Closing the database deactivates every set on it and ends the transaction.
        f.t.database.close();
        QVERIFY(!f.kunden->active());
        QVERIFY(!f.pruefer->active());
        QVERIFY(!f.t.transaction->active());
        f.t.database.open();
        // Reopening works without rebuilding the fixture, because the statements are prepared
        // again.
        f.kunden->open(); // statements are prepared anew
        QCOMPARE(f.kunden->recordCount(), 3);
    }
};

// The test runs without a GUI application.
QTEST_GUILESS_MAIN(TestRecordSet)
#include "tst_recordset.moc"
