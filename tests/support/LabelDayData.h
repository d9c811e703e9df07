#pragma once
// A day of labels: the customer "Labor Süd" (300) with 26 devices inspected
// on 01.12.2026 and due again in March 2027, one of them failed and one
// without a number, and a contractor with a phone number.
#include <QStringList>

namespace labelday {

constexpr int kCustomer = 300;
constexpr int kDevices = 26;
constexpr int kFailed = 3;                  // the fourth device
constexpr int kWithoutNumber = kDevices - 1; // listed last

inline int deviceId(int i) { return 3000 + i; }
inline QString number(int i) { return i == kWithoutNumber ? QString() : QString::number(100 + i); }
// The payload of the i-th device's label as printed from the database of
// that identity; without one, as an older label holds it (version 1).
inline QString payload(int i, const QString &database = {})
{
    if (database.isEmpty())
        return QStringLiteral("VPP1;K%1;G%2;N%3").arg(kCustomer).arg(deviceId(i)).arg(number(i));
    return QStringLiteral("VPP2.D%1.K%2.G%3.N%4").arg(database.left(8)).arg(kCustomer).arg(deviceId(i)).arg(number(i));
}

inline QStringList changes()
{
    QStringList sql{
        QStringLiteral("UPDATE AUFTRAGNEHMER SET NAME = 'Elektro Jürgens', TELEFON = '0511 123456' WHERE ID = 1"),
        QStringLiteral("INSERT INTO KUNDEN (ID, NAME) VALUES (300, 'Labor Süd')")};
    for (int i = 0; i < kDevices; ++i) {
        sql << QStringLiteral("INSERT INTO PRUEFLINGE (ID, BEZEICHNUNG, NUMMER, SCHUTZKLASSE, PRUEFINTERVAL, KUNDEN_ID) "
                              "VALUES (%1, 'Gerät %2', %3, 'I', 3, 300)")
                   .arg(deviceId(i))
                   .arg(i)
                   .arg(i == kWithoutNumber ? QStringLiteral("NULL") : number(i));
        // Class I: the protective conductor measured and passed.
        sql << QStringLiteral("INSERT INTO PRUEFUNGEN (ID, PRUEFDATUM, NEXT_PRUEFDATUM, PRUEFER_ID, PRUEFGERAETE_ID, "
                              "PRUEFLINGE_ID, SICHTPRUEFUNG_BESTANDEN, FUNKTIONSPRUEFUNG_BESTANDEN, SCHUTZLEITWIDERSTAND, "
                              "SCHUTZLEITWIDERSTAND_BESTANDEN) "
                              "VALUES (%1, '2026-12-01 09:%2', '2027-03-01', 11, 12, %3, %4, 1, 0.1, 1)")
                   .arg(30000 + i)
                   .arg(i % 60, 2, 10, QLatin1Char('0'))
                   .arg(deviceId(i))
                   .arg(i == kFailed ? 0 : 1);
    }
    // An earlier inspection of the first device: its label tells of the latest.
    sql << QStringLiteral("INSERT INTO PRUEFUNGEN (ID, PRUEFDATUM, NEXT_PRUEFDATUM, PRUEFER_ID, PRUEFGERAETE_ID, PRUEFLINGE_ID, "
                          "SICHTPRUEFUNG_BESTANDEN, FUNKTIONSPRUEFUNG_BESTANDEN) "
                          "VALUES (29999, '2026-09-01 10:00', '2026-12-01', 11, 12, 3000, 0, 1)");
    return sql;
}

// What the label of the i-th device shows, one text per box: a failed
// device is locked out and has no next date.
inline QStringList labelTexts(int i)
{
    const QStringList verdict = i == kFailed ? QStringList{QStringLiteral("Nicht bestanden"), QStringLiteral("GESPERRT"),
                                                           QStringLiteral("nicht benutzen")}
                                             : QStringList{QStringLiteral("Nächste Prüfung"), QStringLiteral("03/2027"),
                                                           QStringLiteral("Bestanden")};
    return QStringList{QStringLiteral("Elektro Jürgens"), QStringLiteral("Tel. 0511 123456"),
                       i == kWithoutNumber ? QStringLiteral("Gerät ohne Nummer") : QStringLiteral("Gerät Nr. %1").arg(number(i))} +
           verdict + QStringList{QStringLiteral("Geprüft am 01.12.2026")};
}

} // namespace labelday
