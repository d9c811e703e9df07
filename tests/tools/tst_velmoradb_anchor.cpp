// "velmora-db anchor" and "verify --anchor" on real files in a folder with
// an umlaut and a space: an anchor stays valid while the chain grows, and
// shows a chain that someone with full access computed anew after a change,
// which verify alone cannot see.
#include "VerifyFiles.h"
#include "Fingerprints.h"
#include "ScriptedDialogs.h"
#include <QtTest>

namespace {

// What someone with full access does to hide a change: every entry's text
// and value computed anew from the stored data, each naming the one before.
void recomputeChain(const Files &f)
{
    // Reads every entry in NR order first, then rewrites them all in one transaction committed at
    // the end.
    TDatabase database;
    TTransaction t(&database);
    attach(database, f.db());
    TQuery entries(&database);
    entries.setSql("SELECT NR, PRUEFUNG_ID, ART, ERSTELLT FROM FINGERABDRUECKE ORDER BY NR");
    QList<std::tuple<qint64, int, FingerprintKind, QDateTime>> rows;
    for (entries.execQuery(); !entries.eof(); entries.next())
        rows.append({entries.asInteger(0), int(entries.asInteger(1)), *fingerprintKindFromText(entries.asString(2)),
                     entries.asDateTime(3)});
    // The cursor is closed before any UPDATE runs.
    entries.close();
    TQuery rewrite(&database);
    rewrite.setSql("UPDATE FINGERABDRUECKE SET INHALT = :INHALT, WERT = :WERT WHERE NR = :NR");
    // The first entry links to an empty value, so its content ends in "VORHER=\n".
    QString previous;
    TQuery identity(&database);
    identity.setSql("SELECT KENNUNG FROM DATENBANK_KENNUNG");
    identity.execQuery();
    const QString databaseIdentity = identity.asString(0);
    identity.close();
    for (const auto &[nr, pruefungId, kind, created] : rows) {
        // Identity entries are rebuilt from the stored identity and their creation time, and the
        // others from the inspection's current data. A changed inspection therefore gets a new
        // body.
        const QString body = kind == FingerprintKind::Identity ? canonicalIdentityBody(databaseIdentity, created)
                                                               : canonicalInspectionBody(database, pruefungId, kind, created);
        // Entry 1 becomes B1+"VORHER=\n" with value H1 = sha256 of that text. Entry 2 becomes
        // B2+"VORHER="+H1+"\n", and so on, so every value depends on all earlier ones.
        const QString content = body + "VORHER=" + previous + "\n";
        previous = sha256Hex(content);
        rewrite.paramByName("INHALT").setAsString(content);
        rewrite.paramByName("WERT").setAsString(previous);
        rewrite.paramByName("NR").setAsInteger(nr);
        rewrite.execQuery();
    }
    t.commit();
}

// A change saved in the program: the chain grows by one.
void saveInProgram(const Files &f)
{
    // While this object lives, any dialog the save raises gets scripted answers. Its destructor
    // restores the previous dialogs on return.
    TScriptedDialogs dialogs;
    saveInsulationInProgram(f.db());
}

void writeText(const QString &path, const QByteArray &text)
{
    QFile out(path);
    // On failure QVERIFY returns only from this helper, and the test goes on.
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(text);
}

// The anchor of the file, written with --out, dated 1 March 2026 so that
// its findings name a known day.
QString anchorOf(Files &f)
{
    const QString path = f.file("Anker März.txt");
    const TToolRun r = velmoraDb({"anchor", f.db(), "--out", path});
    if (r.exitCode != 0)
        return {};
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(in.readAll());
    in.close();
    // A fixed creation time makes the finding's text name 01.03.2026, which
    // verifyAgainstAnchor_data expects.
    text.replace(QRegularExpression("ERSTELLT=[^\n]*"), "ERSTELLT=2026-03-01T09:30:00");
    writeText(path, text.toUtf8());
    return path;
}

} // namespace

class TestVelmoraDbAnchor : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { prepareTestEnvironment(); }

    void anchorNamesTheHead()
    {
        Files f;
        // The upgrade gives the file its fingerprint chain. Without it, anchor refuses, as refuses
        // shows.
        QCOMPARE(velmoraDb({"upgrade", f.db()}).exitCode, 0);
        saveInProgram(f);
        const TToolRun r = velmoraDb({"anchor", f.db()});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
        // Five lines: the header, the database, the creation time, the entry count and the head.
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines[0], QStringLiteral("VELMORA-ANKER 1"));
        QCOMPARE(lines[1], "DATENBANK=" + f.db());
        // mid(9) strips "ERSTELLT=", which is nine characters.
        QVERIFY(QDateTime::fromString(lines[2].mid(9), Qt::ISODate).isValid());
        // The demo's two inspections, the database's identity, the save.
        QCOMPARE(lines[3], QStringLiteral("EINTRAEGE=4"));
        // mid(5) strips "KOPF=". The head must equal the value of entry 4, the newest.
        const QString head = lines[4].mid(5);
        QCOMPARE(f.scalar("SELECT COUNT(*) FROM FINGERABDRUECKE WHERE NR = 4 AND WERT = '" + head + "'"), 1);
    }

    // The text and, beside it, the page to sign and file.
    void outWritesTextAndPage()
    {
        Files f;
        QCOMPARE(velmoraDb({"upgrade", f.db()}).exitCode, 0);
        const QString text = f.file("Anker März.txt");
        const TToolRun r = velmoraDb({"anchor", f.db(), "--out", text});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QString pdf = f.file("Anker März.pdf");
        // The PDF name comes from the text file's name with .pdf in place of .txt, in the same
        // folder.
        QCOMPARE(r.out.trimmed(), QStringLiteral("Anker geschrieben: %1 und %2").arg(text, pdf));
        QFile in(text);
        QVERIFY(in.open(QIODevice::ReadOnly));
        const QString head = QString::fromUtf8(in.readAll()).section("KOPF=", 1).trimmed();
        // 64 hexadecimal characters are a SHA-256 value.
        QCOMPARE(head.size(), 64);
        const QString page = runTool("pdftotext", {"-layout", pdf, "-"}).out.simplified();
        QVERIFY2(page.contains("Anker der Fingerabdrücke"), qPrintable(page));
        // Without a save there are three entries, so the page counts 3.
        QVERIFY2(page.contains("Einträge: 3"), qPrintable(page));
        // The page prints the head in groups of eight characters.
        QVERIFY2(page.contains("Kopf: " + head.left(8) + ' ' + head.mid(8, 8)), qPrintable(page));
        QVERIFY2(page.contains(head.right(8)), qPrintable(page));
        QVERIFY2(page.contains("Unterschrift / Datum: ____"), qPrintable(page));
    }

    void verifyAgainstAnchor_data()
    {
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("verifyAlone");
        QTest::addColumn<int>("withAnchor");
        QTest::addColumn<QString>("finding");
        QTest::newRow("nothing") << "" << 0 << 0 << "";
        QTest::newRow("more inspections saved") << "saved" << 0 << 0 << "";
        // The recomputed chain is consistent in itself, so verify alone exits 0. Only the anchor
        // shows that entry 3's value changed.
        QTest::newRow("chain computed anew after a change")
            << "recomputed" << 0 << 1
            << "Der Anker vom 01.03.2026 passt nicht mehr: Eintrag 3 hat einen anderen Fingerabdruck";
        QTest::newRow("anchored entry deleted")
            << "deleted" << 1 << 1 << "Der Anker vom 01.03.2026 passt nicht mehr: Eintrag 3 fehlt in der Kette.";
    }
    void verifyAgainstAnchor()
    {
        QFETCH(QString, after);
        QFETCH(int, verifyAlone);
        QFETCH(int, withAnchor);
        QFETCH(QString, finding);
        Files f;
        QCOMPARE(velmoraDb({"upgrade", f.db()}).exitCode, 0);
        const QString anchor = anchorOf(f);
        QVERIFY(!anchor.isEmpty());
        if (after == u"saved") {
            saveInProgram(f);
        } else if (after == u"recomputed") {
            // This changes inspection 10001's data, which recomputeChain then covers with fresh
            // values.
            f.sql("UPDATE PRUEFUNGEN SET SCHUTZLEITWIDERSTAND = 0.01 WHERE ID = 10001");
            recomputeChain(f);
        } else if (after == u"deleted") {
            // Entry 3 is the head the anchor recorded, since the anchor was taken with three
            // entries.
            f.sql("DELETE FROM FINGERABDRUECKE WHERE NR = 3");
        }
        TToolRun r = velmoraDb({"verify", f.db()});
        QVERIFY2(r.exitCode == verifyAlone, qPrintable(r.out + r.err));
        r = velmoraDb({"verify", f.db(), "--anchor", anchor});
        QVERIFY2(r.exitCode == withAnchor, qPrintable(r.out + r.err));
        if (!finding.isEmpty())
            QVERIFY2(r.out.contains("- " + finding), qPrintable(r.out));
    }

    void unreadableAnchor_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        const QByteArray whole = "VELMORA-ANKER 1\nDATENBANK=a.fdb\nERSTELLT=2026-03-01T09:30:00\nEINTRAEGE=2\nKOPF=" +
                                 QByteArray(64, 'a') + "\n";
        // Keeps "KOPF=" and only 15 of the 64 characters.
        QTest::newRow("truncated") << whole.left(whole.indexOf("KOPF=") + 20) << "kann nicht gelesen werden: Die Datei ist kein";
        // The explicit length of 11 keeps the embedded zero bytes.
        QTest::newRow("garbled") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0", 11) << "kann nicht gelesen werden: Die Datei ist kein";
        QTest::newRow("empty") << QByteArray() << "kann nicht gelesen werden: Die Datei ist kein";
        QTest::newRow("no number") << QByteArray(whole).replace("EINTRAEGE=2", "EINTRAEGE=zwei") << "Die Datei ist kein";
        // The content "-" means no file is written, so the anchor path does not exist.
        QTest::newRow("missing") << QByteArray("-") << "gibt es nicht.";
    }
    void unreadableAnchor()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        Files f;
        QCOMPARE(velmoraDb({"upgrade", f.db()}).exitCode, 0);
        const QString anchor = f.file("Anker kaputt.txt");
        if (content != "-")
            writeText(anchor, content);
        const TToolRun r = velmoraDb({"verify", f.db(), "--anchor", anchor});
        // An unreadable or missing anchor exits with 2 and writes nothing to standard output.
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QVERIFY(r.out.isEmpty());
    }

    // Into a folder that does not exist: said in German, and no file at all.
    void outIntoMissingFolder()
    {
        Files f;
        QCOMPARE(velmoraDb({"upgrade", f.db()}).exitCode, 0);
        const QString folder = f.file("fehlt");
        const TToolRun r = velmoraDb({"anchor", f.db(), "--out", folder + "/anker.txt"});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("Den Ordner von"), qPrintable(r.err));
        QVERIFY2(r.err.contains("gibt es nicht."), qPrintable(r.err));
        // Neither the folder nor the text or PDF file may be created.
        QVERIFY(!QFileInfo::exists(folder));
        // Only the database file remains in the test's folder.
        QCOMPARE(QDir(f.file("")).entryList(QDir::Files), QStringList{"VELMORA.FDB"});
    }

    void refuses_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("upgraded");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        // Call errors exit with 2; problems with the file exit with 1.
        QTest::newRow("without file") << QStringList{"anchor"} << true << 2 << "Aufruf:";
        QTest::newRow("--out without file") << QStringList{"anchor", "DB", "--out"} << true << 2 << "--out ohne Datei";
        QTest::newRow("--out naming the page") << QStringList{"anchor", "DB", "--out", "anker.pdf"} << true << 2
                                                << "die PDF-Datei entsteht daneben";
        QTest::newRow("--anchor without file") << QStringList{"verify", "DB", "--anchor"} << true << 2 << "--anchor ohne Datei";
        QTest::newRow("missing database") << QStringList{"anchor", "fehlt.fdb"} << true << 1 << "Die Datei fehlt.fdb gibt es nicht.";
        QTest::newRow("file from before fingerprints") << QStringList{"anchor", "DB"} << false << 1
                                                       << "hat noch keine Fingerabdrücke";
    }
    void refuses()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, upgraded);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        Files f;
        if (upgraded)
            QCOMPARE(velmoraDb({"upgrade", f.db()}).exitCode, 0);
        // The anchored pattern replaces only the exact argument "DB", leaving names such as
        // "fehlt.fdb" and "anker.pdf" as they are.
        args.replaceInStrings(QRegularExpression("^DB$"), f.db());
        const TToolRun r = velmoraDb(args);
        QCOMPARE(r.exitCode, exitCode);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QVERIFY(r.out.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestVelmoraDbAnchor)
#include "tst_velmoradb_anchor.moc"
