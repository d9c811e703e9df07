/*
 * Drives the import window: a chosen file's bytes go through a dry run under the selected profile,
 * inspector and instrument, and the result is shown row by row in a table coloured by state.
 * Nothing is written until the user confirms the counts. judge is the single path that replaces
 * m_path, m_bytes and m_run; it runs for a new file and, through rerun, after a combo change, a
 * device creation or an import. m_shownChoices holds the combo indices that belong to m_run, so a
 * cancelled or failed run can put the combos back without starting another run. updateButtons
 * reads the selection and m_run to decide which actions are offered.
 */
#include "ImportRunWindow.h"
#include "ScreenFit.h"
#include "BackgroundImport.h"
#include "DeviceFromRow.h"
#include "Dialogs.h"
#include "ImportBatch.h"
#include "ImportWidgets.h"
#include "Measurements.h"
#include "NewDeviceDialog.h"
#include "ProfileStore.h"
#include "USettings.h"
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The message comes right after the state, so that why a row is not ready
// is in view; its full text is the tooltip of every cell of the row.
constexpr int kMessageColumn = 2;
// Upper limit in pixels for the message column after the columns are fitted to their contents, so
// long messages do not push the other columns out of view; the full text stays in each cell's
// tooltip.
constexpr int kMessageWidth = 380;

// Column titles in the order showRows fills the cells: line, state, message, device, date, one
// column per entry of kMeasurements, then the verdicts, inspector, checks and remark. Reordering
// them needs the same change in showRows and in kMessageColumn.
QStringList headers()
{
    QStringList h{QStringLiteral("Zeile"), QStringLiteral("Zustand"), QStringLiteral("Meldung"), QStringLiteral("Prüfling"),
                  QStringLiteral("Datum")};
    for (const Measurement &m : kMeasurements)
        h << QStringLiteral("%1 [%2]").arg(m.germanLabel(), m.germanUnit());
    return h << QStringLiteral("Urteil") << QStringLiteral("Messgerät") << QStringLiteral("Prüfer") << QStringLiteral("Sichtprüfung")
             << QStringLiteral("Funktionsprüfung") << QStringLiteral("Bemerkung");
}

// Four background groups: ready rows, rows already imported, rows the user can still resolve
// (unknown customer or device, differing verdict), and every other state through default.
QColor stateColour(RowState state)
{
    switch (state) {
    case RowState::Ready:
        return QColor(0xd9, 0xf2, 0xd9);
    case RowState::AlreadyImported:
        return QColor(0xe6, 0xe6, 0xe6);
    case RowState::UnknownCustomer:
    case RowState::UnknownDevice:
    case RowState::VerdictDiffers:
        return QColor(0xff, 0xeb, 0xc2);
    default:
        return QColor(0xf8, 0xd0, 0xd0);
    }
}

// A row with too few columns is never read, so its visual and function flags keep their defaults;
// an empty cell keeps them from being shown as failed checks.
QString checkText(const TImportRow &row, bool passed)
{
    return row.state == RowState::TooFewColumns ? QString() : passed ? QStringLiteral("Bestanden") : QStringLiteral("Fehler");
}

// Empty when no verdict is known, so a missing instrument verdict is not shown as a failure.
QString verdictText(std::optional<bool> verdict)
{
    return !verdict ? QString() : *verdict ? QStringLiteral("bestanden") : QStringLiteral("nicht bestanden");
}

} // namespace

// The combos are connected to rerun only after they are filled, so filling them starts no dry run;
// rememberChoices then records the starting indices for restoreChoices.
TfrmImportRun::TfrmImportRun(TDatabase &database, int inspectorId, int instrumentId, QWidget *parent)
    : QWidget(parent, Qt::Window), m_database(database)
{
    setObjectName(QStringLiteral("frmImportRun"));
    setWindowTitle(QStringLiteral("Messwerte importieren"));
    buildControls();
    fillKeyedCombo(m_inspector, database, QStringLiteral("PRUEFER"), inspectorId);
    fillKeyedCombo(m_instrument, database, QStringLiteral("PRUEFGERAETE"), instrumentId);
    m_profile->addItems(storedProfileNames(database));
    // With no stored profile, judge never starts a dry run, so this hint is the only feedback the
    // counts label gives.
    if (m_profile->count() == 0)
        m_counts->setText(QStringLiteral("Noch kein Importprofil angelegt: bitte zuerst unter Bearbeiten → Importprofile eines anlegen."));
    for (QComboBox *c : {m_profile, m_inspector, m_instrument})
        connect(c, &QComboBox::currentIndexChanged, this, &TfrmImportRun::rerun);
    resizeWithinScreen(this, QSize(1100, 520));
    rememberChoices();
    updateButtons();
}

void TfrmImportRun::buildControls()
{
    m_profile = new QComboBox(this);
    m_profile->setObjectName(QStringLiteral("cbProfil"));
    m_inspector = new QComboBox(this);
    m_inspector->setObjectName(QStringLiteral("cbPruefer"));
    m_instrument = new QComboBox(this);
    m_instrument->setObjectName(QStringLiteral("cbPruefgeraet"));
    m_file = new QLabel(QStringLiteral("(keine Datei gewählt)"), this);
    m_file->setObjectName(QStringLiteral("lblDatei"));
    auto *choose = new QPushButton(QStringLiteral("Datei &wählen..."), this);
    choose->setObjectName(QStringLiteral("btnDatei"));
    connect(choose, &QPushButton::clicked, this, &TfrmImportRun::chooseFile);
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(choose);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Datei:"), fileRow);
    form->addRow(QStringLiteral("&Profil:"), m_profile);
    form->addRow(QStringLiteral("Prü&fer (für Zeilen ohne Prüfer):"), m_inspector);
    form->addRow(QStringLiteral("Prüf&gerät:"), m_instrument);

    m_table = newListTable(this, headers(), QStringLiteral("gridZeilen"));
    m_table->horizontalHeader()->setStretchLastSection(false);
    connect(m_table, &QTableWidget::itemSelectionChanged, this, &TfrmImportRun::updateButtons);
    m_counts = new QLabel(this);
    m_counts->setObjectName(QStringLiteral("lblAnzahl"));
    m_counts->setWordWrap(true);

    m_createDevice = new QPushButton(QStringLiteral("Prüfling &anlegen..."), this);
    m_createDevice->setObjectName(QStringLiteral("btnPrueflingAnlegen"));
    connect(m_createDevice, &QPushButton::clicked, this, &TfrmImportRun::createDevice);
    m_import = new QPushButton(QStringLiteral("&Importieren..."), this);
    m_import->setObjectName(QStringLiteral("btnImportieren"));
    connect(m_import, &QPushButton::clicked, this, &TfrmImportRun::confirmImport);
    auto *close = new QPushButton(QStringLiteral("S&chließen"), this);
    close->setObjectName(QStringLiteral("btnSchliessen"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_createDevice);
    buttons->addStretch(1);
    buttons->addWidget(m_import);
    buttons->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_table, 1);
    layout->addWidget(m_counts);
    layout->addLayout(buttons);
}

void TfrmImportRun::chooseFile()
{
    // The dialog opens in the folder of the file shown last.
    const QString path = dialogs().chooseOpenFile(QStringLiteral("Export des Prüfgeräts öffnen"), QFileInfo(m_path).path(),
                                                  QStringLiteral("Exportdateien|*.csv *.txt *.tsv|Alle Dateien|*"), QString());
    if (!path.isEmpty())
        openFile(path);
}

void TfrmImportRun::openFile(const QString &path)
{
    const std::optional<QByteArray> bytes = readFileShowingErrors(path);
    // The label shows the new path only when judge kept the file; a read error or a stopped dry
    // run leaves the earlier file's label and rows in place.
    if (bytes && judge(path, *bytes))
        m_file->setText(QDir::toNativeSeparators(path));
}

// Judges the shown file again with the current combo choices; before any file is chosen, judge
// gets an empty path and shows an empty dry run.
void TfrmImportRun::rerun() { judge(m_path, m_bytes); }

bool TfrmImportRun::judge(const QString &path, const QByteArray &bytes)
{
    TDryRun run;
    // Without a file or a profile, the default dry run is shown as it is, which empties the table.
    if (!path.isEmpty() && m_profile->count() > 0) {
        QString error;
        auto profile = loadProfile(m_database, m_profile->currentText(), &error);
        if (!profile) {
            run.fileError = error;
        } else {
            // Both ids are the combos' item data; the inspector applies to rows that name none.
            const TImportChoice choice{m_inspector->currentData().toInt(), m_instrument->currentData().toInt()};
            try {
                // showingErrors returns false when the work threw; the combos are set back to the
                // choices of the run still shown, so combos and table agree.
                if (!showingErrors([&] { run = dryRunInBackground(m_database, *profile, path, bytes, choice); })) {
                    restoreChoices();
                    return false;
                }
                // A differing header stops the dry run early. If the user accepts the file's
                // header and it is saved into the profile, the dry run is repeated with the
                // changed profile; if the user declines, run keeps the header error and is shown
                // with it.
                if (run.headerDiffers && acceptNewHeader(run, *profile)
                    && !showingErrors([&] { run = dryRunInBackground(m_database, *profile, path, bytes, choice); })) {
                    restoreChoices();
                    return false;
                }
            } catch (const EWorkCancelled &) {
                restoreChoices();
                dialogs().message(kDryRunCancelled);
                return false;
            }
        }
    }
    // Only a finished run replaces the shown state, and the current combo indices are recorded as
    // the ones that belong to it.
    m_path = path;
    m_bytes = bytes;
    m_run = run;
    rememberChoices();
    showRows();
    return true;
}

// run.fileError holds the header difference, which opens the question. The profile is changed in
// place so the caller's second dry run uses the file's header; the result is true only when the
// user says yes and the save succeeds.
bool TfrmImportRun::acceptNewHeader(const TDryRun &run, TImportProfile &profile)
{
    const QString question = run.fileError + QStringLiteral("\n\nPassen die Spalten des Profils trotzdem? Dann die Datei "
                                                            "lesen und die neue Kopfzeile im Profil merken.");
    if (dialogs().ask(question, IDialogs::Buttons::YesNo, QStringLiteral("Kopfzeile geändert")) != IDialogs::Answer::Yes)
        return false;
    profile.header = run.fileHeader;
    return showingErrors([&] { saveProfile(m_database, profile); });
}

void TfrmImportRun::rememberChoices()
{
    m_shownChoices = {m_profile->currentIndex(), m_inspector->currentIndex(), m_instrument->currentIndex()};
}

// QSignalBlocker keeps setCurrentIndex from emitting currentIndexChanged, which would call rerun
// and judge the file again.
void TfrmImportRun::restoreChoices()
{
    const QList<QComboBox *> combos{m_profile, m_inspector, m_instrument};
    for (qsizetype i = 0; i < combos.size(); ++i) {
        const QSignalBlocker quiet(combos[i]);
        combos[i]->setCurrentIndex(m_shownChoices[static_cast<size_t>(i)]);
    }
}

void TfrmImportRun::showRows()
{
    // Setting the count to zero first removes the items of the earlier run, instead of leaving
    // them in rows that are reused.
    m_table->setRowCount(0);
    m_table->setRowCount(static_cast<int>(m_run.rows.size()));
    for (int r = 0; r < m_run.rows.size(); ++r) {
        const TImportRow &row = m_run.rows.at(r);
        QStringList cells{QString::number(row.line), rowStateText(row.state), row.message(), row.deviceText,
                          row.when.isValid() ? row.when.toString(QStringLiteral("dd.MM.yyyy HH:mm")) : QString()};
        // One cell per measurement in kMeasurements order, with two decimals in the default
        // locale; a value that could not be read stays empty.
        for (const auto &v : row.values)
            cells << (v ? QLocale().toString(v->toDouble(), 'f', 2) : QString());
        // Our verdict is shown only for judged rows, those with a device and no unreadable cell,
        // so no verdict built from incomplete values appears.
        cells << (row.judged ? verdictText(row.ourVerdict) : QString()) << verdictText(row.instrumentVerdict) << row.inspectorText
              << checkText(row, row.visual) << checkText(row, row.function) << row.remark;
        for (int c = 0; c < cells.size(); ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            item->setBackground(stateColour(row.state));
            item->setToolTip(row.message());
            m_table->setItem(r, c, item);
        }
    }
    m_table->resizeColumnsToContents();
    // Narrows the message column to at most kMessageWidth but never widens it.
    m_table->setColumnWidth(kMessageColumn, std::min(m_table->columnWidth(kMessageColumn), kMessageWidth));
    // A file error replaces the counts; with no file at all the label keeps its text, such as the
    // hint about missing profiles.
    if (!m_run.fileError.isEmpty())
        m_counts->setText(m_run.fileError);
    else if (!m_path.isEmpty()) {
        QStringList lines{m_run.countsText()};
        for (const QString &more : {m_run.nonRowsText(), m_run.fileNotice})
            if (!more.isEmpty())
                lines << more;
        m_counts->setText(lines.join(u'\n'));
    }
    updateButtons();
}

const TImportRow *TfrmImportRun::selectedRow() const
{
    const int r = m_table->currentRow();
    // currentRow can stay set after the selection is cleared, so a row counts as selected only
    // while some item is selected; the index check also covers a table with more rows than m_run.
    return r >= 0 && r < m_run.rows.size() && !m_table->selectedItems().isEmpty() ? &m_run.rows.at(r) : nullptr;
}

void TfrmImportRun::updateButtons()
{
    const TImportRow *row = selectedRow();
    // Creating a device is offered only when deviceCreationRefusal finds nothing against the
    // selected row under the run's profile.
    m_createDevice->setEnabled(row && deviceCreationRefusal(*row, m_run.profile).isEmpty());
    // Import is offered whenever there are rows and no file error; whether any row is ready is
    // checked in confirmImport.
    m_import->setEnabled(m_run.fileError.isEmpty() && !m_run.rows.isEmpty());
}

void TfrmImportRun::createDevice()
{
    const TImportRow *row = selectedRow();
    if (!row)
        return;
    // The new-device dialog starts with the customer text and device number read from the row and
    // the default interval from the settings.
    TdlgNewDevice dialog(row->customerText, row->deviceNumber, TSettings().DefaultIntervallPruefling(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Once the device is written, the file is judged again so the row can match it; dataChanged
    // tells other windows about the new device.
    if (showingErrors([&] { createDeviceFromRow(m_database, *row, m_run.profile, dialog.choice()); })) {
        emit dataChanged();
        rerun();
    }
}

void TfrmImportRun::confirmImport()
{
    // leftOut counts every row that is not ready, rows already imported included; e.g. 10 rows
    // with 7 ready leave 3 out, broken down by leftOutText.
    const int ready = m_run.readyCount();
    const int leftOut = static_cast<int>(m_run.rows.size()) - ready;
    if (ready == 0) {
        dialogs().message(QStringLiteral("Keine Zeile ist bereit; es wird nichts importiert.\n%1").arg(m_run.countsText()));
        return;
    }
    const QString file = QFileInfo(m_path).fileName();
    QString text = ready == 1 ? QStringLiteral("Aus „%1“ wird 1 Prüfung importiert.").arg(file)
                              : QStringLiteral("Aus „%1“ werden %2 Prüfungen importiert.").arg(file).arg(ready);
    if (leftOut == 1)
        text += QStringLiteral("\n1 Zeile wird ausgelassen (%1).").arg(m_run.leftOutText());
    else if (leftOut > 1)
        text += QStringLiteral("\n%1 Zeilen werden ausgelassen (%2).").arg(leftOut).arg(m_run.leftOutText());
    text += QStringLiteral("\n\nImportieren?");
    if (dialogs().ask(text, IDialogs::Buttons::YesNo) != IDialogs::Answer::Yes)
        return;
    TImportResult result;
    try {
        // After a failure the file is judged again against the database as it now stands.
        if (!showingErrors([&] { result = importInBackground(m_database, m_run); })) {
            rerun();
            return;
        }
    } catch (const EWorkCancelled &) {
        dialogs().message(kImportCancelled);
        return;
    }
    const QString imported = result.imported == 1 ? QStringLiteral("1 Prüfung importiert")
                                                  : QStringLiteral("%1 Prüfungen importiert").arg(result.imported);
    dialogs().message(QStringLiteral("%1 (Importstapel %2). Unter Bearbeiten → Importstapel lässt sich der Import als "
                                     "Ganzes zurücknehmen.")
                          .arg(imported)
                          .arg(result.batchId));
    // After the import the file is judged again, so the rows just written match stored inspections
    // and show as already imported.
    emit dataChanged();
    rerun();
}
