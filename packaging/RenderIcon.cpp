// velmora-render-icon SVG SIZE PNG: the program's icon as a square PNG of
// SIZE pixels, for the icon theme's fixed sizes. Run by the build.
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 4) {
        std::fputs("Aufruf: velmora-render-icon SVG GROESSE PNG\n", stderr);
        return 2;
    }
    const int size = QByteArray(argv[2]).toInt();
    QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
    if (!svg.isValid() || size <= 0) {
        std::fprintf(stderr, "%s ist kein lesbares SVG-Bild oder %s keine Größe.\n", argv[1], argv[2]);
        return 1;
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    svg.render(&painter);
    painter.end();
    if (!image.save(QString::fromLocal8Bit(argv[3]), "PNG")) {
        std::fprintf(stderr, "%s kann nicht geschrieben werden.\n", argv[3]);
        return 1;
    }
    return 0;
}
