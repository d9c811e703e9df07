#pragma once
#include "LabelPayload.h"

class TDatabase;

// The label payload at the end of a typed or scanned text (a scanner types
// into whatever the field held), or none.
std::optional<TLabelPayload> payloadInText(const QString &text);

// A label printed from another database file: its keys would name one of
// this file's devices by chance, since every file numbers from 1.
bool labelOfOtherDatabase(TDatabase &database, const TLabelPayload &payload);

// The number stored for the device a payload names (empty for a device
// without a number), or none when this database has no such device of the
// customer it names. The number may have changed since the label was
// printed; the keys stay.
std::optional<QString> scannedDeviceNumber(TDatabase &database, const TLabelPayload &payload);

// How a window names a device: "105 (Bohrmaschine)", or the name alone
// for a device without a number.
QString deviceCaption(const QString &number, const QString &name);

// The caption of the device a payload names, or none as above.
std::optional<QString> scannedDeviceCaption(TDatabase &database, const TLabelPayload &payload);
