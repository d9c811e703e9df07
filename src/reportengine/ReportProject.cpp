/*
 * Reads a JSON report project into layouts by name and checks each layout before keeping it. open
 * parses the file and builds each report's bands and boxes through bandKind, alignment, condition
 * and item. It then runs layoutFault and throws on the first fault it finds. selectReport and
 * selected pick one layout out of the map by name. Missing keys take defaults, so a nearly empty
 * object still gives a band or box with usable values.
 */
#include "ReportProject.h"
#include "DbError.h"
#include "PageStream.h"
#include <QFile>
#include <QLocale>
#include <cmath>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Any kind not listed here, and a missing kind, reads as a detail band.
TReportBand::Kind bandKind(const QString &text)
{
    if (text == u"title")
        return TReportBand::Kind::Title;
    if (text == u"pageHeader")
        return TReportBand::Kind::PageHeader;
    if (text == u"pageFooter")
        return TReportBand::Kind::PageFooter;
    if (text == u"summary")
        return TReportBand::Kind::Summary;
    if (text == u"groupHeader")
        return TReportBand::Kind::GroupHeader;
    if (text == u"groupFooter")
        return TReportBand::Kind::GroupFooter;
    return TReportBand::Kind::Detail;
}

// Every alignment but "top" centres vertically, and a missing or unknown value is left aligned.
Qt::Alignment alignment(const QString &text)
{
    const Qt::Alignment vertical = Qt::AlignVCenter;
    if (text == u"right")
        return Qt::AlignRight | vertical;
    if (text == u"center")
        return Qt::AlignHCenter | vertical;
    if (text == u"top") // long texts that read from the top of their box
        return Qt::AlignLeft | Qt::AlignTop;
    return Qt::AlignLeft | vertical;
}

// {"field": "connection.FIELD", "equals": "text"}; none for an empty object.
std::optional<TReportItem::Condition> condition(const QJsonObject &o)
{
    if (o.isEmpty())
        return std::nullopt;
    const QString qualified = o.value("field").toString();
    // The qualified name splits at its first dot: "a.b.c" gives connection "a" and field "b.c",
    // and a name without a dot gives an empty field.
    return TReportItem::Condition{qualified.section(u'.', 0, 0), qualified.section(u'.', 1), o.value("equals").toString()};
}

TReportItem item(const QJsonObject &o)
{
    TReportItem i;
    // A missing height gives 5 mm, while a missing x, y or width gives 0.
    i.rect = QRectF(o.value("x").toDouble(), o.value("y").toDouble(), o.value("w").toDouble(), o.value("h").toDouble(5));
    i.text = o.value("text").toString();
    i.connection = o.value("connection").toString();
    i.field = o.value("field").toString();
    i.bold = o.value("bold").toBool();
    i.size = o.value("size").toDouble(9.0);
    i.alignment = alignment(o.value("align").toString());
    i.frame = o.value("frame").toBool();
    i.shade = o.value("shade").toBool();
    i.rule = o.value("rule").toBool();
    i.elide = o.value("elide").toBool();
    i.image = o.value("image").toBool();
    i.qrCode = o.value("qr").toBool();
    i.aggregate = o.value("aggregate").toString();
    i.equals = o.value("equals").toString();
    // Only a present key sets empty, so "empty": "" shows nothing in place of the text, while a
    // missing key keeps the text.
    if (o.contains("empty"))
        i.empty = o.value("empty").toString();
    // The JSON keys "fit", "qr" and "when" fill shrink, qrCode and shownWhen.
    i.shrink = o.value("fit").toBool();
    i.boldWhen = condition(o.value("boldWhen").toObject());
    i.shownWhen = condition(o.value("when").toObject());
    return i;
}

// This is the inverse of bandKind and serves only to name a band in layoutFault's messages; Detail
// leaves the switch and reaches the final return.
QString bandName(TReportBand::Kind kind)
{
    switch (kind) {
    case TReportBand::Kind::Title:
        return QStringLiteral("title");
    case TReportBand::Kind::PageHeader:
        return QStringLiteral("pageHeader");
    case TReportBand::Kind::PageFooter:
        return QStringLiteral("pageFooter");
    case TReportBand::Kind::Summary:
        return QStringLiteral("summary");
    case TReportBand::Kind::GroupHeader:
        return QStringLiteral("groupHeader");
    case TReportBand::Kind::GroupFooter:
        return QStringLiteral("groupFooter");
    case TReportBand::Kind::Detail:
        break;
    }
    return QStringLiteral("detail");
}

// NaN, infinity and negative values fail, while zero passes.
bool isMeasure(double mm) { return std::isfinite(mm) && mm >= 0; }

QString boxName(const TReportItem &item)
{
    if (!item.field.isEmpty())
        return QStringLiteral("Feld %1").arg(item.field);
    // Only the first 40 characters of a fixed text name the box.
    return QStringLiteral("Text „%1“").arg(item.text.left(40));
}

// What makes a layout impossible to put on pages: a measure that is no
// number or negative, a band or box taller than the printable height, or a
// page header and footer that leave no room between them.
QString layoutFault(const TReportLayout &layout)
{
    // A layout without a "label" object keeps the default QSizeF, which is not valid, so it counts
    // as a page layout.
    const bool label = layout.labelSize.isValid();
    if (label && (!isMeasure(layout.labelSize.width()) || !isMeasure(layout.labelSize.height())))
        return QStringLiteral("die Etikettengröße ist keine gültige Zahl.");
    // A page is A4 high in millimetres, 297 upright and 210 landscape; a label is as high as its
    // size.
    const double pageHeight = label ? layout.labelSize.height() : layout.orientation == QPageLayout::Landscape ? 210 : 297;
    // Labels are printed without the page margin, while pages lose that margin at top and bottom.
    const double printable = label ? pageHeight : pageHeight - 2 * TPageStream::MarginMm;
    const QLocale locale;
    const QString limit = locale.toString(printable, 'f', 1);
    double headerAndFooter = 0;
    // The checks run in this order and return at the first fault, so a message names one band or
    // box only.
    for (const TReportBand &band : layout.bands) {
        const QString where = QStringLiteral("Band „%1“").arg(bandName(band.kind));
        if (!isMeasure(band.height))
            return where + QStringLiteral(": die Höhe ist keine gültige Zahl.");
        if (band.height > printable)
            return where + QStringLiteral(" ist %1 mm hoch, die Seite bietet %2 mm.").arg(locale.toString(band.height, 'f', 1), limit);
        // The heights of all page header and footer bands add up for the room check after the
        // loop.
        if (band.kind == TReportBand::Kind::PageHeader || band.kind == TReportBand::Kind::PageFooter)
            headerAndFooter += band.height;
        for (const TReportItem &item : band.items) {
            const QRectF &r = item.rect;
            // Positions may be negative but must be numbers, widths and heights may be zero, and
            // the font size must be above zero.
            if (!std::isfinite(r.x()) || !std::isfinite(r.y()) || !isMeasure(r.width()) || !isMeasure(r.height()) ||
                !std::isfinite(item.size) || item.size <= 0)
                return where + QStringLiteral(", ") + boxName(item) + QStringLiteral(": eine Angabe ist keine gültige Zahl.");
            if (r.height() > printable)
                return where + QStringLiteral(", ") + boxName(item) +
                       QStringLiteral(" ist %1 mm hoch, die Seite bietet %2 mm.").arg(locale.toString(r.height(), 'f', 1), limit);
        }
    }
    // Labels skip this check. On a page, a header and footer exactly as high as the printable
    // height already fail.
    if (!label && headerAndFooter >= printable)
        return QStringLiteral("Seitenkopf und Seitenfuß lassen auf der Seite keinen Platz.");
    return {};
}

} // namespace

// Returns the first band of that kind, or null when there is none. The pointer points into bands
// and holds only while that list is unchanged.
const TReportBand *TReportLayout::band(TReportBand::Kind kind) const
{
    for (const TReportBand &b : bands)
        if (b.kind == kind)
            return &b;
    return nullptr;
}

void TReportProject::open(const QString &path)
{
    QFile file(path);
    // A missing, unreadable or unparseable file throws before m_reports is cleared, so the reports
    // read before stay.
    if (!file.exists())
        throw EDatabaseError(QStringLiteral("Die Berichtsdatei %1 gibt es nicht. Sie gehört neben das Programm.").arg(path));
    if (!file.open(QIODevice::ReadOnly))
        throw EDatabaseError(QStringLiteral("Die Berichtsdatei %1 kann nicht gelesen werden.").arg(path));
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (doc.isNull())
        throw EDatabaseError(QStringLiteral("Die Berichtsdatei %1 ist fehlerhaft: %2").arg(path, error.errorString()));
    // From here on, a layout fault throws with the map holding only the reports before the faulty
    // one, and with m_fileName still the old path.
    m_reports.clear();
    // A document whose top level is not an object, or that has no "reports" array, gives no
    // reports.
    for (const QJsonValue &r : doc.object().value("reports").toArray()) {
        const QJsonObject o = r.toObject();
        TReportLayout layout;
        layout.name = o.value("name").toString();
        // Any orientation other than "landscape", including none, is upright.
        layout.orientation = o.value("orientation").toString() == u"landscape" ? QPageLayout::Landscape : QPageLayout::Portrait;
        if (const QJsonObject label = o.value("label").toObject(); !label.isEmpty())
            layout.labelSize = QSizeF(label.value("width").toDouble(), label.value("height").toDouble());
        for (const QJsonValue &b : o.value("bands").toArray()) {
            const QJsonObject bo = b.toObject();
            TReportBand band;
            band.kind = bandKind(bo.value("kind").toString());
            band.height = bo.value("height").toDouble();
            band.connection = bo.value("connection").toString();
            band.newPagePerRecord = bo.value("newPagePerRecord").toBool();
            band.groupBy = bo.value("groupBy").toString();
            for (const QJsonValue &i : bo.value("items").toArray())
                band.items << item(i.toObject());
            layout.bands << band;
        }
        if (const QString fault = layoutFault(layout); !fault.isEmpty())
            throw EDatabaseError(QStringLiteral("Die Berichtsdatei %1 ist fehlerhaft: Bericht „%2“, %3").arg(path, layout.name, fault));
        // A later report of the same name replaces the earlier one.
        m_reports.insert(layout.name, layout);
    }
    // m_selected is kept across files. selected() looks it up again, so it returns null when the
    // new file lacks that name.
    m_fileName = path;
}

bool TReportProject::selectReport(const QString &name)
{
    if (!m_reports.contains(name))
        return false;
    m_selected = name;
    return true;
}

const TReportLayout *TReportProject::selected() const
{
    const auto it = m_reports.find(m_selected);
    // The pointer lives in m_reports and lasts until the next open clears the map.
    return it == m_reports.end() ? nullptr : &it.value();
}
