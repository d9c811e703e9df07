// Inspection labels on sheets and rolls: every QR code of the rendered
// pages is read back by a real decoder and every label's texts are checked,
// from the engine's own pages and from the PDF file; and the label window,
// which remembers the stock in the settings.
#include "AppTestMain.h"
#include "DbError.h"
#include "DatabaseIdentity.h"
#include "LabelData.h"
#include "LabelDayData.h"
#include "LabelJob.h"
#include "LabelStock.h"
#include "LayoutCheck.h"
#include "Outputs.h"
#include "Preview.h"
#include "QrDecode.h"
#include "Query.h"
#include "ReportProject.h"
#include "RunningProgram.h"
#include "UEtiketten.h"
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QPrinter>
#include <QtTest>

namespace {

constexpr int kDpi = 200;

// What the labels' codes name besides the device.
QString databaseIdentity() { return storedDatabaseIdentity(frmDM->Database).value(); }

TReportProject project()
{
    TReportProject p;
    p.open(QCoreApplication::applicationDirPath() + QStringLiteral("/velmora.rav"));
    return p;
}

QRectF inUnits(const QRectF &mm) { return QRectF(mm.topLeft() * TPageStream::UnitsPerMm, mm.size() * TPageStream::UnitsPerMm); }

// The texts whose boxes stand in a label's cell, top to bottom.
QStringList textsIn(const TPageStream &stream, int page, const QRectF &cellMm)
{
    QList<const TTextBox *> boxes;
    for (const TTextBox &b : stream.boxes)
        if (b.page == page && inUnits(cellMm).contains(b.given.center()))
            boxes << &b;
    std::stable_sort(boxes.begin(), boxes.end(), [](const TTextBox *a, const TTextBox *b) { return a->given.top() < b->given.top(); });
    QStringList texts;
    for (const TTextBox *b : boxes)
        texts << b->text;
    return texts;
}

// The payloads of the codes in a label's cell of a page's picture, read
// cell by cell as a scanner reads one label.
QStringList payloadsIn(const QImage &page, const QRectF &cellMm)
{
    const double pixelsPerMm = kDpi / 25.4;
    const QRect cell(QRectF(cellMm.topLeft() * pixelsPerMm, cellMm.size() * pixelsPerMm).toAlignedRect());
    QStringList payloads;
    for (const TDecodedQr &c : decodeQrCodes(page.copy(cell)))
        payloads << c.text;
    return payloads;
}

// Every label of the day on the sheet: its code and its texts in its cell.
void checkEveryLabel(const TPageStream &stream, const QList<QImage> &pictures, const TLabelSheet &sheet)
{
    QCOMPARE(pictures.size(), stream.pages.size());
    for (int i = 0; i < labelday::kDevices; ++i) {
        const int page = sheet.pageOf(i);
        const QRectF cell = sheet.cellOf(i);
        QCOMPARE(payloadsIn(pictures.at(page), cell), QStringList{labelday::payload(i, databaseIdentity())});
        QCOMPARE(textsIn(stream, page + 1, cell), labelday::labelTexts(i));
    }
}

// A second customer: a device with the longest number a device may have,
// inspected, one never inspected, and one inspected with a negative number
// stored before numbers had no sign.
constexpr int kWorkshop = 301;
constexpr int kLongNumberDevice = 3901;
constexpr int kUninspectedDevice = 3902;
constexpr int kNegativeDevice = 3903;
const QString kLongNumber = QStringLiteral("123456789012345678");

QStringList workshopChanges()
{
    return {QStringLiteral("INSERT INTO KUNDEN (ID, NAME) VALUES (301, 'Werkstatt Nord')"),
            QStringLiteral("INSERT INTO PRUEFLINGE (ID, BEZEICHNUNG, NUMMER, SCHUTZKLASSE, PRUEFINTERVAL, KUNDEN_ID) "
                           "VALUES (3901, 'Standbohrmaschine', %1, 'I', 12, 301)")
                .arg(kLongNumber),
            QStringLiteral("INSERT INTO PRUEFLINGE (ID, BEZEICHNUNG, NUMMER, SCHUTZKLASSE, PRUEFINTERVAL, KUNDEN_ID) "
                           "VALUES (3902, 'Leiter', 7, 'II', 12, 301)"),
            QStringLiteral("INSERT INTO PRUEFLINGE (ID, BEZEICHNUNG, NUMMER, SCHUTZKLASSE, PRUEFINTERVAL, KUNDEN_ID) "
                           "VALUES (3903, 'Bohrhammer', -5, 'I', 12, 301)"),
            QStringLiteral("INSERT INTO PRUEFUNGEN (ID, PRUEFDATUM, NEXT_PRUEFDATUM, PRUEFER_ID, PRUEFGERAETE_ID, PRUEFLINGE_ID, "
                           "SICHTPRUEFUNG_BESTANDEN, FUNKTIONSPRUEFUNG_BESTANDEN) "
                           "VALUES (39010, '2026-11-30 08:00', '2027-11-30', 11, 12, 3901, 1, 1)"),
            QStringLiteral("INSERT INTO PRUEFUNGEN (ID, PRUEFDATUM, NEXT_PRUEFDATUM, PRUEFER_ID, PRUEFGERAETE_ID, PRUEFLINGE_ID, "
                           "SICHTPRUEFUNG_BESTANDEN, FUNKTIONSPRUEFUNG_BESTANDEN) "
                           "VALUES (39030, '2026-11-30 08:30', '2027-11-30', 11, 12, 3903, 1, 1)")};
}

// A customer whose two devices were inspected without measurements: one
// of protection class I, whose protective conductor must be measured, and
// one of class II.
constexpr int kUnmeasured = 302;
QStringList unmeasuredChanges()
{
    QStringList sql{QStringLiteral("INSERT INTO KUNDEN (ID, NAME) VALUES (302, 'Büro West')")};
    for (const auto &[id, klasse] : {std::pair{3904, "I"}, std::pair{3905, "II"}})
        sql << QStringLiteral("INSERT INTO PRUEFLINGE (ID, BEZEICHNUNG, NUMMER, SCHUTZKLASSE, PRUEFINTERVAL, KUNDEN_ID) "
                              "VALUES (%1, 'Wasserkocher', %1, '%2', 12, 302)")
                   .arg(id)
                   .arg(QLatin1String(klasse))
            << QStringLiteral("INSERT INTO PRUEFUNGEN (ID, PRUEFDATUM, NEXT_PRUEFDATUM, PRUEFER_ID, PRUEFGERAETE_ID, "
                              "PRUEFLINGE_ID, SICHTPRUEFUNG_BESTANDEN, FUNKTIONSPRUEFUNG_BESTANDEN) "
                              "VALUES (%1, '2026-11-30 08:00', '2027-11-30', 11, 12, %2, 1, 1)")
                   .arg(id * 10)
                   .arg(id);
    return sql;
}

// A sheet of the user's own: 2 × 5 labels of 100 × 50 mm.
QString ownSheet2x5()
{
    TLabelSheet own;
    own.label = QSizeF(100, 50);
    own.columns = 2;
    own.rows = 5;
    own.top = 20;
    own.left = 4;
    own.gapX = 2;
    own.gapY = 2;
    return labelStockSetting(ownSheetStock(own));
}

// Every stock a user can choose by key, and a sheet of the user's own.
void addStockRows()
{
    QTest::addColumn<QString>("stock");
    for (const TLabelStock &stock : labelStockPresets())
        QTest::newRow(qPrintable(stock.key)) << stock.key;
    QTest::newRow("own sheet 2×5") << ownSheet2x5();
    QTest::newRow("roll 40×20") << "rolle-40x20";
}

// A word of a PDF's text and its box in millimetres, as pdftotext -bbox
// reads them.
struct PdfWord {
    int page = 0; // 0-based
    QString text;
    QRectF mm;
};

QList<PdfWord> pdfWords(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression tag(QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                                                       "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    constexpr double kMmPerPoint = 25.4 / 72;
    QList<PdfWord> words;
    int page = -1;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0).startsWith(QStringLiteral("<page"))) {
            ++page;
            continue;
        }
        const QPointF from(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF to(m.captured(3).toDouble(), m.captured(4).toDouble());
        words << PdfWord{page, m.captured(5), QRectF(from * kMmPerPoint, to * kMmPerPoint)};
    }
    return words;
}

bool inside(const QRectF &outer, const QRectF &inner)
{
    constexpr double kRounding = 0.05; // mm
    return outer.adjusted(-kRounding, -kRounding, kRounding, kRounding).contains(inner);
}

QString described(const QRectF &mm)
{
    return QStringLiteral("%1,%2 – %3,%4 mm").arg(mm.left(), 0, 'f', 2).arg(mm.top(), 0, 'f', 2).arg(mm.right(), 0, 'f', 2).arg(mm.bottom(), 0, 'f', 2);
}

// The label window's choice: the day's first device as the current one.
TLabelChoice currentDeviceOfTheDay()
{
    TLabelChoice choice;
    choice.currentDevice = labelday::deviceId(0);
    choice.customerId = labelday::kCustomer;
    return choice;
}

QList<QImage> enginePages(const TPageStream &stream)
{
    QList<QImage> pages;
    for (int p = 1; p <= stream.pages.size(); ++p)
        pages << rasterisedPage(stream, p, kDpi);
    return pages;
}

} // namespace

class TestLabels : public QObject {
    Q_OBJECT
    std::unique_ptr<TRunningProgram> m_program;

private slots:
    void initTestCase()
    {
        prepareTestEnvironment();
        m_program =
            std::make_unique<TRunningProgram>(labelday::changes() + workshopChanges() + unmeasuredChanges(), QDateTime(QDate(2026, 12, 10), QTime(9, 0)));
    }
    void cleanupTestCase() { m_program.reset(); }

    void everyLabelReadsBack_data()
    {
        QTest::addColumn<QString>("stock");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("pages");
        QTest::newRow("A4 3×8 from position 5") << "a4-3x8" << 5 << 2;
        QTest::newRow("A4 4×10, the smallest labels") << "a4-4x10" << 1 << 1;
        QTest::newRow("A4 2×7 with gaps, from the last position") << "a4-2x7" << 14 << 3;
        QTest::newRow("own sheet 2×5") << ownSheet2x5() << 1 << 3;
        QTest::newRow("roll 62×29") << "rolle-62x29" << 1 << labelday::kDevices;
    }
    void everyLabelReadsBack()
    {
        QFETCH(QString, stock);
        QFETCH(int, first);
        QFETCH(int, pages);
        TLabelSheet sheet = labelStockFromSetting(stock).value().sheet;
        sheet.first = first;
        TLabelData data(*frmDM);
        data.openForDay(labelday::kCustomer, QDate(2026, 12, 1));
        TPageStream stream;
        labeljob::write(project(), data, sheet, *frmDM, stream);
        QCOMPARE(stream.pages.size(), pages);
        QCOMPARE(stream.pageSizeMm(), sheet.paper);
        QVERIFY2(layoutFaults(stream).isEmpty(), qPrintable(layoutFaults(stream).join(u'\n')));
        checkEveryLabel(stream, enginePages(stream), sheet);
        // The PDF file, as pdftoppm renders it.
        const QString pdf = m_program->home.dir.filePath(QStringLiteral("Prüf ordner/etiketten.pdf"));
        renderPdf(stream, pdf);
        checkEveryLabel(stream, pdfPageImages(pdf, kDpi), sheet);
        // scripts/readme-pictures.sh shows a partly used sheet in the README.
        if (const QString pictures = qEnvironmentVariable("VELMORA_PICTURES"); !pictures.isEmpty() && stock == u"a4-3x8")
            renderPdf(stream, pictures + QStringLiteral("/etiketten.pdf"));
    }

    // 18 digits are allowed: the number is set smaller on a small label,
    // never cut.
    void longNumbersAreNeverCut_data() { addStockRows(); }
    void longNumbersAreNeverCut()
    {
        QFETCH(QString, stock);
        TLabelData data(*frmDM);
        data.openForDevices({kLongNumberDevice});
        TPageStream stream;
        labeljob::write(project(), data, labelStockFromSetting(stock).value().sheet, *frmDM, stream);
        QVERIFY2(stream.texts.contains(QStringLiteral("Gerät Nr. ") + kLongNumber), qPrintable(stream.texts.join(u'|')));
        QVERIFY2(layoutFaults(stream).isEmpty(), qPrintable(layoutFaults(stream).join(u'\n')));
        const QString pdf = m_program->home.dir.filePath(QStringLiteral("Prüf ordner/lang.pdf"));
        renderPdf(stream, pdf);
        QStringList words;
        for (const PdfWord &w : pdfWords(pdf))
            words << w.text;
        QVERIFY2(words.contains(kLongNumber), qPrintable(words.join(u' ')));
    }

    // Office printers do not print the outer millimetres of a sheet, and a
    // label's cut wanders: every word of the PDF stands inside the paper's
    // margin and inside its own label's margin. The labels run over two
    // sheets, so that the first and the last rows and columns are printed.
    void textStaysInsideTheMargins_data() { addStockRows(); }
    void textStaysInsideTheMargins()
    {
        QFETCH(QString, stock);
        TLabelSheet sheet = labelStockFromSetting(stock).value().sheet;
        sheet.first = std::max(1, sheet.perPage() - 10);
        TLabelData data(*frmDM);
        QList<int> devices{kLongNumberDevice};
        for (int i = 0; i < labelday::kDevices; ++i)
            devices << labelday::deviceId(i);
        data.openForDevices(devices);
        TPageStream stream;
        labeljob::write(project(), data, sheet, *frmDM, stream);
        const QString pdf = m_program->home.dir.filePath(QStringLiteral("Prüf ordner/ränder.pdf"));
        renderPdf(stream, pdf);
        const QList<PdfWord> words = pdfWords(pdf);
        QVERIFY(words.size() > labelday::kDevices * 10);
        const QRectF paper = QRectF(QPointF(0, 0), sheet.paper)
                                 .adjusted(sheet.paperMargin, sheet.paperMargin, -sheet.paperMargin, -sheet.paperMargin);
        for (const PdfWord &w : words) {
            const QString where = QStringLiteral("„%1“ on page %2 at %3").arg(w.text).arg(w.page + 1).arg(described(w.mm));
            QVERIFY2(inside(paper, w.mm), qPrintable(where + QStringLiteral(" is outside the printable ") + described(paper)));
            QRectF label;
            for (int position = 0; position < sheet.perPage(); ++position)
                if (sheet.cellAt(position).contains(w.mm.center()))
                    label = sheet.cellAt(position);
            const QRectF kept = label.adjusted(sheet.labelMargin, sheet.labelMargin, -sheet.labelMargin, -sheet.labelMargin);
            QVERIFY2(inside(kept, w.mm), qPrintable(where + QStringLiteral(" is outside its label's ") + described(kept)));
        }
    }

    // A small roll keeps every line of the label; one so small that its
    // code cannot be scanned is refused with its size.
    void smallRolls_data()
    {
        QTest::addColumn<QString>("stock");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("30×15 mm") << "rolle-30x15" << QString();
        QTest::newRow("25×12,5 mm") << "rolle-25x12,5" << "Etiketten von 25 × 12,5 mm sind zu klein für den QR-Code";
        QTest::newRow("20×10 mm") << "rolle-20x10" << "Etiketten von 20 × 10 mm sind zu klein für den QR-Code";
    }
    void smallRolls()
    {
        QFETCH(QString, stock);
        QFETCH(QString, refusal);
        const TLabelSheet sheet = labelStockByKey(stock).value().sheet;
        TLabelData data(*frmDM);
        data.openForDevices({labelday::deviceId(0), labelday::deviceId(labelday::kFailed)});
        TPageStream stream;
        try {
            labeljob::write(project(), data, sheet, *frmDM, stream);
            QVERIFY2(refusal.isEmpty(), "a code too fine to scan was printed");
        } catch (const EDatabaseError &e) {
            QVERIFY2(!refusal.isEmpty() && e.message().startsWith(refusal), qPrintable(e.message()));
            return;
        }
        QCOMPARE(textsIn(stream, 1, sheet.cellOf(0)), labelday::labelTexts(0));
        QCOMPARE(textsIn(stream, 2, sheet.cellOf(1)), labelday::labelTexts(labelday::kFailed));
        QVERIFY2(layoutFaults(stream).isEmpty(), qPrintable(layoutFaults(stream).join(u'\n')));
        QCOMPARE(decodeQrCodes(rasterisedPage(stream, 1, 600)).value(0).text, labelday::payload(0, databaseIdentity()));
    }

    void rollKeys_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QSizeF>("label");
        QTest::newRow("whole millimetres") << "rolle-100x50" << QSizeF(100, 50);
        QTest::newRow("decimal point") << "rolle-62.5x29" << QSizeF(62.5, 29);
        QTest::newRow("decimal comma") << "rolle-62,5x29" << QSizeF(62.5, 29);
        QTest::newRow("upper case") << "ROLLE-40X20,25" << QSizeF(40, 20.25);
    }
    void rollKeys()
    {
        QFETCH(QString, key);
        QFETCH(QSizeF, label);
        const std::optional<TLabelStock> stock = labelStockByKey(key);
        QVERIFY(stock.has_value());
        QVERIFY(stock->roll);
        QCOMPARE(stock->sheet.label, label);
        QCOMPARE(labelStockByKey(stock->key)->sheet.label, label); // the key it is remembered by
    }

    // Ctrl+A on a big customer: more keys than the engine takes in one list,
    // and a statement longer than it takes, with keys of eight digits.
    void manyDevicesAtOnce()
    {
        QList<int> devices;
        for (int id = 10000000; id < 10012000; ++id)
            devices << id;
        devices << labelday::deviceId(1) << labelday::deviceId(0);
        TLabelData data(*frmDM);
        data.openForDevices(devices);
        QCOMPARE(data.records().recordCount(), 2);
        QCOMPARE(data.withoutLabel().size(), 12000);
    }

    // A device asked for twice gets one label; one never inspected, one
    // whose number a scanner would refuse, and an unknown key are named,
    // in the order asked.
    void devicesWithoutLabelAreNamed()
    {
        auto said = [](TLabelData &data) {
            QStringList texts;
            for (const TLabelData::Unlabelled &u : data.withoutLabel())
                texts << QStringLiteral("%1 %2: %3").arg(u.id).arg(u.device, u.reason);
            return texts;
        };
        TLabelData data(*frmDM);
        data.openForDevices({kLongNumberDevice, kUninspectedDevice, 999999, kNegativeDevice, kLongNumberDevice, kUninspectedDevice});
        QCOMPARE(data.records().recordCount(), 1);
        QCOMPARE(said(data), QStringList({"3902 Nr. 7 Leiter: noch nie geprüft", "999999 : unbekannt",
                                          "3903 Nr. -5 Bohrhammer: negative Nummer"}));
        data.openForCustomer(kWorkshop);
        QCOMPARE(data.records().recordCount(), 1);
        QCOMPARE(said(data), QStringList({"3903 Nr. -5 Bohrhammer: negative Nummer", "3902 Nr. 7 Leiter: noch nie geprüft"}));
        data.openForDay(kWorkshop, QDate(2026, 11, 30));
        QCOMPARE(data.records().recordCount(), 1);
        QCOMPARE(said(data), QStringList({"3903 Nr. -5 Bohrhammer: negative Nummer"}));
    }

    void windowNamesDevicesWithoutLabel()
    {
        TLabelChoice choice;
        choice.currentDevice = kLongNumberDevice;
        choice.selectedDevices = {kLongNumberDevice, kUninspectedDevice};
        choice.customerId = kWorkshop;
        TfrmEtiketten window(choice);
        QCOMPARE(TRunningProgram::find<QLabel>(&window, "lblAnzahl")->text(), QStringLiteral("1 Etikett auf 1 Seite"));
        QCOMPARE(TRunningProgram::find<QLabel>(&window, "lblOhneEtikett")->text(),
                 QStringLiteral("Ohne Etikett: Nr. 7 Leiter (noch nie geprüft)"));
        TRunningProgram::find<QRadioButton>(&window, "rbAktuell")->setChecked(true);
        QCOMPARE(TRunningProgram::find<QLabel>(&window, "lblOhneEtikett")->text(), QString());
    }

    // Ctrl+A on a customer with thousands of devices: every label that
    // exists is made, and the rest are counted, not listed endlessly.
    void windowTakesThousandsOfDevices()
    {
        TLabelChoice choice;
        for (int id = 10000000; id < 10003000; ++id)
            choice.selectedDevices << id;
        choice.selectedDevices << labelday::deviceId(0) << labelday::deviceId(1);
        choice.customerId = labelday::kCustomer;
        TfrmEtiketten window(choice);
        QCOMPARE(TRunningProgram::find<QLabel>(&window, "lblAnzahl")->text(), QStringLiteral("2 Etiketten auf 1 Seite"));
        const QString unlabelled = TRunningProgram::find<QLabel>(&window, "lblOhneEtikett")->text();
        QVERIFY2(unlabelled.startsWith(QStringLiteral("Ohne Etikett: Prüfling 10000000 (unbekannt), Prüfling 10000001 (unbekannt)")) &&
                     unlabelled.endsWith(QStringLiteral(" und 2990 weitere")),
                 qPrintable(unlabelled));
    }

    // A roll too small for a readable code is said in the window, not
    // previewed.
    void windowRefusesAFineCode()
    {
        m_program->dialogs.clear();
        TfrmEtiketten window(currentDeviceOfTheDay());
        auto *stocks = TRunningProgram::find<QComboBox>(&window, "cbMaterial");
        stocks->setCurrentIndex(stocks->findText(QStringLiteral("Eigene Rolle")));
        TRunningProgram::find<QDoubleSpinBox>(&window, "dsbBreite")->setValue(20);
        TRunningProgram::find<QDoubleSpinBox>(&window, "dsbHoehe")->setValue(10);
        QVERIFY2(TRunningProgram::find<QLabel>(&window, "lblAnzahl")->text().startsWith(QStringLiteral("Etiketten von 20 × 10 mm sind zu klein")),
                 qPrintable(TRunningProgram::find<QLabel>(&window, "lblAnzahl")->text()));
        QCOMPARE(window.preview()->pageCount(), 0);
        QVERIFY(m_program->dialogs.shown.isEmpty());
        stocks->setCurrentIndex(stocks->findData("a4-3x8")); // what the window starts with in the next test
    }

    void selectedDevicesGetTheirLatestInspection()
    {
        TLabelData data(*frmDM);
        data.openForDevices({labelday::deviceId(0), labelday::deviceId(labelday::kFailed), 1002 /* never inspected */});
        TDataSet &labels = data.records();
        QCOMPARE(labels.recordCount(), 2);
        labels.first();
        QCOMPARE(labels.fieldByName("Payload")->asString(), labelday::payload(0, databaseIdentity()));
        QCOMPARE(labels.fieldByName("Ergebnis")->asString(), QStringLiteral("Bestanden")); // not the failed one of September
        QCOMPARE(labels.fieldByName("NaechstePruefung")->asString(), QStringLiteral("03/2027"));
    }

    // A class I device whose protective conductor was not measured did not
    // pass: its label locks it out, as the protocol says.
    void unmeasuredClassOneIsLockedOut()
    {
        TLabelData data(*frmDM);
        data.openForCustomer(kUnmeasured);
        TDataSet &labels = data.records();
        QStringList verdicts;
        for (labels.first(); !labels.eof(); labels.next())
            verdicts << labels.fieldByName("NUMMER")->asString() + u' ' + labels.fieldByName("Ergebnis")->asString();
        QCOMPARE(verdicts, QStringList({"3904 Nicht bestanden", "3905 Bestanden"}));
    }

    // A label has room for the firm's short name; without one the name is
    // cut where the label ends.
    void firmByShortNameElseName()
    {
        const QString longName = QStringLiteral("Elektro Jürgens GmbH & Co. KG Elektroinstallation Nord");
        auto setFirm = [](const QString &name, const QString &shortName) {
            TQuery q(&frmDM->Database);
            q.setSql(QStringLiteral("UPDATE AUFTRAGNEHMER SET NAME = :NAME, KURZNAME = :KURZ"));
            q.paramByName(QStringLiteral("NAME")).setAsString(name);
            q.paramByName(QStringLiteral("KURZ")).setAsString(shortName);
            q.execQuery();
            frmDM->Transaction.commitRetaining();
        };
        TLabelData data(*frmDM);
        TPageStream stream;
        setFirm(longName, QStringLiteral("EJ Prüfdienst"));
        data.openForDevices({labelday::deviceId(0)});
        labeljob::write(project(), data, labelStockByKey("a4-4x10")->sheet, *frmDM, stream);
        QCOMPARE(stream.texts.value(0), QStringLiteral("EJ Prüfdienst"));
        setFirm(longName, QString());
        data.openForDevices({labelday::deviceId(0)});
        labeljob::write(project(), data, labelStockByKey("a4-4x10")->sheet, *frmDM, stream);
        QVERIFY2(stream.texts.value(0).endsWith(u'…') && longName.startsWith(stream.texts.value(0).chopped(1)),
                 qPrintable(stream.texts.value(0)));
        QVERIFY2(layoutFaults(stream).isEmpty(), qPrintable(layoutFaults(stream).join(u'\n')));
        setFirm(QStringLiteral("Elektro Jürgens"), QString());
    }

    // A label printer gets paper of the label's size, not the printer's own.
    void printerTakesTheLabelPaper()
    {
        TLabelData data(*frmDM);
        data.openForDevices({labelday::deviceId(0), labelday::deviceId(1)});
        TPageStream stream;
        labeljob::write(project(), data, labelStockByKey("rolle-62x29")->sheet, *frmDM, stream);
        const QString pdf = m_program->home.dir.filePath(QStringLiteral("Prüf ordner/gedruckt.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        renderPrinter(stream, printer);
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {pdf});
        QVERIFY(info.waitForFinished(60000));
        const QString said = QString::fromUtf8(info.readAllStandardOutput());
        QVERIFY2(said.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\b"))), qPrintable(said));
        QVERIFY2(said.contains(QRegularExpression(QStringLiteral("Page size:\\s+176 x 82 pts"))), qPrintable(said));
        const QList<QImage> pages = pdfPageImages(pdf, kDpi);
        QCOMPARE(decodeQrCodes(pages.value(1)).value(0).text, labelday::payload(1, databaseIdentity()));
    }

    void sheetsThatDoNotFitAreRefused_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("first");
        QTest::addColumn<QString>("fault");
        QTest::newRow("too wide") << 3 << 71.0 << 1 << "passen nicht auf das Blatt";
        QTest::newRow("no width") << 3 << 0.0 << 1 << "größer als 0 mm";
        QTest::newRow("no wider than its margins") << 3 << 3.0 << 1 << "ganz im Rand, den ein Drucker nicht bedruckt";
        QTest::newRow("position beyond the sheet") << 3 << 70.0 << 25 << "zwischen 1 und 24";
        QTest::newRow("not a number") << 3 << qQNaN() << 1 << "keine gültigen Zahlen";
        QTest::newRow("endless") << 3 << qInf() << 1 << "keine gültigen Zahlen";
    }
    void sheetsThatDoNotFitAreRefused()
    {
        QFETCH(int, columns);
        QFETCH(double, width);
        QFETCH(int, first);
        QFETCH(QString, fault);
        TLabelSheet sheet = labelStockByKey("a4-3x8")->sheet;
        sheet.columns = columns;
        sheet.label.setWidth(width);
        sheet.first = first;
        QVERIFY2(sheet.fault().contains(fault), qPrintable(sheet.fault()));
    }

    // A stock from the settings or the command line that no printer has.
    void absurdStocksAreRefused_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::newRow("a roll 100 m square") << "rolle-100000x100000";
        QTest::newRow("a sheet with labels of no number") << "bogen;8;3;nan;37;0;0;0;0";
        QTest::newRow("a sheet with endless margins") << "bogen;8;3;70;37;inf;0;0;0";
    }
    void absurdStocksAreRefused()
    {
        QFETCH(QString, setting);
        QVERIFY(!labelStockFromSetting(setting).has_value());
    }

    void windowRemembersTheStock()
    {
        TLabelChoice choice;
        choice.currentDevice = labelday::deviceId(0);
        choice.selectedDevices = {labelday::deviceId(0), labelday::deviceId(1), labelday::deviceId(2)};
        choice.customerId = labelday::kCustomer;
        {
            TfrmEtiketten window(choice);
            QVERIFY(TRunningProgram::find<QRadioButton>(&window, "rbAusgewaehlt")->isChecked());
            QCOMPARE(TRunningProgram::find<QLabel>(&window, "lblAnzahl")->text(), QStringLiteral("3 Etiketten auf 1 Seite"));
            TRunningProgram::find<QComboBox>(&window, "cbMaterial")->setCurrentIndex(TRunningProgram::find<QComboBox>(&window, "cbMaterial")->findData("rolle-62x29"));
            QCOMPARE(TRunningProgram::find<QLabel>(&window, "lblAnzahl")->text(), QStringLiteral("3 Etiketten auf 3 Seiten"));
            QCOMPARE(window.preview()->pageCount(), 3);
            TRunningProgram::find<QRadioButton>(&window, "rbPrueftag")->setChecked(true);
            QCOMPARE(TRunningProgram::find<QComboBox>(&window, "cbPrueftag")->currentText(), QStringLiteral("01.12.2026"));
            QCOMPARE(TRunningProgram::find<QLabel>(&window, "lblAnzahl")->text(), QStringLiteral("26 Etiketten auf 26 Seiten"));
            // Saved as PDF through the save dialog: every code reads back.
            const QString pdf = m_program->home.dir.filePath(QStringLiteral("Prüf ordner/rolle.pdf"));
            m_program->dialogs.paths.enqueue(pdf);
            TRunningProgram::click(TRunningProgram::find<QPushButton>(&window, "btnPdf"));
            QCOMPARE(decodeQrCodes(pdfPageImages(pdf, kDpi).value(5)).value(0).text, labelday::payload(5, databaseIdentity()));
        }
        QCOMPARE(TAppHome::setting("Etikettenmaterial").toString(), QStringLiteral("rolle-62x29"));
        TfrmEtiketten again(choice);
        QCOMPARE(again.chosenStock().key, QStringLiteral("rolle-62x29"));
        QVERIFY(!TRunningProgram::find<QSpinBox>(&again, "sbPosition")->isEnabled()); // a roll has no positions
    }

    // A sheet is judged as a whole: the preview opens showing the whole
    // page, filling its area in width or height.
    void previewShowsTheWholeSheet()
    {
        TfrmEtiketten window(currentDeviceOfTheDay());
        auto *stocks = TRunningProgram::find<QComboBox>(&window, "cbMaterial");
        stocks->setCurrentIndex(stocks->findData("a4-3x8"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QSize room = TRunningProgram::find<QScrollArea>(&window, "ScrollBox1")->viewport()->size();
        const QSize page = window.preview()->size();
        QVERIFY2(page.width() <= room.width() && page.height() <= room.height(),
                 qPrintable(QStringLiteral("page %1x%2 in %3x%4").arg(page.width()).arg(page.height()).arg(room.width()).arg(room.height())));
        QVERIFY(page.width() >= room.width() * 0.95 || page.height() >= room.height() * 0.95);
        QVERIFY(window.preview()->zoom() < 100);
    }

    void ownSheetInTheWindow()
    {
        TfrmEtiketten window(currentDeviceOfTheDay());
        auto *stocks = TRunningProgram::find<QComboBox>(&window, "cbMaterial");
        stocks->setCurrentIndex(stocks->findData("a4-3x8"));
        stocks->setCurrentIndex(stocks->findText(QStringLiteral("Eigener Bogen")));
        QVERIFY(TRunningProgram::find<QSpinBox>(&window, "sbSpalten")->isEnabled());
        QCOMPARE(TRunningProgram::find<QSpinBox>(&window, "sbSpalten")->value(), 3); // starts from the sheet shown before
        TRunningProgram::find<QSpinBox>(&window, "sbSpalten")->setValue(4);
        QVERIFY2(TRunningProgram::find<QLabel>(&window, "lblAnzahl")->text().contains(QStringLiteral("passen nicht auf das Blatt")),
                 qPrintable(TRunningProgram::find<QLabel>(&window, "lblAnzahl")->text()));
        QCOMPARE(window.preview()->pageCount(), 0);
        TRunningProgram::find<QDoubleSpinBox>(&window, "dsbBreite")->setValue(50);
        TRunningProgram::find<QSpinBox>(&window, "sbPosition")->setValue(7);
        QCOMPARE(TRunningProgram::find<QLabel>(&window, "lblAnzahl")->text(), QStringLiteral("1 Etikett auf 1 Seite"));
        QCOMPARE(TAppHome::setting("Etikettenmaterial").toString(), QStringLiteral("bogen;8;4;50;37;0.5;0;0;0"));
        // The seventh cell: second row, third column.
        QCOMPARE(textsIn(window.pages(), 1, QRectF(100, 37.5, 50, 37)).value(2), QStringLiteral("Gerät Nr. 100"));
    }
};

VELMORA_APP_TEST_MAIN(TestLabels)
#include "tst_labels.moc"
