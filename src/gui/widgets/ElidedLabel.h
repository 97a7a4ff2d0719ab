// A one-line label that shows as much of its text as its width allows, cut
// in the middle with an ellipsis when it is too long (so a file name keeps
// its start and its end), and that never asks for more width than that: a
// long text does not widen its window.
#pragma once

#include <QLabel>

namespace hl::gui {

class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    // The text as it is drawn in the label's present width.
    QString ShownText() const;

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace hl::gui
