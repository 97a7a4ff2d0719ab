// Times the Characters window's History page as the user opens it: the
// window already open on every character, from the click on its "History"
// tab until the page is painted with each character's line, its undated
// count and its latest events. Before the first run, gives each list of
// OUTPUT_DIR a journal of EVENTS dated events (its entries, a few hours
// apart) when it has none. Runs in a directory with default.sqlite.
//   gui_history_bench OUTPUT_DIR [RUNS] [EVENTS]
#include "app/ApplicationObjects.h"
#include "characters/CharactersWindow.h"
#include "characters/HistoryChart.h"
#include "characters/HistoryPage.h"
#include "mainwindow/MainWindow.h"

#include "journal/Journal.h"
#include "lists/CharacterFiles.h"
#include "settings/SettingsStore.h"
#include "text/BadgeListFile.h"
#include "text/FileSystem.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

std::string When(long long seconds)
{
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
    return text;
}

void MakeJournal(const std::string& outputDir, size_t events)
{
    if (hl::FileExists(hl::JournalPath(outputDir)))
        return;
    hl::Journal journal(outputDir, hl::Journal::Access::Write);
    journal.Begin();
    const std::string directory = hl::WithTrailingSeparator(outputDir);
    long long start = 1262304000;   // 2010-01-01
    for (const hl::CharacterFile& file : hl::ListCharacterFiles(outputDir)) {
        hl::BadgeList list;
        hl::ReadBadgeListFile(file.path, list);
        const std::string listFile = file.path.substr(directory.size());
        long long at = start;
        for (size_t i = 0; i < list.Entries().size() && i < events; ++i) {
            at += 3600 * (1 + static_cast<long long>(i * 7919 % 97));
            journal.Record({listFile, list.Entries()[i], When(at), hl::JournalHow::Earned, "chatlog.txt"});
        }
        start += 86400 * 3;
    }
    journal.Commit();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: gui_history_bench OUTPUT_DIR [RUNS] [EVENTS]\n");
        return 2;
    }
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
    const size_t events = argc > 3 ? static_cast<size_t>(std::max(1, std::atoi(argv[3]))) : 1500;
    {
        hl::SettingsStore store;
        store.FindStoredValue("OutputDirectory")->Value = argv[1];
        store.SaveStoredValues();
    }
    MakeJournal(argv[1], events);
    std::vector<double> times;
    size_t lines = 0, points = 0;
    int latest = 0;
    for (int run = 0; run < runs; ++run) {
        hl::gui::ApplicationObjects objects;
        hl::gui::MainWindow& form = *objects.mainWindow;
        form.show();
        if (!QTest::qWaitForWindowExposed(&form))
            return 1;
        form.ShowCharacters();
        hl::gui::CharactersWindow* window = form.Characters();
        if (!QTest::qWaitForWindowExposed(window))
            return 1;
        QApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        window->pages->setCurrentWidget(window->historyPage);
        window->historyPage->chart->repaint();
        QApplication::processEvents();
        times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e9);
        const auto& series = window->historyPage->chart->ShownSeries();
        lines = series.size();
        points = 0;
        for (const auto& s : series)
            points += s.points.size();
        latest = window->historyPage->latestTable->rowCount();
        window->close();
    }
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    std::printf("  %zu lines, %zu dated badges, %d latest events; History page opened in median %.3f s (runs:", lines,
                points, latest, sorted[sorted.size() / 2]);
    for (double t : times)
        std::printf(" %.3f", t);
    std::printf(")  (goal < 0.5 s: %s)\n", sorted[sorted.size() / 2] < 0.5 ? "met" : "MISSED");
    return 0;
}
