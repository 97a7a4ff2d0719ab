#include "IconArt.h"

#include <QImage>
#include <QPainter>
#ifdef HONORLEDGER_HAVE_QT_SVG
#include <QSvgRenderer>
#endif

namespace hl::gui {

namespace {

// The picture `name` (resources/NAME.svg) at `size` x `size` pixels.
QPixmap Draw(const QString& name, int size)
{
#ifdef HONORLEDGER_HAVE_QT_SVG
    const QString resource = QStringLiteral(":/honorledger/%1.svg").arg(name);
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer renderer(resource);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, size, size));
    painter.end();
    return QPixmap::fromImage(image);
#else
    // Drawn from the SVG file by scripts/render-icons.sh, at each size used.
    return QPixmap(QStringLiteral(":/honorledger/png/%1-%2.png").arg(name).arg(size));
#endif
}

} // namespace

QIcon ApplicationIcon()
{
    QIcon icon;
    for (int size : ApplicationIconSizes)
        icon.addPixmap(Draw(QStringLiteral("honorledger"), size));
    return icon;
}

QPixmap ScanPicture() { return Draw(QStringLiteral("scan"), 16); }

} // namespace hl::gui
