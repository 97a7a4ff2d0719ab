/*
 * Turns lists of dated badges into step lines and paints them with axes and a legend. SetSeries
 * takes the data and derives the legend, the line styles, the time span and the highest count,
 * which painting and look-ups then read. The layout is worked out afresh from the font and the
 * widget's size, while X and Y map a time and a count into the cached area_. So area_ must be set
 * from PlotArea before X, Y or Line is called, as paintEvent, PointText and PointPosition do.
 * Times are plain seconds with no time zone, from parsing to display.
 */
#include "characters/HistoryChart.h"

#include <QDateTime>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace hl::gui {

namespace {

// How near the pointer must come to a point for its tooltip, in pixels.
constexpr double NearEnough = 6.0;
// The legend takes at most this share of the chart's width.
constexpr double LegendShare = 0.35;
// The axes' titles.
const char* const CountTitle = "Badges";
const char* const TimeTitle = "Date";

// The caller makes sure that `at + count` lies within the text; nothing here checks it. A sign or
// a space is no digit and gives -1.
int Digits(std::string_view text, size_t at, size_t count)
{
    int value = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// Days from 1970-01-01 of a date of the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(int y, int m, int d)
{
    // January and February count as the end of the year before, so a leap day is the last day of
    // its year and shifts no month after it.
    y -= m <= 2;
    // Division truncates towards zero, so a negative year is lowered by 399 first to round down:
    // year -1 gives -400 / 400 = -1.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = static_cast<int>(y - era * 400);
    // Day of a year that starts on 1 March, from 0. The fraction yields the days before the month:
    // for 1 April, (153 * 1 + 2) / 5 = 31.
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days, and 719468 moves day 0 from 0000-03-01 to 1970-01-01.
    // For 1970-01-01 itself: era 4, yoe 369, doy 306, doe 135080, and 584388 + 135080 - 719468 =
    // 0.
    return era * 146097 + doe - 719468;
}

// UTC keeps the clock time as the journal wrote it, since JournalSeconds applies no zone either;
// local time would shift it.
QString DateText(std::int64_t seconds, const char* format)
{
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toString(QString::fromLatin1(format));
}

} // namespace

std::int64_t JournalSeconds(std::string_view when)
{
    // The length is tested first, so the fixed positions here and in the Digits calls below stay
    // inside the text.
    if (when.size() != 19 || when[4] != '-' || when[7] != '-' || when[10] != ' ' || when[13] != ':'
        || when[16] != ':')
        return -1;
    const int y = Digits(when, 0, 4), mo = Digits(when, 5, 2), d = Digits(when, 8, 2), h = Digits(when, 11, 2),
              mi = Digits(when, 14, 2), s = Digits(when, 17, 2);
    // Digits returns -1 for a bad field, which is below every lower bound, so this one test covers
    // both bad characters and bad ranges. Second 60 passes and counts as the first second of the
    // next minute.
    if (y < 0 || mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 60)
        return -1;
    return DaysFromCivil(y, mo, d) * 86400 + h * 3600 + mi * 60 + s;
}

HistoryChart::HistoryChart(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("historyChart"));
    setMouseTracking(true);
    // Tells Qt not to clear the background, so paintEvent must cover the whole widget itself; it
    // fills rect() before anything else.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QString JournalTimeText(std::int64_t seconds) { return DateText(seconds, "yyyy-MM-dd HH:mm:ss"); }

void HistoryChart::SetSeries(std::vector<Series> series, std::vector<std::string> badgeNames)
{
    series_ = std::move(series);
    badgeNames_ = std::move(badgeNames);
    std::vector<QString> names;
    legend_.clear();
    for (size_t s = 0; s < series_.size(); ++s) {
        names.push_back(series_[s].name);
        // The legend holds places in series_, not copies. Series without points stay in series_
        // and get a style too, so one index serves series_ and styles_ alike.
        if (!series_[s].points.empty())
            legend_.push_back(s);
    }
    styles_ = SeriesStyles(names);
    first_ = last_ = 0;
    most_ = 0;
    bool any = false;
    for (const Series& s : series_) {
        if (s.points.empty())
            continue;
        // Reads just the ends of each series, which relies on the points being in time order.
        // `any` keeps the initial 0 from counting as the earliest time.
        first_ = any ? std::min(first_, s.points.front().time) : s.points.front().time;
        last_ = any ? std::max(last_, s.points.back().time) : s.points.back().time;
        most_ = std::max(most_, s.points.size());
        any = true;
    }
    // One day at least along the bottom.
    if (last_ - first_ < 86400)
        last_ = first_ + 86400;
    update();
}

QSize HistoryChart::sizeHint() const { return {480, 220}; }

QSize HistoryChart::minimumSizeHint() const
{
    // Room for a few dates and a plot several lines of text high.
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(QStringLiteral("0000-00-00")) * 4, metrics.height() * 9};
}

double HistoryChart::LegendWidth() const
{
    if (legend_.empty())
        return 0;
    const QFontMetrics metrics(font());
    // The room for the "and N more" line is reserved whether or not it shows, so the width need
    // not know how many rows fit.
    int widest = metrics.horizontalAdvance(QStringLiteral("and 9999 more"));
    for (size_t s : legend_)
        widest = std::max(widest, metrics.horizontalAdvance(series_[s].name));
    // A sample of the line, the name, a margin either side.
    const double wanted = metrics.height() * 2.0 + 12 + widest;
    // In a chart 480 pixels wide the legend gets at most 168; paintEvent shortens names that need
    // more.
    return std::min(wanted, width() * LegendShare);
}

int HistoryChart::LegendRows() const
{
    const QFontMetrics metrics(font());
    // The 8 pixels are the 4 above the legend and the 4 that LegendRect adds to its height. One
    // row is kept however low the widget is.
    const int fit = std::max(1, static_cast<int>((height() - 8) / metrics.height()));
    return std::min(fit, static_cast<int>(legend_.size()));
}

QRectF HistoryChart::PlotArea() const
{
    const QFontMetrics metrics(font());
    // The count title (turned up the side), the counts, the plot, the legend.
    const double left = metrics.height() + 4 + metrics.horizontalAdvance(QString::number(std::max<size_t>(most_, 10))) + 10;
    const double legend = LegendWidth();
    // Without a legend the last date, centred under the right edge, needs half its width beyond
    // the plot.
    const double right = legend > 0 ? legend + 8 : metrics.horizontalAdvance(QStringLiteral("0000-00-00")) / 2.0 + 4;
    const double top = metrics.height() / 2.0 + 4;
    // The dates, then the time title below them.
    const double bottom = metrics.height() * 2 + 10;
    // A widget smaller than its margins still gets a plot of one pixel, never a negative size.
    return QRectF(left, top, std::max(1.0, width() - left - right), std::max(1.0, height() - top - bottom));
}

QRectF HistoryChart::LegendRect() const
{
    const double legend = LegendWidth();
    if (legend <= 0)
        return {};
    const QFontMetrics metrics(font());
    return QRectF(width() - legend, 4, legend, LegendRows() * metrics.height() + 4.0);
}

QStringList HistoryChart::LegendTexts() const
{
    QStringList texts;
    const int rows = LegendRows();
    for (int r = 0; r < rows; ++r) {
        // The last row gives way to the count when not all fit: with 10 characters and 4 rows,
        // three names show and r = 3 gives "and 7 more".
        if (r == rows - 1 && legend_.size() > static_cast<size_t>(rows)) {
            texts << QStringLiteral("and %1 more").arg(legend_.size() - static_cast<size_t>(r));
            break;
        }
        texts << series_[legend_[static_cast<size_t>(r)]].name;
    }
    return texts;
}

double HistoryChart::X(std::int64_t time) const
{
    const QRectF& area = area_;
    // SetSeries keeps last_ at least a day after first_, even with no points, so the divisor is
    // never 0.
    return area.left() + area.width() * static_cast<double>(time - first_) / static_cast<double>(last_ - first_);
}

double HistoryChart::Y(size_t count) const
{
    const QRectF& area = area_;
    const double top = static_cast<double>(std::max<size_t>(most_, 1));
    // Widget coordinates grow downwards, so the count is taken off the bottom edge: 0 lies on it
    // and most_ on the top edge.
    return area.bottom() - area.height() * static_cast<double>(count) / top;
}

QPolygonF HistoryChart::Line(const Series& series) const
{
    // Within one pixel column only the column's last count shows: the
    // points before it there are passed over.
    QPolygonF line;
    const size_t n = series.points.size();
    line.reserve(static_cast<qsizetype>(std::min<size_t>(n, static_cast<size_t>(width()) + 1) * 2 + 2));
    // Needs at least one point; paintEvent passes over empty series. The line rises from the
    // bottom at its first badge.
    line << QPointF(X(series.points.front().time), Y(0));
    double lastY = Y(0);
    for (size_t i = 0; i < n; ++i) {
        const double x = X(series.points[i].time);
        // A skipped point still counts, because the height comes from its index. If badges 4, 5
        // and 6 share a column, 4 and 5 are skipped and the line goes straight from 3 to 6. The
        // last point is never skipped, so the line ends at the full count.
        if (i + 1 < n && std::floor(X(series.points[i + 1].time)) == std::floor(x))
            continue;
        // Two corners per step: along at the old count up to this time, then straight up to the
        // new one.
        line << QPointF(x, lastY);
        lastY = Y(i + 1);
        line << QPointF(x, lastY);
    }
    // The last count holds to the right edge, also for a character whose badges end before the
    // others'.
    line << QPointF(area_.right(), lastY);
    return line;
}

QPointF HistoryChart::PointPosition(size_t series, size_t index) const
{
    // The widget may have been resized, or never painted, since area_ was last set.
    area_ = PlotArea();
    return {X(series_[series].points[index].time), Y(index + 1)};
}

QString HistoryChart::PointText(const QPoint& position) const
{
    area_ = PlotArea();
    double best = NearEnough * NearEnough;
    const Series* bestSeries = nullptr;
    size_t bestIndex = 0;
    for (size_t s = 0; s < series_.size(); ++s) {
        for (size_t i = 0; i < series_[s].points.size(); ++i) {
            const QPointF p(X(series_[s].points[i].time), Y(i + 1));
            const double dx = p.x() - position.x(), dy = p.y() - position.y();
            // Compares squared distances, so no root is needed. With `<=`, a point exactly 6
            // pixels away still counts, and of points equally near the later one wins, which
            // belongs to the line painted on top when two series meet.
            if (dx * dx + dy * dy <= best) {
                best = dx * dx + dy * dy;
                bestSeries = &series_[s];
                bestIndex = i;
            }
        }
    }
    if (!bestSeries)
        return {};
    const Point& point = bestSeries->points[bestIndex];
    return QStringLiteral("%1: %2\n%3, badge %4")
        .arg(bestSeries->name, QString::fromUtf8(BadgeName(point)), JournalTimeText(point.time))
        .arg(bestIndex + 1);
}

QImage HistoryChart::Picture() { return grab().toImage(); }

bool HistoryChart::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString text = PointText(help->pos());
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, this);
        return true;
    }
    return QWidget::event(event);
}

void HistoryChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    painter.setRenderHint(QPainter::Antialiasing, true);
    area_ = PlotArea();
    const QRectF area = area_;
    const QFontMetrics metrics(font());
    const QColor textColour = palette().color(QPalette::Text);
    QColor gridColour = textColour;
    gridColour.setAlpha(40);

    // With no points there is no scale to draw, so the axes and legend are left out too.
    if (most_ == 0) {
        painter.setPen(textColour);
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap,
                         QStringLiteral("No dated badges yet: an import of chat logs, or \"Fill from old chat logs\", "
                                        "gives them"));
        return;
    }

    // The counts up the side: 0 and round steps (1, 2 or 5 times a power of
    // ten), as many as fit.
    painter.setPen(gridColour);
    // Two text heights per grid row keep the counts apart.
    const int rows = std::clamp(static_cast<int>(area.height() / (metrics.height() * 2)), 1, 5);
    size_t step = 1;
    // Takes the first step that covers most_ within `rows` rows. For most_ = 130 and 5 rows, 1, 2,
    // 5, 10 and 20 reach at most 100, and 50 reaches 250, so lines stand at 0, 50 and 100.
    for (size_t power = 1; step * rows < most_; power *= 10) {
        for (const size_t factor : {1, 2, 5}) {
            step = factor * power;
            if (step * rows >= most_)
                break;
        }
    }
    for (size_t count = 0; count <= most_; count += step) {
        const double y = Y(count);
        painter.setPen(gridColour);
        painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
        painter.setPen(textColour);
        painter.drawText(QRectF(0, y - metrics.height() / 2.0, area.left() - 6, metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, QString::number(count));
    }
    // The dates along the bottom, as many as fit, none over another.
    const int dateWidth = metrics.horizontalAdvance(QStringLiteral("0000-00-00")) + 16;
    const int columns = std::clamp(static_cast<int>(area.width() / dateWidth), 1, 8);
    // Starts far to the left so that the first date is always written.
    double shownUpTo = -1e9;   // the right end of the last date written
    for (int c = 0; c <= columns; ++c) {
        // Multiplies before dividing, so whole seconds are not lost at each column and the last
        // one lands exactly on last_.
        const std::int64_t time = first_ + (last_ - first_) * c / columns;
        const double x = X(time);
        painter.setPen(gridColour);
        painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
        // Under its line, kept inside the widget at either end.
        const double left = std::clamp(x - dateWidth / 2.0, 0.0, std::max(0.0, width() - dateWidth * 1.0));
        // Moving an end date inside the widget can push it onto its neighbour; the later date is
        // then left out, though its grid line is already drawn.
        if (left < shownUpTo)
            continue;
        shownUpTo = left + dateWidth;
        painter.setPen(textColour);
        painter.drawText(QRectF(left, area.bottom() + 4, dateWidth, metrics.height()), Qt::AlignHCenter | Qt::AlignTop,
                         DateText(time, "yyyy-MM-dd"));
    }
    // The axes' titles: the time below the dates, the count up the side.
    painter.setPen(textColour);
    painter.drawText(QRectF(area.left(), area.bottom() + 6 + metrics.height(), area.width(), metrics.height()),
                     Qt::AlignHCenter | Qt::AlignTop, QString::fromLatin1(TimeTitle));
    // After the turn, x runs up the side, so the title's rectangle is as wide as the plot is high.
    // Without the restore, the lines and legend below would be drawn turned as well.
    painter.save();
    painter.translate(2, area.center().y());
    painter.rotate(-90);
    painter.drawText(QRectF(-area.height() / 2, 0, area.height(), metrics.height()), Qt::AlignHCenter | Qt::AlignTop,
                     QString::fromLatin1(CountTitle));
    painter.restore();

    // Each character's running count, as steps; smooth edges while the
    // lines are few enough to draw them quickly.
    size_t points = 0;
    for (const Series& series : series_)
        points += series.points.size();
    // The limit is on the points of all series together, before Line thins them out.
    const bool few = points <= 20000;
    painter.setRenderHint(QPainter::Antialiasing, few);
    for (size_t s = 0; s < series_.size(); ++s) {
        if (series_[s].points.empty())
            continue;
        // Many lines: thin ones, which the painter draws without stroking.
        QPen pen(styles_[s].colour, few ? 1.5 : 1.0);
        pen.setCosmetic(!few);
        pen.setStyle(styles_[s].line);
        painter.setPen(pen);
        painter.drawPolyline(Line(series_[s]));
    }
    painter.setRenderHint(QPainter::Antialiasing, true);

    // The legend, beside the plot: each character with a line, a sample of
    // its line before its name.
    const QRectF legend = LegendRect();
    if (legend.isEmpty())
        return;
    const QStringList texts = LegendTexts();
    const double sample = metrics.height() * 2.0;
    double y = legend.top() + 2;
    for (int r = 0; r < texts.size(); ++r) {
        // Recognises the "and N more" row by the same rule as LegendTexts. It stands for several
        // characters, so it gets no sample line.
        const bool more = r == texts.size() - 1 && legend_.size() > static_cast<size_t>(texts.size());
        if (!more) {
            const SeriesStyle& style = styles_[legend_[static_cast<size_t>(r)]];
            QPen pen(style.colour, 2.0);
            pen.setStyle(style.line);
            painter.setPen(pen);
            const double middle = y + metrics.height() / 2.0;
            painter.drawLine(QPointF(legend.left() + 4, middle), QPointF(legend.left() + 4 + sample, middle));
        }
        painter.setPen(textColour);
        const double textLeft = legend.left() + 8 + sample;
        painter.drawText(QRectF(textLeft, y, legend.right() - textLeft, metrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(texts[r], Qt::ElideRight, static_cast<int>(legend.right() - textLeft)));
        y += metrics.height();
    }
}

} // namespace hl::gui
