// The main window's commands: navigator buttons, search, sorting by a
// column title, deleting from a list, and the menu.
#include "Application.h"
#include "DBNavButton.h"
#include "DeleteQuestions.h"
#include "Dialogs.h"
#include "UDlgAuftragnehmer.h"
#include "UDlgBackup.h"
#include "UDlgConnection.h"
#include "UDlgNewDatabase.h"
#include "UDlgKunden.h"
#include "UDlgPruefer.h"
#include "UDlgPruefgeraet.h"
#include "UDlgSettingPrueflinge.h"
#include "UDlgSplash.h"
#include "UMain.h"
#include "UPreviewExt.h"
#include "ui_UMain.h"
#include <QAbstractItemView>
#include <QEventLoop>
#include <QHeaderView>
#include <QKeyEvent>

namespace {
// Opened in the browser by the help command and shown as text in a message when the browser cannot
// be opened.
const QUrl kHelpAddress(QStringLiteral("https://velmora-pruefprotokolle.de/hilfe"));
}

// Wires the main window's buttons, menu actions and key handling; the enabling conditions are
// lambdas that read frmDM each time they are checked, so they reflect the data sets as they are
// then, not as they were at setup.
void TfrmMain::setupNavigators()
{
    // Each row binds a navigator button to the data source it acts on and the action it performs:
    // the three DBNavButtons act on devices, the other three on inspections.
    const struct {
        TDBNavButton *button;
        TDataSource *source;
        TNavBtnStyle style;
    } buttons[] = {{m_ui->DBNavButton1, &frmDM->dsrcPrueflinge, nbsAppend},
                   {m_ui->DBNavButton2, &frmDM->dsrcPrueflinge, nbsEdit},
                   {m_ui->DBNavButton3, &frmDM->dsrcPrueflinge, nbsDelete},
                   {m_ui->btnNeuePruefung, &frmDM->dsrcPruefungen, nbsInsert},
                   {m_ui->btnPruefungBearbeiten, &frmDM->dsrcPruefungen, nbsEdit},
                   {m_ui->btnPruefungLoeschen, &frmDM->dsrcPruefungen, nbsDelete}};
    for (const auto &b : buttons) {
        b.button->setButtonStyle(b.style);
        b.button->setDataSource(b.source);
        b.button->AskAboutUnfinishedRow = true;
    }
    // An inspection needs a stored device; editing, deleting and reporting
    // need an inspection.
    const auto deviceCurrent = [] {
        const TDataSet &devices = frmDM->dsetPrueflinge;
        // A device row still being inserted is not a current device, so no inspection can be
        // started for it until it is stored.
        return devices.active() && !devices.isEmpty() && devices.state() != TDataSetState::Insert;
    };
    const auto inspectionCurrent = [deviceCurrent] { return deviceCurrent() && !frmDM->dsetPruefungen.isEmpty(); };
    m_ui->btnNeuePruefung->OnEnabledCheck = deviceCurrent;
    m_ui->btnPruefungBearbeiten->OnEnabledCheck = inspectionCurrent;
    m_ui->btnPruefungLoeschen->OnEnabledCheck = inspectionCurrent;
    // Their conditions read the device data set, so besides their own source they also follow the
    // device source.
    for (TDBNavButton *b : {m_ui->btnNeuePruefung, m_ui->btnPruefungBearbeiten, m_ui->btnPruefungLoeschen})
        b->followCondition(&frmDM->dsrcPrueflinge);
    // The same question texts as deleteCurrentRow uses for Ctrl+Delete, so deleting by button and
    // by key asks alike.
    m_ui->DBNavButton3->DeleteQuestion = [] { return deviceDeleteQuestion(frmDM->dsetPrueflinge); };
    m_ui->btnPruefungLoeschen->DeleteQuestion = [] { return inspectionDeleteQuestion(frmDM->dsetPruefungen, frmDM->dsetPrueflinge); };
    m_inspectionLink.setDataSource(&frmDM->dsrcPruefungen);
    m_inspectionLink.onChange = [this, inspectionCurrent] {
        const bool stored = frmDM->dsetPruefungen.state() != TDataSetState::Insert; // a report reads stored rows
        // The report stays disabled while the inspection row is being inserted or when the link is
        // inactive, even if a device and inspections exist.
        m_ui->btnBerichtErzeugen->setEnabled(m_inspectionLink.active() && stored && inspectionCurrent());
    };
    // Called once here so the report button starts in the right state before the first change of
    // the inspection source arrives.
    m_inspectionLink.onChange();
    m_ui->btnNeuePruefung->BeforeAction = [](TDBNavButton *) {
        if (frmDM->dsetPruefungen.active())
            frmDM->dsetPruefungen.first(); // the newest inspection
    };
    // A device needs a customer: its commands wait until one is selected.
    // Their captions alone fill the narrow panel, so they go without pictures.
    // Editing and deleting need a device besides.
    for (TDBNavButton *b : {m_ui->DBNavButton1, m_ui->DBNavButton2, m_ui->DBNavButton3}) {
        // Only DBNavButton1 may act on an empty device list; the other two need at least one
        // device row.
        const bool needsDevice = b != m_ui->DBNavButton1;
        b->OnEnabledCheck = [this, needsDevice] {
            return selectedCustomerId().has_value() && (!needsDevice || !frmDM->dsetPrueflinge.isEmpty());
        };
        b->setPicture(QIcon());
    }
    // Key presses of these three widgets pass through eventFilter, which handles Enter for
    // searching and Ctrl+Delete for deleting.
    m_ui->gridPrueflinge->installEventFilter(this);
    m_ui->gridPruefungen->installEventFilter(this);
    m_ui->editLocate->installEventFilter(this);
    connect(m_ui->btnSuchen, &QPushButton::clicked, this, [this] {
        // Clearing the flag makes searchStep do a first search from scratch rather than continue
        // after the last hit.
        FPrueflingLocate = false;
        searchStep();
    });
    // Continuing keeps FPrueflingLocate, so after a hit the next click looks for the next match.
    connect(m_ui->btnWeiterSuchen, &QPushButton::clicked, this, &TfrmMain::searchStep);
    connect(m_ui->gridPrueflinge, &TDBGrid::titleClicked, this, &TfrmMain::sortByColumn);
    connect(m_ui->btnBerichtErzeugen, &QPushButton::clicked, this, [this] { showBericht(0); });

    connect(m_ui->Kunden1, &QAction::triggered, this, [] { dlgKunden->show(); });
    connect(m_ui->Pruefer1, &QAction::triggered, this, [] { dlgPruefer->show(); });
    connect(m_ui->Pruefgeraete1, &QAction::triggered, this, [] { dlgPruefgeraete->show(); });
    connect(m_ui->Auftragnehmer1, &QAction::triggered, this, [] { dlgAuftragnehmer->show(); });
    connect(m_ui->Berichte1, &QAction::triggered, this, [this] { showBericht(1); });
    connect(m_ui->Faelligkeiten1, &QAction::triggered, this, &TfrmMain::showDueDates);
    addImportCommands();
    // Each settings dialog lives on the stack for one exec and is destroyed when it closes, so
    // every opening builds it anew.
    connect(m_ui->Prueflinge1, &QAction::triggered, this, [this] {
        TfrmDlgSettingPrueflinge dialog(this);
        dialog.exec();
    });
    connect(m_ui->Verbindung1, &QAction::triggered, this, [this] {
        TdlgDbConnection dialog(this);
        dialog.exec();
    });
    connect(m_ui->Neu1, &QAction::triggered, this, [this] {
        TdlgNewDatabase dialog(this);
        dialog.exec();
    });
    connect(m_ui->Backup1, &QAction::triggered, this, [this] {
        TfrmDbBackup dialog(this);
        dialog.exec();
    });
    connect(m_ui->PruefprotokolleHilfe1, &QAction::triggered, this, [] {
        // Without a browser the user still learns where the help is.
        if (!dialogs().openUrl(kHelpAddress))
            dialogs().message(QStringLiteral("Die Hilfe konnte nicht im Browser geöffnet werden.\n"
                                             "Sie finden sie unter %1")
                                  .arg(kHelpAddress.toString()));
    });
    connect(m_ui->Info1, &QAction::triggered, this, [this] {
        TdlgSplash splash(this);
        splash.exec();
    });
}

// The current inspection row is updated before the preview window is created, so the report is
// built from its present values.
void TfrmMain::showBericht(int mode)
{
    frmDM->dsetPruefungen.updateRecord();
    showReportWindow(TPreviewExt::create(mode, this));
}

// Shows the window maximized and application-modal, then blocks in a local event loop until it
// emits closed; a null pointer shows nothing.
void TfrmMain::showReportWindow(const std::unique_ptr<TPreviewExt> &window)
{
    if (!window)
        return;
    window->setWindowModality(Qt::ApplicationModal);
    window->showMaximized();
    // The caller's unique_ptr is often a temporary that is destroyed as soon as this returns, so
    // the window must be waited for here.
    QEventLoop loop;
    connect(window.get(), &TPreviewExt::closed, &loop, &QEventLoop::quit);
    loop.exec();
}

// FPrueflingLocate false means a first search, true means continue from the last hit; a first
// search that finds nothing beeps and warns, while a continued one that finds nothing silently
// falls back to first-search mode.
void TfrmMain::searchStep()
{
    TDataSet &devices = frmDM->dsetPrueflinge;
    const QString text = m_ui->editLocate->text();
    if (!devices.active())
        return;
    if (!FPrueflingLocate) {
        if (devices.locatePrefix(frmDM->PrueflingeSortField, text, false)) {
            FPrueflingLocate = true;
            m_ui->gridPrueflinge->setFocus();
        } else {
            dialogs().beep();
            dialogs().message(QStringLiteral("Kein Datensatz gefunden!"), IDialogs::Icon::Warning);
            FPrueflingLocate = false;
        }
        return;
    }
    FPrueflingLocate = devices.locatePrefix(frmDM->PrueflingeSortField, text, true);
    m_ui->gridPrueflinge->setFocus();
}

// A new column sorts ascending and moves the title underline to it; clicking the current sort
// column again toggles between ASC and DESC, e.g. two clicks on one title give ASC then DESC, and
// the device SQL is rebuilt each time.
void TfrmMain::sortByColumn(int column, const QString &fieldName)
{
    TDBGrid *grid = m_ui->gridPrueflinge;
    if (fieldName != frmDM->PrueflingeSortField) {
        frmDM->PrueflingeSortDir = QStringLiteral("ASC");
        frmDM->PrueflingeSortField = fieldName;
        // The old column's underline is cleared before PrueflingeSortColumn is replaced by the new
        // one.
        grid->dataModel()->setTitleUnderlined(frmDM->PrueflingeSortColumn, false);
        grid->dataModel()->setTitleUnderlined(column, true);
        frmDM->PrueflingeSortColumn = column;
    } else {
        frmDM->PrueflingeSortDir = frmDM->PrueflingeSortDir == u"ASC" ? QStringLiteral("DESC") : QStringLiteral("ASC");
    }
    frmDM->setPrueflingeSQL();
}

// Does nothing for an inactive, empty or unmodifiable data set; any set other than the devices
// gets the inspection question.
void TfrmMain::deleteCurrentRow(TDataSet &dataSet)
{
    if (!dataSet.active() || dataSet.isEmpty() || !dataSet.canModify())
        return;
    const bool device = &dataSet == &frmDM->dsetPrueflinge;
    confirmAndDelete(dataSet, device ? deviceDeleteQuestion(dataSet) : inspectionDeleteQuestion(dataSet, frmDM->dsetPrueflinge));
}

bool TfrmMain::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QMainWindow::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // A visible character typed into the closed customer box opens its list; the key still goes on
    // to the default handling.
    if (watched == m_ui->cbKunden) {
        if (!key->text().trimmed().isEmpty() && !m_ui->cbKunden->view()->isVisible())
            m_ui->cbKunden->showPopup();
        return QMainWindow::eventFilter(watched, event);
    }
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // A scan arrives whole (UMainScanning.cpp); a payload typed or pasted
    // into the search field by hand still selects its device. Without a
    // search text, Enter in the list keeps the device a scan selected
    // rather than jump to the first.
    if (enter && (watched == m_ui->editLocate || watched == m_ui->gridPrueflinge)) {
        try {
            const QString text = m_ui->editLocate->text();
            if (watched == m_ui->gridPrueflinge && text.isEmpty())
                return true;
            // Text in the search field that holds a label payload shows that device; any other
            // text, and Enter in the list with text, runs searchStep.
            if (watched != m_ui->editLocate || !showScannedDevice(text))
                searchStep();
        } catch (...) {
            TApplication::showException(std::current_exception());
        }
        // Enter is consumed even when an exception was shown, so neither widget handles it a
        // second time.
        return true;
    }
    // Only Ctrl alone with Delete counts; Ctrl+Shift+Delete and plain Delete fall through to the
    // default handling.
    if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::ControlModifier &&
        (watched == m_ui->gridPrueflinge || watched == m_ui->gridPruefungen)) {
        try {
            deleteCurrentRow(watched == m_ui->gridPrueflinge ? frmDM->dsetPrueflinge : frmDM->dsetPruefungen);
        } catch (...) {
            TApplication::showException(std::current_exception());
        }
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}
