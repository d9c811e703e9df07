/*
 * Gathers a PdfMakeup for one PDF file by running outside tools on it. pdftotext gives the page
 * texts. qpdf runs once as JSON, for each page's counts of content streams and annotations, and
 * once as uncompressed output that is searched for /ActualText. pdfinfo runs twice, for the
 * document information and for the XML metadata. readPdfMakeup calls these in that order and stops
 * at the first that fails, leaving that step's reason in failure.
 */
#include "PdfMakeup.h"
#include "PdfText.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cctype>

namespace {

const QString kQpdf = QStringLiteral("qpdf");
// Passed as acceptedExit, so qpdf exit codes 0 to 3 count as read and any higher code fails.
constexpr int kQpdfWarned = 3; // read, with warnings about the file

// qpdf's JSON: the pages with their content streams, and every object, so
// that a page's /Annots can be followed to its array.
bool readPages(const QString &path, PdfMakeup &makeup, QString *failure)
{
    const std::optional<QByteArray> json =
        pdfToolOutput(kQpdf, kQpdf,
                      {QStringLiteral("--json"), QStringLiteral("--json-key=pages"), QStringLiteral("--json-key=qpdf"), path},
                      path, failure, kQpdfWarned);
    if (!json)
        return false;
    const QJsonObject document = QJsonDocument::fromJson(*json).object();
    // In qpdf's JSON the "qpdf" key holds an array whose second element maps each object, keyed
    // "obj:" plus its reference, to an object holding its "value".
    const QJsonObject objects = document.value(QStringLiteral("qpdf")).toArray().at(1).toObject();
    // Resolves a reference: a string is looked up as "obj:" plus that string and replaced by that
    // object's value, while anything else, such as a direct array, is returned as it is.
    auto value = [&objects](const QJsonValue &v) {
        return v.isString() ? objects.value(QStringLiteral("obj:") + v.toString()).toObject().value(QStringLiteral("value")) : v;
    };
    for (const QJsonValue &page : document.value(QStringLiteral("pages")).toArray()) {
        makeup.contentStreams << int(page.toObject().value(QStringLiteral("contents")).toArray().size());
        const QJsonObject pageObject = value(page.toObject().value(QStringLiteral("object"))).toObject();
        // A page without /Annots gives an undefined value, whose array is empty, so it counts 0
        // annotations.
        makeup.annotations << int(value(pageObject.value(QStringLiteral("/Annots"))).toArray().size());
    }
    return true;
}

// A name's #xx escapes written as the bytes they stand for.
QByteArray withEscapesDecoded(const QByteArray &bytes)
{
    QByteArray decoded;
    decoded.reserve(bytes.size());
    auto hex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // Needs two hex digits after '#'. A '#' at the end, before a single character or before a
        // non-hex character is copied unchanged, so a trailing "#4" stays "#4".
        if (bytes[i] == '#' && i + 2 < bytes.size() && hex(bytes[i + 1]) && hex(bytes[i + 2])) {
            decoded += QByteArray::fromHex(bytes.mid(i + 1, 2));
            i += 2;
        } else {
            decoded += bytes[i];
        }
    }
    return decoded;
}

// Searched in the uncompressed form qpdf writes, with escapes decoded as a
// reader decodes them (/Actual#54ext is /ActualText).
std::optional<bool> hasActualText(const QString &path, QString *failure)
{
    // --qdf writes streams uncompressed and --object-streams=disable keeps objects out of
    // compressed object streams, so every content stream and dictionary appears as text; "-" sends
    // it to standard output.
    const std::optional<QByteArray> qdf =
        pdfToolOutput(kQpdf, kQpdf, {QStringLiteral("--qdf"), QStringLiteral("--object-streams=disable"), path, QStringLiteral("-")},
                      path, failure, kQpdfWarned);
    if (!qdf)
        return std::nullopt;
    return withEscapesDecoded(*qdf).contains("/ActualText");
}

std::optional<QString> pdfinfo(const QString &path, const QStringList &options, QString *failure)
{
    const std::optional<QByteArray> lines = pdfToolOutput(QStringLiteral("pdfinfo"), QStringLiteral("poppler-utils"),
                                                          QStringList{QStringLiteral("-enc"), QStringLiteral("UTF-8")} + options + QStringList{path},
                                                          path, failure);
    return lines ? std::optional<QString>(QString::fromUtf8(*lines)) : std::nullopt;
}

// The document information by name and, as "XMP", the XML metadata, both
// without dates.
std::optional<QMap<QString, QString>> documentInfo(const QString &path, QString *failure)
{
    const std::optional<QString> lines = pdfinfo(path, {}, failure);
    // pdfinfo runs a second time, with -meta, only when the first run succeeded, so failure keeps
    // the reason of whichever run failed first.
    const std::optional<QString> xmp = lines ? pdfinfo(path, {QStringLiteral("-meta")}, failure) : std::nullopt;
    if (!xmp)
        return std::nullopt;
    static const QStringList differing = {QStringLiteral("CreationDate"), QStringLiteral("ModDate"), QStringLiteral("File size"),
                                          QStringLiteral("Pages")};
    QMap<QString, QString> info;
    for (const QString &line : lines->split(u'\n', Qt::SkipEmptyParts)) {
        // The name is everything before the first colon and the value everything after it,
        // trimmed, so values that contain colons are kept whole.
        const QString name = line.section(u':', 0, 0);
        if (!differing.contains(name))
            info.insert(name, line.section(u':', 1).trimmed());
    }
    QStringList metadata = xmp->split(u'\n');
    metadata.removeIf([](const QString &line) { return line.contains(QStringLiteral("Date")); });
    info.insert(QStringLiteral("XMP"), metadata.join(u'\n'));
    return info;
}

} // namespace

std::optional<PdfMakeup> readPdfMakeup(const QString &path, QString *failure)
{
    PdfMakeup makeup;
    std::optional<QStringList> pages = pdfPageTexts(path, failure);
    if (!pages || !readPages(path, makeup, failure))
        return std::nullopt;
    makeup.pageTexts = *pages;
    const std::optional<bool> actualText = hasActualText(path, failure);
    const std::optional<QMap<QString, QString>> info = actualText ? documentInfo(path, failure) : std::nullopt;
    if (!info)
        return std::nullopt;
    makeup.actualText = *actualText;
    makeup.info = *info;
    return makeup;
}
