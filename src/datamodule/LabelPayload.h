#pragma once
#include <QString>
#include <optional>

// The text a label's QR code holds. It names a device in one database and
// nothing about a person. Written today, version 2:
//     "VPP2.D<database>.K<customer key>.G<device key>.N<device number>"
// e.g. "VPP2.D3f9a12c0.K101.G1001.N85", where <database> is the short
// identity of the database (its first 8 hex digits, as a protocol prints
// them). A hand scanner types the payload as key presses: every character
// of version 2 (letters other than y and z, digits, ".") sits on the same
// key in the US and the German keyboard layout, so a scanner set to one
// layout still types it right on a computer set to the other.
// Older labels hold version 1, "VPP1;K101;G1001;N85", without a database;
// its ";" arrives as "ö" or "Ö" (a US scanner on a German layout, with and
// without caps lock) or as "<" (a German scanner on a US layout), and
// each of those still reads.
struct TLabelPayload {
    int customerId = 0;
    int deviceId = 0;
    QString deviceNumber;     // digits only; empty when the device has no number
    QString databaseIdentity; // short identity, lower case; empty on a version-1 label
};

// Version 2; version 1 for a database without an identity.
QString labelPayloadText(const TLabelPayload &payload);

// The payload in a scanned or typed text (surrounding blanks and letter
// case ignored), or none when the text is not one of ours.
std::optional<TLabelPayload> parseLabelPayload(const QString &text);

// Whether the first characters typed may be the start of a payload
// ("VPP2." or "VPP1;" in any of its spellings); longer texts are judged by
// their first five characters.
bool mayStartLabelPayload(const QString &typed);

// Where the last payload start in a text is, or -1.
qsizetype lastLabelPayloadStart(const QString &text);

// False when the label names a database and it is not the one of that
// identity; a version-1 label names none.
bool labelOfDatabase(const TLabelPayload &payload, const QString &databaseIdentity);
