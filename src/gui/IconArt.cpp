/*
 * Renders built-in SVG pictures into transparent pixmaps. The icon gets a separate drawing for
 * each listed size, so the small ones come from the vector picture and are not scaled down.
 */
#include "IconArt.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

namespace hl::gui {

namespace {

QPixmap Draw(const QString& resource, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer renderer(resource);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, size, size));
    // Painting must be over before the image is converted.
    painter.end();
    return QPixmap::fromImage(image);
}

} // namespace

QIcon ApplicationIcon()
{
    QIcon icon;
    for (int size : ApplicationIconSizes)
        icon.addPixmap(Draw(QStringLiteral(":/honorledger/honorledger.svg"), size));
    return icon;
}

QPixmap ScanPicture() { return Draw(QStringLiteral(":/honorledger/scan.svg"), 16); }

QPixmap WatchPicture() { return Draw(QStringLiteral(":/honorledger/watch.svg"), 16); }

} // namespace hl::gui
