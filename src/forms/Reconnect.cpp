/*
 * Reconnects the data module and keeps the main window's choice. The customer and device ID are
 * read before Connect closes the record sets, and the device is located again after the main
 * window has shown its lists. serverAnswers probes with a separate connection that copies the
 * login settings.
 */
#include "Reconnect.h"
#include "UDM.h"
#include <QCoreApplication>

bool serverAnswers()
{
    TDatabase probe;
    probe.params = frmDM->Database.params;
    probe.sqlDialect = frmDM->Database.sqlDialect;
    probe.setDatabaseName(frmDM->Database.databaseName());
    try {
        probe.open();
        probe.close();
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

bool reconnectKeepingChoice()
{
    IMainView *main = frmDM->mainView();
    const std::optional<int> customer = main ? main->selectedCustomerId() : std::nullopt;
    TDataSet &devices = frmDM->dsetPrueflinge;
    // The device ID is taken only from an open, non-empty record set; otherwise it stays null and
    // no locate follows.
    const TValue device = devices.active() && !devices.isEmpty() ? devices.fieldByName(QStringLiteral("ID"))->value() : TValue();
    // The notice of the broken connection, still queued, must not follow
    // the connected state.
    QCoreApplication::sendPostedEvents(QCoreApplication::instance(), QEvent::MetaCall);
    if (!frmDM->Connect(frmDM->Database.databaseName()))
        return false;
    if (main)
        main->showListsAgain(customer);
    if (!isNull(device) && devices.active())
        devices.locate(QStringLiteral("ID"), device);
    return true;
}
