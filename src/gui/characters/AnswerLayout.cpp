#include "characters/AnswerLayout.h"

#include <QFontMetricsF>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

#include <algorithm>

namespace hl::gui {

namespace {

constexpr QLatin1StringView Columns("\t\t");
// The share of the pane's width the names take at most.
constexpr double NameShare = 0.4;

} // namespace

void ShowAnswer(QTextEdit& pane, const QStringList& lines)
{
    pane.setPlainText(lines.join(QLatin1Char('\n')));
    const QFontMetricsF metrics(pane.font());
    double widest = 0;
    for (const QString& line : lines)
        if (const qsizetype at = line.indexOf(Columns); at >= 0)
            widest = std::max(widest, metrics.horizontalAdvance(line.left(at)));
    if (widest <= 0)
        return;
    const double gap = metrics.horizontalAdvance(QStringLiteral("MM"));
    const double room = std::max(1.0, pane.viewport()->width() * NameShare);
    const double column = std::min(widest + gap, room);
    QTextCursor cursor(pane.document());
    cursor.beginEditBlock();
    for (QTextBlock block = pane.document()->begin(); block.isValid(); block = block.next()) {
        if (!block.text().contains(Columns))
            continue;
        // A hanging indent: the name at the left edge, WHERE and its wrapped
        // lines from the column on; the two tabs both end at the column.
        QTextBlockFormat format = block.blockFormat();
        format.setLeftMargin(column);
        format.setTextIndent(-column);
        format.setTabPositions({QTextOption::Tab(column - 1, QTextOption::LeftTab),
                                QTextOption::Tab(column, QTextOption::LeftTab)});
        cursor.setPosition(block.position());
        cursor.setBlockFormat(format);
    }
    cursor.endEditBlock();
}

} // namespace hl::gui
