/*
 * Checks the inspection and inventory reports against the demo database as altered by kChanges.
 * Each test builds a DomainFixture from those changes and opens a report dataset through the data
 * module. It then either reads computed fields as display text, after locating a record, or
 * collects the inspection keys the dataset returned. The filter test keeps one fixture across its
 * rows and sets the dataset's tag and AuswahlPrueflingePreview before each reopen.
 */
#include "DomainFixture.h"
#include <QtTest>

namespace {
// The demo database with more inspections of its printer (85) and a second,
// inactive device (86 Mikrowelle, class II, variable cable of 2,5 m).
const QStringList kChanges = {
    "UPDATE PRUEFLINGE SET AKTIV = 0, SCHUTZKLASSE = 'II', VARIABEL = 1, LAENGE = 2.5 WHERE ID = 1002",
    // 10003: both checks passed but no measurement, which a class-I device
    // never passes with; 10004: function test empty; 10005: touch current
    // failed; 10006: passed, its protective conductor measured.
    "INSERT INTO PRUEFUNGEN (ID, PRUEFDATUM, NEXT_PRUEFDATUM, PRUEFER_ID, PRUEFGERAETE_ID, PRUEFLINGE_ID, "
    "SICHTPRUEFUNG_BESTANDEN, FUNKTIONSPRUEFUNG_BESTANDEN) VALUES (10003, '2024-03-15 09:00', '2025-03-15', 11, 12, 1001, 1, 1)",
    "INSERT INTO PRUEFUNGEN (ID, PRUEFDATUM, NEXT_PRUEFDATUM, PRUEFER_ID, PRUEFGERAETE_ID, PRUEFLINGE_ID, "
    "SICHTPRUEFUNG_BESTANDEN, SCHUTZLEITWIDERSTAND, SCHUTZLEITWIDERSTAND_BESTANDEN, FUNKTIONSPRUEFUNG_BESTANDEN) "
    "VALUES (10006, '2024-03-15 12:00', '2025-03-15', 11, 12, 1001, 1, 0.1, 1, 1)",
    "INSERT INTO PRUEFUNGEN (ID, PRUEFDATUM, NEXT_PRUEFDATUM, PRUEFER_ID, PRUEFGERAETE_ID, PRUEFLINGE_ID, "
    "SICHTPRUEFUNG_BESTANDEN, SCHUTZLEITWIDERSTAND, SCHUTZLEITWIDERSTAND_BESTANDEN) "
    "VALUES (10004, '2024-03-15 10:00', '2025-03-15', 11, 12, 1001, 1, 0.1, 1)",
    "INSERT INTO PRUEFUNGEN (ID, PRUEFDATUM, NEXT_PRUEFDATUM, PRUEFER_ID, PRUEFGERAETE_ID, PRUEFLINGE_ID, "
    "SICHTPRUEFUNG_BESTANDEN, BERUEHRUNGSSTROM, BERUEHRUNGSSTROM_BESTANDEN, FUNKTIONSPRUEFUNG_BESTANDEN) "
    "VALUES (10005, '2024-03-15 11:00', '2024-09-15', 11, 12, 1002, 1, 0.9, 0, 1)"};

// Returns the field as the report shows it, with a decimal comma and a German date format, as in
// "3,50" and "15.03.2024".
QString text(TDataSet &d, const char *name) { return d.fieldByName(QString::fromLatin1(name))->displayText(); }
} // namespace

// The computed fields, filters and assembled statements of the two reports.
class TestReportData : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { prepareTestEnvironment(); }

    void inspectionReportFields()
    {
        DomainFixture f(kChanges);
        TDataSet &d = f.dm->dsetReportPruefungen;
        // Only the four inspections inserted above fall on 15.03.2024 for customer 101, which
        // gives the count of 4.
        f.dm->openReportPruefungenForDay(101, QDate(2024, 3, 15));
        QCOMPARE(d.recordCount(), 4);
        d.first(); // ordered by device number: 85, 85, 85, 86
        // locate makes the found record current, so the field reads that follow refer to
        // inspection 10006.
        QVERIFY(d.locate("PRUEFUNG_ID", qint64(10006)));
        QCOMPARE(text(d, "PruefungBestanden"), QStringLiteral("Die Prüfung wurde bestanden"));
        QCOMPARE(text(d, "Ergebnis"), QStringLiteral("Keine Mängel"));
        // 10003 passed both checks but stores no measurement, and device 85 is class I, so it
        // fails; with no measured values every unit field Bez0–Bez4 stays null.
        QVERIFY(d.locate("PRUEFUNG_ID", qint64(10003)));
        QCOMPARE(text(d, "PruefungBestanden"), QStringLiteral("Die Prüfung wurde nicht bestanden"));
        QCOMPARE(text(d, "Ergebnis"), QStringLiteral("Defekt"));
        for (const char *unit : {"Bez0", "Bez1", "Bez2", "Bez3", "Bez4"})
            QVERIFY(d.fieldByName(unit)->isNull());
        // The device number and the inspection key are joined by a hyphen: 85 and 10003 give
        // "85-10003".
        QCOMPARE(text(d, "Pruefberichtsnummer"), QStringLiteral("85-10003"));
        // This limit follows the protection class: "3,50" here for class I, "0,50" below for the
        // class II device 86.
        QCOMPARE(text(d, "Pruefling_Grenzwert3"), QStringLiteral("3,50")); // class I
        QCOMPARE(text(d, "PRUEFDATUM"), QStringLiteral("15.03.2024"));

        QVERIFY(d.locate("PRUEFUNG_ID", qint64(10004)));
        // 10004 leaves FUNKTIONSPRUEFUNG_BESTANDEN null, which reads as failed; its measured
        // protective conductor gives the unit "Ohm" in Bez0.
        QCOMPARE(text(d, "Ergebnis"), QStringLiteral("Defekt")); // function test empty
        QCOMPARE(text(d, "Bez0"), QStringLiteral("Ohm"));

        // 10005 belongs to device 86 (1002): its failed touch current fills Bez4, and with no
        // protective conductor value Bez0 stays null.
        QVERIFY(d.locate("PRUEFUNG_ID", qint64(10005)));
        QCOMPARE(text(d, "PruefungBestanden"), QStringLiteral("Die Prüfung wurde nicht bestanden"));
        QCOMPARE(text(d, "Bez4"), QStringLiteral("mA"));
        QVERIFY(d.fieldByName("Bez0")->isNull());
        // The 2.5 m length set on the variable cable of 1002 is shown with a decimal comma.
        QCOMPARE(text(d, "Pruefling_Laenge_Anzeige"), QStringLiteral("Leitungslänge 2,5 m"));
        QCOMPARE(text(d, "Pruefling_Grenzwert3"), QStringLiteral("0,50"));
        QCOMPARE(text(d, "PRUEFLING_AKTIV"), QStringLiteral("Nein"));
    }

    void filters_data()
    {
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("devices");
        QTest::addColumn<QList<qint64>>("ids");
        // The rows show the codes: result 0 takes all, 1 passed, 2 failed; devices 100 takes all,
        // 110 active only, 120 inactive only.
        QTest::newRow("all") << 0 << 100 << QList<qint64>{10003, 10004, 10005, 10006};
        QTest::newRow("passed") << 1 << 100 << QList<qint64>{10006};
        QTest::newRow("failed of active devices") << 2 << 110 << QList<qint64>{10003, 10004};
        QTest::newRow("inactive devices") << 0 << 120 << QList<qint64>{10005};
    }
    void filters()
    {
        QFETCH(int, result);
        QFETCH(int, devices);
        QFETCH(QList<qint64>, ids);
        // The static fixture is built on the first row only; every row sets both filters again, so
        // no earlier row's choice decides a later result.
        static DomainFixture f(kChanges);
        f.dm->dsetReportPruefungen.tag = result;
        f.dm->AuswahlPrueflingePreview = devices;
        f.dm->openReportPruefungenForDay(101, QDate(2024, 3, 15));
        QList<qint64> found;
        // valueAt reads by row without moving the cursor, and the sort makes the check independent
        // of the report's order.
        for (int r = 0; r < f.dm->dsetReportPruefungen.recordCount(); ++r)
            found << valueToInteger(f.dm->dsetReportPruefungen.valueAt(r, f.dm->dsetReportPruefungen.fieldByName("PRUEFUNG_ID")));
        std::sort(found.begin(), found.end());
        QCOMPARE(found, ids);
    }

    void noRecordForUnknownKeys()
    {
        DomainFixture f(kChanges);
        // Customer -1 and inspection 0 match nothing, while 10002 from the demo data yields
        // exactly one record.
        f.dm->openReportPruefungenForDay(-1, QDate(2024, 3, 15));
        QVERIFY(f.dm->dsetReportPruefungen.isEmpty());
        f.dm->openReportPruefungenForInspection(0);
        QVERIFY(f.dm->dsetReportPruefungen.isEmpty());
        f.dm->openReportPruefungenForInspection(10002);
        QCOMPARE(f.dm->dsetReportPruefungen.recordCount(), 1);
        QVERIFY(!f.dm->dsetReportPruefungen.selectSql().join(' ').contains("KUNDE_ID =")); // no line carried over
    }

    void inventory()
    {
        // Device 87 (1003) is added without any inspection, so customer 101 has three devices: 85,
        // 86 and 87.
        DomainFixture f(kChanges + QStringList{"INSERT INTO PRUEFLINGE (ID, BEZEICHNUNG, NUMMER, PRUEFINTERVAL, KUNDEN_ID) "
                                               "VALUES (1003, 'Neu', 87, 12, 101)"});
        TDataSet &d = f.dm->dsetReportInventar;
        f.dm->openReportInventar(101);
        QCOMPARE(d.recordCount(), 3);
        QVERIFY(d.locate("NUMMER", qint64(87)));
        QVERIFY(d.fieldByName("Ergebnis")->isNull()); // never inspected
        QVERIFY(d.fieldByName("Pruefberichtsnummer")->isNull());
        QVERIFY(d.locate("NUMMER", qint64(86)));
        QCOMPARE(text(d, "Ergebnis"), QStringLiteral("Defekt"));
        // 10005 is the only inspection of device 86, so its verdict, key and date appear here.
        QCOMPARE(text(d, "Pruefberichtsnummer"), QStringLiteral("86-10005"));
        QCOMPARE(text(d, "LAST_PRUEFDATUM"), QStringLiteral("15.03.2024"));
        // Due by a day: inclusive, and devices never inspected always.
        f.dm->openReportInventar(101, QDate(2024, 9, 15));
        // On 15.09.2024, device 86 (next date 2024-09-15) and the never-inspected 87 are due; 85
        // is not due until 2025-03-15.
        QCOMPARE(d.recordCount(), 2);
        f.dm->openReportInventar(101, QDate(2024, 9, 14));
        QCOMPARE(d.recordCount(), 1);
        // Code 110 leaves out the inactive device 86, which keeps 85 and 87.
        f.dm->AuswahlPrueflingePreview = 110;
        f.dm->openReportInventar(101);
        QCOMPARE(d.recordCount(), 2);
    }
};

QTEST_GUILESS_MAIN(TestReportData)
#include "tst_reportdata.moc"
