// A layout that keeps each control where the form was designed and moves or
// stretches it with the window by its anchors: a control anchored left and
// right widens with the window, one anchored only right moves with the right
// edge; the same for top and bottom. A control may also be kept clear of a
// neighbour to its right: when the window gets so narrow that the neighbour
// comes near, the control gets narrower. The layout's minimum size is the
// smallest client area at which every control keeps its minimum size and no
// two controls touch.
#pragma once

#include <QLayout>
#include <QRect>

#include <optional>
#include <vector>

namespace hl::gui {

enum Anchor : unsigned {
    AnchorLeft = 1,
    AnchorTop = 2,
    AnchorRight = 4,
    AnchorBottom = 8,
    AnchorTopLeft = AnchorTop | AnchorLeft,
    AnchorTopRight = AnchorTop | AnchorRight,
    AnchorBottomRight = AnchorBottom | AnchorRight,
    AnchorAll = AnchorLeft | AnchorTop | AnchorRight | AnchorBottom,
};

class AnchorLayout : public QLayout {
public:
    // `designSize` is the client area the positions were designed for.
    AnchorLayout(QWidget* parent, QSize designSize);
    ~AnchorLayout() override;

    // Places `widget` at `designRect` with `anchors` (a set of Anchor bits).
    void Place(QWidget* widget, QRect designRect, unsigned anchors);
    // Keeps `widget`'s right edge at least `gap` left of `neighbour`'s left
    // edge, narrowing `widget` as needed (both placed already).
    void KeepClearOf(QWidget* widget, QWidget* neighbour, int gap);

    // Where a control designed at `designRect` with `anchors` goes in a
    // client area of `clientSize` when designed for `designSize`.
    static QRect Arrange(QRect designRect, unsigned anchors, QSize designSize, QSize clientSize);

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;
    void invalidate() override;

private:
    // Where every control goes in a client area of `clientSize`, in the
    // order they were placed.
    std::vector<QRect> Arrangement(QSize clientSize) const;

    struct Entry {
        QLayoutItem* item;
        QRect designRect;
        unsigned anchors;
        int clearOf = -1;   // index of the neighbour kept clear of, or -1
        int gap = 0;
    };
    int IndexOf(const QWidget* widget) const;
    // Whether every control keeps its minimum size and none touches another
    // in a client area of `clientSize`.
    bool Fits(QSize clientSize) const;
    QSize SmallestFit() const;
    QSize designSize_;
    std::vector<Entry> entries_;
    mutable std::optional<QSize> minimumSize_;
};

} // namespace hl::gui
