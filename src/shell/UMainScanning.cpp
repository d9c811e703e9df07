// The main window's side of scanning: a hand scanner types a label's
// payload and Enter into whatever has the focus, in the main window or in
// the inspection window.
#include "Application.h"
#include "Dialogs.h"
#include "ScannedDevice.h"
#include "ScannerKeys.h"
#include "UMain.h"
#include "UPruefung.h"
#include "ui_UMain.h"
#include <QShortcut>

namespace {

void refuse(const QString &message)
{
    dialogs().beep();
    dialogs().message(message, IDialogs::Icon::Warning);
}

QString numberText(const QString &number) { return number.isEmpty() ? QStringLiteral("keine") : number; }

QString currentDeviceCaption()
{
    const TDataSet &devices = frmDM->dsetPrueflinge;
    return deviceCaption(devices.fieldByName(QStringLiteral("NUMMER"))->displayText(),
                         devices.fieldByName(QStringLiteral("BEZEICHNUNG"))->displayText());
}

} // namespace

void TfrmMain::setupScanning()
{
    auto *find = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), this);
    connect(find, &QShortcut::activated, this, [this] {
        m_ui->editLocate->setFocus(Qt::ShortcutFocusReason);
        m_ui->editLocate->selectAll();
    });
    connect(m_ui->Etiketten1, &QAction::triggered, this, &TfrmMain::showLabels);
    // Labels for several devices: Ctrl+click and Shift+click select them.
    m_ui->gridPrueflinge->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The inspection window is made after this one: it is looked up per key.
    auto *scannerKeys = new TScannerKeys([this](const QWidget *window) { return window == this || window == frmPruefung; }, this);
    connect(scannerKeys, &TScannerKeys::scanned, this, &TfrmMain::takeScan);
}

void TfrmMain::takeScan(const QString &text, QWidget *window)
{
    try {
        const std::optional<TLabelPayload> payload = parseLabelPayload(text);
        if (!payload) {
            // Nothing of it stays to be searched by a later Enter.
            m_ui->editLocate->clear();
            FPrueflingLocate = false;
            refuse(QStringLiteral("„%1“ ist kein QR-Code eines Velmora-Etiketts.").arg(text));
            return;
        }
        if (window == this)
            showLabelDevice(*payload);
        else
            switchInspectionTo(*payload);
    } catch (...) {
        TApplication::showException(std::current_exception());
    }
}

bool TfrmMain::showScannedDevice(const QString &text)
{
    const std::optional<TLabelPayload> payload = payloadInText(text);
    if (!payload)
        return false;
    showLabelDevice(*payload);
    return true;
}

bool TfrmMain::showLabelDevice(const TLabelPayload &payload)
{
    if (!frmDM->Database.connected())
        return false;
    if (labelOfOtherDatabase(frmDM->Database, payload)) {
        refuse(QStringLiteral("Dieses Etikett gehört zu einer anderen Datenbank."));
        return false;
    }
    const std::optional<QString> number = scannedDeviceNumber(frmDM->Database, payload);
    if (!number) {
        refuse(QStringLiteral("Das Etikett nennt einen Prüfling, den es in dieser Datenbank nicht gibt "
                              "(Kunde %1, Prüfling %2, Nummer %3).")
                   .arg(payload.customerId)
                   .arg(payload.deviceId)
                   .arg(numberText(payload.deviceNumber)));
        return false;
    }
    showDevice(payload.customerId, payload.deviceId);
    const TDataSet &devices = frmDM->dsetPrueflinge;
    if (!devices.active() || devices.isEmpty() || devices.fieldByName(QStringLiteral("ID"))->asInteger() != payload.deviceId)
        return false; // an edit that could not be finished keeps the device
    m_ui->editLocate->clear();
    FPrueflingLocate = false;
    m_ui->gridPrueflinge->setFocus(Qt::OtherFocusReason);
    // A device numbered anew: the user should know before inspecting.
    if (*number != payload.deviceNumber)
        dialogs().message(QStringLiteral("Auf dem Etikett steht die Nummer %1, gespeichert ist für diesen Prüfling die Nummer %2.")
                              .arg(numberText(payload.deviceNumber), numberText(*number)),
                          IDialogs::Icon::Information);
    return true;
}

void TfrmMain::switchInspectionTo(const TLabelPayload &payload)
{
    if (labelOfOtherDatabase(frmDM->Database, payload)) {
        refuse(QStringLiteral("Dieses Etikett gehört zu einer anderen Datenbank."));
        return;
    }
    if (frmDM->dsetPrueflinge.fieldByName(QStringLiteral("ID"))->asInteger() == payload.deviceId)
        return; // the device being inspected
    const std::optional<QString> next = scannedDeviceCaption(frmDM->Database, payload);
    if (!next) {
        showLabelDevice(payload); // names the unknown device
        return;
    }
    if (dialogs().ask(QStringLiteral("Prüfung für Gerät %1 beenden und zu Gerät %2 wechseln?").arg(currentDeviceCaption(), *next),
                      IDialogs::Buttons::YesNo) != IDialogs::Answer::Yes)
        return;
    frmPruefung->close(); // saves or asks, as closing it by hand does
    if (!frmPruefung->isVisible())
        showLabelDevice(payload);
}
