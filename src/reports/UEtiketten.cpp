/*
 * A dialog that previews, prints and saves as PDF the labels of devices. The constructor opens the
 * report project and fills the day and stock lists while m_loading is set, so the signals these
 * steps raise do nothing. After that, every change of source, stock or measure calls updateLabels.
 * updateLabels reads the chosen stock from the controls, opens the records for the chosen devices,
 * writes the label pages into m_stream and lets the preview show them. showStock and chosenStock
 * convert between a TLabelStock and the form's fields, and the chosen stock goes into the settings
 * after each write that does not throw.
 */
#include "UEtiketten.h"
#include "Clock.h"
#include "DbError.h"
#include "LabelJob.h"
#include "PageOutputs.h"
#include "PdfName.h"
#include "Preview.h"
#include "UDM.h"
#include "UMisc.h"
#include "USettings.h"
#include "ui_UEtiketten.h"
#include "ReportProjectFile.h"
#include <QScopedValueRollback>

namespace {

// The entries after the presets: measures of the user's own.
constexpr int kOwnSheet = 1;
// "Eigener Bogen" and "Eigene Rolle" follow right after the presets, so with n presets they sit at
// n + kOwnSheet - 1 and n + kOwnRoll - 1, which is 3 and 4 for three presets.
constexpr int kOwnRoll = 2;

// "Ohne Etikett: Nr. 7 Leiter (noch nie geprüft), …"; a long list names
// the first ones and counts the rest.
QString unlabelledText(const QList<TLabelData::Unlabelled> &devices)
{
    // For example, 13 devices name the first 10 and end with " und 3 weitere".
    constexpr qsizetype kNamed = 10;
    if (devices.isEmpty())
        return QString();
    QStringList names;
    for (const TLabelData::Unlabelled &d : devices.mid(0, kNamed))
        names << QStringLiteral("%1 (%2)").arg(d.device.isEmpty() ? QStringLiteral("Prüfling %1").arg(d.id) : d.device, d.reason);
    QString text = QStringLiteral("Ohne Etikett: ") + names.join(QStringLiteral(", "));
    if (devices.size() > kNamed)
        text += QStringLiteral(" und %1 weitere").arg(devices.size() - kNamed);
    return text;
}

} // namespace

TfrmEtiketten::TfrmEtiketten(const TLabelChoice &choice, QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TfrmEtiketten>()), m_choice(choice), m_data(*frmDM)
{
    m_ui->setupUi(this);
    m_preview = new TPreview;
    m_preview->setObjectName(QStringLiteral("rvRenderEtiketten"));
    m_preview->setStream(&m_stream);
    m_preview->onPageChange = [this] { showPageNumber(); };
    m_ui->ScrollBox1->setWidget(m_preview);
    // A sheet of labels is judged as a whole: the preview shows the page.
    m_preview->fitPage();
    // A project that cannot be opened does not stop the dialog; its message is kept, and
    // updateLabels shows it in place of labels.
    try {
        m_project.open(reportProjectPath());
    } catch (const EDatabaseError &e) {
        m_projectError = e.message();
    }
    const QScopedValueRollback<bool> loading(m_loading, true);
    m_ui->rbAusgewaehlt->setText(m_ui->rbAusgewaehlt->text() + QStringLiteral(" (%1)").arg(choice.selectedDevices.size()));
    m_ui->rbAusgewaehlt->setEnabled(!choice.selectedDevices.isEmpty());
    m_ui->rbAktuell->setEnabled(choice.currentDevice >= 0);
    // More than one selected device makes the selection the default, and with no current device
    // the inspection day is chosen; otherwise the form's own default button stays checked.
    if (choice.selectedDevices.size() > 1)
        m_ui->rbAusgewaehlt->setChecked(true);
    else if (choice.currentDevice < 0)
        m_ui->rbPrueftag->setChecked(true);
    fillDays();
    fillStocks();
    // toggled also fires for the button being turned off, so reacting only to "on" gives one
    // update per switch.
    for (QRadioButton *b : {m_ui->rbAktuell, m_ui->rbAusgewaehlt, m_ui->rbPrueftag})
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                updateLabels();
        });
    // Picking a day switches to the day source. The explicit update covers a button that was
    // already checked, since then no toggled signal comes.
    connect(m_ui->cbPrueftag, &QComboBox::currentIndexChanged, this, [this] {
        m_ui->rbPrueftag->setChecked(true);
        updateLabels();
    });
    connect(m_ui->cbMaterial, &QComboBox::currentIndexChanged, this, &TfrmEtiketten::stockChosen);
    for (QSpinBox *box : {m_ui->sbSpalten, m_ui->sbZeilen, m_ui->sbPosition})
        connect(box, &QSpinBox::valueChanged, this, &TfrmEtiketten::updateLabels);
    for (QDoubleSpinBox *box :
         {m_ui->dsbBreite, m_ui->dsbHoehe, m_ui->dsbOben, m_ui->dsbLinks, m_ui->dsbAbstandX, m_ui->dsbAbstandY})
        connect(box, &QDoubleSpinBox::valueChanged, this, &TfrmEtiketten::updateLabels);
    connect(m_ui->btnZoomIn, &QToolButton::clicked, m_preview, &TPreview::zoomIn);
    connect(m_ui->btnZoomOut, &QToolButton::clicked, m_preview, &TPreview::zoomOut);
    connect(m_ui->btnPrevious, &QToolButton::clicked, m_preview, &TPreview::previous);
    connect(m_ui->btnNext, &QToolButton::clicked, m_preview, &TPreview::next);
    connect(m_ui->btnDrucken, &QPushButton::clicked, this, [this] { printPages(m_stream, m_preview->currentPage()); });
    connect(m_ui->btnPdf, &QPushButton::clicked, this, [this] {
        // The PDF's name carries the chosen inspection day, or today when the labels are not made
        // for a day.
        const bool ofDay = m_ui->rbPrueftag->isChecked() && m_ui->cbPrueftag->currentIndex() >= 0;
        const QDate day = ofDay ? m_ui->cbPrueftag->currentData().toDate() : TClock::today();
        savePagesAsPdf(m_stream, GetSpecialFolderPath(CSIDL_PERSONAL) + u'/' + pdfname::forLabels(day, m_choice.customerId, *frmDM));
    });
    connect(m_ui->btnSchliessen, &QPushButton::clicked, this, &QDialog::accept);
    // The rollback restores m_loading only when the constructor ends, which is after the
    // updateLabels call below; without this reset that call would return at once.
    m_loading = false;
    updateLabels();
}

TfrmEtiketten::~TfrmEtiketten() = default;

void TfrmEtiketten::fillDays()
{
    // Without a customer there are no inspection days to offer.
    if (m_choice.customerId < 0) {
        m_ui->rbPrueftag->setEnabled(false);
        return;
    }
    for (const QDate &day : frmDM->inspectionDays(m_choice.customerId))
        m_ui->cbPrueftag->addItem(QLocale().toString(day, QStringLiteral("dd.MM.yyyy")), day);
    // A customer without inspection days leaves the day source disabled.
    m_ui->rbPrueftag->setEnabled(m_ui->cbPrueftag->count() > 0);
}

void TfrmEtiketten::fillStocks()
{
    for (const TLabelStock &stock : labelStockPresets())
        m_ui->cbMaterial->addItem(stock.title, stock.key);
    m_ui->cbMaterial->addItem(QStringLiteral("Eigener Bogen"));
    m_ui->cbMaterial->addItem(QStringLiteral("Eigene Rolle"));
    // A missing or unreadable setting starts from the first preset.
    const TLabelStock stock =
        labelStockFromSetting(frmDM->Settings()->LabelStock()).value_or(labelStockPresets().first());
    const int preset = m_ui->cbMaterial->findData(stock.key);
    // With three presets, a stored roll gives index 4 and a stored own sheet index 3.
    const int own = static_cast<int>(labelStockPresets().size()) + (stock.roll ? kOwnRoll : kOwnSheet) - 1;
    // A stored stock whose key is empty or no longer among the presets is shown as the user's own
    // sheet or roll.
    m_ui->cbMaterial->setCurrentIndex(preset >= 0 && !stock.key.isEmpty() ? preset : own);
    showStock(stock);
}

void TfrmEtiketten::showStock(const TLabelStock &stock)
{
    // Each setValue below emits valueChanged, which is connected to updateLabels; the flag keeps
    // the labels from being written again for every field.
    const QScopedValueRollback<bool> loading(m_loading, true);
    const TLabelSheet &s = stock.sheet;
    m_ui->sbSpalten->setValue(s.columns);
    m_ui->sbZeilen->setValue(s.rows);
    m_ui->dsbBreite->setValue(s.label.width());
    m_ui->dsbHoehe->setValue(s.label.height());
    m_ui->dsbOben->setValue(s.top);
    m_ui->dsbLinks->setValue(s.left);
    m_ui->dsbAbstandX->setValue(s.gapX);
    m_ui->dsbAbstandY->setValue(s.gapY);
    // A preset's measures are shown, the user's own ones edited; a roll
    // has only a label's width and height.
    const int index = m_ui->cbMaterial->currentIndex();
    const int presets = static_cast<int>(labelStockPresets().size());
    const bool own = index >= presets;
    const bool ownSheet = index == presets + kOwnSheet - 1;
    for (QWidget *w : QList<QWidget *>{m_ui->dsbBreite, m_ui->dsbHoehe})
        w->setEnabled(own);
    for (QWidget *w : QList<QWidget *>{m_ui->sbSpalten, m_ui->sbZeilen, m_ui->dsbOben, m_ui->dsbLinks, m_ui->dsbAbstandX,
                                       m_ui->dsbAbstandY})
        w->setEnabled(ownSheet);
    // The start position can never exceed the labels a sheet holds, and its limit stays at least 1
    // even when the sheet holds none.
    m_ui->sbPosition->setMaximum(std::max(1, s.perPage()));
    // A roll has no start position to choose.
    m_ui->sbPosition->setEnabled(!stock.roll);
}

void TfrmEtiketten::stockChosen()
{
    // Changes made while the constructor fills the list are ignored.
    if (m_loading)
        return;
    const int index = m_ui->cbMaterial->currentIndex();
    const int presets = static_cast<int>(labelStockPresets().size());
    if (index < presets) {
        showStock(labelStockPresets().at(index));
    } else {
        // The user's own measures start from what is shown now.
        TLabelStock own = chosenStock();
        showStock(own);
    }
    updateLabels();
}

TLabelStock TfrmEtiketten::chosenStock() const
{
    const int index = m_ui->cbMaterial->currentIndex();
    const int presets = static_cast<int>(labelStockPresets().size());
    // A negative index, meaning no entry is chosen, falls through to the user's own sheet.
    if (index >= 0 && index < presets)
        return labelStockPresets().at(index);
    const QSizeF label(m_ui->dsbBreite->value(), m_ui->dsbHoehe->value());
    // A roll takes only width and height from the form; the rest comes from rollStock.
    if (index == presets + kOwnRoll - 1)
        return rollStock(label);
    TLabelSheet sheet;
    sheet.label = label;
    sheet.columns = m_ui->sbSpalten->value();
    sheet.rows = m_ui->sbZeilen->value();
    sheet.top = m_ui->dsbOben->value();
    sheet.left = m_ui->dsbLinks->value();
    sheet.gapX = m_ui->dsbAbstandX->value();
    sheet.gapY = m_ui->dsbAbstandY->value();
    return ownSheetStock(sheet);
}

void TfrmEtiketten::openRecords()
{
    // A day source with no day listed falls through to the last branch and opens the current
    // device.
    if (m_ui->rbPrueftag->isChecked() && m_ui->cbPrueftag->currentIndex() >= 0)
        m_data.openForDay(m_choice.customerId, m_ui->cbPrueftag->currentData().toDate());
    else if (m_ui->rbAusgewaehlt->isChecked())
        m_data.openForDevices(m_choice.selectedDevices);
    else
        m_data.openForDevices(m_choice.currentDevice >= 0 ? QList<int>{m_choice.currentDevice} : QList<int>{});
}

void TfrmEtiketten::updateLabels()
{
    if (m_loading)
        return;
    const TLabelStock stock = chosenStock();
    TLabelSheet sheet = stock.sheet;
    // Lowering the maximum first clamps sbPosition's value, so the start position read next fits
    // the chosen stock.
    m_ui->sbPosition->setMaximum(std::max(1, sheet.perPage()));
    // A roll always starts at its first label.
    sheet.first = stock.roll ? 1 : m_ui->sbPosition->value();
    m_stream.clear();
    QString note, unlabelled;
    // Faults are reported in this order: first the project file, then the stock's measures.
    // Records are opened and labels written only when neither applies.
    if (!m_projectError.isEmpty()) {
        note = m_projectError;
    } else if (const QString fault = sheet.fault(); !fault.isEmpty()) {
        note = fault;
    } else {
        openRecords();
        unlabelled = unlabelledText(m_data.withoutLabel());
        const int labels = m_data.records().recordCount();
        try {
            if (labels > 0)
                labeljob::write(m_project, m_data, sheet, *frmDM, m_stream);
            // The count text gets the number of labels and of pages written.
            note = labels > 0 ? labeljob::countText(labels, m_stream.pages.size())
                              : QStringLiteral("Keiner der gewählten Prüflinge ist geprüft: Es gibt kein Etikett zu drucken.");
            // The stock is saved even when no label was written, but not when writing threw.
            frmDM->Settings()->setLabelStock(labelStockSetting(stock));
        } catch (const EDatabaseError &e) {
            // A label too small for its code: said here, nothing previewed,
            // and not remembered for the next time.
            m_stream.clear();
            note = e.message();
        }
    }
    m_ui->lblAnzahl->setText(note);
    m_ui->lblOhneEtikett->setText(unlabelled);
    // An empty stream clears the preview, so no page from an earlier choice stays visible.
    if (m_stream.pages.isEmpty())
        m_preview->clear();
    else
        m_preview->render();
    showPageNumber();
}

void TfrmEtiketten::showPageNumber()
{
    // Without pages the page label stays empty.
    m_ui->lblSeite->setText(m_preview->pageCount() == 0
                                ? QString()
                                : QStringLiteral("Seite %1 von %2").arg(m_preview->currentPage()).arg(m_preview->pageCount()));
}
