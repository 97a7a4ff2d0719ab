/*
 * Computes where controls go from their designed rectangles and the difference between the current
 * and the designed client size. Place and addItem record the entries, and setGeometry passes them
 * through Arrange, starting from the design rectangle and not from the last position, so repeated
 * resizing adds up no drift.
 */
#include "AnchorLayout.h"

#include <QWidget>
#include <QWidgetItem>

#include <algorithm>

namespace hl::gui {

AnchorLayout::AnchorLayout(QWidget* parent, QSize designSize) : QLayout(parent), designSize_(designSize)
{
    setContentsMargins(0, 0, 0, 0);
    setSizeConstraint(QLayout::SetNoConstraint);
}

AnchorLayout::~AnchorLayout()
{
    // QLayout leaves its items to the subclass. Deleting a QWidgetItem does not delete its widget,
    // which belongs to the parent widget.
    for (auto& e : entries_)
        delete e.item;
}

void AnchorLayout::Place(QWidget* widget, QRect designRect, unsigned anchors)
{
    addChildWidget(widget);
    entries_.push_back({new QWidgetItem(widget), designRect, anchors});
    widget->setGeometry(designRect);
    invalidate();
}

QRect AnchorLayout::Arrange(QRect designRect, unsigned anchors, QSize designSize, QSize clientSize)
{
    const int dx = clientSize.width() - designSize.width();
    const int dy = clientSize.height() - designSize.height();
    int x = designRect.x(), y = designRect.y(), w = designRect.width(), h = designRect.height();
    // Both anchors stretch, right alone moves, left alone or neither stays. Designed for 845 and
    // shown at 945, dx is 100: x 745 anchored right becomes 845, a width of 837 anchored on both
    // sides becomes 937.
    if ((anchors & AnchorLeft) && (anchors & AnchorRight))
        w += dx;
    else if (anchors & AnchorRight)
        x += dx;
    if ((anchors & AnchorTop) && (anchors & AnchorBottom))
        h += dy;
    else if (anchors & AnchorBottom)
        y += dy;
    // A window smaller than the design can make a stretched size negative, so it stops at 0.
    return QRect(x, y, std::max(w, 0), std::max(h, 0));
}

void AnchorLayout::addItem(QLayoutItem* item)
{
    // Items added without a design place stay where their widget is.
    const QRect at = item->widget() ? item->widget()->geometry() : QRect();
    entries_.push_back({item, at, AnchorTopLeft});
}

int AnchorLayout::count() const { return static_cast<int>(entries_.size()); }

QLayoutItem* AnchorLayout::itemAt(int index) const
{
    return index >= 0 && index < count() ? entries_[static_cast<size_t>(index)].item : nullptr;
}

QLayoutItem* AnchorLayout::takeAt(int index)
{
    if (index < 0 || index >= count())
        return nullptr;
    // The entry goes but the item is not deleted: it now belongs to the caller.
    QLayoutItem* item = entries_[static_cast<size_t>(index)].item;
    entries_.erase(entries_.begin() + index);
    return item;
}

QSize AnchorLayout::sizeHint() const { return designSize_; }

QSize AnchorLayout::minimumSize() const { return QSize(0, 0); }

void AnchorLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    // The widgets get exactly their arranged rectangles: a designed form has
    // no spacing or size hints to honour.
    for (const auto& e : entries_) {
        const QRect target = Arrange(e.designRect, e.anchors, designSize_, rect.size()).translated(rect.topLeft());
        if (QWidget* widget = e.item->widget())
            widget->setGeometry(target);
        else
            e.item->setGeometry(target);
    }
}

} // namespace hl::gui
