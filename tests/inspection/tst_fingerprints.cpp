// Records that prove they were not changed: the chain of fingerprints on a
// real database file, closed protocols with their corrections, and what a
// verification finds after changes made behind the program's back.
#include "ClosedInspections.h"
#include "DomainFixture.h"
#include "FingerprintCheck.h"
#include "Fingerprints.h"
#include "KeyRanges.h"
#include <QCryptographicHash>
#include <QtTest>

namespace {

using Kind = TFingerprintFinding::Kind;

// The canonical text of the demo's first inspection, as the README documents it.
const char kDemoInspection[] = "VELMORA-FINGERABDRUCK 2\n"
                               "ART=nachgetragen\n"
                               "ZEITPUNKT=2026-12-11 10:15:00.0000\n"
                               "PRUEFUNG=10001\n"
                               "VERSION=1\n"
                               "KUNDE=101\n"
                               "PRUEFLING=1001\n"
                               "BEZEICHNUNG=\n"
                               "PRUEFDATUM=2014-01-12 18:33:00.0000\n"
                               "NEXT_PRUEFDATUM=2014-07-12 18:33:00.0000\n"
                               "PRUEFER=11\n"
                               "PRUEFGERAET=12\n"
                               "SICHTPRUEFUNG_BESTANDEN=1\n"
                               "SCHUTZLEITWIDERSTAND=0.0600\n"
                               "SCHUTZLEITWIDERSTAND_BESTANDEN=1\n"
                               "ISOLATIONSPRUEFUNG=19.9900\n"
                               "ISOLATIONSPRUEFUNG_BESTANDEN=1\n"
                               "ERSATZABLEITSTROM=\n"
                               "ERSATZABLEITSTROM_BESTANDEN=\n"
                               "DIFFERENZSTROM=\n"
                               "DIFFERENZSTROM_BESTANDEN=\n"
                               "BERUEHRUNGSSTROM=\n"
                               "BERUEHRUNGSSTROM_BESTANDEN=\n"
                               "FUNKTIONSPRUEFUNG_BESTANDEN=1\n"
                               "BEMERKUNG=\n"
                               "VORHER=\n";

// Adds raw statements, single-value queries and protocol actions to DomainFixture, so that tests
// can change the database around the program and then verify the fingerprint chain.
struct ProtocolFixture : DomainFixture {
    // A statement as a database tool would run it, committed.
    void sql(const QString &statement)
    {
        TQuery q(&dm->Database);
        q.setSql(statement);
        q.execQuery();
        q.close();
        // Commits while keeping the transaction open, so the change is stored and the data
        // module's open datasets stay usable.
        dm->Transaction.commitRetaining();
    }
    QString text(const QString &select)
    {
        TQuery q(&dm->Database);
        q.setSql(select);
        q.execQuery();
        // An empty result gives an empty string; otherwise the first column of the first row.
        return q.eof() ? QString() : q.asString(0);
    }
    // Moves to an inspection of the printer.
    void select(int pruefungId)
    {
        QVERIFY(inspections().locate(QStringLiteral("ID"), qint64(pruefungId)));
    }
    // Prints (as far as the data module knows) the protocol of one inspection.
    void handOver(int pruefungId)
    {
        // Opening the report for one inspection and then closing the reported ones is what marks
        // it closed, as correctionKeepsTheEarlierVersion checks.
        dm->openReportPruefungenForInspection(pruefungId);
        dm->closeReportedInspections();
    }
    void changeRemark(int pruefungId, const QString &remark)
    {
        select(pruefungId);
        inspections().edit();
        inspection("BEMERKUNG")->setAsString(remark);
        inspections().post();
    }
    TFingerprintReport verify() { return verifyFingerprints(dm->Database); }
};

} // namespace

class TestFingerprints : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { prepareTestEnvironment(); }
    // Releases the pinned clock after every test, including failed ones, so later tests see real
    // time.
    void cleanup() { TClock::setFixedNow(QDateTime()); }

    // A file from before fingerprints: its inspections get them once, marked
    // as added later, in the documented canonical form.
    // The fingerprints are SHA-256 as anyone recomputes it.
    void digestsAreStandardSha256_data()
    {
        QTest::addColumn<QString>("text");
        // The input is hashed as UTF-8: the empty text, a short ASCII text, multi-byte characters
        // including three-byte ones, exactly one 64-byte block, and 1 MiB characters that become 2
        // MiB of bytes.
        QTest::newRow("empty") << QString();
        QTest::newRow("abc") << QStringLiteral("abc");
        QTest::newRow("umlauts and beyond Latin-1") << QStringLiteral("Prüfung Łukasiewicz € Ø\n");
        QTest::newRow("one block exactly") << QString(64, u'x');
        QTest::newRow("large") << QString(1 << 20, u'ä');
    }
    void digestsAreStandardSha256()
    {
        QFETCH(QString, text);
        QCOMPARE(sha256Hex(text),
                 QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex()));
    }
    void abcIsTheKnownDigest()
    {
        // A fixed digest checks sha256Hex against a known value rather than only against Qt's
        // result.
        QCOMPARE(sha256Hex(QStringLiteral("abc")), QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    }

    void summaryCountsFindings_data()
    {
        QTest::addColumn<int>("findings");
        QTest::addColumn<QString>("summary");
        // One finding takes the singular wording, any other count the plural.
        QTest::newRow("one") << 1 << "Bei der Prüfung der Fingerabdrücke wurde 1 Abweichung gefunden:";
        QTest::newRow("many") << 10002 << "Bei der Prüfung der Fingerabdrücke wurden 10002 Abweichungen gefunden:";
    }
    void summaryCountsFindings()
    {
        QFETCH(int, findings);
        QFETCH(QString, summary);
        TFingerprintReport report;
        for (int i = 0; i < findings; ++i)
            report.findings << TFingerprintFinding{TFingerprintFinding::Kind::Changed, i + 1, QStringLiteral("geändert")};
        // Only the first line of the report is the summary.
        QCOMPARE(report.text().section(u'\n', 0, 0), summary);
    }

    void olderFileGetsFingerprintsAddedLater()
    {
        // Pinned before the fixture opens the file, because the entries added later take their
        // time from the clock when the file is opened, and kDemoInspection expects that time.
        TClock::setFixedNow(QDateTime(QDate(2026, 12, 11), QTime(10, 15)));
        ProtocolFixture f;
        // The demo file holds two inspections without fingerprints; each gets one entry marked as
        // added later.
        QCOMPARE(f.scalar("SELECT COUNT(*) FROM FINGERABDRUECKE WHERE ART = 'nachgetragen'"), 2);
        QCOMPARE(f.text("SELECT INHALT FROM FINGERABDRUECKE WHERE NR = 1"), QString::fromUtf8(kDemoInspection));
        const QString expected =
            QString::fromLatin1(QCryptographicHash::hash(QByteArray(kDemoInspection), QCryptographicHash::Sha256).toHex());
        QCOMPARE(f.text("SELECT WERT FROM FINGERABDRUECKE WHERE NR = 1"), expected);
        // The second entry's VORHER is the hash of the first, which links the chain.
        QVERIFY(f.text("SELECT INHALT FROM FINGERABDRUECKE WHERE NR = 2").endsWith("VORHER=" + expected + "\n"));
        const TFingerprintReport report = f.verify();
        QVERIFY2(report.sound(), qPrintable(report.text()));
        QCOMPARE(report.addedLater, 2);
        QVERIFY(report.text().contains("2 Prüfungen wurden vor der Einführung der Fingerabdrücke gespeichert"));

        // Opening it again adds nothing: the two and the database's identity.
        f.dm->Database.close();
        QVERIFY(f.dm->Connect());
        // Three entries: the two inspections and the one naming the database's identity;
        // connecting again must not add more.
        QCOMPARE(f.scalar("SELECT COUNT(*) FROM FINGERABDRUECKE"), 3);
    }

    // Storing inspections, one after another, extends the chain in the
    // transaction of each post; texts keep their line breaks recomputable.
    void everyPostExtendsTheChain()
    {
        ProtocolFixture f;
        // Milliseconds are kept: 250 ms appear as .2500 in the stored text.
        TClock::setFixedNow(QDateTime(QDate(2026, 12, 10), QTime(9, 15, 30, 250)));
        for (const char *value : {"0,12", "0,13"}) {
            f.inspections().append();
            // Entered as 0,13 with a comma and stored in the text with a point and four decimals.
            f.inspection("SCHUTZLEITWIDERSTAND")->setEditText(QString::fromLatin1(value));
            f.inspection("BEMERKUNG")->setAsString(QStringLiteral("Stecker getauscht\nÖse \\ Zugentlastung"));
            f.inspections().post();
        }
        QCOMPARE(f.scalar("SELECT COUNT(*) FROM FINGERABDRUECKE WHERE ART = 'erfasst'"), 2);
        const QString content = f.text("SELECT FIRST 1 INHALT FROM FINGERABDRUECKE ORDER BY NR DESC");
        QVERIFY2(content.contains("SCHUTZLEITWIDERSTAND=0.1300\n"), qPrintable(content));
        QVERIFY(content.contains("PRUEFDATUM=2026-12-10 09:15:30.2500\n"));
        QVERIFY(content.contains("NEXT_PRUEFDATUM=2027-12-10 00:00:00.0000\n"));
        // A line break inside a value is written as \n and a backslash is doubled, so each value
        // stays on one line and the text can be rebuilt from the record.
        QVERIFY(content.contains("BEMERKUNG=Stecker getauscht\\nÖse \\\\ Zugentlastung\n"));
        QVERIFY2(f.verify().sound(), qPrintable(f.verify().text()));

        // An inspection changed before its protocol is handed over: a new
        // entry, still sound; deleting it leaves its deletion in the chain.
        f.changeRemark(10001, QStringLiteral("nachgemessen"));
        f.select(10001);
        f.inspections().deleteRecord();
        // Deleting an inspection still in editing adds a deletion entry instead of removing its
        // history.
        QCOMPARE(f.scalar("SELECT COUNT(*) FROM FINGERABDRUECKE WHERE ART = 'geloescht' AND PRUEFUNG_ID = 10001"), 1);
        QVERIFY2(f.verify().sound(), qPrintable(f.verify().text()));
    }

    // The bulk import fingerprints what it inserted, inside its transaction.
    void importedInspectionIsFingerprintedByKey()
    {
        ProtocolFixture f;
        TQuery q(&f.dm->Database);
        q.setSql("INSERT INTO PRUEFUNGEN (ID, PRUEFDATUM, NEXT_PRUEFDATUM, PRUEFER_ID, PRUEFGERAETE_ID, PRUEFLINGE_ID, "
                 "SICHTPRUEFUNG_BESTANDEN, FUNKTIONSPRUEFUNG_BESTANDEN) VALUES (20001, '2020-05-04 10:00', '2021-05-04', "
                 "11, 12, 1002, 1, 1)");
        q.execQuery();
        // Fingerprinted inside the same transaction as the insert, before the commit, as the bulk
        // import does.
        const QString value = fingerprintInspection(f.dm->Database, 20001);
        f.dm->Transaction.commitRetaining();
        // The latest entry for the inspection carries exactly the value returned at insert time.
        QCOMPARE(latestFingerprint(f.dm->Database, 20001)->value, value);
        QVERIFY2(f.verify().sound(), qPrintable(f.verify().text()));
    }

    // Changes behind the program's back, each found by the verification.
    void verificationFindsChanges_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("pruefungId");
        QTest::addColumn<QString>("shown");
        QTest::newRow("value changed") << "UPDATE PRUEFUNGEN SET SCHUTZLEITWIDERSTAND = 0.05 WHERE ID = 10001"
                                       << int(Kind::Changed) << 10001 << "Prüfung 10001: die gespeicherten Daten passen nicht";
        QTest::newRow("flag changed") << "UPDATE PRUEFUNGEN SET SICHTPRUEFUNG_BESTANDEN = 0 WHERE ID = 10002"
                                      << int(Kind::Changed) << 10002 << "Prüfung 10002";
        QTest::newRow("remark added") << "UPDATE PRUEFUNGEN SET BEMERKUNG = 'alles gut' WHERE ID = 10002"
                                      << int(Kind::Changed) << 10002 << "Prüfung 10002";
        QTest::newRow("inspector swapped") << "UPDATE PRUEFUNGEN SET PRUEFGERAETE_ID = 11 WHERE ID = 10001"
                                           << int(Kind::Changed) << 10001 << "Prüfung 10001";
        QTest::newRow("device moved to another customer")
            << "UPDATE PRUEFLINGE SET KUNDEN_ID = 102 WHERE ID = 1001" << int(Kind::Changed) << 10001 << "Prüfung 10001";
        QTest::newRow("inspection deleted") << "DELETE FROM PRUEFUNGEN WHERE ID = 10002" << int(Kind::Missing) << 10002
                                            << "Prüfung 10002 fehlt";
        QTest::newRow("inspection inserted")
            << "INSERT INTO PRUEFUNGEN (ID, PRUEFDATUM, NEXT_PRUEFDATUM, PRUEFER_ID, PRUEFGERAETE_ID, PRUEFLINGE_ID) "
               "VALUES (10050, '2015-01-01', '2016-01-01', 11, 12, 1002)"
            << int(Kind::Unfingerprinted) << 10050 << "Prüfung 10050 hat keinen Fingerabdruck";
        // A missing number in the chain is a gap, even though no inspection changed.
        QTest::newRow("entry removed") << "DELETE FROM FINGERABDRUECKE WHERE NR = 1" << int(Kind::Gap) << 0
                                       << "Lücke in der Kette: Eintrag 1 fehlt.";
        // Rewriting an entry's text breaks its stored hash, and with it the link to the next
        // entry.
        QTest::newRow("entry rewritten") << "UPDATE FINGERABDRUECKE SET INHALT = 'x' WHERE NR = 2" << int(Kind::Broken)
                                         << 10002 << "Eintrag 2 (Prüfung 10002) wurde verändert";
        // The columns beside the hashed text are not evidence: a deletion
        // cannot be passed off as one through them.
        QTest::newRow("deletion hidden by the kind column")
            << "DELETE FROM PRUEFUNGEN WHERE ID = 10002; UPDATE FINGERABDRUECKE SET ART = 'geloescht' WHERE PRUEFUNG_ID = 10002"
            << int(Kind::Missing) << 10002 << "Prüfung 10002 fehlt";
        // The database's identity: kept readable and named by an entry of
        // the chain; neither can go or change alone.
        QTest::newRow("identity changed")
            << "UPDATE DATENBANK_KENNUNG SET KENNUNG = '0123456789abcdef0123456789abcdef'" << int(Kind::Identity) << 0
            << "Die Kennung der Datenbank (0123456789abcdef0123456789abcdef) ist nicht die, die die Kette nennt";
        QTest::newRow("identity removed") << "DELETE FROM DATENBANK_KENNUNG" << int(Kind::Identity) << 0
                                          << "Die Kennung der Datenbank fehlt";
        QTest::newRow("identity entry deleted") << "DELETE FROM FINGERABDRUECKE WHERE ART = 'identitaet'"
                                                << int(Kind::Identity) << 0
                                                << "Die Kette enthält keinen Eintrag mit der Kennung der Datenbank";
        QTest::newRow("identity entry given to an inspection")
            << "UPDATE FINGERABDRUECKE SET PRUEFUNG_ID = 10001 WHERE ART = 'identitaet'" << int(Kind::Broken) << 0
            << "seine Spalten sagen etwas anderes als sein Inhalt";
        // The inspection named in an entry's columns must agree with the one in its text.
        QTest::newRow("entry moved to another inspection")
            << "UPDATE FINGERABDRUECKE SET PRUEFUNG_ID = 10001 WHERE NR = 2" << int(Kind::Broken) << 10002
            << "Eintrag 2 (Prüfung 10002) wurde verändert: seine Spalten sagen etwas anderes";
    }
    void verificationFindsChanges()
    {
        QFETCH(QString, statement);
        QFETCH(int, kind);
        QFETCH(int, pruefungId);
        QFETCH(QString, shown);
        ProtocolFixture f;
        // Gives the device-moving row a second customer to move to; the check right after confirms
        // the chain is sound before any change.
        f.sql("INSERT INTO KUNDEN (ID, NAME) VALUES (102, 'Zweitkunde')");
        QVERIFY(f.verify().sound());
        // Several statements in a row are split at semicolons and each is committed on its own.
        for (const QString &one : statement.split(u';'))
            f.sql(one.trimmed());
        const TFingerprintReport report = f.verify();
        QVERIFY(!report.sound());
        const bool found = std::any_of(report.findings.cbegin(), report.findings.cend(), [&](const TFingerprintFinding &x) {
            return int(x.kind) == kind && x.pruefungId == pruefungId;
        });
        QVERIFY2(found, qPrintable(report.text()));
        QVERIFY2(report.text().contains(shown), qPrintable(report.text()));
    }

    // Once its protocol is handed over, a change asks for its reason, keeps
    // the earlier version and still verifies.
    void correctionKeepsTheEarlierVersion()
    {
        ProtocolFixture f;
        f.handOver(10002);
        // Only the handed-over inspection is closed; 10001 stays open for editing without a
        // reason.
        QVERIFY(isInspectionClosed(f.dm->Database, 10002));
        QVERIFY(!isInspectionClosed(f.dm->Database, 10001));
        TClock::setFixedNow(QDateTime(QDate(2026, 12, 10), QTime(14, 3)));
        // The reason is queued before the post, because the post asks for it.
        f.dialogs.texts.enqueue(QStringLiteral("Messwert falsch abgelesen"));
        f.select(10002);
        f.inspections().edit();
        f.inspection("SCHUTZLEITWIDERSTAND")->setEditText("0,08");
        f.inspections().post();
        QCOMPARE(f.dialogs.shown.last().caption, QStringLiteral("Grund der Korrektur"));
        // The earlier version, with its old value 0.07, is stored as version 1.
        QCOMPARE(f.scalar("SELECT COUNT(*) FROM PRUEFUNGEN_VERSIONEN WHERE PRUEFUNG_ID = 10002 AND VERSION = 1 AND "
                          "SCHUTZLEITWIDERSTAND = 0.07"),
                 1);
        QCOMPARE(f.text("SELECT GRUND FROM PRUEFUNGEN_VERSIONEN WHERE PRUEFUNG_ID = 10002"), QString("Messwert falsch abgelesen"));
        const auto entry = latestFingerprint(f.dm->Database, 10002);
        QCOMPARE(entry->kind, QString("korrigiert"));
        QCOMPARE(entry->version, 2);
        QVERIFY2(entry->content.contains("\nZEITPUNKT=2026-12-10 14:03:00.0000\n"), qPrintable(entry->content));
        // The correction's text ends with its time, its reason and the hash of the entry before
        // it, so the chain stays linked.
        QVERIFY2(entry->content.endsWith("BEMERKUNG=\nKORRIGIERT=2026-12-10 14:03:00.0000\nGRUND=Messwert falsch abgelesen\n"
                                         "VORHER=" + f.text("SELECT WERT FROM FINGERABDRUECKE WHERE NR = " +
                                                            QString::number(entry->nr - 1)) + "\n"),
                 qPrintable(entry->content));
        const TFingerprintReport report = f.verify();
        QVERIFY2(report.sound(), qPrintable(report.text()));
        // The report counts the correction without calling it a finding.
        QCOMPARE(report.corrected, 1);

        // The protocol now says so.
        f.dm->openReportPruefungenForInspection(10002);
        TDataSet &r = f.dm->dsetReportPruefungen;
        QCOMPARE(r.fieldByName("Korrektur")->asString(), QString("Korrigiert am 10.12.2026 14:03 Grund: Messwert falsch abgelesen"));
        QCOMPARE(r.fieldByName("Version")->asString(), QString("Version 2"));
        QCOMPARE(r.fieldByName("Fingerabdruck")->asString(), entry->value);
        // The QR content joins the inspection key and the full fingerprint.
        QCOMPARE(r.fieldByName("QrInhalt")->asString(), QString("VPF1;P10002;H" + entry->value));
        QCOMPARE(r.fieldByName("FingerabdruckKurz")->asString(), shortFingerprint(entry->value));

        // A second correction is version 3; the never-reported one stays as before.
        f.dialogs.texts.enqueue(QStringLiteral("Bemerkung ergänzt"));
        f.changeRemark(10002, QStringLiteral("Gehäuse gerissen"));
        // Each further correction of a closed inspection raises the version by one.
        QCOMPARE(latestFingerprint(f.dm->Database, 10002)->version, 3);
        const qsizetype asked = f.dialogs.shown.size();
        f.changeRemark(10001, QStringLiteral("ohne Frage"));
        // Changing the never-reported inspection asks nothing, so the number of shown dialogs
        // stays the same.
        QCOMPARE(f.dialogs.shown.size(), asked);
        QCOMPARE(latestFingerprint(f.dm->Database, 10001)->kind, QString("erfasst"));
        QVERIFY(f.verify().sound());
    }

    // Handing a protocol over closes its inspection and names it in one
    // entry of the chain; handing it over again adds nothing.
    void closingIsNamedInTheChain()
    {
        ProtocolFixture f;
        // A closing entry belongs to no single inspection, so its PRUEFUNG_ID is 0 and its text
        // names the inspections.
        const QString closings = "SELECT COUNT(*) FROM FINGERABDRUECKE WHERE ART = 'abgeschlossen' AND PRUEFUNG_ID = 0";
        f.handOver(10002);
        QCOMPARE(f.scalar(closings), 1);
        QVERIFY(f.text("SELECT FIRST 1 INHALT FROM FINGERABDRUECKE ORDER BY NR DESC").contains("\nPRUEFUNGEN=10002\n"));
        // Handing the same protocol over again finds it already closed and adds no entry.
        f.handOver(10002);
        QCOMPARE(f.scalar(closings), 1);
        QVERIFY2(f.verify().sound(), qPrintable(f.verify().text()));
    }

    // A closing entry names long runs of keys short.
    void keyRangesAreShort_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("text");
        QList<int> many;
        // Descending order, so keyRangesText has to sort the keys itself.
        for (int id = 3000; id >= 1; --id)
            many << id;
        QTest::newRow("none") << QList<int>{} << "";
        QTest::newRow("one") << QList<int>{10002} << "10002";
        // Duplicates collapse and order does not matter: 5, 5, 6, 7 give 5-7, and 9 stands alone.
        QTest::newRow("twice and unordered") << QList<int>{7, 5, 6, 5, 9} << "5-7,9";
        // 3005 is appended after the run of 3000 keys, which becomes a single range.
        QTest::newRow("long run") << (many << 3005) << "1-3000,3005";
    }
    void keyRangesAreShort()
    {
        QFETCH(QList<int>, keys);
        QFETCH(QString, text);
        QCOMPARE(keyRangesText(keys), text);
        const auto ranges = keyRangesOf(text);
        QVERIFY(ranges);
        QList<int> back;
        // Expanding the parsed ranges and writing them again must give the same text, so text and
        // parse agree.
        for (const auto &[from, to] : *ranges)
            for (int id = from; id <= to; ++id)
                back << id;
        QCOMPARE(keyRangesText(back), text);
        // A reversed range and text that is not a number are refused.
        QVERIFY(!keyRangesOf(u"5-3"));
        QVERIFY(!keyRangesOf(u"x"));
    }

    // Without a reason nothing is stored and the record stays in editing.
    void correctionWithoutReasonIsNotStored_data()
    {
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<QString>("message");
        QTest::newRow("cancelled") << true << QString();
        QTest::newRow("empty reason") << false << "Ohne Grund der Korrektur wird die Änderung nicht gespeichert.";
    }
    void correctionWithoutReasonIsNotStored()
    {
        QFETCH(bool, cancelled);
        QFETCH(QString, message);
        ProtocolFixture f;
        f.handOver(10002);
        // In the cancelled row no text is queued, so the reason dialog is left without an answer;
        // blanks count as no reason.
        if (!cancelled)
            f.dialogs.texts.enqueue(QStringLiteral("   "));
        f.select(10002);
        f.inspections().edit();
        f.inspection("SCHUTZLEITWIDERSTAND")->setEditText("0,09");
        // The post aborts and the record stays in Edit, so the user can still give a reason or
        // cancel.
        QVERIFY_THROWS_EXCEPTION(EAbort, f.inspections().post());
        QCOMPARE(f.inspections().state(), TDataSetState::Edit);
        QCOMPARE(f.dialogs.messages().contains(message), !message.isEmpty());
        QCOMPARE(f.scalar("SELECT COUNT(*) FROM PRUEFUNGEN_VERSIONEN"), 0);
        f.inspections().cancel();
        // The stored value is still 0.07, read as 7 after multiplying by 100 to get a whole
        // number.
        QCOMPARE(f.scalar("SELECT SCHUTZLEITWIDERSTAND * 100 FROM PRUEFUNGEN WHERE ID = 10002"), 7);
        QVERIFY(f.verify().sound());
    }

    // A closed inspection, and a device with one, cannot be deleted.
    void closedInspectionCannotBeDeleted()
    {
        ProtocolFixture f;
        f.handOver(10001);
        f.select(10001);
        QVERIFY_THROWS_EXCEPTION(EAbort, f.inspections().deleteRecord());
        QVERIFY(f.dialogs.messages().last().startsWith("Diese Prüfung ist abgeschlossen"));
        QVERIFY(f.dm->dsetPrueflinge.locate("ID", qint64(1001)));
        // A device is refused as well while any of its inspections is closed.
        QVERIFY_THROWS_EXCEPTION(EAbort, f.devices().deleteRecord());
        QVERIFY(f.dialogs.messages().last().startsWith("Dieser Prüfling hat abgeschlossene Prüfungen"));
        QCOMPARE(f.scalar("SELECT COUNT(*) FROM PRUEFUNGEN"), 2);

        // The other device, with an inspection never reported, goes with it.
        f.sql("INSERT INTO PRUEFUNGEN (ID, PRUEFDATUM, NEXT_PRUEFDATUM, PRUEFER_ID, PRUEFGERAETE_ID, PRUEFLINGE_ID) "
              "VALUES (10060, '2015-01-01', '2016-01-01', 11, 12, 1002)");
        // The inserted inspection is fingerprinted so the chain holds it before the device is
        // deleted.
        fingerprintInspection(f.dm->Database, 10060);
        f.dm->Transaction.commitRetaining();
        QVERIFY(f.dm->dsetPrueflinge.locate("ID", qint64(1002)));
        // Deleting device 1002 removes its unreported inspection too, which leaves a deletion
        // entry and keeps the chain sound.
        f.devices().deleteRecord();
        QCOMPARE(latestFingerprint(f.dm->Database, 10060)->kind, QString("geloescht"));
        QVERIFY2(f.verify().sound(), qPrintable(f.verify().text()));
    }
};

QTEST_GUILESS_MAIN(TestFingerprints)
#include "tst_fingerprints.moc"
