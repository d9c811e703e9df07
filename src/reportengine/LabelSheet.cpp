/*
 * Works out a label sheet's geometry in millimetres and checks it. cellAt places a grid position,
 * printableAt trims that cell first to the paper inside its margin and then by the label margin,
 * and smallestPrintable takes the smallest such width and height. fault runs its checks in a fixed
 * order and returns the first problem as German text; the earlier checks keep the later ones, and
 * cellAt's division by columns, meaningful.
 */
#include "LabelSheet.h"
#include <QLocale>
#include <algorithm>
#include <cmath>

QRectF TLabelSheet::cellAt(int position) const
{
    // Positions count row by row: with 3 columns, position 4 is row 1, column 1.
    const int row = position / columns;
    const int column = position % columns;
    return QRectF(left + column * (label.width() + gapX), top + row * (label.height() + gapY), label.width(), label.height());
}

QRectF TLabelSheet::printableAt(int position) const
{
    const QRectF printable = QRectF(QPointF(0, 0), paper).adjusted(paperMargin, paperMargin, -paperMargin, -paperMargin);
    // A cell lying wholly in the paper margin intersects to an empty rectangle, and the label
    // margin then makes its size negative; fault reports this.
    return cellAt(position).intersected(printable).adjusted(labelMargin, labelMargin, -labelMargin, -labelMargin);
}

QSizeF TLabelSheet::smallestPrintable() const
{
    // A box's printable width follows its column, its height its row.
    double width = label.width(), height = label.height();
    // Width depends only on the column and height only on the row, so the first row and first
    // column cover every cell.
    for (int column = 0; column < columns; ++column)
        width = std::min(width, printableAt(column).width());
    for (int row = 0; row < rows; ++row)
        height = std::min(height, printableAt(row * columns).height());
    return QSizeF(width, height);
}

QString TLabelSheet::fault() const
{
    constexpr double kTolerance = 0.05; // mm of rounding in the stated sizes
    constexpr double kLargestLabel = 500; // mm; a label printer's widest roll is far smaller
    // Checked first because NaN fails every comparison below and would slip past them.
    for (double mm : {label.width(), label.height(), top, left, gapX, gapY, paper.width(), paper.height(), paperMargin, labelMargin})
        if (!std::isfinite(mm))
            return QStringLiteral("Die Maße des Etikettenmaterials sind keine gültigen Zahlen.");
    if (label.width() > kLargestLabel || label.height() > kLargestLabel)
        return QStringLiteral("Ein Etikett darf höchstens %1 × %1 mm groß sein.").arg(kLargestLabel);
    if (label.width() <= 0 || label.height() <= 0)
        return QStringLiteral("Breite und Höhe eines Etiketts müssen größer als 0 mm sein.");
    if (rows < 1 || columns < 1)
        return QStringLiteral("Ein Bogen braucht mindestens eine Zeile und eine Spalte.");
    if (top < 0 || left < 0 || gapX < 0 || gapY < 0 || paperMargin < 0 || labelMargin < 0)
        return QStringLiteral("Ränder und Abstände dürfen nicht negativ sein.");
    const double width = left + columns * label.width() + (columns - 1) * gapX;
    const double height = top + rows * label.height() + (rows - 1) * gapY;
    const QLocale locale;
    // Three 70 mm columns with no gaps need exactly 210 mm, which still fits A4; up to 210.05 mm
    // is also accepted.
    if (width > paper.width() + kTolerance || height > paper.height() + kTolerance)
        return QStringLiteral("Die Etiketten passen nicht auf das Blatt: Sie brauchen %1 × %2 mm, das Blatt hat %3 × %4 mm.")
            .arg(locale.toString(width, 'f', 1), locale.toString(height, 'f', 1), locale.toString(paper.width(), 'f', 1),
                 locale.toString(paper.height(), 'f', 1));
    if (const QSizeF room = smallestPrintable(); room.width() <= 0 || room.height() <= 0)
        return QStringLiteral("Die Etiketten liegen ganz im Rand, den ein Drucker nicht bedruckt (%1 mm vom Blattrand, %2 mm vom "
                              "Etikettenrand).")
            .arg(locale.toString(paperMargin), locale.toString(labelMargin));
    // pageOf and cellOf subtract one from first, so it must be 1 to perPage().
    if (first < 1 || first > perPage())
        return QStringLiteral("Die erste freie Position muss zwischen 1 und %1 liegen.").arg(perPage());
    return QString();
}
