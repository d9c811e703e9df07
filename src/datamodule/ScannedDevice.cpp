/*
 * Turns a typed or scanned label payload into this database's device. It finds where the payload
 * starts in the text and uses the stored database identity to tell whether the label comes from
 * another file. It looks the device up by its key and customer key together, so the key of another
 * customer's device finds nothing. The number and the caption both come from that one lookup.
 */
#include "ScannedDevice.h"
#include "DatabaseIdentity.h"
#include "Query.h"

namespace {

// Number and name of the device, when it belongs to the customer named.
std::optional<std::pair<QString, QString>> scannedDevice(TDatabase &database, const TLabelPayload &payload)
{
    TQuery query(&database);
    query.setSql(QStringLiteral("SELECT NUMMER, BEZEICHNUNG FROM PRUEFLINGE WHERE ID = :ID AND KUNDEN_ID = :KUNDE"));
    query.paramByName(QStringLiteral("ID")).setAsInteger(payload.deviceId);
    query.paramByName(QStringLiteral("KUNDE")).setAsInteger(payload.customerId);
    query.execQuery();
    if (query.eof())
        return std::nullopt;
    // NULL columns become empty strings, so a device without a number or name still counts as
    // found.
    return std::pair{query.isNull(0) ? QString() : query.asString(0), query.isNull(1) ? QString() : query.asString(1)};
}

} // namespace

std::optional<TLabelPayload> payloadInText(const QString &text)
{
    const qsizetype start = lastLabelPayloadStart(text);
    return start < 0 ? std::nullopt : parseLabelPayload(text.mid(start));
}

bool labelOfOtherDatabase(TDatabase &database, const TLabelPayload &payload)
{
    // A payload without an identity cannot be told apart, so it counts as this database's.
    if (payload.databaseIdentity.isEmpty())
        return false;
    return !labelOfDatabase(payload, storedDatabaseIdentity(database).value_or(QString()));
}

std::optional<QString> scannedDeviceNumber(TDatabase &database, const TLabelPayload &payload)
{
    const auto device = scannedDevice(database, payload);
    return device ? std::optional(device->first) : std::nullopt;
}

QString deviceCaption(const QString &number, const QString &name)
{
    if (number.isEmpty())
        return name;
    return name.isEmpty() ? number : QStringLiteral("%1 (%2)").arg(number, name);
}

std::optional<QString> scannedDeviceCaption(TDatabase &database, const TLabelPayload &payload)
{
    const auto device = scannedDevice(database, payload);
    return device ? std::optional(deviceCaption(device->first, device->second)) : std::nullopt;
}
