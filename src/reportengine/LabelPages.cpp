#include "LabelPages.h"
#include "BandLayout.h"
#include "Clock.h"
#include "DataSet.h"
#include "DbError.h"
#include <QLocale>
#include <cmath>

namespace {

constexpr double kUnit = TPageStream::UnitsPerMm;

// The band with its boxes, letters and padding scaled by a factor.
TReportBand scaledBand(const TReportBand &band, double scale)
{
    TReportBand scaled = band;
    scaled.height *= scale;
    scaled.paddingScale *= scale;
    for (TReportItem &item : scaled.items) {
        item.rect = QRectF(item.rect.topLeft() * scale, item.rect.size() * scale);
        item.size *= scale;
    }
    return scaled;
}

// The part of the label's design that carries print: its boxes together.
QRectF designedContent(const TReportBand &band)
{
    QRectF content;
    for (const TReportItem &item : band.items)
        content = content.united(item.rect);
    return content.isValid() ? content : QRectF(0, 0, 1, 1);
}

// A code whose modules a hand scanner cannot tell apart is refused, with
// the label's size, before anything is printed.
void checkCodes(const TLaidBand &label, const TLabelSheet &sheet)
{
    constexpr double kSmallestModule = 0.25; // mm
    for (const TPiece &piece : label.pieces) {
        if (piece.kind != TPiece::Kind::QrCode || piece.qrCode.isNull())
            continue;
        const double module = piece.rect.width() / kUnit / piece.qrCode.size;
        if (module >= kSmallestModule)
            continue;
        const QLocale locale;
        throw EDatabaseError(QStringLiteral("Etiketten von %1 × %2 mm sind zu klein für den QR-Code: Seine Punkte wären nur %3 mm "
                                            "groß, ein Scanner braucht mindestens %4 mm. Bitte größere Etiketten wählen.")
                                 .arg(locale.toString(sheet.label.width()), locale.toString(sheet.label.height()),
                                      locale.toString(std::floor(module * 100) / 100, 'f', 2), // never shown as the smallest itself
                                      locale.toString(kSmallestModule, 'f', 2)));
    }
}

// Puts a laid-out label on a page at origin (page units) and records its
// texts with the room given and needed.
void place(const TLaidBand &label, QPointF origin, int page, TPageStream &stream)
{
    QMap<int, QRectF> needed;
    QMap<int, QStringList> lines;
    for (TPiece piece : label.pieces) {
        piece.rect.translate(origin);
        piece.baseline += origin.y();
        if (piece.kind == TPiece::Kind::Text) {
            needed[piece.box] = needed.value(piece.box).united(piece.rect);
            lines[piece.box] << piece.text;
        }
        stream.pages[page].append(std::move(piece));
    }
    for (auto it = needed.cbegin(); it != needed.cend(); ++it) {
        const QString text = lines.value(it.key()).join(u' ');
        stream.boxes.append({page + 1, text, label.textBoxes.at(it.key()).translated(origin), it.value()});
        stream.texts << text;
    }
}

} // namespace

void writeLabelPages(const TReportLayout &layout, const TLabelSheet &sheet, const QMap<QString, TDataSet *> &connections,
                     const QMap<QString, QString> &parameters, TPageStream &stream)
{
    stream.paperMm = sheet.paper;
    stream.marginMm = sheet.paperMargin;
    const TReportBand *detail = layout.band(TReportBand::Kind::Detail);
    TDataSet *records = detail ? connections.value(detail->connection) : nullptr;
    const int count = records && records->active() ? records->recordCount() : 0;
    if (count == 0)
        return;
    // One scale for every label of the sheet, so that they all look alike:
    // the one that fits the design into the smallest printable part of a box.
    const QRectF content = designedContent(*detail);
    const QSizeF room = sheet.smallestPrintable();
    const double scale = std::min(room.width() / content.width(), room.height() / content.height());
    const TReportBand band = scaledBand(*detail, scale);
    TBandContext context;
    context.connections = &connections;
    context.detailConnection = detail->connection;
    context.placeholder = [&parameters](const QString &name) {
        return name == u"date" ? QLocale().toString(TClock::today(), QStringLiteral("dd.MM.yyyy")) : parameters.value(name);
    };
    for (int n = 0; n < count; ++n) {
        const int page = sheet.pageOf(n);
        while (stream.pages.size() <= page)
            stream.pages.append(TPage());
        // The design's print centred in the printable part of its box.
        const QPointF origin = sheet.printableAt((sheet.first - 1 + n) % sheet.perPage()).center() - content.center() * scale;
        context.row = n;
        const TLaidBand label = layoutBand(band, context);
        checkCodes(label, sheet);
        place(label, origin * kUnit, page, stream);
    }
}
