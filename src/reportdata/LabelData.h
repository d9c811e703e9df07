#pragma once
#include "DataSet.h"
#include <QDate>
#include <QList>
#include <QMap>

class TfrmDM;

// The record set behind the labels ("rvDsetEtiketten"): one row per device
// with the inspection its label tells of, the payload of its QR code
// ("Payload"), the month of the next inspection ("NaechstePruefung",
// "03/2027"), the result ("Ergebnis") and the firm's short name (else its
// name) and phone ("FIRMA", "FIRMA_TELEFON"). A device never inspected
// gets no label.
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

    // A device asked for by key or customer that got no label: unknown, or
    // never inspected. `device` names it as the user knows it ("Nr. 12
    // Bohrmaschine"); empty for an unknown key.
    struct Unlabelled {
        int id = 0;
        QString device;
    };
    // Those of the last open, in the order asked; none for a day.
    QList<Unlabelled> withoutLabel();
    // The data connections of the label layout.
    QMap<QString, TDataSet *> connections();

private:
    QList<Unlabelled> namedDevices(const QString &condition, const QList<TValue> &params);
    void open(const QString &inspectionCondition, const QString &deviceCondition, const QList<TValue> &params);
    void calculate();

    TDataSet m_records;
    QList<int> m_askedDevices;
    int m_askedCustomer = -1;
};
