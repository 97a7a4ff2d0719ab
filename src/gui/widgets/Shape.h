// A shape control: a figure drawn to fill the control's rectangle. The orphan
// badge selector uses a red triangle pointing right between its two lists.
#pragma once

#include <QColor>
#include <QWidget>

namespace hl::gui {

class Shape : public QWidget {
    Q_OBJECT
public:
    explicit Shape(QWidget* parent = nullptr, QColor fill = Qt::red);

    QColor Fill() const { return fill_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor fill_;
};

} // namespace hl::gui
