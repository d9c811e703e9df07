#pragma once
#include "DataSet.h"
#include <QDate>
#include <QList>
#include <QMap>
#include <utility>

class TfrmDM;

// The record set behind the labels ("rvDsetEtiketten"): one row per device
// with the inspection its label tells of, the payload of its QR code
// ("Payload"), the month of the next inspection ("NaechstePruefung",
// "03/2027"), the result ("Ergebnis") and the firm's short name (else its
// name) and phone ("FIRMA", "FIRMA_TELEFON"). A device never inspected
// gets no label, nor does one with a negative number (kept from before
// numbers had no sign), which no scanner would take.
class TLabelData {
public:
    explicit TLabelData(TfrmDM &dm);

    // The devices by key, each with its latest inspection. Any number of
    // keys; a key given twice gives one label.
    void openForDevices(const QList<int> &deviceIds);
    // Every device of a customer, each with its latest inspection.
    void openForCustomer(int customerId);
    // The devices of a customer inspected on a day, each with its last
    // inspection of that day.
    void openForDay(int customerId, const QDate &day);

    TDataSet &records() { return m_records; }
    // The data connections of the label layout.
    QMap<QString, TDataSet *> connections();

    // A device the last open asked for that got no label. `device` names it
    // as the user knows it ("Nr. 12 Bohrmaschine"), `reason` says why
    // ("noch nie geprüft"); an unknown key has no name.
    struct Unlabelled {
        int id = 0;
        QString device;
        QString reason;
    };
    // Those of the last open: asked keys in the order asked, else by number.
    QList<Unlabelled> withoutLabel();

private:
    using Params = QList<std::pair<QString, TValue>>;
    void open(const QString &inspectionCondition, const QString &deviceCondition, const Params &params);
    void calculate();

    TDataSet m_records;
    // What the last open asked for: a condition on the devices "p", its
    // parameters, and the keys when they were named.
    QString m_askedCondition = QStringLiteral("1 = 0");
    Params m_askedParams;
    QList<int> m_askedKeys;
    QString m_databaseIdentity; // goes into every payload
};
