// "velmora-db verify-pdf" against a PDF editor: a printed protocol changed
// in ways that leave its text, as pdftotext reads it, still holding the
// protocol is refused, naming the inspection; the file as printed (one
// protocol or the protocols of a day) verifies, and the database is only
// read.
#include "QdfCopy.h"
#include "VerifyFiles.h"
#include <QRegularExpression>
#include <QStringEncoder>
#include <functional>
#include <QtTest>

namespace {

enum class Attack { ActualText, LineAboveHeader, ExtraPage, Annotation, ExtraContentStream, ChangedTitle, ChangedXmpTitle, ChangedSecondPage };

QString firstLine(const QString &pdf)
{
    const QStringList lines = runTool("pdftotext", {"-enc", "UTF-8", pdf, "-"}).out.split(u'\n', Qt::SkipEmptyParts);
    return lines.value(0);
}

// The first text object of the first page draws another first letter;
// an /ActualText of what it drew before tells text extraction the old text.
QByteArray actualTextOverChangedGlyph(QByteArray qdf, const QString &shownBefore)
{
    const qsizetype begin = qdf.indexOf("\nBT\n");
    const qsizetype end = qdf.indexOf("\nET\n", begin);
    const qsizetype glyph = qdf.indexOf("> Tj", begin) - 1; // the last digit of the first glyph
    if (begin < 0 || end < 0 || glyph < begin || glyph > end)
        return {};
    qdf[glyph] = qdf[glyph] == '1' ? '2' : '1';
    qdf.insert(end + 4, "EMC\n");
    QStringEncoder utf16(QStringEncoder::Utf16BE); // with a byte order mark, as PDF text strings are written
    const QByteArray text = QByteArray("\xfe\xff") + QByteArray(utf16(shownBefore));
    qdf.insert(begin + 1, "/Span << /ActualText <" + text.toHex() + "> >> BDC\n");
    return qdf;
}

// A line drawn with the header's font above the header.
QByteArray lineAboveHeader(QByteArray qdf)
{
    const qsizetype begin = qdf.indexOf("\nBT\n");
    return begin < 0 ? QByteArray() : qdf.insert(begin + 1, "BT\n/F11 39 Tf 1 0 0 -1 0 0 Tm\n108 -60 Td <0001> Tj 30 0 Td <0002> Tj\nET\n");
}

QByteArray annotation(QByteArray qdf)
{
    static const QRegularExpression annots(QStringLiteral("/Annots [0-9]+ 0 R"));
    const QRegularExpressionMatch m = annots.match(QString::fromLatin1(qdf));
    if (!m.hasMatch())
        return {};
    return qdf.replace(m.capturedStart(), m.capturedLength(),
                       "/Annots [ << /Type /Annot /Subtype /FreeText /Rect [ 300 700 400 740 ] /Contents (0,08) "
                       "/DA (/Helv 12 Tf 0 g) >> ]");
}

// A white box over part of the first page, in a stream of its own (with
// its length in an object of its own, as qpdf writes streams): the text
// stays, what is seen changes. Edited from the end, so that the places
// found stay valid.
QByteArray extraContentStream(QByteArray qdf)
{
    static const QRegularExpression contents(QStringLiteral("/Contents ([0-9]+ 0 R)"));
    static const QRegularExpression size(QStringLiteral("/Size ([0-9]+)"));
    const QString text = QString::fromLatin1(qdf);
    const QRegularExpressionMatch c = contents.match(text);
    const QRegularExpressionMatch s = size.match(text);
    const qsizetype xref = qdf.lastIndexOf("\nxref\n");
    if (!c.hasMatch() || !s.hasMatch() || xref < c.capturedEnd() || s.capturedStart() < xref)
        return {};
    const int stream = s.captured(1).toInt();
    const QByteArray box = "1 1 1 rg 100 400 200 30 re f\n";
    qdf.replace(s.capturedStart(1), s.capturedLength(1), QByteArray::number(stream + 2));
    qdf.insert(xref + 1, QStringLiteral("%1 0 obj\n<<\n  /Length %2 0 R\n>>\nstream\n%3endstream\nendobj\n\n%2 0 obj\n%4\nendobj\n\n")
                             .arg(stream)
                             .arg(stream + 1)
                             .arg(QString::fromLatin1(box))
                             .arg(box.size())
                             .toLatin1());
    return qdf.replace(c.capturedStart(), c.capturedLength(), QStringLiteral("/Contents [ %1 %2 0 R ]").arg(c.captured(1)).arg(stream).toLatin1());
}

QByteArray changedTitle(QByteArray qdf)
{
    static const QRegularExpression title(QStringLiteral("/Title <[0-9a-f]+>"));
    const QRegularExpressionMatch m = title.match(QString::fromLatin1(qdf));
    return m.hasMatch() ? qdf.replace(m.capturedStart(), m.capturedLength(), "/Title (Protokoll)") : QByteArray();
}

// The title in the XML metadata beside the document information.
QByteArray changedXmpTitle(QByteArray qdf)
{
    static const QRegularExpression title(QStringLiteral("<dc:title><rdf:Alt><rdf:li xml:lang='x-default'>([^<]*)<"));
    const QRegularExpressionMatch m = title.match(QString::fromUtf8(qdf));
    return m.hasMatch() ? qdf.replace(m.captured(1).toUtf8(), "Protokoll") : QByteArray();
}

// The first glyph of the second page's first text object becomes its
// neighbour.
QByteArray changedSecondPage(QByteArray qdf)
{
    const qsizetype page = qdf.indexOf("%% Contents for page 2");
    const qsizetype glyph = qdf.indexOf("> Tj", qdf.indexOf("\nBT\n", page)) - 1;
    if (page < 0 || glyph < page)
        return {};
    qdf[glyph] = qdf[glyph] == '1' ? '2' : '1';
    return qdf;
}

QString attackedCopy(const QString &pdf, Attack attack, const QString &target)
{
    if (attack == Attack::ExtraPage)
        return runTool("qpdf", {"--pages", pdf, "1-z", pdf, "1", "--", pdf, target}).exitCode == 0 ? target : QString();
    const QMap<Attack, std::function<QByteArray(QByteArray)>> edits = {
        {Attack::ActualText, [&pdf](QByteArray qdf) { return actualTextOverChangedGlyph(std::move(qdf), firstLine(pdf)); }},
        {Attack::LineAboveHeader, lineAboveHeader},
        {Attack::Annotation, annotation},
        {Attack::ExtraContentStream, extraContentStream},
        {Attack::ChangedTitle, changedTitle},
        {Attack::ChangedXmpTitle, changedXmpTitle},
        {Attack::ChangedSecondPage, changedSecondPage}};
    return fixedQdf(edits.value(attack)(qdfOf(pdf)), target);
}

// Inspection 10001 moved to the day of 10002, before fingerprints exist:
// the day's report holds both protocols.
QString protocolsOfADay(Files &f, const QString &name)
{
    f.sql("UPDATE PRUEFUNGEN SET PRUEFDATUM = (SELECT PRUEFDATUM FROM PRUEFUNGEN WHERE ID = 10002) WHERE ID = 10001");
    const QString pdf = f.file(name);
    const TToolRun r = velmoraDb({"report", f.db(), "--day", "101", "2014-07-10", "--out", pdf});
    return r.exitCode == 0 ? pdf : QString();
}

int pageCount(const QString &pdf)
{
    static const QRegularExpression pages(QStringLiteral("Pages:\\s+([0-9]+)"));
    return pages.match(runTool("pdfinfo", {pdf}).out).captured(1).toInt();
}

} // namespace

Q_DECLARE_METATYPE(Attack)

class TestVelmoraDbVerifyPdf : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { prepareTestEnvironment(); }

    void printedFileVerifies_data()
    {
        QTest::addColumn<bool>("day");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("one protocol") << false
                                      << QStringList{"Prüfung 10002 (Version 1): das Protokoll stimmt mit der Datenbank überein."};
        QTest::newRow("protocols of a day") << true
                                            << QStringList{"Prüfung 10001 (Version 1): das Protokoll stimmt mit der Datenbank überein.",
                                                           "Prüfung 10002 (Version 1): das Protokoll stimmt mit der Datenbank überein."};
    }
    void printedFileVerifies()
    {
        QFETCH(bool, day);
        QFETCH(QStringList, shown);
        Files f;
        const QString pdf = day ? protocolsOfADay(f, "tag.pdf") : f.protocol(10002, "protokoll.pdf");
        QVERIFY(!pdf.isEmpty());
        if (day)
            QCOMPARE(pageCount(pdf), 2);
        const TToolRun r = velmoraDb({"verify-pdf", f.db(), pdf});
        QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
        for (const QString &line : shown)
            QVERIFY2(r.out.contains(line), qPrintable(r.out));
    }

    void editedFileIsRefused_data()
    {
        QTest::addColumn<Attack>("attack");
        QTest::addColumn<bool>("day");
        QTest::addColumn<QString>("shown");
        QTest::newRow("ActualText over a changed letter")
            << Attack::ActualText << false
            << "Prüfung 10002: Das Protokoll enthält ersetzten Text (/ActualText); die Datei wurde nachträglich bearbeitet.";
        QTest::newRow("line above the header") << Attack::LineAboveHeader << false
                                               << "Prüfung 10002: der Text des Protokolls weicht von der Datenbank ab: Seite 1";
        QTest::newRow("extra page") << Attack::ExtraPage << false << "Prüfung 10002: Die Datei hat 2 Seiten, das Protokoll hat 1;";
        QTest::newRow("annotation") << Attack::Annotation << false
                                    << "Prüfung 10002: Das Protokoll enthält Anmerkungen (Seite 1); die Datei wurde nachträglich "
                                       "bearbeitet.";
        QTest::newRow("extra content stream") << Attack::ExtraContentStream << false
                                              << "Prüfung 10002: Seite 1 hat 2 Inhaltsströme, das Protokoll hat 1;";
        QTest::newRow("changed title") << Attack::ChangedTitle << false
                                       << "Prüfung 10002: Die Angaben der Datei (Title) weichen vom Protokoll ab;";
        QTest::newRow("changed title in the XML metadata")
            << Attack::ChangedXmpTitle << false << "Prüfung 10002: Die Angaben der Datei (XMP) weichen vom Protokoll ab;";
        QTest::newRow("extra page after a day's protocols")
            << Attack::ExtraPage << true << "Prüfungen 10001, 10002: Die Datei hat 3 Seiten, das Protokoll hat 2;";
        QTest::newRow("second of a day's protocols changed")
            << Attack::ChangedSecondPage << true << "Prüfung 10002: der Text des Protokolls weicht von der Datenbank ab: Seite 2";
    }
    void editedFileIsRefused()
    {
        QFETCH(Attack, attack);
        QFETCH(bool, day);
        QFETCH(QString, shown);
        Files f;
        const QString pdf = day ? protocolsOfADay(f, "tag.pdf") : f.protocol(10002, "protokoll.pdf");
        QVERIFY(!pdf.isEmpty());
        const QString edited = attackedCopy(pdf, attack, f.file("bearbeitet.pdf"));
        QVERIFY(!edited.isEmpty());
        QVERIFY(runTool("qpdf", {"--check", edited}).exitCode == 0);
        if (attack == Attack::ActualText)
            QCOMPARE(runTool("pdftotext", {edited, "-"}).out, runTool("pdftotext", {pdf, "-"}).out);
        const TToolRun r = velmoraDb({"verify-pdf", f.db(), edited});
        QVERIFY2(r.exitCode == 1, qPrintable(r.out + r.err));
        QVERIFY2(r.out.contains(shown), qPrintable(r.out));
        QVERIFY2(!r.out.contains("stimmt mit der Datenbank überein"), qPrintable(r.out));
    }

    // verify-pdf reads the database as verify does: neither the file's
    // bytes, its time nor its schema change, also for a file of an older
    // program version that the protocol does not belong to.
    void leavesDatabaseUntouched_data()
    {
        QTest::addColumn<bool>("olderFile");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("shown");
        QTest::newRow("its database") << false << 0 << "Prüfung 10002 (Version 1): das Protokoll stimmt";
        QTest::newRow("file from before fingerprints") << true << 1 << "Die Datei wurde noch nicht auf diese Programmversion";
    }
    void leavesDatabaseUntouched()
    {
        QFETCH(bool, olderFile);
        QFETCH(int, exitCode);
        QFETCH(QString, shown);
        Files printed;
        Files checked;
        const QString pdf = printed.protocol(10002, "protokoll.pdf");
        QVERIFY(!pdf.isEmpty());
        Files &f = olderFile ? checked : printed;
        const int version = f.schemaVersion();
        const QByteArray bytes = f.sha256();
        const QDateTime time = f.modified();
        const TToolRun r = velmoraDb({"verify-pdf", f.db(), pdf});
        QVERIFY2(r.exitCode == exitCode, qPrintable(r.out + r.err));
        QVERIFY2(r.out.contains(shown), qPrintable(r.out));
        QCOMPARE(f.sha256(), bytes);
        QCOMPARE(f.modified(), time);
        QCOMPARE(f.schemaVersion(), version);
    }
};

QTEST_GUILESS_MAIN(TestVelmoraDbVerifyPdf)
#include "tst_velmoradb_verifypdf.moc"
