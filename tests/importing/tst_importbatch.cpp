// The dry run and the import against a real database file: exports in
// several dialects, bad input, batches and taking them back.
#include "DbError.h"
#include "DeviceFromRow.h"
#include "DomainFixture.h"
#include "DryRun.h"
#include "EuropeanSpellings.h"
#include "ExportFiles.h"
#include "ImportBatch.h"
#include "IndexStatistics.h"
#include "ManyDevices.h"
#include "RowsRead.h"
#include "ClosedInspections.h"
#include "DatabaseIdentity.h"
#include "FingerprintCheck.h"
#include "ProfileStore.h"
#include "UUpdateDB.h"
#include <QtTest>

// Registers TDialect with Qt's type system, which QTest::addColumn and QFETCH need before a whole
// dialect can be one data column, as in dialectsImportAndOnlyOnce_data and
// europeanSpellingsArriveExactly_data.
Q_DECLARE_METATYPE(TDialect)

namespace {

// Every dry run here takes this choice, and the stored inspections carry it: the first case finds
// PRUEFER_ID = 11 and PRUEFGERAETE_ID = 12 in the imported row, and the batch list names
// "Demo-Prüfer" as its inspector.
const TImportChoice kChoice{11, 12}; // "Demo-Prüfer", "Mess 02"

// A DomainFixture whose clock stands still. The tests hand it SQL statements as changes, for
// example to add inspections or to make a device inactive, before the import is tried.
struct ImportFixture : DomainFixture {
    explicit ImportFixture(const QStringList &changes = {}) : DomainFixture(changes)
    {
        // Date checks and stamps hang on this instant. "24.12.2025" lies in the future of
        // 01.12.2025 12:00, 1975 is more than ten years back, and both the notice "schon am
        // 01.12.2025 um 12:00 importiert" and a batch's importedAt show it.
        TClock::setFixedNow(QDateTime(QDate(2025, 12, 1), QTime(12, 0)));
    }
    // Clears the fixed time with an empty QDateTime so no later case inherits it. The shared
    // fixture lives until cleanupTestCase, so its clock stays fixed until then.
    ~ImportFixture() override { TClock::setFixedNow({}); }
    // Builds the profile and the bytes from the same dialect, so file and profile agree on
    // separator, decimal sign and encoding. The file name "Messung Süd.csv" is the one
    // batchIsListedAndUndone expects in the batch list.
    TDryRun dryRun(const TDialect &dialect, const QList<QStringList> &rows)
    {
        return dryRunImport(dm->Database, profileFor(dialect), QStringLiteral("Messung Süd.csv"), exportBytes(dialect, rows),
                            kChoice);
    }
    // Takes raw bytes for files that exportBytes cannot produce, such as empty, binary or cut-off
    // ones. A default TDialect means semicolon, decimal comma, Latin-1, no BOM and "\n".
    TDryRun dryRun(const QByteArray &bytes, const TDialect &dialect = {})
    {
        return dryRunImport(dm->Database, profileFor(dialect), QStringLiteral("Messung.csv"), bytes, kChoice);
    }
    // Counts every inspection in the database, not just imported ones, so the tests compare it
    // with a count taken beforehand.
    qint64 inspectionCount() { return scalar(QStringLiteral("SELECT COUNT(*) FROM PRUEFUNGEN")); }
};

QList<QStringList> dayOfWork()
{
    QStringList microwave = printerRow(QStringLiteral("03.11.2025"), QStringLiteral("0.12"), QStringLiteral("bestanden"),
                                       QStringLiteral("86"));
    // Cell 3 is the time, so the second row also differs from the first in its time, 09:30 against
    // 09:15.
    microwave[3] = QStringLiteral("09:30");
    QStringList failing = printerRow(QStringLiteral("04.11.2025"), QStringLiteral("0.45"), QStringLiteral("nicht bestanden"));
    return {printerRow(QStringLiteral("03.11.2025")), microwave, failing};
}

} // namespace

// Each private slot is one case, run in declaration order. Cases that only read share one
// database, and cases that import, undo or change data build a fresh ImportFixture of their own.
class TestImportBatch : public QObject {
    Q_OBJECT
    // One database for the cases that only read; each case that writes
    // has its own.
    std::unique_ptr<ImportFixture> m_shared;
    // Creates the shared fixture on first use, so a run of only writing cases never builds it.
    ImportFixture &shared()
    {
        if (!m_shared)
            m_shared = std::make_unique<ImportFixture>();
        return *m_shared;
    }
private slots:
    // Destroying the shared fixture also runs its destructor, which clears the fixed clock.
    void cleanupTestCase() { m_shared.reset(); }

    // Four dialects that vary every TDialect field. The aggregate order is separator, decimal
    // comma, encoding, byte order mark, line end.
    void dialectsImportAndOnlyOnce_data()
    {
        QTest::addColumn<TDialect>("dialect");
        QTest::newRow("semicolon, decimal comma, Latin-1") << TDialect{u';', true, TextEncoding::Latin1, false, "\n"};
        QTest::newRow("comma, decimal point, UTF-8 with BOM") << TDialect{u',', false, TextEncoding::Utf8, true, "\n"};
        QTest::newRow("tab, CRLF, Windows-1252") << TDialect{u'\t', true, TextEncoding::Windows1252, false, "\r\n"};
        QTest::newRow("tab, CRLF, UTF-8") << TDialect{u'\t', false, TextEncoding::Utf8, false, "\r\n"};
    }
    // Runs the whole cycle in each dialect: a dry run that writes nothing, an import of all three
    // rows, then a second dry run of the same file that finds every row already imported and
    // imports none.
    void dialectsImportAndOnlyOnce()
    {
        QFETCH(TDialect, dialect);
        ImportFixture f;
        // The fixture's database already holds inspections, so counts are compared against this
        // start value.
        const qint64 before = f.inspectionCount();
        const TDryRun run = f.dryRun(dialect, dayOfWork());
        QVERIFY2(run.fileError.isEmpty(), qPrintable(run.fileError));
        QCOMPARE(run.rows.size(), 3);
        QCOMPARE(run.readyCount(), 3);
        const TImportRow &first = run.rows[0];
        QCOMPARE(first.line, 2);
        QCOMPARE(first.deviceId, 1001);
        QCOMPARE(first.deviceText, QStringLiteral("Drucker Nr. 85 (Demo-Kunde)"));
        // The date cell and the time cell are combined into one QDateTime: 03.11.2025 and 09:15.
        QCOMPARE(first.when, QDateTime(QDate(2025, 11, 3), QTime(9, 15)));
        // Values come back with a '.' even in dialects that write a decimal comma, so the
        // comparison is the same for every row of the data table.
        QCOMPARE(first.values[0]->toPlainString(), QStringLiteral("0.08"));
        QCOMPARE(first.values[1]->toPlainString(), QStringLiteral("19.99"));
        // Cell 8 (IDIFF) is empty in printerRow, so value 3 is unset. The database check below
        // expects DIFFERENZSTROM and its verdict to be NULL.
        QVERIFY(!first.values[3]);
        // The remark holds a ';'. In the semicolon dialect exportBytes wraps it in quotes, and it
        // must come back as one cell without them.
        QCOMPARE(first.remark, QStringLiteral("Stecker getauscht; geprüft"));
        QCOMPARE(run.rows[1].deviceId, 1002);
        // Our own limit (0.30 Ohm) fails the third row, as the instrument did.
        QCOMPARE(run.rows[2].passed[0], std::optional<bool>(false));
        // Our own verdict on row three is "failed", which matches the instrument's "nicht
        // bestanden", so the row stays ready.
        QVERIFY(!run.rows[2].ourVerdict);
        QVERIFY(run.fileNotice.isEmpty());
        QCOMPARE(f.inspectionCount(), before); // a dry run writes nothing

        // Writes the ready rows of the dry run. The dry run itself is not repeated here.
        const TImportResult result = importDryRun(f.dm->Database, run);
        QCOMPARE(result.imported, 3);
        QCOMPARE(f.inspectionCount(), before + 3);
        // Finds the third row among the stored inspections: 0.45 Ohm failed, the instrument and
        // inspector from kChoice, a next date one year after the inspection of 04.11.2025, and
        // NULL for the empty IDIFF cell.
        QCOMPARE(f.scalar("SELECT COUNT(*) FROM PRUEFUNGEN WHERE PRUEFLINGE_ID = 1001 AND SCHUTZLEITWIDERSTAND = 0.45 AND "
                          "SCHUTZLEITWIDERSTAND_BESTANDEN = 0 AND PRUEFGERAETE_ID = 12 AND PRUEFER_ID = 11 AND "
                          "NEXT_PRUEFDATUM = '2026-11-04' AND DIFFERENZSTROM IS NULL AND DIFFERENZSTROM_BESTANDEN IS NULL"),
                 qint64(1));

        // The same bytes again. The rows are recognised as imported, and the notice names the time
        // of the first import, which is the fixed clock.
        const TDryRun again = f.dryRun(dialect, dayOfWork());
        QCOMPARE(again.count(RowState::AlreadyImported), 3);
        QVERIFY(again.fileNotice.contains(u"schon am 01.12.2025 um 12:00 importiert"));
        // Nothing is written a second time, so the count stays three above the start.
        QCOMPARE(importDryRun(f.dm->Database, again).imported, 0);
        QCOMPARE(f.inspectionCount(), before + 3);
    }

    // The rows of an import change what the engine knows of its indexes:
    // the batch rows' indexes, empty before, have statistics afterwards.
    void importRecomputesIndexStatistics()
    {
        // Builds a fresh database, because the import writes IMPORTZEILEN rows.
        ImportFixture f;
        // Counts the indexes of IMPORTZEILEN whose selectivity in the Firebird system table is
        // NULL or 0, which means no statistics.
        const QString unjudged = "SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$RELATION_NAME = 'IMPORTZEILEN' "
                                 "AND COALESCE(RDB$STATISTICS, 0) = 0";
        // Before any import the batch rows' table is empty, so some of its indexes have no
        // statistics.
        QVERIFY(f.scalar(unjudged) > 0);
        QCOMPARE(importDryRun(f.dm->Database, f.dryRun(TDialect{}, dayOfWork())).imported, 3);
        // After three imported rows, every IMPORTZEILEN index has statistics.
        QCOMPARE(f.scalar(unjudged), qint64(0));
    }

    // A few rows in a table that holds many more change no plan: its
    // statistics are left as they were, and reading all its indexes again is
    // not paid at every import. A table the statistics never counted is.
    void smallImportLeavesLargeTablesStatisticsAlone()
    {
        // Adds 200 inspections of device 1002, with ids drawn from SEQ_PRUEFUNGEN. RDB$TYPES
        // serves only as a source of rows, and ROWS 200 takes 200 of them.
        ImportFixture f({QStringLiteral("INSERT INTO PRUEFUNGEN (ID, PRUEFDATUM, NEXT_PRUEFDATUM, PRUEFER_ID, PRUEFGERAETE_ID, "
                                        "PRUEFLINGE_ID) SELECT GEN_ID(SEQ_PRUEFUNGEN, 1), '2020-01-01', '2021-01-01', 11, 12, "
                                        "1002 FROM RDB$TYPES ROWS 200")});
        // Brings the statistics up to date, so the primary key's figure reflects every inspection,
        // the 200 added ones included.
        recomputeIndexStatistics(f.dm->Database);
        // The primary key's selectivity is 1 divided by the number of distinct keys, so its
        // inverse is the number of rows the statistics counted.
        const QString keyStatistics = "SELECT CAST(1 / i.RDB$STATISTICS AS INTEGER) FROM RDB$RELATION_CONSTRAINTS c JOIN "
                                      "RDB$INDICES i ON i.RDB$INDEX_NAME = c.RDB$INDEX_NAME WHERE c.RDB$RELATION_NAME = "
                                      "'PRUEFUNGEN' AND c.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'";
        const qint64 counted = f.scalar(keyStatistics);
        // The statistics count matches the table, so any change after the import would show up.
        QCOMPARE(counted, f.inspectionCount());
        QCOMPARE(importDryRun(f.dm->Database, f.dryRun(TDialect{}, dayOfWork())).imported, 3);
        // Three more rows in a table of this size leave the counted figure as it was, so the
        // statistics of PRUEFUNGEN were not recomputed.
        QCOMPARE(f.scalar(keyStatistics), counted);
        // The IMPORTZEILEN indexes, which had never been counted, still get statistics in the same
        // import.
        QCOMPARE(f.scalar("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$RELATION_NAME = 'IMPORTZEILEN' "
                          "AND COALESCE(RDB$STATISTICS, 0) = 0"),
                 qint64(0));
    }

    // Each case changes one cell of a good row and names the state and a fragment of the message
    // it should give.
    void rowsThatAreNotReady_data()
    {
        QTest::addColumn<QStringList>("row");
        QTest::addColumn<RowState>("state");
        QTest::addColumn<QString>("message");
        const QStringList ok = printerRow(QStringLiteral("03.11.2025"));
        // Copies the good row and replaces one cell. Indexes: 0 customer, 1 number, 2 date, 4
        // inspector, 5 RPE, 10 visual, 12 verdict.
        const auto with = [&](int cell, const QString &text) {
            QStringList r = ok;
            r[cell] = text;
            return r;
        };
        // A current unit in the resistance column is not a value of that kind, so the row is
        // NotANumber and the message names the unit.
        QTest::newRow("unit of another kind") << with(5, "0.12 mA") << RowState::NotANumber << "Einheit „mA“";
        QTest::newRow("unknown customer") << with(0, "Niemand GmbH") << RowState::UnknownCustomer << "„Niemand GmbH“ ist nicht angelegt";
        QTest::newRow("unknown device") << with(1, "4711") << RowState::UnknownDevice << "keinen Prüfling Nr. 4711";
        QTest::newRow("number with letters") << with(1, "A-12") << RowState::UnknownDevice << "keine ganze Zahl";
        // A negative device number is reported as an unknown device, with its own message.
        QTest::newRow("negative number") << with(1, "-5") << RowState::UnknownDevice << "„-5“ ist negativ";
        QTest::newRow("date missing") << with(2, "") << RowState::DateMissing << "Datum fehlt";
        // 24.12.2025 is after the fixed now of 01.12.2025.
        QTest::newRow("date in future") << with(2, "24.12.2025") << RowState::DateInFuture << "Zukunft";
        // 1975 lies more than ten years before the fixed year 2025.
        QTest::newRow("date decades back") << with(2, "03.11.1975") << RowState::DateLongAgo << "mehr als 10 Jahre zurück";
        // An ISO date does not fit the profile's date format, which reads "03.11.2025" in the
        // other cases.
        QTest::newRow("date unreadable") << with(2, "2025-11-03") << RowState::Invalid << "passt nicht zum Format";
        // 0.08 Ohm passes our limit, so the instrument's "nicht bestanden" disagrees and its
        // verdict is not taken over.
        QTest::newRow("verdict differs") << with(12, "nicht bestanden") << RowState::VerdictDiffers << "nicht übernommen";
        QTest::newRow("unknown inspector") << with(4, "Fremder") << RowState::Invalid << "Prüfer „Fremder“";
        QTest::newRow("visual unreadable") << with(10, "?") << RowState::Invalid << "Sichtprüfung";
        // The first 8 cells only, against the 14 columns profileFor maps.
        QTest::newRow("too few columns") << ok.mid(0, 8) << RowState::TooFewColumns << "8 Spalten, das Profil braucht 14";
        // A fifteenth cell, as an unquoted separator in the remark would give, is compared with
        // the 14 header columns.
        QTest::newRow("unquoted separator in the remark") << ok + QStringList{"neu"} << RowState::TooManyColumns
                                                          << "hat 15 Spalten, die Kopfzeile 14";
        // One cell, which checks the singular "Spalte" in the message.
        QTest::newRow("one column") << ok.mid(0, 1) << RowState::TooFewColumns << "hat 1 Spalte, das Profil braucht 14";
    }
    // Only a dry run, so it uses the shared database. UTF-8 and a semicolon make the file match
    // the profile built from the same dialect.
    void rowsThatAreNotReady()
    {
        QFETCH(QStringList, row);
        QFETCH(RowState, state);
        QFETCH(QString, message);
        const TDryRun run = shared().dryRun(TDialect{u';', true, TextEncoding::Utf8, false, "\n"}, {row});
        QCOMPARE(run.rows.size(), 1);
        QCOMPARE(run.rows[0].state, state);
        QVERIFY2(run.rows[0].message().contains(message), qPrintable(run.rows[0].message()));
    }

    // One row that is not ready, next to a ready one. The import takes the ready one and leaves
    // the other out.
    void rowsNotReadyAreLeftOut()
    {
        ImportFixture f;
        QStringList withUnit = printerRow(QStringLiteral("03.11.2025"));
        // Written with a decimal comma and a unit of current in the RPE column, so this row
        // (03.11.2025) ends up NotANumber.
        withUnit[5] = QStringLiteral("0,12 mA");
        const TDryRun run = f.dryRun(TDialect{u';', true, TextEncoding::Utf8, false, "\n"},
                                     {withUnit, printerRow(QStringLiteral("05.11.2025"))});
        // The summary counts one ready row and one left out, in words.
        QCOMPARE(run.countsText(), QStringLiteral("1 bereit, 1 Wert keine Zahl"));
        QCOMPARE(run.leftOutText(), QStringLiteral("1 Wert keine Zahl"));
        const qint64 before = f.inspectionCount();
        QCOMPARE(importDryRun(f.dm->Database, run).imported, 1);
        QCOMPARE(f.inspectionCount(), before + 1);
        // No inspection exists at 03.11.2025 09:15, so the row that was not ready was not written;
        // only the 05.11.2025 row was.
        QCOMPARE(f.scalar("SELECT COUNT(*) FROM PRUEFUNGEN WHERE PRUEFDATUM = '2025-11-03 09:15'"), qint64(0));
    }

    // An instrument that writes its leakage current in µA: 450 µA is well
    // within 3,5 mA, and read as mA it would fail the device.
    void microampereColumnIsStoredInMilliampere()
    {
        // Fresh database, because one row is imported.
        ImportFixture f;
        QStringList row = printerRow(QStringLiteral("03.11.2025"));
        // Cell 7 is the IEA column, which is value index 2 in the profile.
        row[7] = QStringLiteral("450");
        const QByteArray bytes = exportBytes(TDialect{}, {row});
        TImportProfile profile = profileFor(TDialect{});

        // With no unit given, 450 is read as mA, which fails the device. Our verdict then
        // disagrees with the instrument's "bestanden".
        const TDryRun asMilliampere = dryRunImport(f.dm->Database, profile, QStringLiteral("Messung.csv"), bytes, kChoice);
        QCOMPARE(asMilliampere.rows[0].state, RowState::VerdictDiffers);

        // Declares value 2 of this profile to be written in µA, so it is converted before it is
        // judged.
        profile.units[2] = QStringLiteral("µA");
        const TDryRun run = dryRunImport(f.dm->Database, profile, QStringLiteral("Messung.csv"), bytes, kChoice);
        QCOMPARE(run.rows[0].state, RowState::Ready);
        // 450 µA is 0.45 mA, and this converted value is what is stored.
        QCOMPARE(run.rows[0].values[2]->toPlainString(), QStringLiteral("0.45"));
        QCOMPARE(run.rows[0].passed[2], std::optional<bool>(true));
        QCOMPARE(importDryRun(f.dm->Database, run).imported, 1);
        // Finds the stored leakage current in mA, marked as passed.
        QCOMPARE(f.scalar("SELECT COUNT(*) FROM PRUEFUNGEN WHERE ERSATZABLEITSTROM = 0.45 AND ERSATZABLEITSTROM_BESTANDEN = 1"),
                 qint64(1));
    }

    // Values as instruments write them: with units, beyond the measuring
    // range, or not measured at all.
    void valuesInTheInstrumentsOwnForms()
    {
        // Fresh database, because two rows are imported.
        ImportFixture f;
        // "0.08Ohm" has its unit attached without a space, and it is still read as 0.08.
        QStringList aboveRange = printerRow(QStringLiteral("03.11.2025"), QStringLiteral("0.08Ohm"));
        // An ISO reading above the instrument's range, with the unit written as MΩ.
        aboveRange[6] = QStringLiteral(">299 MΩ");
        // A reading below the resolution. The test expects it to be stored as 0.01 mA.
        aboveRange[7] = QStringLiteral("<0.01 mA");
        // "---" and "n.g." in the IDIFF and IB cells, which both count as not measured.
        aboveRange[8] = QStringLiteral("---");
        aboveRange[9] = QStringLiteral("n.g.");
        // 80 mΩ converts to the same 0.08 Ohm as the first row.
        QStringList overLoad = printerRow(QStringLiteral("04.11.2025"), QStringLiteral("80 mΩ"));
        // "OL" (overload) is treated like the range end, and "-" in IEA leaves value 2 unset.
        overLoad[6] = QStringLiteral("OL");
        overLoad[7] = QStringLiteral("-");
        QStringList undecided = printerRow(QStringLiteral("05.11.2025"));
        // ">0.5" does not name the range end of 299, so it says only "more than 0.5" and cannot be
        // stored as a number.
        undecided[6] = QStringLiteral(">0.5");
        // UTF-8, because Ω and the German quotes in the texts have no Latin-1 byte. With the
        // decimal point kept, the '.' in the cells is not turned into commas.
        const TDialect utf8{u';', false, TextEncoding::Utf8, false, "\r\n"};
        TImportProfile profile = profileFor(utf8);
        // The ISO column's range ends at 299. Readings above it are stored as 299 and judged as
        // passed.
        profile.rangeEnds[1] = QStringLiteral("299");
        const QByteArray bytes = exportBytes(utf8, {aboveRange, overLoad, undecided});
        const TDryRun run = dryRunImport(f.dm->Database, profile, QStringLiteral("Messung.csv"), bytes, kChoice);

        // The first two rows, which are written differently, must give the same result.
        for (int i : {0, 1}) {
            const TImportRow &row = run.rows[i];
            QVERIFY2(row.ready(), qPrintable(row.message()));
            QCOMPARE(row.values[0]->toPlainString(), QStringLiteral("0.08"));
            QCOMPARE(row.values[1]->toPlainString(), QStringLiteral("299"));
            QCOMPARE(row.passed[1], std::optional<bool>(true));
            QVERIFY(!row.values[3]);
            QVERIFY2(row.message().contains(u"liegt über dem Messbereich; gespeichert wird 299 MOhm, beurteilt als „bestanden“"),
                     qPrintable(row.message()));
        }
        QCOMPARE(run.rows[0].values[2]->toPlainString(), QStringLiteral("0.01"));
        // The "-" of the second row leaves IEA unset, while the first row's "<0.01 mA" gave 0.01.
        QVERIFY(!run.rows[1].values[2]);
        // The third row is left out, and its message explains what ">0.5" stands for.
        QCOMPARE(run.rows[2].state, RowState::NotANumber);
        QVERIFY2(run.rows[2].message().contains(u"„>0.5“ heißt nur „über 0,5 MOhm“"), qPrintable(run.rows[2].message()));

        // Two of three rows are ready. Both are stored with 299 for ISO and NULL for IDIFF.
        QCOMPARE(importDryRun(f.dm->Database, run).imported, 2);
        QCOMPARE(f.scalar("SELECT COUNT(*) FROM PRUEFUNGEN WHERE ISOLATIONSPRUEFUNG = 299 AND ISOLATIONSPRUEFUNG_BESTANDEN = 1 "
                          "AND SCHUTZLEITWIDERSTAND = 0.08 AND DIFFERENZSTROM IS NULL"),
                 qint64(2));
    }

    // Columns: the file's bytes, a fragment of the expected file error (empty when the file is
    // readable), the number of ready rows, and a fragment of the last row's message, if one is
    // expected.
    void brokenFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("fileError");
        QTest::addColumn<int>("ready");
        QTest::addColumn<QString>("lastMessage");
        const TDialect d;
        // Two good rows, which the "truncated" and "open quote" cases then spoil.
        const QByteArray good = exportBytes(d, {printerRow("03.11.2025"), printerRow("04.11.2025")});
        QTest::newRow("empty") << QByteArray() << "leer" << 0 << "";
        QTest::newRow("header only") << exportBytes(d, {}) << "keine Datenzeilen" << 0 << "";
        // Sixteen bytes given with an explicit length, so the zero bytes inside stay part of the
        // array.
        QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << "Binärdaten" << 0 << "";
        // Drops the last 30 bytes, which cuts off the end of the second row. The first row stays
        // ready, and the shortened last row reports being cut off.
        QTest::newRow("truncated") << good.left(good.size() - 30) << "" << 1 << "abgeschnitten";
        // A third row whose time cell opens a quote that is never closed. The two complete rows
        // stay ready.
        QTest::newRow("open quote") << good + "Demo-Kunde;85;05.11.2025;\"09:" << "" << 2 << "offenen Anführungszeichen";
        QByteArray mixed = exportBytes(d, {printerRow("03.11.2025"), printerRow("04.11.2025"), printerRow("05.11.2025")});
        // The first newline, which ends the header, becomes CRLF.
        mixed.replace(mixed.indexOf('\n'), 1, "\r\n");
        // Searching back from size()-2 skips the final newline and finds the one before it, which
        // becomes a lone CR. Three kinds of line end now mix, and all three rows must still be
        // read.
        mixed.replace(mixed.lastIndexOf('\n', mixed.size() - 2), 1, "\r");
        QTest::newRow("mixed line ends") << mixed << "" << 3 << "";
        // Bytes, error and count are filled in by brokenFiles, which -1 tells to build them.
        QTest::newRow("not UTF-8 as said") << QByteArray() << "" << -1 << "";
    }
    void brokenFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, fileError);
        QFETCH(int, ready);
        QFETCH(QString, lastMessage);
        ImportFixture &f = shared();
        TDialect d;
        // The Latin-1 export holds "Prüfer" with ü as a single byte, which is not valid UTF-8, so
        // the file is refused as a whole.
        if (ready < 0) { // a Latin-1 file read with a UTF-8 profile
            bytes = exportBytes(d, {printerRow("03.11.2025")});
            d.encoding = TextEncoding::Utf8;
            fileError = QStringLiteral("nicht in UTF-8");
            ready = 0;
        }
        const TDryRun run = f.dryRun(bytes, d);
        // contains() with an empty fragment is true, so readable files pass this line, and their
        // errors are checked by the row counts instead.
        QVERIFY2(run.fileError.contains(fileError), qPrintable(run.fileError));
        QCOMPARE(run.readyCount(), ready);
        if (!lastMessage.isEmpty())
            QVERIFY2(run.rows.last().message().contains(lastMessage), qPrintable(run.rows.last().message()));
        // A refused file yields no rows, and importing such a dry run throws rather than writing
        // an empty batch.
        if (!fileError.isEmpty()) {
            QVERIFY(run.rows.isEmpty());
            QVERIFY_THROWS_EXCEPTION(EDatabaseError, importDryRun(f.dm->Database, run));
        }
    }

    // Header lines are lines of the file, whatever they hold: a blank line
    // or an opened quote in an instrument's preamble costs no row.
    void preambleLinesAreSkippedAsLines_data()
    {
        // The preamble bytes put before the export, the profile's number of header lines, and the
        // expected text listing the lines that are not rows.
        QTest::addColumn<QByteArray>("preamble");
        QTest::addColumn<int>("headerLines");
        QTest::addColumn<QString>("nonRows");
        QTest::newRow("metadata and a blank line")
            << QByteArray("Ger\xE4t;Secutest\nSeriennummer;4711\nFirmware;2.1\nExport;04.12.2025\n\n") << 6
            << "Keine Datenzeilen: Zeile 1 bis 6 (Kopfzeilen), Zeile 9 (leer)";
        QTest::newRow("quote opened in the preamble")
            << QByteArray("Ger\xE4t: \"Secutest Pro\r\nProgramm \"Standard;1\r\n") << 3
            << "Keine Datenzeilen: Zeile 1 bis 3 (Kopfzeilen), Zeile 6 (leer)";
    }
    void preambleLinesAreSkippedAsLines()
    {
        QFETCH(QByteArray, preamble);
        QFETCH(int, headerLines);
        QFETCH(QString, nonRows);
        ImportFixture &f = shared();
        TImportProfile profile = profileFor(TDialect{});
        profile.headerLines = headerLines;
        QList<QStringList> rows = dayOfWork();
        // An empty cell list joins to an empty line between the second and third row.
        rows.insert(2, QStringList()); // a blank line between the rows
        const TDryRun run = dryRunImport(f.dm->Database, profile, QStringLiteral("Messung.csv"),
                                         preamble + exportBytes(TDialect{}, rows), kChoice);
        QVERIFY2(run.fileError.isEmpty(), qPrintable(run.fileError));
        QCOMPARE(run.rows.size(), 3);
        QCOMPARE(run.readyCount(), 3);
        QCOMPARE(run.rows[0].line, headerLines + 1);
        QCOMPARE(run.rows[0].when, QDateTime(QDate(2025, 11, 3), QTime(9, 15)));
        // Header lines, two rows and the blank line come before the third row, so it sits at
        // headerLines + 4.
        QCOMPARE(run.rows[2].line, headerLines + 4);
        QCOMPARE(run.nonRowsText(), nonRows);
    }

    // "03.11.25" under "dd.MM.yy" is this autumn, not 1925.
    void twoDigitYearImportsAsThisCentury()
    {
        // Only a dry run, so it uses the shared database.
        ImportFixture &f = shared();
        TImportProfile profile = profileFor(TDialect{});
        // Qt parses "yy" into the 1900s by itself. The expected date shows the import puts 25 into
        // this century.
        profile.dateFormat = QStringLiteral("dd.MM.yy");
        const TDryRun run = dryRunImport(f.dm->Database, profile, QStringLiteral("Messung.csv"),
                                         exportBytes(TDialect{}, {printerRow(QStringLiteral("03.11.25"))}), kChoice);
        QCOMPARE(run.rows.size(), 1);
        // The whole QDateTime is compared, so the year must be 2025.
        QCOMPARE(run.rows[0].when, QDateTime(QDate(2025, 11, 3), QTime(9, 15)));
        QVERIFY2(run.rows[0].ready(), qPrintable(run.rows[0].message()));
    }

    // After a firmware update the instrument writes RISO before RPE: read by
    // position, 19,99 would be stored as the protective-conductor resistance.
    void swappedColumnsAreRefusedUntilAccepted()
    {
        // Fresh database, because the count before and after a refused import is compared.
        ImportFixture f;
        const QStringList header = instrumentHeader();
        TImportProfile profile = profileFor(TDialect{});
        // With a stored header, the profile compares the file's header with it before reading any
        // rows.
        profile.header = header;
        QStringList swappedHeader = header;
        // Swaps RPE and RISO, indexes 5 and 6. The message counts from 1, so it names column 6.
        swappedHeader.swapItemsAt(5, 6);
        QStringList row = printerRow(QStringLiteral("03.11.2025"), QStringLiteral("19.99"));
        // The row is swapped in the same way: 19.99 stands under RISO in column 6 and 0.08 in
        // column 7.
        row[6] = QStringLiteral("0.08");
        const QByteArray bytes = exportBytes(TDialect{}, {row}, swappedHeader);

        const TDryRun refused = dryRunImport(f.dm->Database, profile, QStringLiteral("Messung.csv"), bytes, kChoice);
        // The differing header refuses the whole file. The error names the first differing column
        // and shows both headers for comparison.
        QVERIFY(refused.headerDiffers);
        QVERIFY(refused.rows.isEmpty());
        QVERIFY2(refused.fileError.contains(u"In Spalte 6 steht „RISO“, das Profil erwartet „RPE“"), qPrintable(refused.fileError));
        QVERIFY(refused.fileError.contains(u"Profil: Kunde;Nr;Datum;Zeit;Prüfer;RPE;RISO;"));
        QVERIFY(refused.fileError.contains(u"Datei:  Kunde;Nr;Datum;Zeit;Prüfer;RISO;RPE;"));
        const qint64 before = f.inspectionCount();
        // A refused dry run cannot be imported, and the count shows nothing was written.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, importDryRun(f.dm->Database, refused));
        QCOMPARE(f.inspectionCount(), before);

        profile.header = refused.fileHeader; // the user accepts the new header
        const TDryRun accepted = dryRunImport(f.dm->Database, profile, QStringLiteral("Messung.csv"), bytes, kChoice);
        // With the file's own header accepted, the same bytes give a row.
        QVERIFY(!accepted.headerDiffers);
        QCOMPARE(accepted.rows.size(), 1);
    }

    // An instrument that leaves out the separator before an empty remark.
    void missingLastEmptyCellCountsAsEmpty()
    {
        // A dry run only, so it uses the shared database.
        QStringList row = printerRow(QStringLiteral("03.11.2025"));
        // Drops the remark, leaving 13 cells for a profile of 14 columns.
        row.removeLast();
        const TDryRun run = shared().dryRun(TDialect{}, {row});
        QCOMPARE(run.rows.size(), 1);
        QVERIFY2(run.rows[0].ready(), qPrintable(run.rows[0].message()));
        QCOMPARE(run.rows[0].remark, QString());
    }

    // The printer is a class-I device with a protective-conductor limit of
    // 0,30 Ohm; the file may name a class of its own.
    void classAndExactValueDecideTheVerdict_data()
    {
        // Columns: the RPE cell, the class cell, the instrument's verdict, the expected state,
        // whether we judge the device as passed, and a fragment of the expected message, where an
        // empty fragment means no message at all.
        QTest::addColumn<QString>("rpe");
        QTest::addColumn<QString>("klasse");
        QTest::addColumn<QString>("verdict");
        QTest::addColumn<RowState>("state");
        QTest::addColumn<bool>("passed");
        QTest::addColumn<QString>("message");
        // The device is class I, so a missing conductor value fails it whatever class the file
        // names, and the instrument's "bestanden" then disagrees.
        QTest::newRow("SK II in the file, no conductor, instrument passed")
            << "" << "SK II" << "bestanden" << RowState::VerdictDiffers << false << "Die Datei nennt Schutzklasse II";
        QTest::newRow("SK II in the file, no conductor, no instrument verdict")
            << "" << "SK II" << "" << RowState::Ready << false << "beurteilt wird nach Schutzklasse I.";
        // Both sides fail the device, so the row is ready and gives no message.
        QTest::newRow("class I, no conductor") << "" << "" << "nicht bestanden" << RowState::Ready << false << "";
        // "Schutzklasse 1" is read as the device's own class I.
        QTest::newRow("matching class") << "0.08" << "Schutzklasse 1" << "bestanden" << RowState::Ready << true << "";
        // A class the program does not know makes the row invalid.
        QTest::newRow("unknown class") << "0.08" << "SK IV" << "bestanden" << RowState::Invalid << false << "keine der Klassen";
        // 0.30004 is compared unrounded, so it lies above the 0.30 limit and disagrees with the
        // instrument's "bestanden".
        QTest::newRow("just above the limit") << "0.30004" << "" << "bestanden" << RowState::VerdictDiffers << false
                                              << "nach den Grenzwerten dieses Programms";
        // Exactly 0.3 passes, so the limit itself counts as passed.
        QTest::newRow("at the limit") << "0.3" << "" << "bestanden" << RowState::Ready << true << "";
    }
    void classAndExactValueDecideTheVerdict()
    {
        QFETCH(QString, rpe);
        QFETCH(QString, klasse);
        QFETCH(QString, verdict);
        QFETCH(RowState, state);
        QFETCH(bool, passed);
        QFETCH(QString, message);
        TImportProfile profile = profileFor(TDialect{});
        // Column 15, one beyond the columns profileFor maps, holds the class.
        profile.setColumn(ImportField::ProtectionClass, 15);
        // The class cell is appended as the fifteenth cell, and the header below gets "SK" to
        // match.
        const QStringList row = printerRow(QStringLiteral("03.11.2025"), rpe, verdict) << klasse;
        const TDryRun run = dryRunImport(shared().dm->Database, profile, QStringLiteral("Messung.csv"),
                                         exportBytes(TDialect{}, {row}, instrumentHeader() << "SK"), kChoice);
        QCOMPARE(run.rows.size(), 1);
        const TImportRow &r = run.rows[0];
        QVERIFY2(r.state == state, qPrintable(r.message()));
        // A row counts as passed only when it was judged and our verdict is "passed".
        QCOMPARE(r.judged && r.ourVerdict, passed);
        QVERIFY2(message.isEmpty() ? r.message().isEmpty() : r.message().contains(message), qPrintable(r.message()));
    }

    void inactiveDeviceTakesTheImportWithAHint()
    {
        // Device 1001, the printer of printerRow, is made inactive before the fixture is used.
        ImportFixture f({QStringLiteral("UPDATE PRUEFLINGE SET AKTIV = 0 WHERE ID = 1001")});
        const TDryRun run = f.dryRun(TDialect{}, {printerRow(QStringLiteral("03.11.2025"))});
        QCOMPARE(run.rows.size(), 1);
        QVERIFY(run.rows[0].ready());
        QVERIFY2(run.rows[0].message().contains(u"nicht aktiv"), qPrintable(run.rows[0].message()));
    }

    // One "Kopfzeile" too many would skip the first row without a word.
    void rowTakenForTheHeaderIsRefused()
    {
        TImportProfile profile = profileFor(TDialect{});
        profile.headerLines = 2;
        const TDryRun run = dryRunImport(shared().dm->Database, profile, QStringLiteral("Messung.csv"),
                                         exportBytes(TDialect{}, dayOfWork()), kChoice);
        QVERIFY(run.rows.isEmpty());
        QVERIFY2(run.fileError.contains(u"Zeile 2 soll nach dem Profil die letzte Kopfzeile sein, ist aber eine Datenzeile "
                                        u"(Datum „03.11.2025“)"),
                 qPrintable(run.fileError));
    }

    // A profile built by hand: the first column holds the label's payload instead of customer and
    // number, dates are ISO, and the only value is RPE.
    void labelPayloadFindsTheDevice()
    {
        ImportFixture &f = shared();
        TImportProfile p;
        p.name = QStringLiteral("QR");
        p.separator = u',';
        p.decimalComma = false;
        p.timeFormat = QStringLiteral("HH:mm");
        p.dateFormat = QStringLiteral("yyyy-MM-dd");
        p.setColumn(ImportField::Payload, 1);
        p.setColumn(ImportField::Date, 2);
        p.setColumn(ImportField::Visual, 3);
        p.setColumn(ImportField::Function, 4);
        p.setColumn(ImportField::Value0, 5);
        // The short identity of this database, which a version-2 payload carries.
        const QString ours = shortDatabaseIdentity(storedDatabaseIdentity(f.dm->Database).value());
        // A copy that differs from ours only in its first character: a '0' becomes '1', anything
        // else becomes '0'.
        const QString foreign = QString(ours).replace(0, 1, ours.startsWith(u'0') ? u'1' : u'0');
        // Five rows: a version-1 payload with a zero-padded number, the same with a different
        // customer key, plain text that is no payload, a version-2 payload naming this database,
        // and one naming the altered identity.
        const QByteArray bytes = "QR,Zeit,S,F,RPE\n"
                                 "VPP1;K101;G1002;N086,2025-11-05 08:10,ok,ok,0.09\n"
                                 "VPP1;K102;G1002;N86,2025-11-05 08:11,ok,ok,0.09\n"
                                 "Drucker,2025-11-05 08:12,ok,ok,0.09\n"
                                 "VPP2.D" + ours.toLatin1() + ".K101.G1002.N86,2025-11-05 08:13,ok,ok,0.09\n"
                                 "VPP2.D" + foreign.toLatin1() + ".K101.G1002.N86,2025-11-05 08:14,ok,ok,0.09\n";
        const TDryRun run = dryRunImport(f.dm->Database, p, QStringLiteral("qr.csv"), bytes, kChoice);
        QCOMPARE(run.rows.size(), 5);
        // "N086" finds device 1002 in spite of the leading zero.
        QCOMPARE(run.rows[0].deviceId, 1002);
        QVERIFY(run.rows[0].ready());
        QCOMPARE(run.rows[1].state, RowState::UnknownDevice); // the key of another customer's label
        QCOMPARE(run.rows[2].state, RowState::UnknownDevice);
        QVERIFY(run.rows[2].message().contains(u"kein QR-Code"));
        QCOMPARE(run.rows[3].deviceId, 1002);
        QVERIFY(run.rows[3].ready());
        // Another firm's label with the same keys names none of our devices.
        QCOMPARE(run.rows[4].state, RowState::UnknownDevice);
        QVERIFY2(run.rows[4].message().contains(u"gehört zu einer anderen Datenbank"), qPrintable(run.rows[4].message()));
    }

    // A dry run only, so it uses the shared database.
    void sameInspectionTwiceInOneFile()
    {
        ImportFixture &f = shared();
        // The same inspection twice in one file. Only the first copy is ready.
        const TDryRun run = f.dryRun(TDialect{}, {printerRow("03.11.2025"), printerRow("03.11.2025")});
        QCOMPARE(run.readyCount(), 1);
        QCOMPARE(run.rows[1].state, RowState::AlreadyImported);
        QVERIFY(run.rows[1].message().contains(u"Zeile 2"));
    }

    void batchIsListedAndUndone()
    {
        // Fresh database, because the case imports, lists and undoes a batch.
        ImportFixture f;
        const qint64 before = f.inspectionCount();
        const TDryRun run = f.dryRun(TDialect{}, dayOfWork());
        const TImportResult result = importDryRun(f.dm->Database, run);
        const QList<TImportBatch> batches = importBatches(f.dm->Database);
        QCOMPARE(batches.size(), 1);
        QCOMPARE(batches[0].id, result.batchId);
        QCOMPARE(batches[0].fileName, QStringLiteral("Messung Süd.csv"));
        // The dry run's file hash is stored with the batch as 64 characters, a SHA-256 written in
        // hex.
        QCOMPARE(batches[0].sha256, QString::fromLatin1(run.sha256));
        QCOMPARE(batches[0].sha256.size(), 64);
        QCOMPARE(batches[0].profile, QStringLiteral("Testgerät"));
        QCOMPARE(batches[0].rows, 3);
        QCOMPARE(batches[0].inspector, QStringLiteral("Demo-Prüfer"));
        // The batch's time is the fixture's fixed clock.
        QCOMPARE(batches[0].importedAt, QDateTime(QDate(2025, 12, 1), QTime(12, 0)));
        // An empty refusal means the batch may be undone.
        QVERIFY(undoRefusal(f.dm->Database, result.batchId).isEmpty());
        // Imported inspections join the chain of fingerprints.
        QVERIFY2(verifyFingerprints(f.dm->Database).sound(), qPrintable(verifyFingerprints(f.dm->Database).text()));

        // Removes the batch's inspections, which brings the count back to where it was before the
        // import.
        undoBatch(f.dm->Database, result.batchId);
        QCOMPARE(f.inspectionCount(), before);
        // The undone inspections leave deletion entries, not holes.
        QVERIFY2(verifyFingerprints(f.dm->Database).sound(), qPrintable(verifyFingerprints(f.dm->Database).text()));
        // The undone batch stays in the list, marked with the time it was undone.
        QVERIFY(importBatches(f.dm->Database)[0].undoneAt.isValid());
        // A second undo is refused with the date of the first.
        QVERIFY(undoRefusal(f.dm->Database, result.batchId).contains(u"schon am"));
        // Undone, the same file imports again.
        const TDryRun again = f.dryRun(TDialect{}, dayOfWork());
        QCOMPARE(again.readyCount(), 3);
        // An undone batch no longer counts, so the second import gets no "already imported"
        // notice.
        QVERIFY(again.fileNotice.isEmpty());
        QCOMPARE(importDryRun(f.dm->Database, again).imported, 3);
    }

    // The dry run, the import and taking it back read the devices and
    // inspections the file's rows concern, however many the firm holds.
    void importReadsWhatItsRowsConcern()
    {
        // Rows read from these two tables are counted around the dry run, the import and the undo.
        const QStringList tables = {"PRUEFLINGE", "PRUEFUNGEN"};
        qint64 read[2] = {};
        // The same work runs once with no extra devices and once with 300 more devices for
        // customer 201.
        for (const int other : {0, 300}) {
            ImportFixture f(other ? customerWithDevices(201, other) : QStringList());
            const qint64 before = rowsRead(f.dm->Database, tables);
            const TImportResult result = importDryRun(f.dm->Database, f.dryRun(TDialect{}, dayOfWork()));
            QCOMPARE(result.imported, 3);
            undoBatch(f.dm->Database, result.batchId);
            // Index 0 holds the small database's reads, index 1 the large one's.
            read[other ? 1 : 0] = rowsRead(f.dm->Database, tables) - before;
        }
        // Equal reads mean the 300 unrelated devices were not scanned.
        QCOMPARE(read[1], read[0]);
    }

    // A protocol handed over is evidence: its batch is not taken back.
    void batchWithHandedOverProtocolIsNotUndone()
    {
        // Fresh database, because one inspection of the batch is closed.
        ImportFixture f;
        const TImportResult result = importDryRun(f.dm->Database, f.dryRun(TDialect{}, dayOfWork()));
        TQuery ids(&f.dm->Database);
        // IMPORTZEILEN links the batch to its inspections. Any one of them is enough here.
        ids.setSql(QStringLiteral("SELECT FIRST 1 PRUEFUNGEN_ID FROM IMPORTZEILEN WHERE IMPORTSTAPEL_ID = %1").arg(result.batchId));
        ids.execQuery();
        // Closes that inspection, which the refusal then describes as printed or saved.
        closeInspections(f.dm->Database, {static_cast<int>(ids.asInteger(0))});
        ids.close();
        QVERIFY2(undoRefusal(f.dm->Database, result.batchId).contains(u"gedruckt oder gespeichert"),
                 qPrintable(undoRefusal(f.dm->Database, result.batchId)));
        // undoBatch refuses as undoRefusal said it would.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, undoBatch(f.dm->Database, result.batchId));
    }

    // Each row changes one imported inspection after the import. The message counts how many
    // inspections were changed and how many deleted.
    void changedBatchIsNotUndone_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");
        // Only the first row of dayOfWork has 0.08 Ohm, so one inspection changes.
        QTest::newRow("value edited") << "UPDATE PRUEFUNGEN SET SCHUTZLEITWIDERSTAND = 0.09 WHERE SCHUTZLEITWIDERSTAND = 0.08"
                                      << "1 seiner Prüfungen geändert und 0 gelöscht";
        // A change to the remark alone also counts as a change.
        QTest::newRow("remark edited") << "UPDATE PRUEFUNGEN SET BEMERKUNG = 'neu' WHERE SCHUTZLEITWIDERSTAND = 0.45"
                                       << "1 seiner Prüfungen geändert";
        // Deletes the 0.12 Ohm inspection of device 86.
        QTest::newRow("deleted") << "DELETE FROM PRUEFUNGEN WHERE SCHUTZLEITWIDERSTAND = 0.12" << "0 seiner Prüfungen geändert und 1 gelöscht";
    }
    void changedBatchIsNotUndone()
    {
        QFETCH(QString, change);
        QFETCH(QString, message);
        ImportFixture f;
        const TImportResult result = importDryRun(f.dm->Database, f.dryRun(TDialect{}, dayOfWork()));
        TQuery q(&f.dm->Database);
        q.setSql(change);
        q.execQuery();
        // The change is committed before the batch is examined.
        f.dm->Transaction.commitRetaining();
        const qint64 count = f.inspectionCount();
        QVERIFY(undoRefusal(f.dm->Database, result.batchId).contains(message));
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, undoBatch(f.dm->Database, result.batchId));
        // The refused undo removed nothing.
        QCOMPARE(f.inspectionCount(), count);
        // The batch is not marked as undone either.
        QVERIFY(!importBatches(f.dm->Database)[0].undoneAt.isValid());
    }

    // Between the dry run and the import a device it relied on disappears.
    void staleDryRunWritesNothing()
    {
        ImportFixture f;
        const TDryRun run = f.dryRun(TDialect{}, dayOfWork());
        TQuery q(&f.dm->Database);
        // Device 1002 is the one of dayOfWork's second row.
        q.setSql(QStringLiteral("DELETE FROM PRUEFLINGE WHERE ID = 1002"));
        q.execQuery();
        f.dm->Transaction.commitRetaining();
        const qint64 before = f.inspectionCount();
        // The stale dry run throws instead of importing the rows that still fit.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, importDryRun(f.dm->Database, run));
        QCOMPARE(f.inspectionCount(), before);
        // No batch is recorded, not even for the other rows.
        QVERIFY(importBatches(f.dm->Database).isEmpty());
    }

    // Fresh database, because the count before and after the failed import is compared.
    void failureInsideTheBatchWritesNothing()
    {
        ImportFixture f;
        const qint64 before = f.inspectionCount();
        int calls = 0;
        // The hook is given to importDryRun and called with the database and an int. It throws on
        // its second call, after one row could already have been written.
        const auto failSecond = [&](TDatabase &, int) {
            if (++calls == 2)
                throw EDatabaseError(QStringLiteral("Platte voll"));
        };
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, importDryRun(f.dm->Database, f.dryRun(TDialect{}, dayOfWork()), failSecond));
        // Nothing stays from the first call: the batch is written as a whole or not at all.
        QCOMPARE(f.inspectionCount(), before);
        QVERIFY(importBatches(f.dm->Database).isEmpty());
    }

    void unknownDeviceIsCreatedFromItsRow()
    {
        ImportFixture f;
        // Two rows: device number "0087", which Demo-Kunde does not have, and the printer row
        // under a customer that does not exist.
        const TDryRun run = f.dryRun(TDialect{}, {printerRow("03.11.2025", "0.1", "bestanden", "0087"),
                                                  [] {
                                                      QStringList r = printerRow("03.11.2025");
                                                      r[0] = QStringLiteral("Bäckerei Süß");
                                                      return r;
                                                  }()});
        QCOMPARE(run.rows[0].state, RowState::UnknownDevice);
        QCOMPARE(run.rows[1].state, RowState::UnknownCustomer);
        const TImportProfile profile = profileFor(TDialect{});
        // Makes the device from the row. It gets number 87 without the leading zeros, the row's
        // customer 101, and the given class and interval.
        const int id = createDeviceFromRow(f.dm->Database, run.rows[0], profile, {QStringLiteral("Kaffeemaschine"), "I", 24});
        QCOMPARE(f.scalar(QStringLiteral("SELECT COUNT(*) FROM PRUEFLINGE WHERE ID = %1 AND NUMMER = 87 AND KUNDEN_ID = 101 "
                                         "AND PRUEFINTERVAL = 24 AND SCHUTZKLASSE = 'I'")
                              .arg(id)),
                 qint64(1));
        // For the unknown customer the customer is created as well, under the name written in the
        // row.
        createDeviceFromRow(f.dm->Database, run.rows[1], profile, {QStringLiteral("Drucker"), "II", 12});
        QCOMPARE(f.scalar(QStringLiteral("SELECT COUNT(*) FROM KUNDEN WHERE NAME = 'Bäckerei Süß'")), qint64(1));
        // The row that was unknown before is now ready.
        QCOMPARE(f.dryRun(TDialect{}, {printerRow("03.11.2025", "0.1", "bestanden", "0087")}).readyCount(), 1);
        // An empty device name is refused.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, createDeviceFromRow(f.dm->Database, run.rows[0], profile, {"", "I", 12}));
    }

    // An export's texts arrive as the instrument wrote them: the customer
    // and its device made from the row carry the spelling, the remark is
    // stored letter for letter. Windows-1252 holds "€" and "Ø" of them.
    void europeanSpellingsArriveExactly_data()
    {
        // Columns: the dialect, and the customer, device name and remark that must arrive
        // unchanged.
        QTest::addColumn<TDialect>("dialect");
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("remark");
        // Every spelling is tried in UTF-8 twice, with and without a BOM, and in different
        // dialects.
        for (const EuropeanSpelling &s : europeanSpellings()) {
            QTest::addRow("%s, UTF-8 with BOM", s.row)
                << TDialect{u',', false, TextEncoding::Utf8, true, "\r\n"} << s.customer << s.device << s.remark;
            QTest::addRow("%s, UTF-8 without BOM", s.row)
                << TDialect{u';', true, TextEncoding::Utf8, false, "\n"} << s.customer << s.device << s.remark;
        }
        // Windows-1252 is tried once, with texts whose signs it holds.
        QTest::newRow("Windows-1252") << TDialect{u'\t', true, TextEncoding::Windows1252, false, "\r\n"}
                                      << QStringLiteral("Øresund Elektro") << QStringLiteral("Kernbohrer Ø 3 mm")
                                      << QStringLiteral("Gehäuse gerissen, Ersatz 12,50 €");
    }
    void europeanSpellingsArriveExactly()
    {
        QFETCH(TDialect, dialect);
        QFETCH(QString, customer);
        QFETCH(QString, device);
        QFETCH(QString, remark);
        // Fresh database, because a customer, a device and an inspection are created.
        ImportFixture f;
        // Number 7 under a customer that does not exist yet.
        QStringList row = printerRow(QStringLiteral("03.11.2025"), QStringLiteral("0.1"), QStringLiteral("bestanden"),
                                     QStringLiteral("7"));
        row[0] = customer;
        row[13] = remark;
        const TDryRun unknown = f.dryRun(dialect, {row});
        QVERIFY2(unknown.fileError.isEmpty(), qPrintable(unknown.fileError));
        QCOMPARE(unknown.rows[0].state, RowState::UnknownCustomer);
        // The customer's name comes out of the file unchanged, which checks the decoding before
        // anything is stored.
        QCOMPARE(unknown.rows[0].customerText, customer);
        const int id = createDeviceFromRow(f.dm->Database, unknown.rows[0], profileFor(dialect), {device, "I", 12});

        // With customer and device created, the same row is ready.
        const TDryRun run = f.dryRun(dialect, {row});
        QCOMPARE(run.readyCount(), 1);
        QCOMPARE(run.rows[0].deviceText, QStringLiteral("%1 Nr. 7 (%2)").arg(device, customer));
        QCOMPARE(importDryRun(f.dm->Database, run).imported, 1);
        // Reads the stored customer name, device name and remark back and compares them with the
        // strings the test started from.
        QCOMPARE(f.text(QStringLiteral("SELECT k.NAME FROM KUNDEN k JOIN PRUEFLINGE p ON p.KUNDEN_ID = k.ID WHERE p.ID = %1").arg(id)),
                 customer);
        QCOMPARE(f.text(QStringLiteral("SELECT BEZEICHNUNG FROM PRUEFLINGE WHERE ID = %1").arg(id)), device);
        QCOMPARE(f.text(QStringLiteral("SELECT BEMERKUNG FROM PRUEFUNGEN WHERE PRUEFLINGE_ID = %1").arg(id)), remark);
    }

    // Some programs write accented letters as a base letter and a combining
    // mark ("r" + "̌"): the customer typed with "ř" is still the one meant,
    // not a new one of the same look.
    void decomposedLettersFindTheCustomer_data() { addEuropeanSpellingRows(); }
    void decomposedLettersFindTheCustomer()
    {
        // The index of a spelling in europeanSpellings(), from the data rows
        // addEuropeanSpellingRows adds.
        QFETCH(int, spelling);
        const EuropeanSpelling &s = europeanSpellings()[spelling];
        // Creates customer 120 and its device 1200, number 7, with the spelling as given.
        ImportFixture f({QStringLiteral("INSERT INTO KUNDEN (ID, NAME) VALUES (120, '%1')").arg(s.customer),
                         QStringLiteral("INSERT INTO PRUEFLINGE (ID, BEZEICHNUNG, NUMMER, SCHUTZKLASSE, PRUEFINTERVAL, KUNDEN_ID) "
                                        "VALUES (1200, '%1', 7, 'I', 12, 120)")
                             .arg(s.device)});
        QStringList row = printerRow(QStringLiteral("03.11.2025"), QStringLiteral("0.1"), QStringLiteral("bestanden"),
                                     QStringLiteral("7"));
        // The same name in decomposed form: base letters followed by combining marks.
        row[0] = s.customer.normalized(QString::NormalizationForm_D);
        const TDryRun run = f.dryRun(TDialect{u';', true, TextEncoding::Utf8, false, "\n"}, {row});
        // The dry run finds customer 120 and its device instead of calling the customer unknown.
        QCOMPARE(run.rows[0].state, RowState::Ready);
        QCOMPARE(run.rows[0].deviceId, 1200);
    }

    void earlierFileGainsTheImportTablesOnce()
    {
        ImportFixture &f = shared(); // created without them, upgraded by the connection
        // All three import tables exist in the shared database.
        QCOMPARE(f.scalar("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME IN "
                          "('IMPORTPROFILE', 'IMPORTSTAPEL', 'IMPORTZEILEN')"),
                 qint64(3));
        // A second update run must add nothing and change nothing.
        TUpdateDB(&f.dm->Database).CheckAndUpdate(); // a current file is left as it is
        // Exactly one SEQ_IMPORT generator, so the run did not create it again.
        QCOMPARE(f.scalar("SELECT COUNT(*) FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = 'SEQ_IMPORT'"), qint64(1));
        // The shared database's cases only read, and the update left its data alone, so it still
        // holds its two inspections.
        QCOMPARE(f.scalar("SELECT COUNT(*) FROM PRUEFUNGEN"), qint64(2));
    }

    void profilesAreStoredByName()
    {
        // Fresh database, because profiles are saved and deleted.
        ImportFixture f;
        TImportProfile p = profileFor(TDialect{u'\t', false, TextEncoding::Windows1252, false, "\r\n"});
        p.name = QStringLiteral("Gerät Ü");
        saveProfile(f.dm->Database, p);
        p.headerLines = 3;
        // Saving under an existing name replaces the stored profile, so only one name is listed.
        saveProfile(f.dm->Database, p); // replaces
        QCOMPARE(storedProfileNames(f.dm->Database), QStringList{QStringLiteral("Gerät Ü")});
        QString error;
        const auto back = loadProfile(f.dm->Database, QStringLiteral("Gerät Ü"), &error);
        QVERIFY2(back, qPrintable(error));
        // The loaded profile has the second save's three header lines.
        QCOMPARE(back->headerLines, 3);
        QCOMPARE(back->separator, QChar(u'\t'));
        // An unknown name gives no profile and an error that quotes the name.
        QVERIFY(!loadProfile(f.dm->Database, QStringLiteral("fehlt"), &error));
        QVERIFY(error.contains(u"„fehlt“"));
        // A date column of 0 makes the profile invalid, and saving it throws.
        p.setColumn(ImportField::Date, 0);
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, saveProfile(f.dm->Database, p));
        deleteProfile(f.dm->Database, QStringLiteral("Gerät Ü"));
        QVERIFY(storedProfileNames(f.dm->Database).isEmpty());
    }

    void shippedExamplesReadTheirExports_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("counts");
        // Each example is a pair of files, a profile in JSON and an export in CSV, with the counts
        // its dry run must give.
        QTest::newRow("semicolon") << "beispiel-semikolon"
                                   << "1 bereit, 1 Prüfling unbekannt, 1 Wert keine Zahl, 1 Urteil weicht ab";
        QTest::newRow("qr code") << "beispiel-qrcode" << "1 bereit, 1 Prüfling unbekannt, 1 Urteil weicht ab";
    }
    void shippedExamplesReadTheirExports()
    {
        QFETCH(QString, name);
        QFETCH(QString, counts);
        ImportFixture &f = shared();
        // The example files are read from resources/import in the source tree.
        const QString folder = QStringLiteral(VELMORA_SOURCE_DIR "/resources/import/");
        QFile profileFile(folder + name + QStringLiteral(".json"));
        QFile exportFile(folder + name + QStringLiteral(".csv"));
        QVERIFY(profileFile.open(QIODevice::ReadOnly) && exportFile.open(QIODevice::ReadOnly));
        QString error;
        // The profile comes from its JSON text; on failure the error is filled in.
        const auto profile = TImportProfile::fromJsonText(profileFile.readAll(), &error);
        QVERIFY2(profile, qPrintable(error));
        const TDryRun run = dryRunImport(f.dm->Database, *profile, exportFile.fileName(), exportFile.readAll(), kChoice);
        QCOMPARE(run.countsText(), counts);
    }
};

// Runs the tests without creating a GUI application.
QTEST_GUILESS_MAIN(TestImportBatch)
#include "tst_importbatch.moc"
