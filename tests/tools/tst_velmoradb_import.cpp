// "velmora-db import" as a separate program on real files in a folder
// with an umlaut and a space.
#include "TestDatabase.h"
#include "FileScalar.h"
#include "ToolRun.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {

// Folder of the example exports and profiles that ship with the sources. The trailing slash lets a
// file name be appended directly.
const QString kExamples = QStringLiteral(VELMORA_SOURCE_DIR "/resources/import/");

// The file is opened with Truncate, so when a test writes the same path again the new bytes
// replace the old content instead of being appended.
void writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(data);
}

// Runs "check" on the database and returns the number after PRUEFUNGEN in its output. If no such
// line is found, the result is an empty string, and any comparison with a count fails.
QString inspectionCount(const QString &db)
{
    const TToolRun r = velmoraDb({"check", db});
    // Static, so the pattern is compiled once for every call. \s+ accepts tabs or spaces between
    // the label and the count.
    static const QRegularExpression line(QStringLiteral("PRUEFUNGEN\\s+(\\d+)"));
    return line.match(r.out).captured(1);
}

} // namespace

// QtTest runs the private slots in declaration order, and m_db is shared by several of them. The
// counts these tests expect therefore build on each other: 2 after create, 4 after the import, and
// 2 again after the undo.
class TestVelmoraDbImport : public QObject {
    Q_OBJECT
    QTemporaryDir m_top;
    // m_folder is the folder whose name holds an umlaut and a space. m_db is the database inside
    // it, used by every test that does not create its own.
    QString m_folder, m_db;

private slots:
    void initTestCase()
    {
        prepareTestEnvironment();
        QVERIFY(QDir(m_top.path()).mkdir(QStringLiteral("Prüf ordner")));
        m_folder = m_top.filePath(QStringLiteral("Prüf ordner"));
        m_db = m_folder + QStringLiteral("/Mess daten.fdb");
        // A newly created database already holds 2 inspections, as the first count check in the
        // dry-run test shows.
        QCOMPARE(velmoraDb({"create", m_db}).exitCode, 0);
        QFile image(m_top.filePath("abbild.img")); // sparse: takes no space
        // 201 MiB lies just above the 200 MB limit named in the tool's error message. The "larger
        // than any export" row of errorsExitWithOne reads this file.
        QVERIFY(image.open(QIODevice::WriteOnly) && image.resize(201LL * 1024 * 1024));
    }

    void dryRunWritesNothingAndListsLeftOutRows()
    {
        const TToolRun r = velmoraDb({"import", m_db, kExamples + "beispiel-semikolon.csv", "--profile",
                                      kExamples + "beispiel-semikolon.json", "--geraet", "Mess 01", "--dry-run"});
        // Exit code 3 means rows were left out. The same code appears after a real import that
        // skipped rows, so it does not mean nothing was stored.
        QCOMPARE(r.exitCode, 3);
        // A ready row is printed tab-separated: file line, state, device with customer, date and
        // time, measured values, with "-" for empty columns, and the verdict.
        QVERIFY2(r.out.contains(QStringLiteral("2\tbereit\tDrucker Nr. 85 (Demo-Kunde)\t03.11.2025 09:15\t0,08\t19,99\t0,21\t-\t-\tbestanden")),
                 qPrintable(r.out));
        QVERIFY(r.out.contains(QStringLiteral("Summe: 1 bereit, 1 Prüfling unbekannt, 1 Wert keine Zahl, 1 Urteil weicht ab")));
        // The summary goes to stdout, while the reason for each left-out row goes to stderr with
        // its file line.
        QVERIFY(r.err.contains(QStringLiteral("Zeile 3: Wert keine Zahl – Schutzleiterwiderstand: „0,12 mA“")));
        QVERIFY(r.err.contains(QStringLiteral("Zeile 4: Prüfling unbekannt")));
        // Still the 2 inspections of the new database: the dry run stored nothing.
        QCOMPARE(inspectionCount(m_db), QStringLiteral("2"));
    }

    void importsOnceFromAStoredOrAFileProfile()
    {
        const QString file = m_folder + QStringLiteral("/Prüfung März.csv");
        // The string literal is split after "\xC3\xBC" because a hex escape would otherwise also
        // swallow the following "f". Those two bytes are "ü" in UTF-8.
        writeFile(file, "QR,Zeitpunkt,Sicht,RPE,RISO,IEA,Funktion,Ergebnis,Pr\xC3\xBC" "fer,Notiz\r\n"
                        "VPP1;K101;G1001;N85,2025-11-05 08:00:00,OK,0.07,19.99,0.25,OK,PASS,,\r\n"
                        "VPP1;K101;G1002;N86,2025-11-05 08:10:00,OK,0.09,19.99,0.20,OK,PASS,,\r\n");
        const QStringList args{"import", m_db, file, "--profile", kExamples + "beispiel-qrcode.json", "--geraet", "Mess 02"};
        TToolRun r = velmoraDb(args);
        QCOMPARE(r.exitCode, 0);
        // The batch number 1 reported here is the one the undo rows below take back.
        QVERIFY2(r.out.contains(QStringLiteral("Importiert: 2 Prüfungen (Stapel 1).")), qPrintable(r.out + r.err));
        QCOMPARE(inspectionCount(m_db), QStringLiteral("4"));
        // Rerunning with identical arguments must import nothing. Both rows are recognised as
        // already imported, and the file itself is reported as seen before.
        r = velmoraDb(args);
        QCOMPARE(r.exitCode, 3);
        QVERIFY(r.out.contains(QStringLiteral("Summe: 0 bereit, 2 bereits importiert")));
        QVERIFY(r.out.contains(QStringLiteral("Diese Datei wurde schon am")));
        QCOMPARE(inspectionCount(m_db), QStringLiteral("4"));
    }

    // Batch 1 of the case before is taken back once; what cannot be taken
    // back says why.
    void undoTakesABatchBackOnce_data()
    {
        QTest::addColumn<QString>("batch");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("said");
        QTest::addColumn<QString>("inspections");
        // The rows run in order against the shared database. The first brings 4 inspections back
        // to 2, and the later rows must leave that 2 untouched. A repeated undo and an unknown
        // batch exit with 1; a non-numeric batch is misuse and exits with 2.
        QTest::newRow("undone") << "1" << 0 << "Importstapel 1 ist zurückgenommen." << "2";
        QTest::newRow("again") << "1" << 1 << "wurde schon am" << "2";
        QTest::newRow("unknown") << "99" << 1 << "Den Importstapel 99 gibt es nicht." << "2";
        QTest::newRow("no number") << "eins" << 2 << "Nach --undo fehlt die Nummer" << "2";
    }
    void undoTakesABatchBackOnce()
    {
        QFETCH(QString, batch);
        QFETCH(int, exitCode);
        QFETCH(QString, said);
        QFETCH(QString, inspections);
        const TToolRun r = velmoraDb({"import", m_db, "--undo", batch});
        QCOMPARE(r.exitCode, exitCode);
        // The message may be written to either stream, so both are searched.
        QVERIFY2((r.out + r.err).contains(said), qPrintable(r.out + r.err));
        QCOMPARE(inspectionCount(m_db), inspections);
    }

    // The dry run and the import tell on stderr how far they are (into a
    // pipe: at least the last report of each), and nothing with --quiet.
    void importShowsProgressUnlessQuiet_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QStringList>("reports");
        // Each report line ends in a newline. For a 2-row file the last report is "2 von 2", which
        // the pipe is guaranteed to receive.
        QTest::newRow("progress") << QStringList{}
                                  << QStringList{"Export wird geprüft: 2 von 2 Zeilen\n",
                                                 "Prüfungen werden importiert: 2 von 2 Zeilen\n"};
        QTest::newRow("quiet") << QStringList{"--quiet"} << QStringList{};
    }
    void importShowsProgressUnlessQuiet()
    {
        QFETCH(QStringList, options);
        QFETCH(QStringList, reports);
        // Each data row gets its own database, named after the data tag. Otherwise the second row
        // would be refused as already imported.
        const QString db = m_folder + QStringLiteral("/Fortschritt %1.fdb").arg(QTest::currentDataTag());
        QCOMPARE(velmoraDb({"create", db}).exitCode, 0);
        // Both rows rewrite the same export path with identical bytes.
        const QString file = m_folder + QStringLiteral("/Prüfung Mai.csv");
        writeFile(file, "QR,Zeitpunkt,Sicht,RPE,RISO,IEA,Funktion,Ergebnis,Pr\xC3\xBC" "fer,Notiz\r\n"
                        "VPP1;K101;G1001;N85,2025-05-05 08:00:00,OK,0.07,19.99,0.25,OK,PASS,,\r\n"
                        "VPP1;K101;G1002;N86,2025-05-05 08:10:00,OK,0.09,19.99,0.20,OK,PASS,,\r\n");
        const TToolRun r = velmoraDb(QStringList{"import", db, file, "--profile", kExamples + "beispiel-qrcode.json",
                                                 "--geraet", "Mess 02"} + options);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY2(r.out.contains(QStringLiteral("Importiert: 2 Prüfungen")), qPrintable(r.out));
        for (const QString &report : std::as_const(reports))
            QVERIFY2(r.err.contains(report), qPrintable(r.err));
        // With --quiet, stderr must be entirely empty, not just free of the two progress lines.
        if (reports.isEmpty())
            QCOMPARE(r.err, QString());
    }

    // Exports and profiles in a deep folder with umlauts, as a firm's
    // network share has them: paths longer than any name column.
    void longPathsWithUmlauts()
    {
        const QString deep = m_folder + QStringLiteral("/Kunden Übersicht 2026/Prüfungen März bis Dezember/Messgerät Büro Süd");
        QVERIFY(QDir().mkpath(deep));
        const QString profile = deep + QStringLiteral("/Profil für das Messgerät im Büro.json");
        QVERIFY(QFile::copy(kExamples + "beispiel-semikolon.json", profile));
        const QString csv = deep + QStringLiteral("/Export vom Prüfgerät, Büro Süd, Dezember.csv");
        QVERIFY(QFile::copy(kExamples + "beispiel-semikolon.csv", csv));
        // Counted in QString units, the profile path is longer than 100 characters.
        QVERIFY(profile.size() > 100);
        const TToolRun r = velmoraDb({"import", m_db, csv, "--profile", profile, "--geraet", "Mess 01", "--dry-run"});
        // Exit code 3 as in the first dry run, since these are byte copies of the same example
        // files.
        QVERIFY2(r.exitCode == 3, qPrintable(r.err));
        QVERIFY(r.out.contains(QStringLiteral("Summe: 1 bereit")));
        QVERIFY2(!r.err.contains("truncation"), qPrintable(r.err));
    }

    // A profile made before a firmware update swapped RPE and RISO: the file
    // is refused (exit 1) with both headers, and read only when accepted.
    void changedHeaderIsRefusedUnlessAccepted()
    {
        // A database of its own, so the refused and the accepted import do not change the counts
        // in m_db.
        const QString db = m_folder + QStringLiteral("/Kopfzeile.fdb");
        QCOMPARE(velmoraDb({"create", db}).exitCode, 0);
        QFile example(kExamples + "beispiel-semikolon.json");
        QVERIFY(example.open(QIODevice::ReadOnly));
        QJsonObject profile = QJsonDocument::fromJson(example.readAll()).object();
        // Columns 6 and 7 read RISO, then RPE, the reverse of the order in the example export.
        profile.insert("spaltenkoepfe", QJsonArray{"Kunde", "Nr", "Datum", "Zeit", "Prüfer", "RISO", "RPE", "IEA", "IDIFF", "IB",
                                               "Sicht", "Funktion", "Ergebnis", "Bemerkung"});
        const QString json = m_folder + QStringLiteral("/vor dem Update.json");
        writeFile(json, QJsonDocument(profile).toJson());
        const QStringList args{"import", db, kExamples + "beispiel-semikolon.csv", "--profile", json, "--geraet", "Mess 01"};
        TToolRun r = velmoraDb(args);
        // Refused outright: the inspection count below stays at the 2 of a new database.
        QCOMPARE(r.exitCode, 1);
        // Columns are counted from 1: Kunde, Nr, Datum, Zeit, Prüfer make five, so column 6 is the
        // first one that differs.
        QVERIFY2(r.err.contains(QStringLiteral("In Spalte 6 steht „RPE“, das Profil erwartet „RISO“")), qPrintable(r.err));
        QVERIFY(r.err.contains(QStringLiteral("Profil: Kunde;Nr;Datum;Zeit;Prüfer;RISO;RPE;")));
        QVERIFY(r.err.contains(QStringLiteral("Datei:  Kunde;Nr;Datum;Zeit;Prüfer;RPE;RISO;")));
        QVERIFY(r.err.contains(QStringLiteral("--kopfzeile-annehmen")));
        QCOMPARE(inspectionCount(db), QStringLiteral("2"));
        r = velmoraDb(args + QStringList{"--kopfzeile-annehmen"});
        // With the flag, the file's one ready row is stored, raising the count from 2 to 3.
        QCOMPARE(r.exitCode, 3); // the example's other rows are left out
        QVERIFY2(r.out.contains(QStringLiteral("Importiert: 1 Prüfung (Stapel")), qPrintable(r.out + r.err));
        QCOMPARE(inspectionCount(db), QStringLiteral("3"));
    }

    // Metadata lines before the header, one of them opening a quote: every
    // row arrives, and the lines that are not rows are listed.
    void preambleCostsNoRow()
    {
        const QString db = m_folder + QStringLiteral("/Vorspann.fdb");
        QCOMPARE(velmoraDb({"create", db}).exitCode, 0);
        QFile example(kExamples + "beispiel-semikolon.json");
        QVERIFY(example.open(QIODevice::ReadOnly));
        QJsonObject profile = QJsonDocument::fromJson(example.readAll()).object();
        // Six header lines: the five preamble lines written below plus the example's own header.
        profile.insert("kopfzeilen", 6);
        const QString json = m_folder + QStringLiteral("/mit Vorspann.json");
        writeFile(json, QJsonDocument(profile).toJson());
        QFile csv(kExamples + "beispiel-semikolon.csv");
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QString file = m_folder + QStringLiteral("/Vorspann.csv");
        writeFile(file, "Ger\xE4t;\"Secutest Pro\r\nSeriennummer;4711\r\nFirmware;2.1\r\nExport;04.12.2025\r\n\r\n" + csv.readAll());
        const TToolRun r = velmoraDb({"import", db, file, "--profile", json, "--geraet", "Mess 01", "--dry-run"});
        QCOMPARE(r.exitCode, 3);
        QVERIFY2(r.out.contains(QStringLiteral("7\tbereit\tDrucker Nr. 85 (Demo-Kunde)\t03.11.2025 09:15")), qPrintable(r.out));
        QVERIFY(r.out.contains(QStringLiteral("Summe: 1 bereit, 1 Prüfling unbekannt, 1 Wert keine Zahl, 1 Urteil weicht ab")));
        QVERIFY(r.out.contains(QStringLiteral("Keine Datenzeilen: Zeile 1 bis 6 (Kopfzeilen)")));
    }

    // With two inspectors stored, --pruefer is needed only for rows that
    // name none.
    void inspectorOnlyForRowsWithoutOne()
    {
        // Its own database, which the block below gives a second inspector.
        const QString db = m_folder + QStringLiteral("/Zwei Prüfer.fdb");
        QCOMPARE(velmoraDb({"create", db}).exitCode, 0);
        {
            TDatabase database;
            TTransaction t(&database);
            database.params = connectionParams();
            database.setDatabaseName(db);
            database.open();
            TQuery q(&database);
            // GEN_ID advances the sequence SEQ_PRUEFER by 1 to give the new inspector an unused
            // ID.
            q.setSql(QStringLiteral("INSERT INTO PRUEFER (ID, NAME) VALUES (GEN_ID(SEQ_PRUEFER, 1), 'Zweite Prüferin')"));
            q.execQuery();
            // Without the commit, the tool would not see the second inspector.
            t.commit();
        }
        const QString file = m_folder + QStringLiteral("/Prüfer je Zeile.csv");
        QFile example(kExamples + "beispiel-semikolon.csv");
        QVERIFY(example.open(QIODevice::ReadOnly));
        QByteArray csv = example.readAll();
        csv += "Demo-Kunde;85;05.11.2025;10:00;;0,08;19,99;0,21;;;i.O.;i.O.;bestanden;\r\n";
        writeFile(file, csv);
        const TToolRun r = velmoraDb({"import", db, file, "--profile", kExamples + "beispiel-semikolon.json", "--geraet",
                                      "Mess 01", "--dry-run"});
        QCOMPARE(r.exitCode, 3);
        // The example's four rows keep their outcomes; only the appended row adds "1 ungültig".
        QVERIFY2(r.out.contains(QStringLiteral("Summe: 1 bereit, 1 Prüfling unbekannt, 1 Wert keine Zahl, 1 Urteil weicht ab, "
                                               "1 ungültig")),
                 qPrintable(r.out + r.err));
        QVERIFY(r.err.contains(QStringLiteral("Zeile 6: ungültig – Die Zeile nennt keinen Prüfer, und keiner ist gewählt.")));
    }

    void errorsExitWithOne_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        const QString csv = kExamples + "beispiel-semikolon.csv";
        const QString json = kExamples + "beispiel-semikolon.json";
        QTest::newRow("unknown profile") << QStringList{csv, "--profile", "Gibtsnicht"} << "Importprofil „Gibtsnicht“";
        QTest::newRow("missing file") << QStringList{"/nirgends/x.csv", "--profile", json} << "kann nicht gelesen werden";
        QTest::newRow("instrument not chosen") << QStringList{csv, "--profile", json} << "Bitte Prüfgerät mit --geraet NAME wählen";
        QTest::newRow("unknown inspector") << QStringList{csv, "--profile", json, "--pruefer", "Fremd"} << "Prüfer „Fremd“ ist nicht angelegt";
        // The tool's own executable is used as an input that is certainly binary.
        QTest::newRow("binary file") << QStringList{QStringLiteral(VELMORA_DB_TOOL), "--profile", json, "--geraet", "Mess 01"}
                                     << "Binärdaten";
        // A character device that never ends must be refused before anything is read from it.
        QTest::newRow("a device, endless") << QStringList{"/dev/zero", "--profile", json, "--geraet", "Mess 01"}
                                           << "/dev/zero ist keine gewöhnliche Datei";
        QTest::newRow("a file larger than any export") << QStringList{m_top.filePath("abbild.img"), "--profile", json, "--geraet", "Mess 01"}
                                                       << "ist 201 MB groß; der Export eines Prüfgeräts ist höchstens 200 MB groß";
    }
    void errorsExitWithOne()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        // Every row is run as "import" on the shared m_db, with the row's arguments after the
        // database.
        const TToolRun r = velmoraDb(QStringList{"import", m_db} + args);
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
    }

    // Neither a database alone nor a file without --profile is enough; both are usage errors with
    // exit code 2.
    void misuseExitsWithTwo()
    {
        QCOMPARE(velmoraDb({"import", m_db}).exitCode, 2);
        QCOMPARE(velmoraDb({"import", m_db, "x.csv"}).exitCode, 2);
    }
};

QTEST_GUILESS_MAIN(TestVelmoraDbImport)
#include "tst_velmoradb_import.moc"
