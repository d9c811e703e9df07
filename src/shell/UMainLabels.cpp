// The main window's side of labels: the label window for the devices
// chosen in the list.
#include "UEtiketten.h"
#include "UMain.h"
#include "ui_UMain.h"

// Maps the grid's selected rows to device IDs by row position in the data set, skipping rows
// beyond recordCount; an inactive or empty set gives an empty list.
QList<int> TfrmMain::selectedDeviceIds() const
{
    TDataSet &devices = frmDM->dsetPrueflinge;
    QList<int> ids;
    if (!devices.active() || devices.isEmpty())
        return ids;
    const TField *id = devices.fieldByName(QStringLiteral("ID"));
    const QModelIndexList rows = m_ui->gridPrueflinge->selectionModel()->selectedRows();
    for (const QModelIndex &row : rows)
        if (row.row() < devices.recordCount())
            ids << static_cast<int>(valueToInteger(devices.valueAt(row.row(), id)));
    return ids;
}

// The current device is passed only when it is stored, not while being inserted; with no customer
// selected, customerId is -1.
void TfrmMain::showLabels()
{
    frmDM->dsetPruefungen.updateRecord();
    TLabelChoice choice;
    TDataSet &devices = frmDM->dsetPrueflinge;
    if (devices.active() && !devices.isEmpty() && devices.state() != TDataSetState::Insert)
        choice.currentDevice = static_cast<int>(devices.fieldByName(QStringLiteral("ID"))->asInteger());
    choice.selectedDevices = selectedDeviceIds();
    choice.customerId = selectedCustomerId().value_or(-1);
    TfrmEtiketten window(choice, this);
    window.exec();
}
