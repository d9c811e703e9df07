#include "VerifyPdfCommand.h"
#include "ClosedInspections.h"
#include "CommandLine.h"
#include "DatabaseFiles.h"
#include "DatabaseIdentity.h"
#include "Fingerprints.h"
#include "OpenFailure.h"
#include "PartFiles.h"
#include "PdfMakeup.h"
#include "PdfText.h"
#include "ProtocolPdfCheck.h"
#include "ProtocolsNow.h"
#include "SchemaObjects.h"
#include "SchemaVersion.h"
#include "UntouchedDatabase.h"
#include "UDM.h"
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>

namespace {

using cli::Ok;
using cli::out;
using cli::refuse;
constexpr int Found = cli::Refused; // something differs

// One inspection of the file: its fingerprint's entry in the chain and
// whether the data it fingerprinted are still the stored ones.
struct Verdict {
    bool matches = false;
    int id = 0;
    QString text;
};

Verdict checkEntry(TDatabase &db, const QString &fingerprint)
{
    const std::optional<TFingerprintEntry> entry = fingerprintByValue(db, fingerprint);
    if (!entry)
        return {false, 0, QStringLiteral("Fingerabdruck %1: gehört zu keiner Prüfung dieser Datenbank.").arg(shortFingerprint(fingerprint))};
    const int id = entry->pruefungId;
    const QString stored = canonicalInspectionBody(db, id, FingerprintKind::Recorded);
    if (stored.isEmpty())
        return {false, id, QStringLiteral("Prüfung %1: gibt es in der Datenbank nicht mehr.").arg(id)};
    if (recordedData(stored) != recordedData(entry->content)) {
        const std::optional<TCorrection> correction = latestCorrection(db, id);
        if (!correction || correction->version <= entry->version)
            return {false, id, QStringLiteral("Prüfung %1: wurde nach diesem Protokoll außerhalb des Programms geändert; das "
                                              "Protokoll zeigt Version %2.")
                                   .arg(id)
                                   .arg(entry->version)};
        return {false, id, QStringLiteral("Prüfung %1: wurde nach diesem Protokoll geändert; das Protokoll zeigt Version %2, "
                                          "gespeichert ist Version %3.")
                               .arg(id)
                               .arg(entry->version)
                               .arg(correction->version)};
    }
    return {true, id, QStringLiteral("Prüfung %1 (Version %2): das Protokoll stimmt mit der Datenbank überein.").arg(id).arg(entry->version)};
}

// A protocol names the first digits of its database's identity; one that
// names another identity is refused before its fingerprints are looked up,
// since another database's history may be the same as this one's. A
// protocol printed before identities names none and is checked as before.
std::optional<QString> foreignDatabase(TDatabase &db, const QString &pdfText)
{
    static const QRegularExpression printed(QStringLiteral("Datenbank\\s+([0-9a-f]{8})\\b"));
    const std::optional<QString> own = storedDatabaseIdentity(db);
    const QString ownShort = own ? shortDatabaseIdentity(*own) : QStringLiteral("ohne Kennung");
    for (const QRegularExpressionMatch &m : printed.globalMatch(pdfText))
        if (m.captured(1) != ownShort)
            return QStringLiteral("Das Protokoll stammt aus einer anderen Datenbank (Datenbank %1 auf dem Protokoll, "
                                  "diese Datenbank ist %2).")
                .arg(m.captured(1), ownShort);
    return std::nullopt;
}

// The full fingerprints a text prints, each once, in the order printed.
QStringList printedFingerprints(const QString &text)
{
    static const QRegularExpression fullForm(QStringLiteral("SHA-256\\s+([0-9a-f]{64})"));
    QStringList fingerprints;
    for (const QRegularExpressionMatch &m : fullForm.globalMatch(text))
        if (!fingerprints.contains(m.captured(1)))
            fingerprints << m.captured(1);
    return fingerprints;
}

// "Prüfung 12: " or "Prüfungen 12, 13: ".
QString concerning(const QList<int> &ids)
{
    QStringList keys;
    for (const int id : ids)
        keys << QString::number(id);
    return QStringLiteral("%1 %2: ").arg(ids.size() == 1 ? QStringLiteral("Prüfung") : QStringLiteral("Prüfungen"), keys.join(", "));
}

// The inspections of a page of the rendered protocols: those whose
// fingerprint it prints, else the one that ends on a later page; all of
// them for the file as a whole or a page the protocols do not have.
QList<int> inspectionsOfPage(int page, const QStringList &protocolPages, const QMap<QString, int> &idOf)
{
    for (qsizetype i = page - 1; page > 0 && i < protocolPages.size(); ++i) {
        QList<int> ids;
        for (const QString &fingerprint : printedFingerprints(protocolPages.at(i)))
            ids << idOf.value(fingerprint);
        if (!ids.isEmpty())
            return ids;
    }
    // In key order: the map's order is that of the fingerprints, which
    // differs from one database to the next.
    QList<int> all = idOf.values();
    std::sort(all.begin(), all.end());
    return all;
}

// The file against the protocols rendered now for the same inspections in
// the same order; the findings, each naming its inspections.
std::optional<QStringList> documentFindings(TfrmDM &dm, const QString &pdf, const QStringList &fingerprints,
                                            const QMap<QString, int> &idOf, QString *failure)
{
    QList<int> ids;
    for (const QString &fingerprint : fingerprints)
        ids << idOf.value(fingerprint);
    QTemporaryDir dir;
    const QString rendered = dir.filePath(QStringLiteral("protokoll.pdf"));
    // Removed on Ctrl+C too, as the database's copy is.
    const TRegisteredPartFile folderMark(dir.path()), fileMark(rendered);
    renderProtocols(dm, ids, rendered);
    const std::optional<PdfMakeup> file = readPdfMakeup(pdf, failure);
    const std::optional<PdfMakeup> protocol = file ? readPdfMakeup(rendered, failure) : std::nullopt;
    if (!protocol)
        return std::nullopt;
    QStringList findings;
    for (const PdfFinding &finding : differencesFromProtocol(*file, *protocol))
        findings << concerning(inspectionsOfPage(finding.page, protocol->pageTexts, idOf)) + finding.text;
    return findings;
}

// Every protocol of the file against the database; Ok or Found.
int checkProtocols(TfrmDM &dm, const QString &pdf, const QString &text)
{
    if (const std::optional<QString> foreign = foreignDatabase(dm.Database, text)) {
        out() << *foreign << Qt::endl;
        return Found;
    }
    if (!schemaObjectExists(dm.Database, SchemaObject::Table, QStringLiteral("FINGERABDRUECKE"))) {
        out() << QStringLiteral("Die Fingerabdrücke fehlen: die Datenbank hat keine Tabelle FINGERABDRUECKE.") << Qt::endl;
        return Found;
    }
    const QStringList fingerprints = printedFingerprints(text);
    QStringList sound, findings;
    QMap<QString, int> idOf;
    for (const QString &fingerprint : fingerprints) {
        const Verdict verdict = checkEntry(dm.Database, fingerprint);
        (verdict.matches ? sound : findings) << verdict.text;
        idOf.insert(fingerprint, verdict.id);
    }
    // Only a file whose fingerprints all fit their data is compared with the
    // protocols rendered now: else its pages differ because of the change
    // already named.
    if (findings.isEmpty()) {
        QString failure;
        const std::optional<QStringList> differences = documentFindings(dm, pdf, fingerprints, idOf, &failure);
        if (!differences)
            return refuse(failure);
        findings = *differences;
    }
    out() << (findings.isEmpty() ? sound : findings).join(u'\n') << Qt::endl;
    return findings.isEmpty() ? Ok : Found;
}

} // namespace

int verifyProtocolPdf(const QString &path, const QString &pdf)
{
    if (!QFileInfo::exists(pdf))
        return refuse(QStringLiteral("Die Datei %1 gibt es nicht.").arg(pdf));
    QString failure;
    const std::optional<QString> text = pdfText(pdf, &failure);
    if (!text)
        return refuse(failure);
    if (printedFingerprints(*text).isEmpty())
        return refuse(QStringLiteral("In %1 steht kein Fingerabdruck eines Prüfprotokolls.").arg(pdf));
    UntouchedDatabase file(path);
    if (const int failed = file.openForChecking(); failed != Ok)
        return failed;
    TfrmDM dm; // after the file: it lets go of the copy before the copy goes
    attachReadOnly(dm, file);
    if (!isVelmoraDatabase(dm.Database))
        return refuse(foreignDatabaseText(path));
    const int result = checkProtocols(dm, pdf, *text);
    if (upgradeDue(dm.Database))
        out() << notUpgradedNote() << Qt::endl;
    return result;
}

