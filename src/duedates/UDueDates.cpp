/*
 * Lists devices whose next inspection falls due within a chosen horizon, with one top-level item
 * per customer grouping its devices. reload reads the list for the horizon and customer from the
 * database into m_devices. showList rebuilds the tree from that list, filtering by customer and
 * place in memory, so typing a place never queries the database. Attention marks come in a later
 * deferred pass: readMarks stores them in m_attention and rebuilds the tree once more.
 * Double-click or Enter on a device row emits deviceChosen, and the print button emits
 * printRequested with the current filters.
 */
#include "UDueDates.h"
#include "AttentionLook.h"
#include "Clock.h"
#include "DateField.h"
#include "UDM.h"
#include <QComboBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// The column order of the tree; ColumnCount counts the columns only while it stays last.
enum Column { ColCustomer, ColPlace, ColName, ColNumber, ColDate, ColMarks, ColumnCount };
// Device rows carry the device id under this role, and group rows carry none, which is how
// chooseItem tells them apart.
constexpr int kDeviceRole = Qt::UserRole;
constexpr int kCustomerRole = Qt::UserRole + 1;
// Holds the text that each cell sorts by, set alongside its visible text by setCell.
constexpr int kSortRole = Qt::UserRole + 2;

// Sorts by the hidden sort key, so dates sort as dates and a device never
// inspected comes first.
class TSortedItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // Compares the sort keys of the sorted column with locale-aware string comparison. Dates are
    // keyed as yyyy-MM-dd, whose text order is date order, and a never-inspected device has an
    // empty key, which sorts before any date.
    bool operator<(const QTreeWidgetItem &other) const override
    {
        // Without a tree, column 0 is compared.
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        return data(column, kSortRole).toString().localeAwareCompare(other.data(column, kSortRole).toString()) < 0;
    }
};

// Keeping the visible text and the sort key apart lets a cell show "nie geprüft" or a padded
// number while it sorts by another text.
void setCell(QTreeWidgetItem *item, int column, const QString &text, const QString &sortKey)
{
    item->setText(column, text);
    item->setData(column, kSortRole, sortKey);
}
} // namespace

// Qt::Window makes it a top-level window of its own even when it has a parent.
TfrmDueDates::TfrmDueDates(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmDueDates"));
    setWindowTitle(QStringLiteral("Fälligkeiten"));
    buildControls();
    resize(960, 520);
}

void TfrmDueDates::buildControls()
{
    m_horizon = new QComboBox(this);
    m_horizon->setObjectName(QStringLiteral("cbFaelligZeitraum"));
    for (TDueHorizon h : {TDueHorizon::Overdue, TDueHorizon::EndOfMonth, TDueHorizon::Days30, TDueHorizon::Days60,
                          TDueHorizon::Days90, TDueHorizon::UntilDate})
        m_horizon->addItem(dueHorizonName(h), int(h));
    // Index 2 is the third horizon added, Days30.
    m_horizon->setCurrentIndex(2);
    m_until = new DateField(this);
    m_until->setObjectName(QStringLiteral("editFaelligBis"));
    // The date field is enabled only while UntilDate is chosen; the horizon handler below keeps
    // this in step.
    m_until->setEnabled(false);
    m_customer = new QComboBox(this);
    m_customer->setObjectName(QStringLiteral("cbFaelligKunde"));
    m_place = new QLineEdit(this);
    m_place->setObjectName(QStringLiteral("editFaelligOrt"));
    m_place->setClearButtonEnabled(true);
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("treeFaellig"));
    m_tree->setColumnCount(ColumnCount);
    m_tree->setHeaderLabels({QStringLiteral("Kunde"), QStringLiteral("Ort"), QStringLiteral("Bezeichnung"),
                             QStringLiteral("Nummer"), QStringLiteral("Nächste Prüfung"), QStringLiteral("Hinweis")});
    m_tree->setSortingEnabled(true);
    m_tree->sortByColumn(ColDate, Qt::AscendingOrder);
    // The filter lets Enter on the tree choose the current item; see eventFilter.
    m_tree->installEventFilter(this);
    // Wide enough for a date with "– überfällig" and a customer's name.
    const int widths[] = {160, 130, 170, 70, 170};
    // Only the first five columns get fixed widths, and the marks column keeps its own.
    for (int column = 0; column < ColMarks; ++column)
        m_tree->header()->resizeSection(column, widths[column]);
    m_total = new QLabel(this);
    m_total->setObjectName(QStringLiteral("lblFaelligGesamt"));
    auto *print = new QPushButton(QStringLiteral("&Drucken..."), this);
    print->setObjectName(QStringLiteral("btnFaelligDrucken"));
    print->setToolTip(QStringLiteral("Die angezeigte Liste als Bericht: Vorschau, Drucken, PDF"));
    auto *close = new QPushButton(QStringLiteral("Schließen"), this);
    close->setObjectName(QStringLiteral("btnFaelligSchliessen"));

    auto *filters = new QFormLayout;
    auto *horizonRow = new QHBoxLayout;
    horizonRow->addWidget(m_horizon);
    horizonRow->addWidget(m_until);
    auto *horizonLabel = new QLabel(QStringLiteral("&Zeitraum:"), this);
    horizonLabel->setBuddy(m_horizon);
    filters->addRow(horizonLabel, horizonRow);
    filters->addRow(QStringLiteral("K&unde:"), m_customer);
    filters->addRow(QStringLiteral("&Ort enthält:"), m_place);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(m_tree, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_total, 1);
    bottom->addWidget(print);
    bottom->addWidget(close);
    layout->addLayout(bottom);

    // A horizon or customer change reads from the database again, while a place change only
    // filters the list already read.
    connect(m_horizon, &QComboBox::currentIndexChanged, this, [this] {
        m_until->setEnabled(TDueHorizon(m_horizon->currentData().toInt()) == TDueHorizon::UntilDate);
        reload();
    });
    connect(m_until, &DateField::dateChosen, this, [this] { reload(); });
    connect(m_customer, &QComboBox::currentIndexChanged, this, [this] { reload(); });
    connect(m_place, &QLineEdit::textChanged, this, [this] { showList(); });
    connect(print, &QPushButton::clicked, this, [this] { emit printRequested(reportSelection()); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) { chooseItem(item); });
}

// An empty optional stands for "alle Kunden", whose item carries an invalid QVariant.
std::optional<int> TfrmDueDates::chosenCustomer() const
{
    return m_customer->currentData().isValid() ? std::optional<int>(m_customer->currentData().toInt()) : std::nullopt;
}

QDate TfrmDueDates::horizonEnd() const
{
    // The last due date is derived from the horizon and today, and for UntilDate from the chosen
    // date.
    return dueHorizonEnd(TDueHorizon(m_horizon->currentData().toInt()), TClock::today(), m_until->date());
}

TReportSelection TfrmDueDates::reportSelection() const
{
    const auto horizon = TDueHorizon(m_horizon->currentData().toInt());
    TReportSelection selection;
    selection.report = TReportSelection::Report::Due;
    // -1 stands for all customers in the report selection.
    selection.customerId = m_customer->currentData().isValid() ? m_customer->currentData().toInt() : -1;
    selection.dueUntil = horizonEnd();
    selection.dueHorizon = dueHorizonText(horizon, TClock::today(), m_until->date());
    selection.duePlace = m_place->text().trimmed();
    return selection;
}

void TfrmDueDates::reload()
{
    // Without a connection the list is emptied instead of read.
    const bool connected = frmDM->Database.connected();
    // Only the chosen customer's, when one is chosen: read again at each
    // change of the choice.
    m_devices = connected ? frmDM->dueDevices(horizonEnd(), chosenCustomer()) : QList<TDueDevice>();
    // The marks of the previous list are dropped, so the new list is first shown unmarked.
    m_attention.clear();
    // The marks read every listed device's latest inspections: the list is
    // shown first, its marks follow as soon as the window has been drawn.
    if (connected && !m_marksPending) {
        m_marksPending = true;
        QTimer::singleShot(0, this, &TfrmDueDates::readMarks);
    }
    showList();
}

void TfrmDueDates::reloadWithCustomers()
{
    fillCustomerFilter();
    reload();
}

// Refills the customer choice and keeps the chosen customer when it is still listed. Otherwise
// findData gives -1 and std::max falls back to index 0, "alle Kunden".
void TfrmDueDates::fillCustomerFilter()
{
    const QVariant chosen = m_customer->currentData();
    // Blocking signals keeps the clearing and refilling from triggering a reload for each change;
    // reloadWithCustomers reloads once afterwards.
    const QSignalBlocker quiet(m_customer);
    m_customer->clear();
    m_customer->addItem(QStringLiteral("alle Kunden"), QVariant());
    for (const auto &[id, name] : frmDM->Database.connected() ? frmDM->customerNames() : QList<QPair<int, QString>>())
        m_customer->addItem(name, id);
    m_customer->setCurrentIndex(std::max(0, m_customer->findData(chosen)));
}

void TfrmDueDates::showList()
{
    const QDate today = TClock::today();
    const QVariant customer = m_customer->currentData();
    const QString place = m_place->text().trimmed();
    // Painting and sorting stay off during the rebuild. Switching sorting back on at the end sorts
    // the whole tree once by the current sort column.
    m_tree->setUpdatesEnabled(false);
    // Sorted once when filled, not at every item added.
    m_tree->setSortingEnabled(false);
    m_tree->clear();
    // Built apart from the tree and handed over at once: the tree's model
    // then announces one insertion instead of one per device.
    QList<QTreeWidgetItem *> groups;
    QTreeWidgetItem *group = nullptr;
    int total = 0;
    int inGroup = 0;
    // Appends the count to the finished group's name, which is taken from its sort key, so the
    // count is never added twice: a customer with three devices reads "name (3)".
    const auto closeGroup = [&] {
        if (group)
            group->setText(ColCustomer, group->data(ColCustomer, kSortRole).toString() + QStringLiteral(" (%1)").arg(inGroup));
    };
    for (const TDueDevice &d : std::as_const(m_devices)) {
        if (customer.isValid() && customer.toInt() != d.kundeId)
            continue;
        if (!place.isEmpty() && !d.ort.contains(place, Qt::CaseInsensitive))
            continue;
        // A new group starts whenever the customer id differs from that of the previous device.
        // The read list must therefore keep each customer's devices together, or that customer
        // gets several groups.
        if (!group || group->data(ColCustomer, kCustomerRole).toInt() != d.kundeId) {
            closeGroup();
            group = new TSortedItem;
            groups << group;
            setCell(group, ColCustomer, d.kundeName, d.kundeName);
            group->setData(ColCustomer, kCustomerRole, d.kundeId);
            inGroup = 0;
        }
        auto *item = new TSortedItem(group);
        item->setData(ColCustomer, kCustomerRole, d.kundeId);
        item->setData(ColCustomer, kDeviceRole, d.prueflingId);
        setCell(item, ColCustomer, d.kundeName, d.kundeName);
        setCell(item, ColPlace, d.ort, d.ort);
        setCell(item, ColName, d.bezeichnung, d.bezeichnung);
        // Numbers are zero-padded to 18 characters for sorting, so "7" sorts before "12" as it
        // does numerically.
        setCell(item, ColNumber, d.nummer, d.nummer.rightJustified(18, u'0'));
        const QString date = d.neverInspected() ? QStringLiteral("nie geprüft") : d.nextDate.toString(QStringLiteral("dd.MM.yyyy"));
        setCell(item, ColDate, d.overdueOn(today) ? date + QStringLiteral(" – überfällig") : date,
                d.neverInspected() ? QString() : d.nextDate.toString(Qt::ISODate));
        // m_attention is empty until readMarks has run, so the first fill after a reload shows no
        // marks.
        showMarks(item, m_attention.value(d.prueflingId));
        ++inGroup;
        ++total;
    }
    closeGroup();
    // The groups are inserted all at once. setFirstColumnSpanned takes effect only on items in a
    // tree, so it follows the insertion.
    m_tree->addTopLevelItems(groups);
    for (QTreeWidgetItem *customerGroup : std::as_const(groups))
        customerGroup->setFirstColumnSpanned(true);
    m_tree->setSortingEnabled(true);
    m_tree->expandAll();
    m_tree->setUpdatesEnabled(true);
    m_total->setText(QStringLiteral("Gesamt: %1 fällige Prüflinge").arg(total));
}

// Clears the pending flag first, so that the next reload can schedule a fresh read. The marks are
// read for the horizon and customer chosen when the timer fires.
void TfrmDueDates::readMarks()
{
    m_marksPending = false;
    if (!frmDM->Database.connected())
        return;
    m_attention = dueAttention(&frmDM->Database, horizonEnd(), chosenCustomer());
    // Filled anew: marking the cells of a filled tree one by one costs far more.
    showList();
}

// Leaves a device without a mark untouched. Otherwise it fills the marks column, which sorts by
// the symbol alone, and gives every cell of the row the mark's colour and tooltip.
void TfrmDueDates::showMarks(QTreeWidgetItem *item, const TAttention &attention)
{
    const TRowMark mark = attentionRowMark(attention);
    if (mark.isEmpty())
        return;
    setCell(item, ColMarks, mark.symbol + u' ' + attention.shortText(), mark.symbol);
    for (int column = 0; column < ColumnCount; ++column) {
        item->setBackground(column, mark.colour);
        item->setToolTip(column, mark.toolTip);
    }
}

// A null item and group rows, which carry no device id, are ignored.
void TfrmDueDates::chooseItem(QTreeWidgetItem *item)
{
    if (!item || !item->data(ColCustomer, kDeviceRole).isValid())
        return;
    emit deviceChosen(item->data(ColCustomer, kCustomerRole).toInt(), item->data(ColCustomer, kDeviceRole).toInt());
}

void TfrmDueDates::keyPressEvent(QKeyEvent *event)
{
    // Escape closes the window, as it does a dialog.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Return and Enter on the tree are consumed by returning true, so they choose the current item
// instead of reaching the tree.
bool TfrmDueDates::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_tree && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            chooseItem(m_tree->currentItem());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
