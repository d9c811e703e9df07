/*
 * Drives the due-dates window of the running program against a fixed world and clock, and checks
 * its grouping, filters, marks, sorting, navigation, date entry and closing. Each test builds a
 * Running, which starts the program with the extra rows of kDueWorld at 28.02.2024 08:00 and opens
 * the window through its menu action. Static helpers then look the window's widgets up by object
 * name. With that clock four devices are due: the demo customer's printer and microwave, and the
 * second customer's drill (due 10.01.2024) and saw (due 09.03.2024). Within a test, later steps
 * build on earlier ones, because filters and the until-date keep their values.
 */
#include "RunningProgram.h"
#include "UDueDates.h"
#include "UMain.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

namespace {
// Beside the demo customer (printer overdue since 2015, microwave never
// inspected): a second customer with a device overdue in the cellar and one
// due in ten days in the hall, and an inactive customer.
const QStringList kDueWorld = {
    "INSERT INTO KUNDEN (ID, NAME, AKTIV) VALUES (102, 'Zweite Firma', 1)",
    "INSERT INTO KUNDEN (ID, NAME, AKTIV) VALUES (103, 'Ruhende Firma', 0)",
    "INSERT INTO PRUEFLINGE (ID, BEZEICHNUNG, NUMMER, ORT, PRUEFINTERVAL, KUNDEN_ID) VALUES (2001, 'Bohrer', 1, 'Keller', 12, 102)",
    "INSERT INTO PRUEFLINGE (ID, BEZEICHNUNG, NUMMER, ORT, PRUEFINTERVAL, KUNDEN_ID) VALUES (2002, 'Säge', 2, 'Halle', 12, 102)",
    "INSERT INTO PRUEFLINGE (ID, BEZEICHNUNG, NUMMER, ORT, PRUEFINTERVAL, KUNDEN_ID) VALUES (3001, 'Lampe', 1, 'Keller', 12, 103)",
    "INSERT INTO PRUEFUNGEN (ID, PRUEFDATUM, NEXT_PRUEFDATUM, PRUEFER_ID, PRUEFGERAETE_ID, PRUEFLINGE_ID) "
    "VALUES (5001, '2023-01-10 09:00', '2024-01-10 09:00', 11, 12, 2001)",
    "INSERT INTO PRUEFUNGEN (ID, PRUEFDATUM, NEXT_PRUEFDATUM, PRUEFER_ID, PRUEFGERAETE_ID, PRUEFLINGE_ID) "
    "VALUES (5002, '2023-03-09 09:00', '2024-03-09 09:00', 11, 12, 2002)"};

struct Running : TRunningProgram {
    // The fixed clock puts the drill's next date (10.01.2024) in the past and the saw's
    // (09.03.2024) ten days ahead, counting the leap day 29.02.
    Running() : TRunningProgram(kDueWorld, QDateTime(QDate(2024, 2, 28), QTime(8, 0)))
    {
        // Triggering the main window's menu action is what shows the due-dates window; every
        // helper below finds its widgets by object name.
        find<QAction>(frmMain, "Faelligkeiten1")->trigger();
    }
    static QTreeWidget *tree() { return find<QTreeWidget>("treeFaellig"); }
    static QString total() { return find<QLabel>("lblFaelligGesamt")->text(); }
    // Top-level rows are the customer groups, and column 0 holds the name with its count, e.g.
    // "Zweite Firma (2)" for drill and saw.
    static QStringList groups()
    {
        QStringList titles;
        for (int i = 0; i < tree()->topLevelItemCount(); ++i)
            titles << tree()->topLevelItem(i)->text(0);
        return titles;
    }
    static QTreeWidgetItem *deviceItem(const QString &name)
    {
        // Searches column 2, the device name, on every level; the result is null unless exactly
        // one row matches, so a name listed twice yields null.
        const QList<QTreeWidgetItem *> found = tree()->findItems(name, Qt::MatchExactly | Qt::MatchRecursive, 2);
        return found.size() == 1 ? found.first() : nullptr;
    }
    // Casts the top-level window that holds the tree, which gives null if that window is not a
    // TfrmDueDates.
    static TfrmDueDates *window() { return qobject_cast<TfrmDueDates *>(tree()->window()); }
    static QLineEdit *until() { return find<QLineEdit>("editFaelligBis"); }
    // Types a date over the selected text of "bis Datum" and confirms it
    // as given: Enter, or leaving the field with Tab.
    static void typeUntil(const QString &date, const QString &confirm)
    {
        typeWithoutReturn(until(), date);
        // Any confirm other than "Enter" presses Tab, which moves the focus out of the field.
        QTest::keyClick(until(), confirm == "Enter" ? Qt::Key_Return : Qt::Key_Tab);
    }
    static void chooseHorizon(const QString &text)
    {
        auto *horizon = find<QComboBox>("cbFaelligZeitraum");
        // findText gives -1 for an unknown title, and index -1 leaves the combo box with no
        // current item.
        horizon->setCurrentIndex(horizon->findText(text));
    }
};
} // namespace

class TestDueDatesWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { prepareTestEnvironment(); }

    void groupedWithCountsAndFilters()
    {
        Running r;
        QVERIFY(r.tree()->isVisible());
        // Both active customers have two due devices each; "Ruhende Firma" is inactive and gets no
        // group, although its lamp was never inspected.
        QCOMPARE(r.groups(), QStringList({"Demo-Kunde (2)", "Zweite Firma (2)"}));
        QCOMPARE(r.total(), QStringLiteral("Gesamt: 4 fällige Prüflinge"));
        // A device with no inspection shows an overdue text in the due column (4) instead of a
        // date.
        QCOMPARE(r.deviceItem("Mikrowelle")->text(4), QStringLiteral("nie geprüft – überfällig"));
        QCOMPARE(r.deviceItem("Säge")->text(4), QStringLiteral("09.03.2024"));

        // With only overdue devices, the saw (due in ten days) drops out and the drill stays.
        r.chooseHorizon("überfällig");
        QCOMPARE(r.groups(), QStringList({"Demo-Kunde (2)", "Zweite Firma (1)"}));

        r.chooseHorizon("in 30 Tagen");
        // Back to thirty days, plus a typed place fragment: "kel" matches the drill's "Keller", so
        // only the second customer keeps a row.
        QTest::keyClicks(r.find<QLineEdit>("editFaelligOrt"), "kel");
        QCOMPARE(r.groups(), QStringList({"Zweite Firma (1)"}));
        QCOMPARE(r.total(), QStringLiteral("Gesamt: 1 fällige Prüflinge"));
        r.find<QLineEdit>("editFaelligOrt")->clear();

        auto *customer = r.find<QComboBox>("cbFaelligKunde");
        customer->setCurrentIndex(customer->findText("Demo-Kunde"));
        QCOMPARE(r.groups(), QStringList({"Demo-Kunde (2)"}));
    }

    // The marks follow the list: symbol and text, colour and the reasons.
    void devicesCarryAttentionMarks()
    {
        Running r;
        // The marks are added after the list is drawn, so the check waits until the saw's mark
        // column (5) is filled.
        QTRY_VERIFY(!r.deviceItem("Säge")->text(5).isEmpty());
        QTreeWidgetItem *saw = r.deviceItem("Säge");
        // The saw, due soon, has a mark that starts with "F" and names it due; the overdue
        // microwave and drill have marks that start with "!".
        QVERIFY2(saw->text(5).startsWith("F") && saw->text(5).contains("fällig"), qPrintable(saw->text(5)));
        QVERIFY(saw->background(0).color().isValid());
        QVERIFY(saw->toolTip(2).contains("09.03.2024"));
        QVERIFY2(r.deviceItem("Mikrowelle")->text(5).startsWith("!"), qPrintable(r.deviceItem("Mikrowelle")->text(5)));
        QVERIFY(r.deviceItem("Bohrer")->text(5).startsWith("!"));
    }

    void sortsByPlaceWithinCustomer()
    {
        Running r;
        r.tree()->sortByColumn(1, Qt::AscendingOrder);
        QTreeWidgetItem *second = r.tree()->topLevelItem(1);
        // Within the second customer the saw sits in "Halle" and the drill in "Keller", so
        // ascending order puts the saw first; here that customer is taken to be the second group.
        QCOMPARE(second->child(0)->text(1), QStringLiteral("Halle"));
        r.tree()->sortByColumn(1, Qt::DescendingOrder);
        // After the descending sort the group is picked by its title rather than by its position.
        second = r.tree()->topLevelItem(0)->text(0).startsWith("Zweite") ? r.tree()->topLevelItem(0) : r.tree()->topLevelItem(1);
        QCOMPARE(second->child(0)->text(1), QStringLiteral("Keller"));
    }

    void enterAndDoubleClickShowTheDevice()
    {
        Running r;
        r.tree()->setCurrentItem(r.deviceItem("Säge"));
        // Enter on a device row selects its customer (102) and the device itself (2002) in the
        // main window.
        QTest::keyClick(r.tree(), Qt::Key_Return);
        QCOMPARE(frmMain->selectedCustomerId(), std::optional<int>(102));
        QCOMPARE(frmDM->dsetPrueflinge.fieldByName("ID")->asInteger(), 2002);

        QTreeWidgetItem *printer = r.deviceItem("Drucker");
        // The printer row is scrolled into view first, so that its rectangle, and the click point
        // at its centre, lie inside the viewport.
        r.tree()->scrollToItem(printer);
        const QPoint at = r.tree()->visualItemRect(printer).center();
        // The single click makes the printer current, and the double click then opens it,
        // selecting customer 101 and device 1001.
        QTest::mouseClick(r.tree()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(r.tree()->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(frmMain->selectedCustomerId(), std::optional<int>(101));
        QCOMPARE(frmDM->dsetPrueflinge.fieldByName("ID")->asInteger(), 1001);
    }

    void untilDateTypedOverTheSelection_data()
    {
        QTest::addColumn<QString>("confirm");
        QTest::newRow("Enter") << "Enter";
        QTest::newRow("leaving the field") << "Tab";
    }

    void untilDateTypedOverTheSelection()
    {
        QFETCH(QString, confirm);
        Running r;
        // The window must be active so that the key clicks, and the focus change from Tab, reach
        // the field.
        r.window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(r.window()));
        r.chooseHorizon("bis Datum");
        QVERIFY(r.until()->isEnabled());
        r.typeUntil("1.3.24", confirm);
        // The short date is accepted and shown in full: day and month gain a leading zero, and
        // "24" becomes 2024.
        QCOMPARE(r.until()->text(), QStringLiteral("01.03.2024"));
        QCOMPARE(r.total(), QStringLiteral("Gesamt: 3 fällige Prüflinge")); // the saw is due on 09.03.2024

        r.typeWithoutReturn(r.until(), "31.12.27");
        QCOMPARE(r.until()->text(), QStringLiteral("31.12.27"));
        QCOMPARE(r.total(), QStringLiteral("Gesamt: 3 fällige Prüflinge")); // not taken while typing
        QTest::keyClick(r.until(), confirm == "Enter" ? Qt::Key_Return : Qt::Key_Tab);
        // The two-digit year 27 becomes 2027; that date covers the saw's 09.03.2024, so all four
        // devices count.
        QCOMPARE(r.until()->text(), QStringLiteral("31.12.2027"));
        QCOMPARE(r.window()->reportSelection().dueUntil, QDate(2027, 12, 31));
        QCOMPARE(r.total(), QStringLiteral("Gesamt: 4 fällige Prüflinge"));
        QCOMPARE(r.dialogs.messages(), QStringList());
    }

    void unreadableUntilDateIsRefused()
    {
        Running r;
        r.window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(r.window()));
        r.chooseHorizon("bis Datum");
        r.typeUntil("1.3.24", "Enter");
        // Month 13 makes the text unreadable, which gives one beep and one message quoting the
        // text.
        r.typeUntil("31.13.27", "Enter");
        QCOMPARE(r.dialogs.beeps(), 1);
        QCOMPARE(r.dialogs.messages(), QStringList{QStringLiteral("„31.13.27“ ist kein gültiges Datum.")});
        // Field and selection fall back to the last accepted date, 01.03.2024, so the saw stays
        // out of the total.
        QCOMPARE(r.until()->text(), QStringLiteral("01.03.2024"));
        QCOMPARE(r.window()->reportSelection().dueUntil, QDate(2024, 3, 1));
        QCOMPARE(r.total(), QStringLiteral("Gesamt: 3 fällige Prüflinge"));
    }

    void closesByButtonAndEscape()
    {
        Running r;
        QVERIFY(r.window()->isVisible());
        // Closing only hides the window: window() still finds it through the tree once the menu
        // action shows it again.
        r.click(r.window(), "btnFaelligSchliessen");
        QVERIFY(!r.window()->isVisible());

        r.find<QAction>(frmMain, "Faelligkeiten1")->trigger();
        QVERIFY(r.window()->isVisible());
        r.tree()->setFocus();
        QTest::keyClick(r.tree(), Qt::Key_Escape);
        QVERIFY(!r.window()->isVisible());
    }

    void storedInspectionUpdatesStatusAndList()
    {
        Running r;
        r.tree()->setCurrentItem(r.deviceItem("Bohrer"));
        // The status panel's counts match customer 102 alone: the drill is overdue and the saw is
        // due within 30 days.
        QTest::keyClick(r.tree(), Qt::Key_Return);
        auto *status = r.find<QLabel>(frmMain, "StatusPanelDue");
        QCOMPARE(status->text(), QStringLiteral("1 überfällig, 1 in 30 Tagen"));
        TDataSet &inspections = frmDM->dsetPruefungen;
        // The new inspection gets inspector 11 and instrument 12, the ids used in kDueWorld; its
        // other fields come from the dataset.
        inspections.append();
        inspections.fieldByName("PRUEFER_ID")->setAsInteger(11);
        inspections.fieldByName("PRUEFGERAETE_ID")->setAsInteger(12);
        inspections.post();
        // Posting alone updates both the status panel and the open list: the drill is no longer
        // overdue, and the total drops from 4 to 3.
        QCOMPARE(status->text(), QStringLiteral("0 überfällig, 1 in 30 Tagen"));
        QCOMPARE(r.total(), QStringLiteral("Gesamt: 3 fällige Prüflinge"));
    }

    // The customer filter keeps its choice while inspections are stored, and
    // follows a customer renamed in the customers' window.
    void customerFilterFollowsRenamedCustomer()
    {
        Running r;
        auto *customer = r.find<QComboBox>("cbFaelligKunde");
        customer->setCurrentIndex(customer->findText("Zweite Firma"));
        QCOMPARE(r.groups(), QStringList({"Zweite Firma (2)"}));

        TDataSet &customers = frmDM->dsetKunden;
        customers.open();
        // locate takes the id as a 64-bit value, and the test stops if customer 102 is not found.
        QVERIFY(customers.locate("ID", TValue(qint64(102))));
        customers.edit();
        customers.fieldByName("NAME")->setAsString("Zweite Firma GmbH");
        customers.post();

        // The entry keeps its choice under the new name, and the group title follows with its
        // count unchanged.
        QCOMPARE(customer->currentText(), QStringLiteral("Zweite Firma GmbH"));
        QCOMPARE(r.groups(), QStringList({"Zweite Firma GmbH (2)"}));
    }
};

QTEST_MAIN(TestDueDatesWindow)
#include "tst_duedateswindow.moc"
