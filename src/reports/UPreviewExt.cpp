/*
 * Builds a report from a selection, writes its pages into a page stream and shows them in a
 * scrollable preview with page, zoom, print and PDF commands. A selection comes either from a
 * caller through create, or from the left panel's customer, inspection day, result and device
 * filters through UpdateReport. Both paths store the selection in m_shown, let the shared data
 * module frmDM open its data, select the layout in the report project and end in ShowReport.
 * ShowReport fills m_stream and renders it, while m_generating keeps event processing during
 * generation from starting a second run.
 */
#include "UPreviewExt.h"
#include "Clock.h"
#include "CustomerList.h"
#include "DateField.h"
#include "DbError.h"
#include "Dialogs.h"
#include "PageOutputs.h"
#include "PdfName.h"
#include "Preview.h"
#include "UDM.h"
#include "UMisc.h"
#include "UStatus.h"
#include "ui_UPreviewExt.h"
#include "ReportJob.h"
#include "ReportProjectFile.h"
#include <QCloseEvent>
#include <QPrinter>
#include <QScopedValueRollback>
#include <QCoreApplication>
#include <QScrollBar>
#include <QWheelEvent>

namespace {
// The locale's short date format with a four-digit year, so that a day
// written into the list reads back as the same day.
QString dayFormat()
{
    // A short format such as "dd.MM.yy" becomes "dd.MM.yyyy". A format that already holds "yyyy"
    // is returned unchanged.
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    if (!format.contains(QStringLiteral("yyyy")))
        format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return format;
}
} // namespace

// Wheel events from both the scroll box's viewport and the window go to eventFilter. The due-date
// controls stay hidden until the inventory choice shows them.
TPreviewExt::TPreviewExt(QWidget *parent) : QMainWindow(parent), m_ui(std::make_unique<Ui::TPreviewExt>())
{
    m_ui->setupUi(this);
    m_preview = new TPreview;
    m_preview->setObjectName(QStringLiteral("rvRenderPreviewExt"));
    m_ui->ScrollBox1->setWidget(m_preview);
    m_ui->ScrollBox1->viewport()->installEventFilter(this);
    installEventFilter(this);
    m_ui->chkNextDatum->hide();
    m_ui->dtPicker->hide();
    connectControls();
    FormCreate();
}

TPreviewExt::~TPreviewExt() = default;

void TPreviewExt::FormCreate()
{
    // The status window exists before the project is opened, so showProgress can always use it.
    // When opening fails, the stored message is shown again by every later SetReport, which then
    // refuses.
    FfrmStatus = new TfrmStatus(this);
    m_writer.onProgress = [this](const QString &text) { showProgress(text); };
    try {
        m_project.open(reportProjectPath());
        m_projectOpen = true;
    } catch (const EDatabaseError &e) {
        m_projectError = e.message();
        dialogs().message(m_projectError, IDialogs::Icon::Error);
        return;
    }
    pdfFolder = GetSpecialFolderPath(CSIDL_PERSONAL);
    m_preview->setStream(&m_stream);
    // Label2 reads, for example, "Seite 2 von 5" after each page change.
    m_preview->onPageChange = [this] {
        m_ui->Label2->setText(QStringLiteral("Seite %1 von %2").arg(m_preview->currentPage()).arg(m_preview->pageCount()));
    };
    fillCbKunden();
    fillLbPruefungen();
    // The due date defaults to one month from today.
    m_ui->dtPicker->setDate(TClock::today().addMonths(1));
    // Both filters are reset to "all" (device tag 100, result tag 0), the values that create reads
    // for its first selection.
    frmDM->AuswahlPrueflingePreview = 100;
    frmDM->dsetReportPruefungen.tag = 0;
}

void TPreviewExt::connectControls()
{
    connect(m_ui->cbKunden, &QComboBox::activated, this, [this] {
        fillLbPruefungen();
        UpdateReport();
    });
    connect(m_ui->lbPruefungen, &QListWidget::itemClicked, this, [this] { UpdateReport(); });
    // Tag 3 is the inventory report; rbAuswahlClick treats every tag from 3 up as inventory.
    const std::pair<QRadioButton *, int> kinds[] = {{m_ui->rbAll, 0}, {m_ui->rbOK, 1}, {m_ui->rbFail, 2}, {m_ui->rbInventar, 3}};
    for (const auto &[button, tag] : kinds)
        connect(button, &QRadioButton::clicked, this, [this, tag = tag] { rbAuswahlClick(tag); });
    // These tags are stored as frmDM->AuswahlPrueflingePreview.
    const std::pair<QRadioButton *, int> devices[] = {
        {m_ui->rbAllelPrueflinge, 100}, {m_ui->rbAktivePrueflinge, 110}, {m_ui->rbInaktivePrueflinge, 120}};
    for (const auto &[button, tag] : devices)
        connect(button, &QRadioButton::clicked, this, [this, tag = tag] { rbAuswahlPrueflingeClick(tag); });
    connect(m_ui->chkNextDatum, &QCheckBox::clicked, this, [this] {
        m_ui->dtPicker->setEnabled(m_ui->chkNextDatum->isChecked());
        UpdateReport();
    });
    connect(m_ui->dtPicker, &DateField::dateChosen, this, [this] { UpdateReport(); });
    connect(m_ui->btnZoomIn, &QToolButton::clicked, m_preview, &TPreview::zoomIn);
    connect(m_ui->BtnZoomOut, &QToolButton::clicked, m_preview, &TPreview::zoomOut);
    connect(m_ui->Vergroessern1, &QAction::triggered, m_preview, &TPreview::zoomIn);
    connect(m_ui->Verkleinern1, &QAction::triggered, m_preview, &TPreview::zoomOut);
    connect(m_ui->btnFirst, &QToolButton::clicked, this, [this] { m_preview->renderPage(1); });
    connect(m_ui->btnLast, &QToolButton::clicked, this, [this] { m_preview->renderPage(m_preview->pageCount()); });
    connect(m_ui->btnPrevious, &QToolButton::clicked, m_preview, &TPreview::previous);
    connect(m_ui->btnNext, &QToolButton::clicked, m_preview, &TPreview::next);
    connect(m_ui->btnPrint, &QToolButton::clicked, this, &TPreviewExt::btnPrintClick);
    connect(m_ui->Drucken1, &QAction::triggered, this, &TPreviewExt::btnPrintClick);
    connect(m_ui->btnSavePDF, &QToolButton::clicked, this, &TPreviewExt::btnSavePDFClick);
    connect(m_ui->ExportPDF1, &QAction::triggered, this, &TPreviewExt::btnSavePDFClick);
    connect(m_ui->btnClose, &QToolButton::clicked, this, &QWidget::close);
    connect(m_ui->Ende1, &QAction::triggered, this, &QWidget::close);
}

// The window title is kept in ReportName and applied by SetReport.
std::unique_ptr<TPreviewExt> TPreviewExt::newWindow(const QString &title, QWidget *parent)
{
    // The report heads show the contractor as stored now.
    if (frmDM->dsetAuftragnehmer.active())
        frmDM->dsetAuftragnehmer.refresh();
    auto window = std::make_unique<TPreviewExt>(parent);
    window->ReportName = title;
    return window;
}

// Returns false only when the report project could not be opened. Due reports also pass the
// selection to the writer before the layout is chosen.
bool TPreviewExt::showSelection(const TReportSelection &selection)
{
    m_shown = selection;
    frmDM->openReport(selection);
    if (selection.report == TReportSelection::Report::Due)
        reportjob::setDueSelection(m_writer, selection, *frmDM);
    if (!SetReport(selection.reportName()))
        return false;
    ShowReport();
    return true;
}

// For mode 1, the customer and day are those the new window's lists selected while they were
// filled: the first day of the combo box's current customer. Without both, the customer is -1 and
// the day is null. Any other mode reports the current inspection, or ID 0 when that data set is
// closed or empty.
std::unique_ptr<TPreviewExt> TPreviewExt::create(int mode, QWidget *parent)
{
    TfrmDM &dm = *frmDM;
    auto window = newWindow(QStringLiteral("Velmora Prüfprotokolle"), parent);
    TReportSelection selection;
    selection.resultFilter = dm.dsetReportPruefungen.tag;
    selection.deviceFilter = dm.AuswahlPrueflingePreview;
    if (mode == 1) {
        window->m_ui->panelLeft->show();
        const QListWidgetItem *day = window->m_ui->lbPruefungen->currentItem();
        const auto customer = window->selectedCustomer();
        selection.report = TReportSelection::Report::Day;
        selection.customerId = day && customer ? *customer : -1;
        selection.day = day && customer ? QLocale().toDate(day->text(), dayFormat()) : QDate();
    } else {
        window->m_ui->panelLeft->hide();
        TDataSet &current = dm.dsetPruefungen;
        selection.inspectionId =
            current.active() && !current.isEmpty() ? static_cast<int>(current.fieldByName(QStringLiteral("ID"))->asInteger()) : 0;
    }
    // On failure the window is destroyed and the caller gets nullptr.
    return window->showSelection(selection) ? std::move(window) : nullptr;
}

std::unique_ptr<TPreviewExt> TPreviewExt::create(const TReportSelection &selection, const QString &title, QWidget *parent)
{
    auto window = newWindow(title, parent);
    window->m_ui->panelLeft->hide();
    return window->showSelection(selection) ? std::move(window) : nullptr;
}

// Events are processed at most once every 40 ms. Calls at 0, 10 and 45 ms process events at 0 and
// 45 only. The first call after invalidate always processes them.
void TPreviewExt::showProgress(const QString &text)
{
    FfrmStatus->Label1->setText(text);
    FfrmStatus->Label1->repaint();
    // Keep the window system answered now and then. The status panel is
    // modal: of the clicks, only its "Abbrechen" gets through.
    if (m_progressClock.isValid() && m_progressClock.elapsed() < 40)
        return;
    m_progressClock.start();
    QCoreApplication::processEvents();
}

// The combo box's item data holds the customer ID. With no current item (index -1) there is no
// customer.
std::optional<int> TPreviewExt::selectedCustomer() const
{
    const int index = m_ui->cbKunden->currentIndex();
    if (index < 0)
        return std::nullopt;
    return m_ui->cbKunden->itemData(index).toInt();
}

void TPreviewExt::fillCbKunden() { fillCustomerList(m_ui->cbKunden, *frmDM); }

// Days are written with dayFormat so UpdateReport can parse them back. The first day is selected
// so a report can be shown right away.
void TPreviewExt::fillLbPruefungen()
{
    m_ui->lbPruefungen->clear();
    const auto customer = selectedCustomer();
    if (!customer)
        return;
    for (const QDate &day : frmDM->inspectionDays(*customer))
        m_ui->lbPruefungen->addItem(QLocale().toString(day, dayFormat()));
    if (m_ui->lbPruefungen->count() > 0)
        m_ui->lbPruefungen->setCurrentRow(0);
}

// The title is set even when the project is not open.
bool TPreviewExt::SetReport(const QString &reportName)
{
    setWindowTitle(ReportName);
    if (!m_projectOpen) {
        dialogs().message(m_projectError, IDialogs::Icon::Error);
        return false;
    }
    m_project.selectReport(reportName);
    return true;
}

void TPreviewExt::ShowReport()
{
    // The status window lets events through while pages are made; a
    // selection change among them waits for the report being made.
    if (m_generating)
        return;
    // The flag returns to false on every exit from this block, including exceptions.
    const QScopedValueRollback<bool> generating(m_generating, true);
    try {
        const TReportLayout *layout = m_project.selected();
        // This error lands in the handlers below, which clear the preview.
        if (!layout)
            throw EDatabaseError(QStringLiteral("Kein Bericht ausgewählt."));
        reportjob::prepare(m_writer, *layout, *frmDM);
        FfrmStatus->start(QStringLiteral("Einen Moment bitte..."));
        // Invalidating the clock makes the next showProgress process events at once.
        m_progressClock.invalidate();
        showProgress(FfrmStatus->Label1->text());
        // Set before execute so the run can consult the status panel's cancel request.
        m_writer.cancelled = [this] { return FfrmStatus->cancelRequested(); };
        m_writer.execute(*layout, reportjob::connections(*frmDM), m_stream);
        FfrmStatus->hide();
        m_preview->render();
    } catch (const ETooManyPages &e) {
        FfrmStatus->hide();
        clearPreview();
        dialogs().message(e.message(), IDialogs::Icon::Warning);
    } catch (...) {
        // Pages of a failed run are removed, so the preview never shows a partial report.
        FfrmStatus->hide(); // a failed generation shows no page and no message
        clearPreview();
    }
}

// Empties both the stream and the preview, so print, PDF and protocolsHandedOver find no pages.
void TPreviewExt::clearPreview()
{
    m_stream.clear();
    m_preview->clear();
    m_ui->Label2->setText(QStringLiteral("von 1"));
}

// Rebuilds the selection from the left panel. Without a customer nothing changes. A day report
// without a selected day clears the preview.
void TPreviewExt::UpdateReport()
{
    const auto customer = selectedCustomer();
    if (!customer)
        return;
    TReportSelection selection;
    selection.customerId = *customer;
    selection.resultFilter = frmDM->dsetReportPruefungen.tag;
    selection.deviceFilter = frmDM->AuswahlPrueflingePreview;
    if (m_ui->rbInventar->isChecked()) {
        selection.report = TReportSelection::Report::Inventory;
        selection.dueDate = m_ui->dtPicker->date();
        selection.onlyDue = m_ui->chkNextDatum->isChecked();
    } else {
        const QListWidgetItem *day = m_ui->lbPruefungen->currentItem();
        if (!day) {
            clearPreview();
            return;
        }
        selection.report = TReportSelection::Report::Day;
        selection.day = QLocale().toDate(day->text(), dayFormat());
    }
    // The same steps as showSelection, but the report is chosen directly; inventory reports also
    // hand their due date and "only due" choice to the writer.
    m_shown = selection;
    frmDM->openReport(selection);
    if (selection.report == TReportSelection::Report::Inventory)
        reportjob::setInventorySelection(m_writer, selection.deviceFilter, selection.dueDate, selection.onlyDue);
    m_project.selectReport(selection.reportName());
    ShowReport();
}

void TPreviewExt::rbAuswahlClick(int tag)
{
    // The inventory choice swaps the day list for the due-date controls. Only the other choices
    // store their tag as the result filter and turn filtering on, so the inventory keeps the last
    // result filter.
    const bool inventory = tag >= 3;
    m_ui->lblPruefungen->setVisible(!inventory);
    m_ui->lbPruefungen->setVisible(!inventory);
    m_ui->chkNextDatum->setVisible(inventory);
    m_ui->dtPicker->setVisible(inventory);
    if (!inventory) {
        frmDM->dsetReportPruefungen.setFiltered(true);
        frmDM->dsetReportPruefungen.tag = tag;
    }
    UpdateReport();
}

void TPreviewExt::rbAuswahlPrueflingeClick(int tag)
{
    // Stores 100, 110 or 120 for the next UpdateReport.
    frmDM->AuswahlPrueflingePreview = tag;
    UpdateReport();
}

void TPreviewExt::btnPrintClick()
{
    // Printing starts from the page shown. Inspections are closed only when printPages reports
    // success.
    if (printPages(m_stream, m_preview->currentPage()))
        protocolsHandedOver();
}

void TPreviewExt::btnSavePDFClick()
{
    // The file name is derived from m_shown, the last selection shown, and placed in the user's
    // documents folder.
    if (savePagesAsPdf(m_stream, pdfFolder + u'/' + pdfname::forReport(m_shown, *frmDM)))
        protocolsHandedOver();
}

// Only a "Pruefungen" report that produced at least one page closes the reported inspections in
// the database.
void TPreviewExt::protocolsHandedOver()
{
    const TReportLayout *layout = m_project.selected();
    if (layout && layout->name == u"Pruefungen" && !m_stream.pages.isEmpty())
        frmDM->closeReportedInspections();
}

// The wheel scrolls by a quarter of its angle delta: one notch of 120 moves 30 pixels up. The
// event is consumed, so the preview itself never sees it.
bool TPreviewExt::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel) {
        QScrollBar *bar = m_ui->ScrollBox1->verticalScrollBar();
        bar->setValue(bar->value() - static_cast<QWheelEvent *>(event)->angleDelta().y() / 4);
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// Listeners of closed are told only after the base close handling has run.
void TPreviewExt::closeEvent(QCloseEvent *event)
{
    QMainWindow::closeEvent(event);
    emit closed();
}
