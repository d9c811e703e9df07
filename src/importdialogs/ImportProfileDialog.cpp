/*
 * Edits the import profiles stored in the database. Choosing a list entry loads the profile, and
 * showProfile writes it into the form and the column spinners. profile() reads the form back into
 * a TImportProfile, which save stores, exportJson writes as JSON and updatePreview applies to a
 * chosen sample file. Every control reruns updatePreview, except while showProfile sets m_loading.
 * The header and range ends have no controls: they pass from the shown profile through m_header
 * and m_rangeEnds, and a loaded sample replaces the header with its own.
 */
#include "ImportProfileDialog.h"
#include "ExportHeader.h"
#include "DryRun.h"
#include "Dialogs.h"
#include "ImportWidgets.h"
#include "MeasuredUnits.h"
#include "Measurements.h"
#include "ProfileStore.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSaveFile>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

namespace {

// The number of sample rows split for the preview table, header lines included.
constexpr int kPreviewRows = 10;
// The separator box shows this word for a tab character; showProfile and profile() map it to and
// from '\t'.
const QString kTab = QStringLiteral("Tab");

QString fieldLabel(const ImportFieldInfo &f) { return QString::fromUtf8(f.label); }

// These buttons are never auto-default, so none becomes the default button that Enter in a field
// would press.
QPushButton *button(QWidget *parent, const QString &text, const QString &name)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

} // namespace

TdlgImportProfile::TdlgImportProfile(TDatabase &database, QWidget *parent) : QDialog(parent), m_database(database)
{
    setObjectName(QStringLiteral("dlgImportProfile"));
    setWindowTitle(QStringLiteral("Importprofile"));
    buildControls();
    reloadList();
    // With stored profiles, reloadList has already selected the first one and listChosen has shown
    // it. With none, an empty profile fills the form, so the problem text and preview start from
    // its defaults.
    if (m_list->count() == 0)
        showProfile(TImportProfile{});
    resize(1000, 640);
}

void TdlgImportProfile::buildControls()
{
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lstProfile"));
    connect(m_list, &QListWidget::currentTextChanged, this, &TdlgImportProfile::listChosen);
    auto *newProfile = button(this, QStringLiteral("&Neu"), QStringLiteral("btnNeu"));
    // Clearing the selection does not change the current item, so listChosen is not called and the
    // new profile stays in the form.
    connect(newProfile, &QPushButton::clicked, this, [this] {
        m_list->clearSelection();
        showProfile(TImportProfile{});
    });
    auto *remove = button(this, QStringLiteral("&Löschen"), QStringLiteral("btnLoeschen"));
    connect(remove, &QPushButton::clicked, this, &TdlgImportProfile::remove);
    auto *load = button(this, QStringLiteral("JSON la&den..."), QStringLiteral("btnJsonLaden"));
    connect(load, &QPushButton::clicked, this, &TdlgImportProfile::importJson);
    auto *store = button(this, QStringLiteral("JSON e&xportieren..."), QStringLiteral("btnJsonExport"));
    connect(store, &QPushButton::clicked, this, &TdlgImportProfile::exportJson);
    auto *left = new QVBoxLayout;
    left->addWidget(m_list, 1);
    for (QPushButton *b : {newProfile, remove, load, store})
        left->addWidget(b);

    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("edName"));
    m_name->setMaxLength(kProfileNameLength);
    m_encoding = new QComboBox(this);
    m_encoding->setObjectName(QStringLiteral("cbZeichensatz"));
    for (const TextEncoding e : {TextEncoding::Utf8, TextEncoding::Latin1, TextEncoding::Windows1252})
        m_encoding->addItem(encodingName(e), static_cast<int>(e));
    m_separator = new QComboBox(this);
    m_separator->setObjectName(QStringLiteral("cbTrennzeichen"));
    // Editable so that any separator can be typed; profile() keeps only the first character,
    // except the word Tab, which stands for a tab.
    m_separator->setEditable(true);
    m_separator->addItems({QStringLiteral(";"), QStringLiteral(","), kTab, QStringLiteral("|")});
    m_quote = new QLineEdit(this);
    m_quote->setObjectName(QStringLiteral("edAnfuehrungszeichen"));
    // One character; profile() uses a double quote when the field is left empty.
    m_quote->setMaxLength(1);
    m_decimalComma = new QCheckBox(QStringLiteral("Dezimal&komma (sonst Dezimalpunkt)"), this);
    m_decimalComma->setObjectName(QStringLiteral("chkDezimalkomma"));
    m_dateFormat = new QLineEdit(this);
    m_dateFormat->setObjectName(QStringLiteral("edDatumsformat"));
    m_timeFormat = new QLineEdit(this);
    m_timeFormat->setObjectName(QStringLiteral("edZeitformat"));
    m_headerLines = new QSpinBox(this);
    m_headerLines->setObjectName(QStringLiteral("spKopfzeilen"));
    m_headerLines->setRange(0, 100);
    m_customerByKey = new QCheckBox(QStringLiteral("Kunde als Sc&hlüssel (sonst Name)"), this);
    m_customerByKey->setObjectName(QStringLiteral("chkKundeSchluessel"));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Na&me:"), m_name);
    form->addRow(QStringLiteral("&Zeichensatz:"), m_encoding);
    form->addRow(QStringLiteral("&Trennzeichen:"), m_separator);
    form->addRow(QStringLiteral("&Anführungszeichen:"), m_quote);
    // The two choices span the form: beside the labels they would push the
    // dialog past a small screen.
    form->addRow(m_decimalComma);
    form->addRow(QStringLiteral("Datums&format:"), m_dateFormat);
    form->addRow(QStringLiteral("Zeitf&ormat:"), m_timeFormat);
    form->addRow(QStringLiteral("Kopfzeil&en:"), m_headerLines);
    form->addRow(m_customerByKey);

    auto *columns = new QGroupBox(QStringLiteral("Spalte (0 = fehlt)"), this);
    auto *grid = new QGridLayout(columns);
    // Two groups of eight; the measured values together in the second, so
    // that only it needs a column for their units and the dialog fits a
    // small screen.
    constexpr std::array kOrder{ImportField::Customer, ImportField::DeviceNumber, ImportField::Payload,
                                ImportField::Date,     ImportField::Time,         ImportField::Inspector,
                                ImportField::Visual,   ImportField::Function,     ImportField::Value0,
                                ImportField::Value1,   ImportField::Value2,       ImportField::Value3,
                                ImportField::Value4,   ImportField::Verdict,      ImportField::Remark,
                                ImportField::ProtectionClass};
    // Checks only that kOrder has as many places as there are fields, so a new field needs a place
    // here to compile.
    static_assert(kOrder.size() == kImportFieldCount);
    for (int place = 0; place < kImportFieldCount; ++place) {
        const ImportFieldInfo &f = importFieldInfo(kOrder[static_cast<size_t>(place)]);
        const int i = static_cast<int>(f.field);
        // Places 0 to 7 fill the rows of the first group and 8 to 15 those of the second. Each
        // group takes a label column and a spinner column, so place 10 lands in row 2, with its
        // label in grid column 2 and its spinner in column 3.
        const int row = place % 8;
        const int column = (place / 8) * 2;
        auto *spin = new QSpinBox(columns);
        spin->setObjectName(QStringLiteral("spSpalte_") + QLatin1String(f.key));
        spin->setRange(0, 200);
        // m_columns is indexed by the field's enum value, not by its place, so it pairs directly
        // with p.columns in showProfile and profile().
        m_columns[static_cast<size_t>(i)] = spin;
        grid->addWidget(new QLabel(fieldLabel(f) + u':', columns), row, column);
        connect(spin, &QSpinBox::valueChanged, this, &TdlgImportProfile::updatePreview);
        // A field that is the value field of a measurement's limit row gets a unit box beside its
        // spinner; every other field gets the spinner alone.
        const auto measurement = std::find_if(kMeasurements.begin(), kMeasurements.end(),
                                              [&f](const Measurement &m) { return valueField(m.limitRow) == f.field; });
        if (measurement == kMeasurements.end()) {
            grid->addWidget(spin, row, column + 1);
            continue;
        }
        auto *unit = new QComboBox(columns);
        unit->setObjectName(QStringLiteral("cbEinheit_") + QLatin1String(f.key));
        unit->addItems(unitsLike(measurement->germanUnit()));
        unit->setCurrentText(measurement->germanUnit());
        // m_units is indexed by the measurement's limit row, the same index p.units and p.unit()
        // use.
        m_units[static_cast<size_t>(measurement->limitRow)] = unit;
        auto *cell = new QHBoxLayout;
        cell->addWidget(spin);
        cell->addWidget(unit);
        grid->addLayout(cell, row, column + 1);
        connect(unit, &QComboBox::currentTextChanged, this, &TdlgImportProfile::updatePreview);
    }
    // Every control is connected to the preview, so the problem text and preview follow each
    // change to the form.
    for (QLineEdit *e : {m_name, m_quote, m_dateFormat, m_timeFormat})
        connect(e, &QLineEdit::textChanged, this, &TdlgImportProfile::updatePreview);
    connect(m_encoding, &QComboBox::currentIndexChanged, this, &TdlgImportProfile::updatePreview);
    connect(m_separator, &QComboBox::currentTextChanged, this, &TdlgImportProfile::updatePreview);
    connect(m_headerLines, &QSpinBox::valueChanged, this, &TdlgImportProfile::updatePreview);
    for (QCheckBox *c : {m_decimalComma, m_customerByKey})
        connect(c, &QCheckBox::toggled, this, &TdlgImportProfile::updatePreview);

    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("lblProblem"));
    m_problem->setWordWrap(true);
    // Starts without column headers; updatePreview sets the count and labels on each run.
    m_preview = newListTable(this, {}, QStringLiteral("gridVorschau"));
    auto *sample = button(this, QStringLiteral("&Beispieldatei..."), QStringLiteral("btnBeispiel"));
    connect(sample, &QPushButton::clicked, this, [this] {
        const QString path = dialogs().chooseOpenFile(QStringLiteral("Beispiel-Export wählen"), QString(),
                                                      QStringLiteral("Exportdateien|*.csv *.txt *.tsv|Alle Dateien|*"), QString());
        if (!path.isEmpty())
            setSampleFile(path);
    });
    auto *save = button(this, QStringLiteral("&Sichern"), QStringLiteral("btnSichern"));
    connect(save, &QPushButton::clicked, this, &TdlgImportProfile::save);
    auto *close = button(this, QStringLiteral("S&chließen"), QStringLiteral("btnSchliessen"));
    // Closing accepts the dialog without saving, so form changes not stored with Sichern are
    // dropped.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(sample);
    buttons->addStretch(1);
    buttons->addWidget(save);
    buttons->addWidget(close);

    auto *right = new QVBoxLayout;
    auto *top = new QHBoxLayout;
    top->addLayout(form);
    top->addWidget(columns);
    right->addLayout(top);
    right->addWidget(m_problem);
    right->addWidget(new QLabel(QStringLiteral("Vorschau der ersten Zeilen:"), this));
    right->addWidget(m_preview, 1);
    right->addLayout(buttons);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addLayout(right, 1);
}

void TdlgImportProfile::reloadList(const QString &select)
{
    // Rebuilds the list from the stored names. It selects the exact match for select, otherwise
    // the first row; an empty select, as after a deletion, finds no match. Changing the current
    // item fires currentTextChanged, which loads that profile into the form.
    m_list->clear();
    m_list->addItems(storedProfileNames(m_database));
    const QList<QListWidgetItem *> found = m_list->findItems(select, Qt::MatchExactly);
    if (!found.isEmpty())
        m_list->setCurrentItem(found.first());
    else if (m_list->count() > 0)
        m_list->setCurrentRow(0);
}

void TdlgImportProfile::listChosen()
{
    // With no current item the form is left as it is.
    if (!m_list->currentItem())
        return;
    QString error;
    // When a profile cannot be loaded, the form keeps the previous one and the error from
    // loadProfile is shown.
    if (const auto p = loadProfile(m_database, m_list->currentItem()->text(), &error))
        showProfile(*p);
    else
        dialogs().message(error, IDialogs::Icon::Error);
}

void TdlgImportProfile::showProfile(const TImportProfile &p)
{
    // m_loading stops each setter's change signal from rebuilding the preview from a half-filled
    // form; a single updatePreview runs at the end.
    m_loading = true;
    m_name->setText(p.name);
    m_encoding->setCurrentIndex(m_encoding->findData(static_cast<int>(p.encoding)));
    // A tab separator is shown as the word Tab; any other separator is shown as its single
    // character.
    m_separator->setCurrentText(p.separator == u'\t' ? kTab : QString(p.separator));
    m_quote->setText(QString(p.quote));
    m_decimalComma->setChecked(p.decimalComma);
    m_dateFormat->setText(p.dateFormat);
    m_timeFormat->setText(p.timeFormat);
    m_headerLines->setValue(p.headerLines);
    m_customerByKey->setChecked(p.customerByKey);
    for (size_t i = 0; i < m_columns.size(); ++i)
        m_columns[i]->setValue(p.columns[i]);
    for (size_t i = 0; i < m_units.size(); ++i)
        m_units[i]->setCurrentText(p.unit(static_cast<int>(i)));
    // Header and range ends have no controls; they are kept here so that profile() returns them
    // unchanged.
    m_header = p.header;
    m_rangeEnds = p.rangeEnds;
    m_loading = false;
    updatePreview();
}

TImportProfile TdlgImportProfile::profile() const
{
    TImportProfile p;
    p.name = m_name->text().trimmed();
    p.encoding = static_cast<TextEncoding>(m_encoding->currentData().toInt());
    const QString separator = m_separator->currentText();
    // Tab gives '\t', an empty box gives a null QChar, and any other text gives its first
    // character, so ";x" gives ';'.
    p.separator = separator == kTab ? QChar(u'\t') : separator.isEmpty() ? QChar() : separator.at(0);
    p.quote = m_quote->text().isEmpty() ? QChar(u'"') : m_quote->text().at(0);
    p.decimalComma = m_decimalComma->isChecked();
    p.dateFormat = m_dateFormat->text();
    p.timeFormat = m_timeFormat->text();
    p.headerLines = m_headerLines->value();
    p.customerByKey = m_customerByKey->isChecked();
    for (size_t i = 0; i < m_columns.size(); ++i)
        p.columns[i] = m_columns[i]->value();
    for (size_t i = 0; i < m_units.size(); ++i)
        p.units[i] = m_units[i]->currentText();
    p.rangeEnds = m_rangeEnds;
    // The profile is made from the sample in view: its header is the one
    // later exports are compared with.
    const QStringList sampleHeader = m_sample.isEmpty() ? QStringList() : exportHeader(p, m_sample);
    // Without a sample, or when the sample yields no header, the header of the profile last shown
    // is kept.
    p.header = sampleHeader.isEmpty() ? m_header : sampleHeader;
    return p;
}

void TdlgImportProfile::setSampleFile(const QString &path)
{
    // When the file cannot be read, the previous sample and preview stay in place.
    if (const std::optional<QByteArray> bytes = readFileShowingErrors(path, 64 * 1024)) { // the first rows are enough
        m_sample = *bytes;
        updatePreview();
    }
}

// The sample's first rows split as the form says; each column headed by
// its number and the field the profile reads from it.
void TdlgImportProfile::updatePreview()
{
    if (m_loading)
        return;
    // The preview is built even for a profile with a problem, so the user sees how the current
    // settings split the sample.
    const TImportProfile p = profile();
    const QString problem = p.problem();
    m_problem->setText(problem.isEmpty() ? QString() : QStringLiteral("Noch nicht verwendbar: ") + problem);
    QString error;
    const QList<QStringList> rows = m_sample.isEmpty() ? QList<QStringList>() : previewRows(p, m_sample, kPreviewRows, &error);
    // An error from splitting the sample replaces the problem text.
    if (!error.isEmpty())
        m_problem->setText(error);
    // The table is as wide as the last mapped column or the longest preview row, whichever is
    // larger: a last column of 12 and a row of 15 cells give 15 columns.
    int width = p.lastColumn();
    for (const QStringList &r : rows)
        width = std::max(width, static_cast<int>(r.size()));
    QStringList headers;
    // Columns count from 1, as the spinners do. A column read by two fields names both, as in "4:
    // A, B"; a column no field reads shows its number alone.
    for (int c = 1; c <= width; ++c) {
        QStringList used;
        for (const ImportFieldInfo &f : importFields())
            if (p.column(f.field) == c)
                used << fieldLabel(f);
        headers << (used.isEmpty() ? QString::number(c) : QStringLiteral("%1: %2").arg(c).arg(used.join(QStringLiteral(", "))));
    }
    m_preview->clear();
    m_preview->setColumnCount(width);
    m_preview->setHorizontalHeaderLabels(headers);
    m_preview->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c) {
            auto *item = new QTableWidgetItem(rows[r][c]);
            // The first headerLines rows are the ones the import skips; they are shown in grey
            // rather than left out.
            if (r < p.headerLines)
                item->setForeground(Qt::gray); // skipped header lines
            m_preview->setItem(r, c, item);
        }
    m_preview->resizeColumnsToContents();
}

void TdlgImportProfile::save()
{
    const TImportProfile p = profile();
    // After a successful save the list is rebuilt with the saved name selected, which loads the
    // profile back from the database into the form.
    if (showingErrors([&] { saveProfile(m_database, p); }))
        reloadList(p.name);
}

void TdlgImportProfile::remove()
{
    if (!m_list->currentItem())
        return;
    const QString name = m_list->currentItem()->text();
    if (dialogs().ask(QStringLiteral("Importprofil „%1“ löschen?").arg(name), IDialogs::Buttons::OkCancel) != IDialogs::Answer::Ok)
        return;
    // After deleting, the list selects and shows its first profile; when none is left, the form
    // keeps the deleted profile's values.
    if (showingErrors([&] { deleteProfile(m_database, name); }))
        reloadList();
}

void TdlgImportProfile::importJson()
{
    const QString path = dialogs().chooseOpenFile(QStringLiteral("Importprofil laden"), QString(),
                                                  QStringLiteral("Importprofile|*.json"), QStringLiteral("json"));
    if (path.isEmpty())
        return;
    const std::optional<QByteArray> bytes = readFileShowingErrors(path);
    if (!bytes)
        return;
    QString error;
    // A file that is not a valid profile leaves the form unchanged and shows the parse error.
    const auto p = TImportProfile::fromJsonText(*bytes, &error);
    if (!p) {
        dialogs().message(error, IDialogs::Icon::Error);
        return;
    }
    // Clearing the selection leaves the current item as it is, so listChosen does not replace the
    // loaded profile.
    m_list->clearSelection();
    showProfile(*p); // shown, stored only on "Sichern"
}

void TdlgImportProfile::exportJson()
{
    const TImportProfile p = profile();
    // A profile with a problem is refused before a file is chosen, so only profiles without a
    // problem are written.
    if (const QString problem = p.problem(); !problem.isEmpty()) {
        dialogs().message(problem, IDialogs::Icon::Warning);
        return;
    }
    const QString path = dialogs().chooseSaveFile(QStringLiteral("Importprofil speichern"), p.name + QStringLiteral(".json"),
                                                  QStringLiteral("Importprofile|*.json"), QStringLiteral("json"));
    if (path.isEmpty())
        return;
    // QSaveFile replaces the target only on commit, so a failed open, write or commit leaves an
    // existing file as it was; each of these failures reports errorString.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(p.toJsonText()) < 0 || !file.commit())
        dialogs().message(QStringLiteral("Die Datei %1 kann nicht geschrieben werden: %2").arg(path, file.errorString()),
                          IDialogs::Icon::Error);
}
