// Times the Characters window's Badges page as the user meets it, paired in
// each run with the window's own opening: (1) from the click on
// "Characters" until the window is on screen with its table filled; (2)
// from choosing the Badges page until it is drawn with every badge and the
// icons of the rows in view; (3) each keystroke of a search typed into the
// page's search box, until the table is filtered again and drawn. Runs in a
// directory with default.sqlite.
//   gui_badges_bench OUTPUT_DIR [RUNS]
#include "app/ApplicationObjects.h"
#include "characters/BadgeTableModel.h"
#include "characters/BadgesPage.h"
#include "characters/CharactersWindow.h"
#include "mainwindow/MainWindow.h"

#include "settings/SettingsStore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double Seconds(const QElapsedTimer& timer) { return static_cast<double>(timer.nsecsElapsed()) / 1e9; }

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void Print(const char* what, const std::vector<double>& times)
{
    std::printf("  %s: median %.4f s (runs:", what, Median(times));
    for (double t : times)
        std::printf(" %.4f", t);
    std::printf(")\n");
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: gui_badges_bench OUTPUT_DIR [RUNS]\n");
        return 2;
    }
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
    {
        hl::SettingsStore store;
        store.FindStoredValue("OutputDirectory")->Value = argv[1];
        store.SaveStoredValues();
    }
    std::vector<double> opening, page, keystrokes, worstKeystroke;
    int rows = 0;
    for (int run = 0; run < runs; ++run) {
        hl::gui::ApplicationObjects objects;
        hl::gui::MainWindow& form = *objects.mainWindow;
        form.show();
        if (!QTest::qWaitForWindowExposed(&form))
            return 1;
        QElapsedTimer timer;
        timer.start();
        form.ShowCharacters();
        hl::gui::CharactersWindow* window = form.Characters();
        if (!QTest::qWaitForWindowExposed(window))
            return 1;
        QApplication::processEvents();
        opening.push_back(Seconds(timer));
        window->table->setCurrentIndex(window->table->model()->index(0, 0));
        QApplication::processEvents();

        hl::gui::BadgesPage* badges = window->badgesPage;
        timer.restart();
        window->pages->setCurrentWidget(badges);
        QApplication::processEvents();
        // Drawn: the rows in view with their icons.
        badges->table->viewport()->grab();
        page.push_back(Seconds(timer));
        rows = badges->model->rowCount();

        std::vector<double> typed;
        for (const QChar c : QStringLiteral("atlas med")) {
            timer.restart();
            QTest::keyClick(badges->searchEdit, c.toLatin1());
            QApplication::processEvents();
            badges->table->viewport()->grab();
            typed.push_back(Seconds(timer));
        }
        keystrokes.push_back(Median(typed));
        worstKeystroke.push_back(*std::max_element(typed.begin(), typed.end()));
        if (badges->model->rowCount() == 0)
            return 1;
        window->close();
    }
    std::printf("  %d badges on the page\n", rows);
    Print("Characters window opened (reference)", opening);
    Print("Badges page shown with its icons", page);
    Print("a keystroke in the search box, median of 9", keystrokes);
    Print("a keystroke in the search box, slowest of 9", worstKeystroke);
    return 0;
}
