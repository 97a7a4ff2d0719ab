// Times the main window's output pane taking a block of 100,000 lines, as a
// large import or scan publishes its log: the block operation itself and the
// repaint after it, beside adding the same lines one by one for comparison.
//
// usage: gui_pane_bench [LINES] [RUNS]   (any Qt platform; offscreen works)
#include "mainwindow/MemoPane.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::vector<std::string> MakeLines(int count)
{
    std::vector<std::string> lines;
    lines.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        if (i % 50 == 0)
            lines.push_back("Starting badges for Character " + std::to_string(i / 50));
        else if (i % 7 == 0)
            lines.push_back("ERROR Badge Key " + std::to_string(i) + " badge not found.");
        else
            lines.push_back("Badge Key " + std::to_string(i));
    }
    return lines;
}

double Milliseconds(const QElapsedTimer& timer) { return static_cast<double>(timer.nsecsElapsed()) / 1e6; }

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::stoi(argv[1]) : 100000;
    const int runs = argc > 2 ? std::stoi(argv[2]) : 5;
    const std::vector<std::string> lines = MakeLines(count);

    // Declared before the pane that is built on it, so it is destroyed after it.
    QPlainTextEdit memo;
    memo.resize(837, 490);
    hl::gui::MemoPane pane(memo);
    memo.show();
    // Lets the events of the first showing run now, outside the times measured below.
    QApplication::processEvents();

    // Each figure keeps the fastest run, since other load on the machine can only add time; the
    // huge start value gives way to the first measurement.
    double bestBlock = 1e18, bestPaint = 1e18, bestReplace = 1e18, bestSingle = 1e18;
    for (int run = 0; run < runs; ++run) {
        // Every run starts from the same single line, so text left by the run before does not
        // weigh on the block.
        pane.ClearOutput();
        pane.AppendOutputLine("C:\\Logs\\chatlog 2019-06-15.txt");
        QApplication::processEvents();

        QElapsedTimer timer;
        timer.start();
        pane.AppendOutputLines(lines);
        bestBlock = std::min(bestBlock, Milliseconds(timer));
        // Restarted so that painting is counted apart from the append; the two later figures
        // include their repaint.
        timer.restart();
        memo.repaint();
        QApplication::processEvents();
        bestPaint = std::min(bestPaint, Milliseconds(timer));

        timer.restart();
        // The pane still holds the line and the block appended above when this call starts.
        pane.ReplaceOutputLines(lines);
        memo.repaint();
        bestReplace = std::min(bestReplace, Milliseconds(timer));

        // Cleared before the timer restarts, so the clearing is not charged to the line by line
        // figure.
        pane.ClearOutput();
        timer.restart();
        for (const auto& line : lines)
            pane.AppendOutputLine(line);
        memo.repaint();
        bestSingle = std::min(bestSingle, Milliseconds(timer));
    }
    std::printf("lines                      %d (best of %d runs)\n", count, runs);
    std::printf("AppendOutputLines          %.1f ms\n", bestBlock);
    std::printf("  first repaint after it   %.1f ms\n", bestPaint);
    std::printf("ReplaceOutputLines+repaint %.1f ms\n", bestReplace);
    std::printf("line by line, for scale    %.1f ms\n", bestSingle);
    return 0;
}
