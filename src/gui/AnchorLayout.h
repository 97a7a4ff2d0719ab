// A layout that keeps each control where the form was designed and moves or
// stretches it with the window by its anchors: a control anchored left and
// right widens with the window, one anchored only right moves with the right
// edge; the same for top and bottom.
#pragma once

#include <QLayout>
#include <QRect>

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

private:
    struct Entry {
        QLayoutItem* item;
        QRect designRect;
        unsigned anchors;
    };
    QSize designSize_;
    std::vector<Entry> entries_;
};

} // namespace hl::gui
