/*
 * Draws a label's text cut to its present width. The cut is worked out anew at each paint, so
 * text() keeps the full string.
 */
#include "widgets/ElidedLabel.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>

namespace hl::gui {

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Ignored makes a layout disregard the width that the size hint asks for the full text.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

QString ElidedLabel::ShownText() const
{
    // indent() is -1 unless set, hence the clamp. A contents width of 100 with margin 2 and indent
    // 4 leaves 92, the same width paintEvent draws in.
    const int width = contentsRect().width() - 2 * std::max(margin(), 0) - std::max(indent(), 0);
    return fontMetrics().elidedText(text(), Qt::ElideMiddle, std::max(width, 0));
}

QSize ElidedLabel::minimumSizeHint() const { return QSize(0, QLabel::minimumSizeHint().height()); }

void ElidedLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawFrame(&painter);
    const QRect area = contentsRect().adjusted(margin() + std::max(indent(), 0), margin(), -margin(), -margin());
    QStyleOption option;
    option.initFrom(this);
    style()->drawItemText(&painter, area, static_cast<int>(alignment()), option.palette, isEnabled(), ShownText(),
                          foregroundRole());
}

} // namespace hl::gui
