/*
 * Draws a zone's route as a map that scales with the space it gets. SetRoute keeps the data and
 * works out the bounds of the points, Place turns game coordinates into pixels from those bounds,
 * and Draw paints with it, for the screen in paintEvent and for an image in Picture. The size is
 * passed along as an argument, so both outputs share one layout.
 */
#include "characters/RouteMap.h"

#include "places/PlaceTables.h"
#include "widgets/GuiText.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include <algorithm>
#include <cmath>

namespace hl::gui {

namespace {

constexpr double Margin = 24;

} // namespace

RouteMap::RouteMap(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("routeMap"));
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    setAccessibleName(QStringLiteral("Route seen from above"));
    setToolTip(QStringLiteral("The route seen from above: X across, Z up, as /loc gives them"));
}

// The stops in route must have coordinates, as their at is dereferenced here and in StopAt.
void RouteMap::SetRoute(const std::optional<ZoneRoute>& route, std::vector<Point> met)
{
    route_ = route;
    met_ = std::move(met);
    std::vector<Point> all = met_;
    if (route_) {
        for (const auto& step : route_->route)
            all.push_back(*step.stop.place.at);
        if (route_->from)
            all.push_back(*route_->from);
    }
    // The 1 by 1 area stands when there is no point at all. Otherwise the bounds grow from the
    // first point, since growing from 0 would pull in an origin far from the route.
    minX_ = minZ_ = 0;
    maxX_ = maxZ_ = 1;
    if (!all.empty()) {
        minX_ = maxX_ = all.front().x;
        minZ_ = maxZ_ = all.front().z;
        for (const auto& p : all) {
            minX_ = std::min(minX_, p.x);
            maxX_ = std::max(maxX_, p.x);
            minZ_ = std::min(minZ_, p.z);
            maxZ_ = std::max(maxZ_, p.z);
        }
    }
    if (route_ && !route_->route.empty())
        setAccessibleDescription(ToQString(RouteLines(*route_).front()));
    update();
}

// In a size of 448 by 264, w is 400 and h is 200 (16 pixels go to the scale line). For spans of
// 1000 by 1000, k is min(0.4, 0.2) = 0.2, the map is 200 wide, and left is 24 + 100 = 124. Z grows
// upwards but pixels grow downwards, hence maxZ_ - p.z.
QPointF RouteMap::Place(const Point& p, QSize size) const
{
    // One scale across and up, the larger span filling its side.
    const double spanX = std::max(maxX_ - minX_, 1.0), spanZ = std::max(maxZ_ - minZ_, 1.0);
    const double w = std::max(size.width() - 2 * Margin, 1.0), h = std::max(size.height() - 2 * Margin - 16, 1.0);
    const double k = std::min(w / spanX, h / spanZ);
    const double left = Margin + (w - spanX * k) / 2, top = Margin + (h - spanZ * k) / 2;
    return {left + (p.x - minX_) * k, top + (maxZ_ - p.z) * k};
}

QPointF RouteMap::StopAt(size_t index, QSize size) const
{
    return Place(*route_->route.at(index).stop.place.at, size);
}

QImage RouteMap::Picture(QSize size, qreal scale) const
{
    // The image has size times scale real pixels, 600 by 400 for 300 by 200 at 2. The device pixel
    // ratio lets the painter go on in logical pixels, so Draw gets the plain size.
    QImage image(size * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(palette().color(QPalette::Base));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    Draw(painter, size);
    return image;
}

void RouteMap::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    painter.setRenderHint(QPainter::Antialiasing);
    Draw(painter, size());
    // Drawn here and not in Draw, so that a saved picture has no focus frame.
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = rect().adjusted(1, 1, -1, -1);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

void RouteMap::Draw(QPainter& painter, QSize size) const
{
    const QColor text = palette().color(QPalette::Text);
    const QColor stop = palette().color(QPalette::Highlight);
    painter.setPen(QPen(Qt::gray, 1));
    painter.setBrush(Qt::lightGray);
    for (const auto& p : met_)
        painter.drawEllipse(Place(p, size), 3.5, 3.5);
    if (!route_ || route_->route.empty()) {
        painter.setPen(text);
        painter.drawText(QRectF(QPointF(0, 0), QSizeF(size)), Qt::AlignCenter, QStringLiteral("No route to draw"));
        return;
    }
    QPainterPath way;
    if (route_->from)
        way.moveTo(Place(*route_->from, size));
    for (size_t i = 0; i < route_->route.size(); ++i) {
        const QPointF at = StopAt(i, size);
        if (i == 0 && !route_->from)
            way.moveTo(at);
        else
            way.lineTo(at);
    }
    // Without this the path would be filled with the brush of the grey dots. The way is drawn
    // before the stops, whose discs then cover its corners.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(text, 1.5));
    painter.drawPath(way);
    if (route_->from) {
        const QPointF s = Place(*route_->from, size);
        painter.setBrush(text);
        painter.drawRect(QRectF(s.x() - 5, s.y() - 5, 10, 10));
    }
    QFont small = painter.font();
    // The lower bound also serves a font set in pixels, for which pointSizeF gives -1.
    small.setPointSizeF(std::max(6.0, small.pointSizeF() * 0.8));
    painter.setFont(small);
    for (size_t i = 0; i < route_->route.size(); ++i) {
        const QPointF at = StopAt(i, size);
        painter.setPen(QPen(text, 1));
        painter.setBrush(stop);
        painter.drawEllipse(at, 8, 8);
        painter.setPen(palette().color(QPalette::HighlightedText));
        painter.drawText(QRectF(at.x() - 8, at.y() - 8, 16, 16), Qt::AlignCenter, QString::number(i + 1));
    }
    // The scale: a round length near a quarter of the width.
    const double spanX = std::max(maxX_ - minX_, 1.0), spanZ = std::max(maxZ_ - minZ_, 1.0);
    // The same scale as in Place; if the two differ, the line no longer measures the map.
    const double w = std::max(size.width() - 2 * Margin, 1.0), h = std::max(size.height() - 2 * Margin - 16, 1.0);
    const double k = std::min(w / spanX, h / spanZ);
    // A quarter of the width in game units: 800 pixels at k = 0.2 give 200 / 0.2 = 1000.
    const double wanted = size.width() / 4.0 / k;
    double length = std::pow(10.0, std::floor(std::log10(std::max(wanted, 1.0))));
    for (double step : {2.0, 5.0, 10.0})
        if (length * step <= wanted)
            length = std::pow(10.0, std::floor(std::log10(std::max(wanted, 1.0)))) * step;
    const double y = size.height() - 10;
    painter.setPen(QPen(text, 2));
    painter.drawLine(QPointF(Margin, y), QPointF(Margin + length * k, y));
    painter.setPen(text);
    painter.drawText(QPointF(Margin + length * k + 6, y + 4),
                     QString::number(length) + QStringLiteral(" game units (")
                         + QString::number(std::llround(length / UnitsPerYard)) + QStringLiteral(" yards)"));
}

} // namespace hl::gui
