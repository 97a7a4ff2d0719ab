/*
 * Draws a filled triangle with a black outline, pointing right, scaled to the widget's size.
 */
#include "widgets/Shape.h"

#include <QPainter>
#include <QPolygonF>

namespace hl::gui {

Shape::Shape(QWidget* parent, QColor fill) : QWidget(parent), fill_(fill) {}

void Shape::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(fill_);
    // Half the pen's width is kept free at each side: in a widget 20 wide, x runs from 0.5 to
    // 19.5.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPolygonF triangle{r.topLeft(), QPointF(r.right(), r.center().y()), r.bottomLeft()};
    painter.drawPolygon(triangle);
}

} // namespace hl::gui
