#include "widgets/AnchorLayout.h"

#include <QWidget>
#include <QWidgetItem>

#include <algorithm>
#include <cmath>

namespace hl::gui {

AnchorLayout::AnchorLayout(QWidget* parent, QSize designSize) : QLayout(parent), designSize_(designSize)
{
    setContentsMargins(0, 0, 0, 0);
    setSizeConstraint(QLayout::SetNoConstraint);
}

AnchorLayout::~AnchorLayout()
{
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

void AnchorLayout::KeepClearOf(QWidget* widget, QWidget* neighbour, int gap)
{
    const int at = IndexOf(widget);
    const int next = IndexOf(neighbour);
    if (at < 0 || next < 0)
        return;
    entries_[static_cast<size_t>(at)].clearOf = next;
    entries_[static_cast<size_t>(at)].gap = gap;
    invalidate();
}

int AnchorLayout::IndexOf(const QWidget* widget) const
{
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].item->widget() == widget)
            return static_cast<int>(i);
    }
    return -1;
}

namespace {

// The least number of logical pixels that makes whole screen pixels at the
// scale `dpr`: 1 at scales 1 and 2, 2 at 1.5, 4 at 1.25.
int WholePixelStep(qreal dpr)
{
    for (int step = 1; step <= 8; ++step) {
        const qreal pixels = step * dpr;
        if (std::abs(pixels - std::round(pixels)) < 0.01)
            return step;
    }
    return 1;
}

// `rect` placed so that a frame line one logical pixel wide along each of its
// edges, and the area inside that frame, begin and end on whole screen
// pixels: the left and top edges on them, the right and bottom ones one
// logical pixel past them. Otherwise the area inside (a list's white
// viewport) covers the screen pixel of the frame's right and bottom lines.
// Left as it is where that would take it out of `client` (at the window's
// edge of an odd size) or make it smaller.
QRect OnWholePixels(QRect rect, int step, QSize client)
{
    if (step == 1)
        return rect;
    auto snap = [step](int v) { return static_cast<int>(std::lround(static_cast<double>(v) / step)) * step; };
    const int left = snap(rect.x());
    const int top = snap(rect.y());
    const int right = snap(rect.x() + rect.width() - 1) + 1;
    const int bottom = snap(rect.y() + rect.height() - 1) + 1;
    const QRect snapped(left, top, std::max(right - left, 0), std::max(bottom - top, 0));
    const QRect inside(QPoint(), client);
    if ((inside.contains(rect) && !inside.contains(snapped)) || snapped.width() < rect.width() - 1 ||
        snapped.height() < rect.height() - 1)
        return rect;
    return snapped;
}

} // namespace

std::vector<QRect> AnchorLayout::Arrangement(QSize clientSize) const
{
    std::vector<QRect> rects;
    rects.reserve(entries_.size());
    for (const auto& e : entries_)
        rects.push_back(Arrange(e.designRect, e.anchors, designSize_, clientSize));
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        if (e.clearOf < 0)
            continue;
        QRect& rect = rects[i];
        const int limit = rects[static_cast<size_t>(e.clearOf)].left() - e.gap;
        if (rect.left() + rect.width() > limit)
            rect.setWidth(std::max(limit - rect.left(), 0));
    }
    const QWidget* parent = parentWidget();
    const int step = WholePixelStep(parent != nullptr ? parent->devicePixelRatioF() : 1.0);
    for (QRect& rect : rects)
        rect = OnWholePixels(rect, step, clientSize);
    return rects;
}

bool AnchorLayout::Fits(QSize clientSize) const
{
    const std::vector<QRect> rects = Arrangement(clientSize);
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        const QWidget* widget = e.item->widget();
        if (widget == nullptr || widget->isHidden())
            continue;
        // No smaller than the control's own minimum, where the design made
        // it no smaller than that.
        const QSize least = widget->minimumSizeHint().expandedTo(widget->minimumSize()).boundedTo(e.designRect.size());
        if (rects[i].width() < least.width() || rects[i].height() < least.height())
            return false;
        if (rects[i].left() < 0 || rects[i].top() < 0)
            return false;
        for (size_t j = i + 1; j < entries_.size(); ++j) {
            const QWidget* other = entries_[j].item->widget();
            if (other != nullptr && !other->isHidden() && rects[i].intersects(rects[j]))
                return false;
        }
    }
    return true;
}

QRect AnchorLayout::Arrange(QRect designRect, unsigned anchors, QSize designSize, QSize clientSize)
{
    const int dx = clientSize.width() - designSize.width();
    const int dy = clientSize.height() - designSize.height();
    int x = designRect.x(), y = designRect.y(), w = designRect.width(), h = designRect.height();
    if ((anchors & AnchorLeft) && (anchors & AnchorRight))
        w += dx;
    else if (anchors & AnchorRight)
        x += dx;
    if ((anchors & AnchorTop) && (anchors & AnchorBottom))
        h += dy;
    else if (anchors & AnchorBottom)
        y += dy;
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
    QLayoutItem* item = entries_[static_cast<size_t>(index)].item;
    entries_.erase(entries_.begin() + index);
    for (auto& e : entries_) {
        if (e.clearOf == index)
            e.clearOf = -1;
        else if (e.clearOf > index)
            --e.clearOf;
    }
    invalidate();
    return item;
}

QSize AnchorLayout::sizeHint() const { return designSize_; }

void AnchorLayout::invalidate()
{
    minimumSize_.reset();
    QLayout::invalidate();
}

QSize AnchorLayout::minimumSize() const
{
    if (!minimumSize_)
        minimumSize_ = SmallestFit();
    return *minimumSize_;
}

QSize AnchorLayout::SmallestFit() const
{
    // Each direction shrunk from the design size while everything fits, the
    // other direction at its smallest so far, until neither shrinks further.
    QSize least = designSize_;
    if (!Fits(least))
        return least;
    for (bool shrunk = true; shrunk;) {
        shrunk = false;
        while (least.width() > 1 && Fits(QSize(least.width() - 1, least.height()))) {
            least.rwidth() -= 1;
            shrunk = true;
        }
        while (least.height() > 1 && Fits(QSize(least.width(), least.height() - 1))) {
            least.rheight() -= 1;
            shrunk = true;
        }
    }
    return least;
}

void AnchorLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    // The widgets get exactly their arranged rectangles: a designed form has
    // no spacing or size hints to honour.
    const std::vector<QRect> rects = Arrangement(rect.size());
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        const QRect target = rects[i].translated(rect.topLeft());
        if (QWidget* widget = e.item->widget())
            widget->setGeometry(target);
        else
            e.item->setGeometry(target);
    }
}

} // namespace hl::gui
