/*
 * Writes and reads the text held by a label's QR code. parseLabelPayload tries the version-2
 * pattern first, then version 1, and hands the captured keys to payloadOf. mayStartLabelPayload
 * and lastLabelPayloadStart let a caller spot a payload inside typed input before it is complete,
 * and labelOfDatabase then checks that a read label belongs to the open database.
 */
#include "LabelPayload.h"
#include "DatabaseIdentity.h"
#include <QRegularExpression>
#include <QStringList>

namespace {

constexpr auto kCaseless = QRegularExpression::CaseInsensitiveOption;

// The ways the first five characters of a payload arrive.
const QStringList &payloadStarts()
{
    // Every start is five characters long, and mayStartLabelPayload compares them without regard
    // to case.
    static const QStringList starts{QStringLiteral("VPP2."), QStringLiteral("VPP1;"), QStringLiteral("VPP1ö"),
                                    QStringLiteral("VPP1Ö"), QStringLiteral("VPP1<")};
    return starts;
}

// firstKey is the capture group of the customer key; the device key and number follow it. A key of
// up to ten digits can exceed int, as "K9999999999" does, and toInt then fails, which rejects the
// payload.
std::optional<TLabelPayload> payloadOf(const QRegularExpressionMatch &match, int firstKey)
{
    bool customerOk = false;
    bool deviceOk = false;
    TLabelPayload payload;
    payload.customerId = match.captured(firstKey).toInt(&customerOk);
    payload.deviceId = match.captured(firstKey + 1).toInt(&deviceOk);
    payload.deviceNumber = match.captured(firstKey + 2);
    if (!customerOk || !deviceOk)
        return std::nullopt;
    return payload;
}

} // namespace

QString labelPayloadText(const TLabelPayload &payload)
{
    // Without an identity the older format is written, with ';' as its separator.
    if (payload.databaseIdentity.isEmpty())
        return QStringLiteral("VPP1;K%1;G%2;N%3").arg(payload.customerId).arg(payload.deviceId).arg(payload.deviceNumber);
    return QStringLiteral("VPP2.D%1.K%2.G%3.N%4")
        .arg(shortDatabaseIdentity(payload.databaseIdentity).toLower())
        .arg(payload.customerId)
        .arg(payload.deviceId)
        .arg(payload.deviceNumber);
}

std::optional<TLabelPayload> parseLabelPayload(const QString &text)
{
    static const QRegularExpression version2(
        QStringLiteral("^VPP2\\.D([0-9a-f]{8})\\.K(\\d{1,10})\\.G(\\d{1,10})\\.N(\\d{0,18})$"), kCaseless);
    // One separator throughout, in whichever spelling it arrived.
    static const QRegularExpression version1(
        QStringLiteral("^VPP1([;öÖ<])K(\\d{1,10})\\1G(\\d{1,10})\\1N(\\d{0,18})$"), kCaseless);
    const QString trimmed = text.trimmed();
    // The hex digits may arrive in either case and are stored in lower case.
    if (const QRegularExpressionMatch match = version2.match(trimmed); match.hasMatch()) {
        std::optional<TLabelPayload> payload = payloadOf(match, 2);
        if (payload)
            payload->databaseIdentity = match.captured(1).toLower();
        return payload;
    }
    // Group 1 holds the separator, so the keys also start at group 2; the identity stays empty. A
    // mix such as "VPP1;K1öG2;N3" fails the back-reference.
    if (const QRegularExpressionMatch match = version1.match(trimmed); match.hasMatch())
        return payloadOf(match, 2);
    return std::nullopt;
}

bool mayStartLabelPayload(const QString &typed)
{
    // Compares at most five typed characters against each start: "VP" matches, while "VPP3" does
    // not.
    const QString head = typed.left(5);
    for (const QString &start : payloadStarts())
        if (start.startsWith(head, Qt::CaseInsensitive))
            return true;
    return false;
}

qsizetype lastLabelPayloadStart(const QString &text)
{
    // Matches do not overlap; the start of the last one is kept.
    static const QRegularExpression start(QStringLiteral("VPP(?:2\\.|1[;öÖ<])"), kCaseless);
    qsizetype last = -1;
    for (const QRegularExpressionMatch &match : start.globalMatch(text))
        last = match.capturedStart();
    return last;
}

bool labelOfDatabase(const TLabelPayload &payload, const QString &databaseIdentity)
{
    // A version-1 label passes for any database. Otherwise the stored short identity is compared,
    // ignoring case, with the short form of the full one.
    return payload.databaseIdentity.isEmpty() ||
           payload.databaseIdentity.compare(shortDatabaseIdentity(databaseIdentity), Qt::CaseInsensitive) == 0;
}
