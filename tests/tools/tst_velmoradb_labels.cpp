// "velmora-db labels": label sheets and rolls from the command line, on a
// database in a folder with an umlaut and a space, read back with
// pdfinfo, pdftotext and zxing-cpp.
#include "AppHome.h"
#include "FileScalar.h"
#include "LabelDayData.h"
#include "QrDecode.h"
#include "TestDatabase.h"
#include "ToolRun.h"
#include <QtTest>

// m_home holds a database built from the labelday changes. m_out is the PDF path that every
// writesLabels row writes and that tellsWhatGetsNoLabel writes again.
class TestVelmoraDbLabels : public QObject {
    Q_OBJECT
    std::unique_ptr<TAppHome> m_home;
    QString m_out;

private slots:
    void initTestCase()
    {
        prepareTestEnvironment();
        m_home = std::make_unique<TAppHome>();
        m_home->createDatabase(labelday::changes());
        // The output goes into a subfolder whose name has an umlaut and a space.
        m_out = m_home->dir.filePath(QStringLiteral("Prüf ordner/Etiketten für heute.pdf"));
    }

    void writesLabels_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("said");
        QTest::addColumn<QString>("pageSize"); // as pdfinfo gives it, in whole points
        QTest::addColumn<QList<int>>("rollDevices"); // the device of each page's code, for rolls
        // An A4 3×8 sheet holds 24 labels, so 26 labels need 2 pages.
        QTest::newRow("a day on A4 3×8") << QStringList{"--day", "300", "2026-12-01", "--stock", "a4-3x8"}
                                         << "26 Etiketten auf 2 Seiten" << "595 x 842" << QList<int>{};
        QTest::newRow("two devices on a roll")
            << QStringList{"--device", "3000", "3003", "--stock", "rolle-62x29"} << "2 Etiketten auf 2 Seiten" << "176 x 82"
            << QList<int>{0, 3};
        QTest::newRow("a roll of its own size, repeated --device")
            << QStringList{"--device", "3001", "--device", "3025", "--stock", "rolle-100x50"} << "2 Etiketten auf 2 Seiten"
            << "283 x 142" << QList<int>{1, 25};
        QStringList many{"--device", "3000", "3001"};
        // 1,600 keys from 90001 to 91600, plus 3000 and 3001, make 1,602 devices, of which only
        // the last two get labels.
        for (int id = 90001; id <= 91600; ++id) // more keys than the engine takes in one list
            many << QString::number(id);
        QTest::newRow("1,602 devices, two with labels") << many + QStringList{"--stock", "a4-3x8"} << "2 Etiketten auf 1 Seite"
                                                        << "595 x 842" << QList<int>{};
        QTest::newRow("every device of a customer") << QStringList{"--customer", "300", "--stock", "a4-3x8"}
                                                    << "26 Etiketten auf 2 Seiten" << "595 x 842" << QList<int>{};
        QTest::newRow("a roll measured with a decimal comma")
            << QStringList{"--device", "3002", "--stock", "rolle-62,5x29"} << "1 Etikett auf 1 Seite" << "177 x 82"
            << QList<int>{2};
        // A 4×10 sheet has 40 positions. Starting at 40 fills only the last one, so the second
        // label needs a new page.
        QTest::newRow("the last free position of a sheet") << QStringList{"--device", "3001", "3002", "--stock", "a4-4x10", "--first", "40"}
                                                           << "2 Etiketten auf 2 Seiten" << "595 x 842" << QList<int>{};
    }
    void writesLabels()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, said);
        QFETCH(QString, pageSize);
        QFETCH(QList<int>, rollDevices);
        // Removing the output first keeps a file left by an earlier row from passing the checks.
        QFile::remove(m_out);
        const TToolRun r = velmoraDb(QStringList{"labels", m_home->dbPath} + args + QStringList{"--out", m_out});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY2(r.out.contains(said), qPrintable(r.out));
        const QString info = runTool("pdfinfo", {m_out}).out;
        // pageSize is escaped so that its text is matched literally inside the pattern.
        QVERIFY2(info.contains(QRegularExpression("Page size:\\s+" + QRegularExpression::escape(pageSize) + " pts")), qPrintable(info));
        const QString text = runTool("pdftotext", {m_out, "-"}).out;
        QVERIFY2(text.contains("Elektro Jürgens") && text.contains("03/2027"), qPrintable(text));
        // The pages are rendered at 200 dpi for the QR decoder.
        const QList<QImage> pages = pdfPageImages(m_out, 200);
        // The file has its identity once a program of this version opened it.
        const QString db = fileText(m_home->dbPath, QStringLiteral("SELECT KENNUNG FROM DATENBANK_KENNUNG WHERE ID = 1"));
        // Only roll rows list devices; sheet rows have an empty list and skip the QR check.
        for (int p = 0; p < rollDevices.size(); ++p)
            QCOMPARE(decodeQrCodes(pages.value(p)).value(0).text, labelday::payload(rollDevices.at(p), db));
    }

    void refuses_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        // Exit code 2 marks misuse of the command line; 1 marks arguments that are well-formed but
        // cannot be served.
        QTest::newRow("unknown stock") << QStringList{"labels", "DB", "--device", "3000", "--stock", "a5", "--out", "x.pdf"} << 2
                                       << "Unbekanntes Etikettenmaterial: a5";
        QTest::newRow("devices and a day") << QStringList{"labels", "DB", "--device", "3000", "--day", "300", "2026-12-01", "--stock",
                                                          "a4-3x8", "--out", "x.pdf"}
                                           << 2 << "entweder --device oder --day";
        QTest::newRow("no devices") << QStringList{"labels", "DB", "--device", "--stock", "a4-3x8", "--out", "x.pdf"} << 2
                                    << "--device erwartet";
        QTest::newRow("no stock") << QStringList{"labels", "DB", "--device", "3000", "--out", "x.pdf"} << 2
                                  << "Es fehlt das Etikettenmaterial";
        QTest::newRow("no output") << QStringList{"labels", "DB", "--device", "3000", "--stock", "a4-3x8"} << 2 << "Es fehlt die Ausgabedatei";
        QTest::newRow("bad day") << QStringList{"labels", "DB", "--day", "300", "01.12.2026", "--stock", "a4-3x8", "--out", "x.pdf"} << 2
                                 << "JJJJ-MM-TT";
        QTest::newRow("position beyond the sheet")
            << QStringList{"labels", "DB", "--device", "3000", "--stock", "a4-3x8", "--first", "25", "--out", "x.pdf"} << 1
            << "zwischen 1 und 24";
        // 1002 was never inspected and 999 is unknown; when neither gets a label, nothing is
        // written.
        QTest::newRow("never inspected or unknown") << QStringList{"labels", "DB", "--device", "1002", "999", "--stock", "a4-3x8", "--out", "x.pdf"}
                                                    << 1 << "Kein Etikett für Prüfling 1002";
        QTest::newRow("a day without inspections") << QStringList{"labels", "DB", "--day", "300", "2026-12-02", "--stock", "a4-3x8", "--out", "x.pdf"}
                                                   << 1 << "es wurde keine Datei geschrieben";
        QTest::newRow("a customer and a day") << QStringList{"labels", "DB", "--customer", "300", "--day", "300", "2026-12-01",
                                                             "--stock", "a4-3x8", "--out", "x.pdf"}
                                              << 2 << "nur eines davon";
        QTest::newRow("unknown customer") << QStringList{"labels", "DB", "--customer", "999", "--stock", "a4-3x8", "--out", "x.pdf"} << 1
                                          << "Kunde 999 ist nicht angelegt.";
        QTest::newRow("a roll too small for the code")
            << QStringList{"labels", "DB", "--device", "3000", "--stock", "rolle-20x10", "--out", "x.pdf"} << 1
            << "Etiketten von 20 × 10 mm sind zu klein für den QR-Code";
        QTest::newRow("missing database") << QStringList{"labels", "fehlt.fdb", "--device", "3000", "--stock", "a4-3x8", "--out", "x.pdf"}
                                          << 1 << "gibt es nicht";
    }
    void refuses()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        const QString pdf = m_home->dir.filePath(QStringLiteral("Prüf ordner/x.pdf"));
        // The anchored patterns replace only whole arguments equal to DB, x.pdf or fehlt.fdb,
        // never parts of other arguments.
        args.replaceInStrings(QRegularExpression("^DB$"), m_home->dbPath);
        args.replaceInStrings(QRegularExpression("^x\\.pdf$"), pdf);
        args.replaceInStrings(QRegularExpression("^fehlt\\.fdb$"), m_home->dir.filePath(QStringLiteral("Prüf ordner/fehlt.fdb")));
        const TToolRun r = velmoraDb(args);
        QCOMPARE(r.exitCode, exitCode);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        // No row may leave a PDF behind, whatever its exit code.
        QVERIFY(!QFile::exists(pdf));
    }

    // A key given twice gets one label, and the user is told; a device
    // never inspected is named as the user knows it.
    void tellsWhatGetsNoLabel()
    {
        // Of the five keys given, only 3000 and 3001 get labels. The duplicate, the
        // never-inspected device and the unknown one are reported on stderr, yet the run still
        // exits with 0.
        const TToolRun r = velmoraDb({"labels", m_home->dbPath, "--device", "3000", "3001", "3000", "1002", "999", "--stock", "a4-3x8",
                                      "--out", m_out});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY2(r.out.contains("2 Etiketten auf 1 Seite"), qPrintable(r.out));
        QVERIFY2(r.err.contains("Prüfling 3000 ist mehrfach angegeben; er bekommt ein Etikett."), qPrintable(r.err));
        // A never-inspected device is named by its number and name in parentheses, while an
        // unknown key has nothing to show but itself.
        QVERIFY2(r.err.contains(QRegularExpression("Kein Etikett für Prüfling 1002 \\(Nr\\. \\d+ .+\\): noch nie geprüft\\.")),
                 qPrintable(r.err));
        QVERIFY2(r.err.contains("Kein Etikett für Prüfling 999: unbekannt."), qPrintable(r.err));
    }
};

QTEST_MAIN(TestVelmoraDbLabels)
#include "tst_velmoradb_labels.moc"
