// The chart of the History page: badges over time, one line per character,
// each the running count of its dated badges, dates along the bottom and the
// count up the side, each axis with its title, and beside the plot a legend
// of the characters that have a line (SeriesStyle.h gives each its colour
// and pattern). Painted with QPainter. The tooltip names the badge at a
// point.
#pragma once

#include "characters/SeriesStyle.h"

#include <QImage>
#include <QStringList>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hl::gui {

// Seconds from 1970-01-01 00:00:00 of a journal time ("YYYY-MM-DD HH:MM:SS",
// read as it stands, no time zone); -1 when `when` is no such time.
std::int64_t JournalSeconds(std::string_view when);
// The journal time ("YYYY-MM-DD HH:MM:SS") of JournalSeconds.
QString JournalTimeText(std::int64_t seconds);

class HistoryChart : public QWidget {
    Q_OBJECT
public:
    struct Point {
        std::int64_t time = 0;     // JournalSeconds
        std::uint32_t badge = 0;   // its place in the badge names
    };
    struct Series {
        QString name;
        std::vector<Point> points;   // by time
    };

    explicit HistoryChart(QWidget* parent = nullptr);

    // The lines to draw; their points name their badges by their place in
    // `badgeNames`.
    void SetSeries(std::vector<Series> series, std::vector<std::string> badgeNames);
    const std::string& BadgeName(const Point& point) const { return badgeNames_[point.badge]; }
    const std::vector<Series>& ShownSeries() const { return series_; }

    // Where point `index` of series `series` is drawn (widget coordinates).
    QPointF PointPosition(size_t series, size_t index) const;
    // The tooltip at `position`: the character, the badge, its time and its
    // place in the count ("Night Owl: Alpha Medal\n2019-06-15 20:01:02, badge 3");
    // empty when no point is near.
    QString PointText(const QPoint& position) const;

    // Where the lines are drawn, and where the legend stands beside them
    // (an empty rectangle when no character has a line).
    QRectF PlotRect() const { return PlotArea(); }
    QRectF LegendRect() const;
    // The names the legend shows, with "and 3 more" last when not all fit.
    QStringList LegendTexts() const;
    // How series `series` is drawn.
    const SeriesStyle& StyleOf(size_t series) const { return styles_[series]; }

    // The chart as a picture at the screen's scale.
    QImage Picture();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    QRectF PlotArea() const;
    // How wide the legend is (0 when no character has a line).
    double LegendWidth() const;
    // How many of the legend's lines fit, its last one perhaps "and N more".
    int LegendRows() const;
    double X(std::int64_t time) const;
    double Y(size_t count) const;
    // The steps of a series' line, a point per pixel column at most.
    QPolygonF Line(const Series& series) const;

    std::vector<Series> series_;
    std::vector<SeriesStyle> styles_;
    std::vector<size_t> legend_;   // the series with a line, in order
    std::vector<std::string> badgeNames_;
    mutable QRectF area_;   // PlotArea() as the last paint or look-up found it
    std::int64_t first_ = 0;
    std::int64_t last_ = 0;
    size_t most_ = 0;
};

} // namespace hl::gui
