// Times the Characters window as the user opens it: from the click on
// "Characters" in the main window until the window is on screen with every
// character in its table. Runs in a directory with default.sqlite.
//   gui_characters_bench OUTPUT_DIR [RUNS]
#include "app/ApplicationObjects.h"
#include "characters/CharactersWindow.h"
#include "mainwindow/MainWindow.h"

#include "settings/SettingsStore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: gui_characters_bench OUTPUT_DIR [RUNS]\n");
        return 2;
    }
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
    {
        hl::SettingsStore store;
        store.FindStoredValue("OutputDirectory")->Value = argv[1];
        store.SaveStoredValues();
    }
    std::vector<double> times;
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
        times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e9);
        rows = window->table->model()->rowCount();
        window->close();
    }
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    std::printf("  %d characters in the table; opened in median %.3f s (runs:", rows, sorted[sorted.size() / 2]);
    for (double t : times)
        std::printf(" %.3f", t);
    std::printf(")\n");
    return 0;
}
