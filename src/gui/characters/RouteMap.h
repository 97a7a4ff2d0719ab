// The route seen from above: X across, Z up (as /loc gives them), the stops
// numbered in route order with the way between them, the start point, the
// places of requirements already met in grey, and a scale in game units and
// yards. Takes the keyboard focus (Tab) so that it can be reached and read
// out; Picture() draws it for "Save picture…".
#pragma once

#include "places/ZoneRoute.h"

#include <QImage>
#include <QWidget>

#include <optional>
#include <vector>

namespace hl::gui {

class RouteMap : public QWidget {
    Q_OBJECT
public:
    explicit RouteMap(QWidget* parent = nullptr);

    // The route to draw (none: an empty map) and the places already met there.
    void SetRoute(const std::optional<ZoneRoute>& route, std::vector<Point> met = {});

    // The map as a picture of `size` logical pixels at `scale` device pixels each.
    QImage Picture(QSize size, qreal scale) const;
    // Where the stop `index` of the route lies in a map of `size`.
    QPointF StopAt(size_t index, QSize size) const;

    // It takes what room the page leaves, sharing it with the route's table.
    QSize sizeHint() const override { return {0, 0}; }
    QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Draw(QPainter& painter, QSize size) const;
    QPointF Place(const Point& p, QSize size) const;

    std::optional<ZoneRoute> route_;
    std::vector<Point> met_;
    double minX_ = 0, maxX_ = 1, minZ_ = 0, maxZ_ = 1;
};

} // namespace hl::gui
