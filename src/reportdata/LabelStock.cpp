/*
 * Builds the label stocks: fixed A4 sheet presets, rolls of any size and sheets with the user's
 * own measures. It also turns a stock into the text the settings keep and reads that text back.
 * Presets and rolls are stored by their key, while an own sheet has no key and is stored as its
 * measures. A stock read back is accepted only when TLabelSheet::fault reports nothing.
 */
#include "LabelStock.h"
#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

namespace {

TLabelStock sheetPreset(const QString &key, int columns, int rows, QSizeF label, double top, double left, double gapX = 0,
                        double gapY = 0)
{
    // The German locale writes the title's measures with a decimal comma, so 42.3 shows as "42,3".
    const QLocale german(QLocale::German);
    TLabelStock stock;
    stock.key = key;
    stock.title = QStringLiteral("A4-Bogen %1 × %2 (%3 × %4 mm)")
                      .arg(columns)
                      .arg(rows)
                      .arg(german.toString(label.width()), german.toString(label.height()));
    stock.sheet.paper = QSizeF(210, 297);
    stock.sheet.label = label;
    stock.sheet.rows = rows;
    stock.sheet.columns = columns;
    stock.sheet.top = top;
    stock.sheet.left = left;
    stock.sheet.gapX = gapX;
    stock.sheet.gapY = gapY;
    return stock;
}

QString number(double value) { return QString::number(value, 'g', 6); }

} // namespace

TLabelStock rollStock(QSizeF label)
{
    const QLocale german(QLocale::German);
    TLabelStock stock;
    // rollStock(QSizeF(62.5, 30)) gets the key "rolle-62.5x30", which labelStockByKey parses back
    // to the same size.
    stock.key = QStringLiteral("rolle-%1x%2").arg(number(label.width()), number(label.height()));
    stock.title = QStringLiteral("Rolle %1 × %2 mm").arg(german.toString(label.width()), german.toString(label.height()));
    stock.roll = true;
    stock.sheet.paper = label;
    stock.sheet.label = label;
    // A label printer feeds each label as its own page and prints close to
    // its edge, less the way the cut may wander.
    stock.sheet.paperMargin = 1.5;
    stock.sheet.labelMargin = 0;
    return stock;
}

TLabelStock ownSheetStock(const TLabelSheet &sheet)
{
    TLabelStock stock;
    stock.title = QStringLiteral("Eigener Bogen");
    stock.sheet = sheet;
    stock.sheet.paper = QSizeF(210, 297);
    // Own sheets are always A4, and first is set to 1 whatever the given sheet holds.
    stock.sheet.first = 1;
    return stock;
}

const QList<TLabelStock> &labelStockPresets()
{
    // The label fills the sheet's width or stands centred on it.
    static const QList<TLabelStock> presets = {
        sheetPreset(QStringLiteral("a4-3x8"), 3, 8, QSizeF(70, 37), 0.5, 0),
        sheetPreset(QStringLiteral("a4-3x7"), 3, 7, QSizeF(70, 42.3), 0.45, 0),
        sheetPreset(QStringLiteral("a4-2x7"), 2, 7, QSizeF(99.1, 38.1), 15.15, 4.65, 2.5),
        sheetPreset(QStringLiteral("a4-4x10"), 4, 10, QSizeF(48.5, 25.4), 21.5, 8),
        rollStock(QSizeF(62, 29)),
        rollStock(QSizeF(50, 30)),
    };
    return presets;
}

std::optional<TLabelStock> labelStockByKey(const QString &key)
{
    // Preset keys match in any letter case before the roll pattern is tried.
    for (const TLabelStock &stock : labelStockPresets())
        if (stock.key.compare(key, Qt::CaseInsensitive) == 0)
            return stock;
    // Measures with a decimal point or, as a German user writes them, comma.
    static const QRegularExpression roll(QStringLiteral("^rolle-(\\d+(?:[.,]\\d+)?)x(\\d+(?:[.,]\\d+)?)$"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = roll.match(key);
    if (!m.hasMatch())
        return std::nullopt;
    // Turns a captured measure into millimetres, so "62,5" becomes "62.5" and then 62.5.
    const auto mm = [&m](int n) { return m.captured(n).replace(u',', u'.').toDouble(); };
    const TLabelStock stock = rollStock(QSizeF(mm(1), mm(2)));
    // A roll whose sheet reports a fault gives no stock.
    if (!stock.sheet.fault().isEmpty())
        return std::nullopt;
    return stock;
}

QString labelStockSetting(const TLabelStock &stock)
{
    if (!stock.key.isEmpty())
        return stock.key;
    const TLabelSheet &s = stock.sheet;
    return QStringList{QStringLiteral("bogen"),    QString::number(s.rows),    QString::number(s.columns),
                       number(s.label.width()),    number(s.label.height()),   number(s.top),
                       number(s.left),             number(s.gapX),             number(s.gapY)}
        .join(u';');
}

std::optional<TLabelStock> labelStockFromSetting(const QString &text)
{
    const QStringList parts = text.split(u';');
    // Text that is not exactly nine parts starting with "bogen" is tried as a key, so preset and
    // roll settings come back through labelStockByKey.
    if (parts.size() != 9 || parts.first() != u"bogen")
        return labelStockByKey(text);
    QList<double> values;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        bool ok = false;
        values << parts.at(i).toDouble(&ok);
        if (!ok)
            return std::nullopt;
    }
    TLabelSheet sheet;
    // Row and column counts are truncated toward zero, so "3.7" gives 3.
    sheet.rows = static_cast<int>(values[0]);
    sheet.columns = static_cast<int>(values[1]);
    sheet.label = QSizeF(values[2], values[3]);
    sheet.top = values[4];
    sheet.left = values[5];
    sheet.gapX = values[6];
    sheet.gapY = values[7];
    // Only the measures are restored; the margins and the rest of the sheet start as TLabelSheet
    // does, and ownSheetStock adds the A4 paper.
    const TLabelStock stock = ownSheetStock(sheet);
    if (!stock.sheet.fault().isEmpty())
        return std::nullopt;
    return stock;
}
