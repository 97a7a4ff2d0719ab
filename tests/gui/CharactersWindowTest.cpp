// The Characters window through the real widgets: the roster sorted by a
// column and filtered by name, a character's report loaded by double-click
// and by Enter, "who needs" answered in the window, the table read again
// after a parse, and the size, column order and sort kept over a restart.
#include "GuiTestSupport.h"

#include "app/ApplicationObjects.h"
#include "characters/CharacterFactsPage.h"
#include "characters/AnswerLayout.h"
#include "characters/BadgerExportReport.h"
#include "characters/CharactersWindow.h"
#include "characters/PlaceBeside.h"
#include "characters/HistoryChart.h"
#include "characters/HistoryPage.h"
#include "characters/KeptPlace.h"
#include "characters/SeriesStyle.h"
#include "characters/RouteMap.h"
#include "characters/RoutePage.h"
#include "journal/CharacterProfile.h"
#include "journal/Journal.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/OptionsDialog.h"
#include "mainwindow/WatchControl.h"

#include "settings/SettingsStore.h"
#include "roster/RosterTables.h"
#include "support/TestWorkspace.h"
#include "text/FileSystem.h"
#include "tracker/Gzip.h"
#include "tracker/TrackerFile.h"
#include "widgets/GuiText.h"
#include <QDir>

#include <QAbstractItemView>
#include <QClipboard>
#include <QComboBox>
#include <QCompleter>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QSplitter>
#include <QScrollBar>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <QTabWidget>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QTest>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <memory>
#include <optional>
#include <system_error>
#include <cerrno>

using namespace hl::gui;
using hl::gui::test::FileChoice;
using hl::gui::test::ModalScript;
using hl::test::ChatLine;
using hl::test::CrLf;

// Sets up a temporary workspace with three lists and a real main window for each test, then drives
// the second window by clicks and keys and reads back its models, the files and the journal. init
// writes the files and settings and calls Start, which creates the application and replaces its
// dialogs with scripted answers; OpenCharacters then shows the window under test. A test that
// needs other settings stores them, resets app and calls Start again, in that order. Some tests
// skip the window and check the layout, placement or chart code with plain numbers.
class CharactersWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<hl::test::TestWorkspace> ws;
    // Holds windows that work on files in ws, so it is declared later and reset earlier than ws.
    std::unique_ptr<ApplicationObjects> app;
    // Borrowed from app. It dangles from app.reset() until Start sets it again, so the two calls
    // belong together.
    MainWindow* form = nullptr;
    // Queued reactions to modal dialogs. Start hands its runner to the main window, so a dialog is
    // answered by the test instead of waiting for a user. It is a member of the one test object,
    // so it outlives each app that Start makes.
    ModalScript script;
    // The path in its answer member is what the main window's file dialog gives back; a test sets
    // it before the click that asks for a file.
    FileChoice fileChoice;

    // Also used for a restart within a test: after app.reset() it builds the application on
    // whatever the settings hold by then.
    void Start()
    {
        app = std::make_unique<ApplicationObjects>();
        form = app->mainWindow.get();
        // Both hooks are in place before the window is shown, so no real dialog can open and block
        // the run.
        form->Hooks().runModal = script.Runner();
        form->Hooks().runFileDialog = fileChoice.Runner();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
    }

    // Gives null when the window is missing or never appears. It returns a pointer, where QVERIFY
    // cannot be used, so callers check the result.
    CharactersWindow* OpenCharacters()
    {
        // The window is first made here; until then Characters() gives null, as the status bar
        // test shows.
        form->ShowCharacters();
        CharactersWindow* window = form->Characters();
        if (window && !QTest::qWaitForWindowExposed(window))
            return nullptr;
        return window;
    }

    // The column is a logical index, so moving columns on screen does not change the answer, while
    // the filter and sort do: the rows are those of the model the table shows.
    static QStringList Column(const CharactersWindow& window, int column)
    {
        QStringList cells;
        for (int r = 0; r < window.table->model()->rowCount(); ++r)
            cells << window.table->model()->index(r, column).data().toString();
        return cells;
    }

    // Clicks the middle of a heading, found by logical index, so it also hits a column that was
    // moved. A section that begins at 100 and is 60 wide is clicked at x = 130.
    static void ClickHeader(CharactersWindow& window, int logical)
    {
        QHeaderView* header = window.table->horizontalHeader();
        const QPoint at(header->sectionViewportPosition(logical) + header->sectionSize(logical) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }

    // Gives the database the moralities' columns, with `badge` for heroes
    // and vigilantes only.
    bool HeroOnly(const std::string& badge)
    {
        // Takes the badge's key, such as vale, not its shown name. Gives false on any SQLite
        // error; callers run it before they open the Characters window.
        sqlite3* db = nullptr;
        if (sqlite3_open(ws->Path("default.sqlite").c_str(), &db) != SQLITE_OK)
            return false;
        // SQLite wants a default that is not null for a new "not null" column. Here the default
        // names all six moralities, so each badge stays open to everyone until the last statement
        // narrows the one chosen.
        const std::string sql = "alter table badges add column Moralities text not null default "
                                "'hero vigilante villain rogue resistance loyalist';"
                                "alter table badges add column InTotals integer not null default 1;"
                                "update badges set Moralities = 'hero vigilante' where Badge = '" + badge + "';";
        // Runs the three statements in turn and stops at the first that fails; the result is kept
        // so that the database is closed in either case.
        const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
        sqlite3_close(db);
        return rc == SQLITE_OK;
    }

    // In viewport coordinates, as the mouse calls on the viewport need them. The row is counted as
    // the table shows it, after sort and filter.
    static QPoint CellCentre(const CharactersWindow& window, int row)
    {
        return window.table->visualRect(window.table->model()->index(row, 0)).center();
    }

private slots:
    void init()
    {
        ws = std::make_unique<hl::test::TestWorkspace>();
        // Peak and Vale share the zone Atlas Park, each with its own place text; Slayer belongs to
        // no zone. That gives the "who needs" tests one zone with two badges in it.
        ws->WriteBadgeDatabase({
            {"peak", "Peak", "Exploration", "Atlas Park", "On the roof"},
            {"vale", "Vale", "Exploration", "Atlas Park", "By the bridge"},
            {"slayer", "Slayer", "Defeat", "slay", ""},
        });
        // The totals are 3, 1 and 2, all different, so a sort by Total has just one right order.
        ws->Write("out/Alice.txt", "Peak\r\nVale\r\nSlayer\r\n");
        ws->Write("out/Bob.txt", "Vale\r\n");
        // Carl's list lies a folder deeper: he is on the roster only if the output directory is
        // read with its subfolders.
        ws->Write("out/alts/Carl.txt", "Peak\r\nSlayer\r\n");
        hl::SettingsStore store;
        // Saved before Start, since the application takes its output directory from the store.
        store.FindStoredValue("OutputDirectory")->Value = ws->Path("out");
        store.SaveStoredValues();
        Start();
    }

    void cleanup()
    {
        // The application goes first, while the files its windows work on still exist.
        app.reset();
        ws.reset();
    }

    void theStatusBarButtonOpensTheWindow()
    {
        // The button comes right after the output pane in the focus order, so one Tab reaches it.
        QCOMPARE(hl::gui::test::NextInFocusChain(form->outputText), static_cast<QWidget*>(form->charactersButton));
        QVERIFY(!form->Characters());
        QTest::mouseClick(form->charactersButton, Qt::LeftButton);
        QVERIFY(form->Characters());
        QVERIFY(QTest::qWaitForWindowExposed(form->Characters()));
        // Not modal, so the main window can be used while this one is open.
        QVERIFY(!form->Characters()->isModal());
        QCOMPARE(form->Characters()->table->model()->rowCount(), 3);
    }

    void sortsByAColumnAndFiltersByName()
    {
        CharactersWindow* window = OpenCharacters();
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("Characters"));
        QCOMPARE(Column(*window, 0), (QStringList{"Alice", "Bob", "Carl"}));
        // Column 1 is Total by logical index. On screen the Morality column stands between it and
        // the name.
        QCOMPARE(Column(*window, 1), (QStringList{"3", "1", "2"}));

        ClickHeader(*window, 1);   // Total: the most first
        QCOMPARE(Column(*window, 0), (QStringList{"Alice", "Carl", "Bob"}));
        // The second click on the same heading turns the order round.
        ClickHeader(*window, 1);
        QCOMPARE(Column(*window, 0), (QStringList{"Bob", "Carl", "Alice"}));

        // Only Carl has "ar" in his name, here typed in capitals.
        QTest::keyClicks(window->filterEdit, QStringLiteral("AR"));   // case-blind
        QCOMPARE(Column(*window, 0), QStringList{"Carl"});
        window->filterEdit->clear();
        QCOMPARE(Column(*window, 0).size(), 3);
    }

    void doubleClickAndEnterLoadTheReport()
    {
        CharactersWindow* window = OpenCharacters();
        QVERIFY(window);
        // A double-click as the window system delivers it: a click, then the
        // second press as a double-click.
        QTest::mouseClick(window->table->viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(*window, 2));
        // Row 2 in order of name is Carl, whose list holds Peak and Slayer; hence the two badges
        // in the pane.
        QTest::mouseDClick(window->table->viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(*window, 2));
        QCOMPARE(form->windowTitle(), QStringLiteral("Carl"));
        QVERIFY(form->Pane().Lines().contains(QStringLiteral("Loaded 2 badges for Carl")));
        // The main window comes to the front with the report.
        QTRY_VERIFY(form->isActiveWindow());

        // By keyboard alone: Tab from the filter to the two exports beside
        // it, Tab into the table, Down, Enter.
        window->activateWindow();
        // Loading the report brought the other window to the front. Key focus follows the active
        // window, so both the window and the application have to agree before keys are sent.
        QTRY_VERIFY(window->isActiveWindow() && QApplication::activeWindow() == window);
        window->filterEdit->setFocus();
        QTest::keyClick(window->filterEdit, Qt::Key_Tab);
        // focusWidget is compared after each Tab, so a widget slipped into the order fails at its
        // own step and not only at the end.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(window->exportButton));
        QTest::keyClick(window->exportButton, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(window->badgerButton));
        QTest::keyClick(window->badgerButton, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(window->table));
        // Starts from row 0 whatever the double-click left current, so that Down lands on row 1,
        // Bob.
        window->table->setCurrentIndex(window->table->model()->index(0, 0));
        QTest::keyClick(window->table, Qt::Key_Down);
        QTest::keyClick(window->table, Qt::Key_Return);
        QCOMPARE(form->windowTitle(), QStringLiteral("Bob"));
        QVERIFY(form->Pane().Lines().contains(QStringLiteral("Loaded 1 badges for Bob")));
    }

    void answersWhoNeedsABadgeOrAZone()
    {
        CharactersWindow* window = OpenCharacters();
        QVERIFY(window);
        // Typed in small letters; the answer spells the badge as the database does.
        QTest::keyClicks(window->whoNeedsEdit, QStringLiteral("vale"));
        QTest::keyClick(window->whoNeedsEdit, Qt::Key_Return);
        QCOMPARE(window->answerText->toPlainText(), QStringLiteral("Vale\n Needs it: Carl\n Has it: Alice, Bob"));

        window->whoNeedsEdit->setText(QStringLiteral("atlas park"));
        QTest::keyClick(window->whoNeedsEdit, Qt::Key_Return);
        // A zone is answered character by character, each with the badges still missing there: a
        // name, two tabs, then the place text. Bob holds Vale and lacks Peak; Carl is the reverse.
        QCOMPARE(window->answerText->toPlainText(),
                 QStringLiteral("Atlas Park\n Alice: needs none of them\n Bob: needs 1\n  Peak\t\tOn the roof\n"
                                " Carl: needs 1\n  Vale\t\tBy the bridge"));

        window->whoNeedsEdit->setText(QStringLiteral("Peek"));
        QTest::keyClick(window->whoNeedsEdit, Qt::Key_Return);
        // Only the beginning is compared, so further suggestions may follow the closest one.
        QVERIFY2(window->answerText->toPlainText().startsWith(
                     QStringLiteral("No badge or zone is called \"Peek\"; closest: Peak")),
                 qPrintable(window->answerText->toPlainText()));
    }

    // Where each badge stands begins in one column whatever its name's
    // width, and a long text wraps under itself, never past the right edge.
    void answerPutsWhereInOneColumn()
    {
        QTextEdit pane;
        pane.setLineWrapMode(QTextEdit::WidgetWidth);
        // Narrow enough that the long text below cannot stay on one line.
        pane.resize(500, 300);
        // Shown before the text goes in, so the positions measured below come from a laid-out
        // pane.
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        const QString longWhere = QStringLiteral("Located in the Atlas Plaza neighborhood, at the base of the flagpole "
                                                 "on top of City Hall, past the statue and the fountain");
        // The names run from a single narrow letter to a row of wide ones, so plain tab stops
        // would put the place texts at different positions.
        const QStringList lines{QStringLiteral("Atlas Park"), QStringLiteral(" Bob: needs 3"),
                                QStringLiteral("  I\t\tOn the roof"), QStringLiteral("  WWWWWWWW WWW\t\tBy the bridge"),
                                QStringLiteral("  Top Dog\t\t") + longWhere};
        ShowAnswer(pane, lines);
        // The layout must leave the characters alone: the tabs stay in the text, as other checks
        // of the answer expect them.
        QCOMPARE(pane.toPlainText(), lines.join(QLatin1Char('\n')));
        // Gives the x of the first place where the text occurs, moved on by offset characters, in
        // the pane's viewport.
        const auto left = [&](const QString& text, int offset = 0) {
            QTextCursor at(pane.document());
            at.setPosition(static_cast<int>(pane.toPlainText().indexOf(text)) + offset);
            return pane.cursorRect(at).left();
        };
        const int column = left(QStringLiteral("On the roof"));
        // The column has to clear the widest name; otherwise that row could not begin its text
        // there.
        QVERIFY(column > pane.fontMetrics().horizontalAdvance(QStringLiteral("  WWWWWWWW WWW")));
        QCOMPARE(left(QStringLiteral("By the bridge")), column);
        QCOMPARE(left(longWhere), column);
        // The long text wraps: its last word on a line below its first, in the column.
        const auto top = [&](const QString& text) {
            // The same lookup for the y of a text, which tells one wrapped line from another.
            QTextCursor at(pane.document());
            at.setPosition(static_cast<int>(pane.toPlainText().indexOf(text)));
            return pane.cursorRect(at).top();
        };
        // This word occurs once in the pane, as the last of the long text, so the first match is
        // the right one.
        const QString last = QStringLiteral("fountain");
        QVERIFY(top(last) > top(longWhere));
        // At or right of the column, since the word may stand anywhere in its own line.
        QVERIFY(left(last) >= column);
        // A maximum of 0 means there is nothing to scroll to sideways.
        QCOMPARE(pane.horizontalScrollBar()->maximum(), 0);
    }

    // Vale made a hero-only badge: once Carl is known as a villain, the
    // window no longer tells him to get it, and his counts and shares leave
    // it out.
    void aVillainIsNotOfferedHeroBadges()
    {
        // Narrows Vale before the window opens, so the roster is first read with the morality
        // columns present.
        QVERIFY(HeroOnly("vale"));
        CharactersWindow* window = OpenCharacters();
        QVERIFY(window);
        QTest::keyClicks(window->whoNeedsEdit, QStringLiteral("vale"));
        QTest::keyClick(window->whoNeedsEdit, Qt::Key_Return);
        // Carl's morality is still unknown, and an unknown one rules nothing out: he is listed as
        // needing Vale.
        QCOMPARE(window->answerText->toPlainText(), QStringLiteral("Vale\n Needs it: Carl\n Has it: Alice, Bob"));

        // The list's path as the roster finds it (the system's separators).
        const std::string carl = ws->Path("out") + hl::PathSeparator + "alts" + hl::PathSeparator + "Carl.txt";
        // Written to the journal directly, without the window, which therefore learns of it only
        // from Refresh.
        hl::SaveCharacterProfile(ws->Path("out"), carl, {"villain", "", "", ""}, nullptr);
        window->Refresh();
        // Nothing was typed in between: Refresh asks the question on show again. Those who hold
        // Vale stay listed.
        QCOMPARE(window->answerText->toPlainText(), QStringLiteral("Vale\n Needs it: nobody\n Has it: Alice, Bob"));
        window->whoNeedsEdit->setText(QStringLiteral("atlas park"));
        QTest::keyClick(window->whoNeedsEdit, Qt::Key_Return);
        // Carl has Peak, and Vale is closed to him, so nothing is left for him in the zone.
        QCOMPARE(window->answerText->toPlainText(),
                 QStringLiteral("Atlas Park\n Alice: needs none of them\n Bob: needs 1\n  Peak\t\tOn the roof\n"
                                " Carl: needs none of them"));
    }

    // The Character page shows what the journal knows of the character
    // chosen in the table and saves the form as it stands: a morality set
    // there changes the table's Morality column and counts, "not known"
    // clears a fact, and a change not yet saved survives the lists being
    // read again.
    void theCharacterPageSetsWhatIsKnown()
    {
        QVERIFY(HeroOnly("peak"));
        const std::string out = ws->Path("out");
        // Built with the system's separator, so that it is the same path the roster gives for this
        // list.
        const std::string carl = out + hl::PathSeparator + "alts" + hl::PathSeparator + "Carl.txt";
        // The four facts are morality, world, sex and server. The morality is left empty so that
        // the form has one unknown to show.
        hl::SaveCharacterProfile(out, carl, {"", "praetorian", "F", "Excelsior"}, nullptr);
        CharactersWindow* window = OpenCharacters();
        QVERIFY(window);
        window->activateWindow();
        // Mnemonics and focus need an active window.
        QVERIFY(QTest::qWaitForWindowActive(window));
        CharacterFactsPage* page = window->factsPage;

        // No character chosen: nothing to change.
        QVERIFY(!page->moralityBox->isEnabled());
        // The button is off as well, since there is no one to save for.
        QVERIFY(!page->saveButton->isEnabled());
        // Carl, the last by name, chosen by keyboard; the page by its mnemonic.
        window->table->setFocus();
        QTest::keyClick(window->table, Qt::Key_End, Qt::ControlModifier);
        // Ctrl+End also goes to the last column, so the name is read from column 0 of the same
        // row.
        QCOMPARE(window->table->currentIndex().siblingAtColumn(0).data().toString(), QStringLiteral("Carl"));
        QTest::keyClick(window, Qt::Key_T, Qt::AltModifier);
        QTRY_COMPARE(window->pages->currentWidget(), static_cast<QWidget*>(page));
        QCOMPARE(page->characterLabel->text(), QStringLiteral("What is known of Carl:"));
        // An empty fact in the journal shows as "not known" in the form, and the stored F reads
        // "female".
        QCOMPARE(page->moralityBox->currentText(), QStringLiteral("not known"));
        QCOMPARE(page->originBox->currentText(), QStringLiteral("praetorian"));
        QCOMPARE(page->sexBox->currentText(), QStringLiteral("female"));
        QCOMPARE(page->serverBox->currentText(), QStringLiteral("Excelsior"));
        // Filling the form from the journal does not count as a change.
        QVERIFY(!page->saveButton->isEnabled());

        const int carlRow = 2;   // Alice, Bob, Carl
        // Looks the column up by its title, so the test does not depend on where the model keeps
        // it. A missing title comes back as text, which then appears in the failed comparison.
        auto cell = [&](const QString& title) {
            for (int c = 0; c < window->table->model()->columnCount(); ++c)
                if (window->table->model()->headerData(c, Qt::Horizontal).toString() == title)
                    return window->table->model()->index(carlRow, c).data().toString();
            return QStringLiteral("no column %1").arg(title);
        };
        // The table leaves an unknown morality blank where the form says "not known".
        QCOMPARE(cell(QStringLiteral("Morality")), QString());
        QCOMPARE(cell(QStringLiteral("Total")), QStringLiteral("2"));   // Peak, Slayer

        page->moralityBox->setCurrentIndex(page->moralityBox->findText(QStringLiteral("villain")));
        // One fact is set and one is cleared, so the save below has to carry both kinds of change.
        page->serverBox->setCurrentIndex(page->serverBox->findText(QStringLiteral("not known")));
        QVERIFY(page->saveButton->isEnabled());
        // Reads the lists again with the form still unsaved; the two choices must not fall back to
        // what the journal holds.
        window->Refresh();
        QCOMPARE(page->moralityBox->currentText(), QStringLiteral("villain"));
        QCOMPARE(page->serverBox->currentText(), QStringLiteral("not known"));
        QTest::mouseClick(page->saveButton, Qt::LeftButton);
        QCOMPARE(page->resultLabel->text(), QStringLiteral("Saved."));
        QVERIFY(!page->saveButton->isEnabled());

        // Read from the journal and not from the form, to prove that the save reached it.
        const hl::CharacterProfile stored = hl::ProfileOfList(out, carl);
        QCOMPARE(QString::fromStdString(stored.morality), QStringLiteral("villain"));
        // World and sex were left as they were and must survive the save.
        QCOMPARE(QString::fromStdString(stored.world), QStringLiteral("praetorian"));
        QCOMPARE(QString::fromStdString(stored.sex), QStringLiteral("F"));
        // "not known" is stored as an empty text.
        QCOMPARE(QString::fromStdString(stored.server), QString());
        // A villain cannot earn the hero-only Peak: it leaves his total.
        QCOMPARE(cell(QStringLiteral("Morality")), QStringLiteral("villain"));
        // Peak drops out and Slayer remains. The table shows this without a Refresh by the test,
        // so the save itself brought it up to date.
        QCOMPARE(cell(QStringLiteral("Total")), QStringLiteral("1"));
        // The column stands after the name.
        QHeaderView* header = window->table->horizontalHeader();
        // Visual position 1 is turned into its logical index first, because the model stores the
        // column elsewhere.
        QCOMPARE(window->table->model()->headerData(header->logicalIndex(1), Qt::Horizontal).toString(),
                 QStringLiteral("Morality"));
    }

    // The Route page by keyboard alone: a character chosen in the table, the
    // page by its mnemonic, a zone in the list, a start point, Copy.
    void routePageShowsZonesAndTheShortestWayByKeyboard()
    {
        // Two keys share the name "Patriot / International Spy" and count as one requirement. Lore
        // is no Exploration badge; its places come from the table below, one in each zone.
        ws->WriteBadgeDatabase({
            {"Patriot", "Patriot / International Spy", "Exploration", "Atlas Park", "On the roof"},
            {"International Spy", "Patriot / International Spy", "Exploration", "Atlas Park", "On the roof"},
            {"Freedom", "Freedom", "Exploration", "Atlas Park", "In the park"},
            {"Lost", "Lost", "Exploration", "Atlas Park", "Nobody knows"},
            {"peak", "Peak", "Exploration", "Kings Row", "High up"},
            {"Lore", "Lore", "History", "Read the plaques.", "..."},
        });
        // Wraps three numbers as known coordinates; std::nullopt stands for a place whose
        // coordinates are not known.
        auto at = [](double x, double y, double z) { return std::optional<std::array<double, 3>>({x, y, z}); };
        // The points are chosen for easy sums. In Atlas Park, (0, 0, 0), (30, 0, 40) and (60, 0,
        // 80) lie on one line, 50 apart. Lost has no coordinates and cannot be on a route.
        ws->WritePlaces({
            {"Patriot", "Atlas Park", at(0, 0, 0), "badge", ""},
            {"International Spy", "Atlas Park", at(0, 0, 0), "badge", ""},
            {"Freedom", "Atlas Park", at(30, 0, 40), "badge", ""},
            {"Lost", "Atlas Park", std::nullopt, "badge", ""},
            {"peak", "Kings Row", at(0, 0, 0), "badge", ""},
            {"Lore", "Atlas Park", at(60, 0, 80), "plaque", "By the statue"},
            {"Lore", "Kings Row", at(3, 4, 0), "pedestal", "Under the bridge"},
        });
        CharactersWindow* window = OpenCharacters();
        QVERIFY(window);
        RoutePage* page = window->routePage;
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));

        // Alice (holds Peak) chosen in the table by keyboard.
        window->table->setFocus();
        QTest::keyClick(window->table, Qt::Key_Home);
        QCOMPARE(window->table->currentIndex().row(), 0);
        QTest::keyClick(window, Qt::Key_R, Qt::AltModifier);
        // The mnemonic changes the page while the table keeps its choice, so the page answers for
        // Alice.
        QTRY_COMPARE(window->pages->currentWidget(), static_cast<QWidget*>(page));
        QTest::keyClick(window, Qt::Key_Z, Qt::AltModifier);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(page->zonesList));
        QCOMPARE(page->characterLabel->text(), QStringLiteral("For Alice:"));
        QCOMPARE(page->zonesList->count(), 2);
        // The four are the shared Patriot / International Spy, Freedom, Lost and Lore. Alice
        // already holds Peak, which leaves Lore alone in Kings Row.
        QCOMPARE(page->zonesList->item(0)->text(), QStringLiteral("Atlas Park (4 requirements)"));
        QCOMPARE(page->zonesList->item(1)->text(), QStringLiteral("Kings Row (1 requirement)"));
        QCOMPARE(page->zonesList->currentRow(), 0);
        // Two legs of 50 make 100.0. Three units go to a yard, so 100 shows as 33 and the 101
        // further down as 34. Lore asks for both its places, so the second line says where the
        // other one is.
        QCOMPARE(page->routeSummary->text(), QStringLiteral("Atlas Park: 3 stops, 100.0 game units (33 yards), the shortest way\n"
                                                            "Lore: 1 of 2 places here; 1 in Kings Row"));
        // Three stops and, after them, Lost: listed with an empty number since no route can reach
        // it.
        QCOMPARE(page->routeTable->rowCount(), 4);
        QCOMPARE(page->routeTable->item(3, 1)->text(), QStringLiteral("Lost"));
        QCOMPARE(page->routeTable->item(3, 0)->text(), QString());

        QTest::keyClick(page->zonesList, Qt::Key_Down);
        // One stop and no start point, so there is no way to walk and the length is 0.0.
        QCOMPARE(page->routeSummary->text(), QStringLiteral("Kings Row: 1 stop, 0.0 game units (0 yards), the shortest way\n"
                                "Lore: 1 of 2 places here; 1 in Atlas Park"));
        QCOMPARE(page->routeTable->rowCount(), 1);
        QCOMPARE(page->routeTable->item(0, 2)->text(), QStringLiteral("pedestal"));
        // Column 9 holds the place's text.
        QCOMPARE(page->routeTable->item(0, 9)->text(), QStringLiteral("Under the bridge"));
        QTest::keyClick(page->zonesList, Qt::Key_Up);

        // A start point typed in "From", then Enter.
        QTest::keyClick(window, Qt::Key_M, Qt::AltModifier);
        // Waits for the field to have the focus before typing, as the mnemonic moves it through
        // the event loop.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(page->fromEdit));
        // One unit from Lore's plaque at (60, 0, 80), so the shortest way now runs from that end:
        // 1 + 50 + 50 = 101.0.
        QTest::keyClicks(page->fromEdit, QStringLiteral("60, 0, 81"));
        QTest::keyClick(page->fromEdit, Qt::Key_Return);
        QCOMPARE(page->routeSummary->text(),
                 QStringLiteral("Atlas Park: 3 stops from 60, 0, 81, 101.0 game units (34 yards), the shortest way\n"
                                "Lore: 1 of 2 places here; 1 in Kings Row"));
        // The number, name and kind come first, then the coordinates from column 4 on; the two 1.0
        // cells are the length of this leg and the sum so far, equal at the first stop.
        const QStringList first{"1", "Lore", "plaque", "", "60", "0", "80", "1.0", "1.0", "By the statue"};
        for (int c = 0; c < first.size(); ++c)
            QCOMPARE(page->routeTable->item(0, c)->text(), first[c]);
        // Both keys of the shared name make one stop, shown once and reached last.
        QCOMPARE(page->routeTable->item(2, 1)->text(), QStringLiteral("Patriot / International Spy"));
        // The running sum at the last stop equals the route's length in the summary.
        QCOMPARE(page->routeTable->item(2, 8)->text(), QStringLiteral("101.0"));

        // Copy by its mnemonic: the route as text, as the command line prints it.
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(window, Qt::Key_C, Qt::AltModifier);
        // The clipboard was emptied just before, so text left by something else cannot pass for
        // the copied route.
        QTRY_VERIFY(QGuiApplication::clipboard()->text().startsWith(
            QStringLiteral("Atlas Park: 3 stops from 60, 0, 81, 101.0 game units (34 yards), the shortest way\n")));
        // The text ends with a line break, so the split yields one empty piece after the last
        // line.
        const QStringList copied = QGuiApplication::clipboard()->text().split(QLatin1Char('\n'));
        QVERIFY(copied.contains(QStringLiteral("      By the statue")));
        QVERIFY(copied.contains(QStringLiteral("  Lost (badge)")));
        QVERIFY(copied.contains(QStringLiteral("  Lore: 1 of 2 places here; 1 in Kings Row")));
        // The head, the header row, 3 stops, a plaque's text, 2 lines
        // without coordinates, 2 on requirements elsewhere, "".
        QCOMPARE(copied.size(), 11);
        // Ten lines, where the split above gave eleven pieces: the empty last one is not counted.
        QCOMPARE(page->copiedLabel->text(), QStringLiteral("Copied the route (10 lines) to the clipboard."));

        // Save as binds: a file per stop with coordinates and the end file,
        // chained; a folder that is none writes nothing and says so.
        QVERIFY(page->bindsButton->isEnabled());
        // Made beforehand, because SaveBinds writes into an existing folder and makes none, as the
        // last check of this step shows.
        const std::string folder = ws->Path("binds");
        std::filesystem::create_directory(folder);
        // Called directly with a folder, so no dialog is asked for one.
        page->SaveBinds(QString::fromStdString(folder));
        QVERIFY2(page->copiedLabel->text().startsWith(QStringLiteral("Wrote 3 bind files for 3 stops and route-end.txt")),
                 qPrintable(page->copiedLabel->text()));
        // Numbered in the order of the route; the end file closes the chain.
        for (const char* name : {"route-01.txt", "route-02.txt", "route-03.txt", "route-end.txt"})
            QVERIFY2(std::filesystem::is_regular_file(std::filesystem::path(folder) / name), name);
        // The key marks the first stop, Lore at 60 0 80, and loads the file for the second. The
        // path is written with a backslash and the line ends in CR LF on every system the test
        // runs on.
        const QString firstBind = QString::fromStdString(ws->Read("binds/route-01.txt"));
        QVERIFY2(firstBind.startsWith(QStringLiteral("F9 \"thumbtack 60 0 80$$bind_load_file "))
                     && firstBind.endsWith(QStringLiteral("\\route-02.txt\"\r\n")),
                 qPrintable(firstBind));
        page->SaveBinds(QString::fromStdString(ws->Path("no such folder")));
        QCOMPARE(page->copiedLabel->text(),
                 QString::fromStdString("No bind file written: \"" + ws->Path("no such folder") + "\" is not a folder"));
        QVERIFY(!std::filesystem::exists(ws->Path("no such folder")));

        // Save checklist: the character's zones, each with its route, as one page.
        QVERIFY(page->checklistButton->isEnabled());
        // Two zones, with the same counts in their headings as the page's list shows.
        page->SaveChecklist(QString::fromStdString(ws->Path("alice.html")));
        QCOMPARE(page->copiedLabel->text(),
                 QString::fromStdString("Saved the checklist of Alice (2 zones) to " + ws->Path("alice.html")));
        const std::string checklist = ws->Read("alice.html");
        QVERIFY(checklist.find("<h1>Checklist for Alice</h1>") != std::string::npos);
        QVERIFY(checklist.find("<h2>Atlas Park (4 requirements)</h2>") != std::string::npos);
        QVERIFY(checklist.find("<h2>Kings Row (1 requirement)</h2>") != std::string::npos);

        // The picture: each stop drawn where the map places it, the
        // background elsewhere; saved as a PNG of the map's size.
        QVERIFY(page->pictureButton->isEnabled());
        // The fractional scale catches positions that only come out right at whole pixel ratios.
        for (qreal scale : {1.0, 1.5, 2.0}) {
            const QSize size(300, 220);
            // The size is in logical pixels and the picture in device pixels: 300 by 220 at 1.5
            // gives 450 by 330.
            const QImage picture = page->routeMap->Picture(size, scale);
            QCOMPARE(picture.size(), size * scale);
            // A pixel in the corner, outside the drawn stops, serves as the background to compare
            // with.
            const QColor background = picture.pixelColor(1, 1);
            for (size_t i = 0; i < 3; ++i) {
                // StopAt answers in logical pixels, so its point is scaled before a pixel of the
                // picture is looked up.
                const QPointF at = page->routeMap->StopAt(i, size) * scale;
                QVERIFY2(picture.pixelColor(at.toPoint()) != background, qPrintable(QString::number(i)));
            }
        }
        page->SavePicture(QString::fromStdString(ws->Path("route.png")));
        QImage saved(QString::fromStdString(ws->Path("route.png")));
        // The file has the map's size on screen times the screen's pixel ratio.
        QCOMPARE(saved.size(), page->routeMap->size() * page->routeMap->devicePixelRatioF());

        // A start point that is no point: the problem, no route, nothing to copy.
        page->fromEdit->setFocus();
        // The field still holds the earlier point; selecting it makes the typed text replace it.
        page->fromEdit->selectAll();
        QTest::keyClicks(page->fromEdit, QStringLiteral("1,2"));
        QTest::keyClick(page->fromEdit, Qt::Key_Return);
        QCOMPARE(page->routeSummary->text(),
                 QStringLiteral("A start point is X, Y and Z, as /loc shows them: three numbers"));
        // The former route must go too, or it would stay on show beside a message about another
        // start point.
        QCOMPARE(page->routeTable->rowCount(), 0);
        QVERIFY(!page->copyButton->isEnabled());

        // Start points past the game's range: refused in the summary's line
        // at once (the distances would overflow), and the page takes the
        // next point as before.
        const std::pair<QString, QString> far[] = {
            {QStringLiteral("1e200,0,0"), QStringLiteral("\"1e200\"")},
            {QStringLiteral("1e154 1e154 1e154"), QStringLiteral("\"1e154\"")},
            {QStringLiteral("0, 0, -100000.5"), QStringLiteral("\"-100000.5\"")},
        };
        // The points use commas in one case and spaces in another. 1e154 squared is 1e308, which a
        // double still holds, but the sum of three such squares is not; 1e200 overflows already
        // when squared. The last lies just half a unit past the limit, in the third coordinate.
        for (const auto& [point, shown] : far) {
            page->fromEdit->selectAll();
            QTest::keyClicks(page->fromEdit, point);
            QTest::keyClick(page->fromEdit, Qt::Key_Return);
            // The message quotes the number as it was typed.
            QCOMPARE(page->routeSummary->text(),
                     shown + QStringLiteral(" is out of range: a coordinate lies between -100000 and 100000"));
            QCOMPARE(page->routeTable->rowCount(), 0);
            QVERIFY(!page->copyButton->isEnabled());
            // With no route there is no text either, so nothing old can reach the clipboard.
            QVERIFY(page->RouteText().empty());
        }
        // The limit itself is allowed: 100000 is taken where -100000.5 was refused.
        page->fromEdit->selectAll();
        QTest::keyClicks(page->fromEdit, QStringLiteral("100000, 0, 0"));
        QTest::keyClick(page->fromEdit, Qt::Key_Return);
        QVERIFY2(page->routeSummary->text().startsWith(QStringLiteral("Atlas Park: 3 stops from 100000, 0, 0, ")),
                 qPrintable(page->routeSummary->text()));
        QCOMPARE(page->routeTable->rowCount(), 4);

        // Another character: Bob holds neither Peak nor the Atlas Park badges.
        page->fromEdit->clear();
        // Alice was current in the table, so Down chooses Bob.
        window->table->setFocus();
        QTest::keyClick(window->table, Qt::Key_Down);
        QCOMPARE(page->characterLabel->text(), QStringLiteral("For Bob:"));
        // Peak and Lore, as Bob lacks Peak. His Atlas Park is the same as Alice's, so the first
        // zone's route comes out as before.
        QCOMPARE(page->zonesList->item(1)->text(), QStringLiteral("Kings Row (2 requirements)"));
        QCOMPARE(page->routeSummary->text(), QStringLiteral("Atlas Park: 3 stops, 100.0 game units (33 yards), the shortest way\n"
                                                            "Lore: 1 of 2 places here; 1 in Kings Row"));
        // The message told of Alice's files and goes when another character is chosen.
        QVERIFY(page->copiedLabel->text().isEmpty());

        // Kings Row from a start point; Bob then earns Peak and the lists are
        // read again (as Watch does): the zone, the start point and the route
        // stay on show, the route worked out again without Peak.
        page->zonesList->setCurrentRow(1);
        // setText does not press Enter, so ShowRoute is called in its place.
        page->fromEdit->setText(QStringLiteral("3, 4, 10"));
        page->ShowRoute();
        // Lore at (3, 4, 0) is 10 from the start and Peak at the origin 5 further on: two stops.
        QVERIFY(page->routeSummary->text().startsWith(QStringLiteral("Kings Row: 2 stops from 3, 4, 10, ")));
        // Written behind the window's back and picked up by the Refresh that follows.
        ws->Write("out/Bob.txt", "Vale\r\nPeak\r\n");
        window->Refresh();
        QCOMPARE(page->characterLabel->text(), QStringLiteral("For Bob:"));
        // The zone is still current although its text changed from 2 requirements to 1, so it is
        // not kept by the text shown.
        QCOMPARE(page->zonesList->currentItem()->text(), QStringLiteral("Kings Row (1 requirement)"));
        QCOMPARE(page->fromEdit->text(), QStringLiteral("3, 4, 10"));
        // Only Lore is left, straight below the start point: |10 - 0| = 10.0.
        QVERIFY2(page->routeSummary->text().startsWith(QStringLiteral("Kings Row: 1 stop from 3, 4, 10, 10.0 game units")),
                 qPrintable(page->routeSummary->text()));
        QCOMPARE(page->routeTable->rowCount(), 1);

        // The start point belongs to its zone: another zone clears it, and so does another character.
        page->zonesList->setCurrentRow(0);
        QVERIFY(page->fromEdit->text().isEmpty());
        // A new point is entered, because the change of zone has just cleared the field; without
        // one the change of character would have nothing to clear.
        page->fromEdit->setText(QStringLiteral("1, 2, 3"));
        page->ShowRoute();
        QTest::keyClick(window->table, Qt::Key_Up);
        QCOMPARE(page->characterLabel->text(), QStringLiteral("For Alice:"));
        QVERIFY(page->fromEdit->text().isEmpty());
    }

    void aDatabaseWithoutPlacesLeavesTheRoutePageEmpty()
    {
        // The database that init writes has no places table. The roster does not need one, so its
        // three rows must still appear.
        CharactersWindow* window = OpenCharacters();
        QVERIFY(window);
        QCOMPARE(window->table->model()->rowCount(), 3);
        QVERIFY(window->routePage->characterLabel->text().contains(QStringLiteral("no places table")));
        QCOMPARE(window->routePage->zonesList->count(), 0);
        QVERIFY(!window->routePage->copyButton->isEnabled());
    }

    void readsTheListsAgainAfterAParse()
    {
        CharactersWindow* window = OpenCharacters();
        QVERIFY(window);
        // The welcome line names the character and the lines after it are his; the badge therefore
        // goes to Bob's list.
        ws->Write("chat.txt", CrLf({ChatLine("Welcome to City of Heroes, Bob"),
                                    ChatLine("Congratulations! You earned the peak badge.")}));
        // The answer to the file dialog that the Parse button asks for.
        fileChoice.answer = QString::fromStdString(ws->Path("chat.txt"));
        QTest::mouseClick(form->parseButton, Qt::LeftButton);
        // Bob goes from 1 to 2. The test calls no Refresh: the open window has followed the parse
        // by itself.
        QCOMPARE(Column(*window, 1), (QStringList{"3", "2", "2"}));
    }

    // Another output directory chosen in Options: the open window lists its
    // lists at once.
    void readsTheListsOfANewOutputDirectory()
    {
        CharactersWindow* window = OpenCharacters();
        QVERIFY(window);
        QCOMPARE(window->table->model()->rowCount(), 3);
        // A folder beside the first, with one list of its own, so a single name on the roster
        // proves that the old lists are gone.
        ws->Write("other/Dora.txt", "Peak\r\n");
        const QString other = QString::fromStdString(ws->Path("other"));
        // Queued before ShowOptions, which runs the dialog through the hook. The cast to a
        // reference throws if another dialog turns up, so a wrong one cannot pass unnoticed.
        script.Then([&](QDialog& d) {
            auto& options = dynamic_cast<OptionsDialog&>(d);
            options.outputDirEdit->setText(other);
            return hl::gui::test::Click(d, options.okButton);
        });
        form->ShowOptions();
        // Shows that the dialog did come up and was answered; otherwise the roster check below
        // would blame the wrong part.
        QVERIFY(script.Done());
        QCOMPARE(Column(*window, 0), QStringList{"Dora"});
    }

    void exportsTheRosterAsCsv()
    {
        CharactersWindow* window = OpenCharacters();
        QVERIFY(window);
        // Takes the place of the file dialog, so that the button writes straight to the workspace.
        window->chooseCsvFile = [this] { return QString::fromStdString(ws->Path("roster.csv")); };
        QTest::mouseClick(window->exportButton, Qt::LeftButton);
        const std::string csv = ws->Read("roster.csv");
        QVERIFY2(csv.starts_with("Character,Morality,Total,Accolade,"), csv.c_str());
        // The line break before the name ties the match to the start of a row. The empty field
        // after it is Bob's unknown morality, and the 1 his total.
        QVERIFY(csv.find("\r\nBob,,1,") != std::string::npos);
    }

    void exportsTheSelectedCharactersOrAllForBadger()
    {
        // Each badge here has a key for the export, which writes keys and not names; the database
        // from init is replaced before the window opens.
        ws->WriteKeyedBadgeDatabase({
            {"Peak", "Peak", "Exploration", "peak-badge", "", ""},
            {"Vale", "Vale", "Exploration", "vale-badge", "", ""},
            {"Slayer", "Slayer", "Defeat", "slayer-badge", "", ""},
        });
        CharactersWindow* window = OpenCharacters();
        QVERIFY(window);
        QString suggested;
        QString target;
        // Keeps the file name the window suggests and answers with whatever target holds at that
        // moment, so each step below sets target before its click.
        window->chooseBadgerFile = [&](const QString& name) {
            suggested = name;
            return target;
        };
        // Reads the file at target back with the tracker's own reader and keeps the names and
        // keys, so the checks do not depend on how the JSON is laid out.
        auto exported = [&] {
            std::vector<std::pair<std::string, std::vector<std::string>>> characters;
            for (const auto& c : hl::ReadTrackerFile(ToBytes(target)).characters)
                characters.emplace_back(c.name, std::vector<std::string>(c.owned.begin(), c.owned.end()));
            return characters;
        };
        using Exported = std::vector<std::pair<std::string, std::vector<std::string>>>;

        // Alice and Carl picked with Ctrl.
        QTest::mouseClick(window->table->viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(*window, 0));
        // Ctrl adds Carl to the selection, which a plain click would replace.
        QTest::mouseClick(window->table->viewport(), Qt::LeftButton, Qt::ControlModifier, CellCentre(*window, 2));
        target = QString::fromStdString(ws->Path("picked.json"));
        QTest::mouseClick(window->badgerButton, Qt::LeftButton);
        // More than one character gives the general name; a single one, further down, gives its
        // own.
        QCOMPARE(suggested, QStringLiteral("Badger Characters Export.json.gz"));
        // The extra parentheses keep the commas in the braces from splitting the macro's
        // arguments.
        QCOMPARE(exported(), (Exported{{"Alice", {"peak-badge", "vale-badge", "slayer-badge"}},
                                       {"Carl", {"peak-badge", "slayer-badge"}}}));
        // Said below the buttons, the pages left as they were.
        QVERIFY(window->exportLabel->isVisible());
        // Three badges of Alice and two of Carl make the five.
        QCOMPARE(window->exportLabel->text(), QStringLiteral("Exported 2 characters with 5 badges to \"%1\"")
                                                  .arg(QDir::toNativeSeparators(target)));
        // The tooltip carries the detail for each character, one to a line.
        QVERIFY2(window->exportLabel->toolTip().startsWith(QStringLiteral("Alice: 3 badges, 0 entries without a badge key\n")),
                 qPrintable(window->exportLabel->toolTip()));
        QVERIFY(!window->answerText->toPlainText().contains(QStringLiteral("Exported")));

        // A file that cannot be made: the system's reason, nothing else changed.
        target = QString::fromStdString(ws->Path("no such folder/picked.json"));
        QTest::mouseClick(window->badgerButton, Qt::LeftButton);
        const QString notExported =
            QStringLiteral("Not exported: Unable to create file \"%1\"").arg(QDir::toNativeSeparators(target));
#ifdef _WIN32
        // The system's word is known where the file layer's calls set errno.
        QVERIFY2(window->exportLabel->text().startsWith(notExported), qPrintable(window->exportLabel->text()));
#else
        // The reason is the system's text for ENOENT, taken from the library here too, so the
        // check does not hold one system's wording.
        QCOMPARE(window->exportLabel->text(),
                 notExported + QStringLiteral(": ") + QString::fromStdString(std::generic_category().message(ENOENT)));
#endif
        QVERIFY(!window->answerText->toPlainText().contains(QStringLiteral("Unable")));

        // One character: the tracker's own name for its file.
        QTest::mouseClick(window->table->viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(*window, 1));
        target = QString::fromStdString(ws->Path("Bob.json.gz"));
        QTest::mouseClick(window->badgerButton, Qt::LeftButton);
        QCOMPARE(suggested, QStringLiteral("Bob.json.gz"));
        // With a name that ends in .gz the file is compressed; the reader used by exported takes
        // it as it is.
        QVERIFY(hl::StartsWithGzipMagic(ws->Read("Bob.json.gz")));
        QCOMPARE(exported(), (Exported{{"Bob", {"vale-badge"}}}));

        // None selected: every character; cancelling writes nothing.
        window->table->clearSelection();
        target = QString::fromStdString(ws->Path("all.json"));
        QTest::mouseClick(window->badgerButton, Qt::LeftButton);
        // Every row of the table goes out, just as if all had been selected.
        QCOMPARE(exported().size(), size_t(3));
        // An empty path is what a cancelled dialog gives.
        target.clear();
        const auto before = hl::test::SnapshotFiles(ws->Root());
        QTest::mouseClick(window->badgerButton, Qt::LeftButton);
        // The whole workspace is compared, so a file left anywhere in it would show.
        QVERIFY(hl::test::SnapshotFiles(ws->Root()) == before);
    }

    void placeBeside_data()
    {
        // The main window's frame, the y of its buttons' lower edge, the screen's usable area and
        // the place expected. The window asks for 900 by 560 and takes no less than 420 by 300.
        QTest::addColumn<QRect>("main");
        QTest::addColumn<int>("buttonsBottom");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("placed");
        const QSize wanted(900, 560);
        Q_UNUSED(wanted);
        // The main window ends at x = 100 + 800 = 900, and 900 more still fit in 1920.
        QTest::newRow("room on the right") << QRect(100, 100, 800, 600) << 160 << QRect(0, 0, 1920, 1080)
                                           << QRect(900, 100, 900, 560);
        // 1500 - 1000 leaves 500: less than the 900 wanted but more than the 420 needed, so the
        // width shrinks.
        QTest::newRow("room on the right, narrower than wanted")
            << QRect(0, 0, 1000, 600) << 60 << QRect(0, 0, 1500, 1080) << QRect(1000, 0, 500, 560);
        // On the right only 1920 - 1800 = 120 remain, below the least width. On the left there is
        // room for all 900, which begin at 1000 - 900 = 100.
        QTest::newRow("room on the left only") << QRect(1000, 100, 800, 600) << 160 << QRect(0, 0, 1920, 1080)
                                               << QRect(100, 100, 900, 560);
        // From y = 700 the window would end at 1260, so it moves up to 1080 - 560 = 520.
        QTest::newRow("kept on the screen's height") << QRect(1000, 700, 800, 300) << 760
                                                     << QRect(0, 0, 1920, 1080) << QRect(100, 520, 900, 560);
        // 80 on the right and 200 on the left are both too little. The window goes over the main
        // one, at 160 + 1 = 161, which leaves the buttons in view.
        QTest::newRow("no room beside: below the buttons")
            << QRect(200, 100, 1000, 700) << 160 << QRect(0, 0, 1280, 1024) << QRect(200, 161, 900, 560);
        // Below y = 961 even the least height of 300 does not fit, so the window stands at 1024 -
        // 300 = 724 and covers the buttons.
        QTest::newRow("no room beside, little below: as low as it must")
            << QRect(0, 0, 1280, 1000) << 960 << QRect(0, 0, 1280, 1024) << QRect(0, 724, 900, 300);
        // The area begins at x = 1280, not 0. The 900 wanted are cut to the screen's 800, and the
        // height to 600 - 51 = 549.
        QTest::newRow("a second screen's area") << QRect(1300, 0, 780, 580) << 50 << QRect(1280, 0, 800, 600)
                                                << QRect(1280, 51, 800, 549);
    }

    void placeBeside()
    {
        QFETCH(QRect, main);
        QFETCH(int, buttonsBottom);
        QFETCH(QRect, available);
        QFETCH(QRect, placed);
        QCOMPARE(PlaceBeside(main, buttonsBottom, QSize(900, 560), QSize(420, 300), available), placed);
    }

    // Opened beside the main window where the screen has room, otherwise
    // below its buttons.
    void opensBesideTheMainWindow_data()
    {
        QTest::addColumn<bool>("roomBeside");
        QTest::newRow("room beside") << true;
        QTest::newRow("the main window as wide as the screen") << false;
    }

    void opensBesideTheMainWindow()
    {
        QFETCH(bool, roomBeside);
        const QRect available = form->screen()->availableGeometry();
        if (!roomBeside) {
            // The frame's width on each side. setGeometry places the area inside the frame, so
            // these margins come off the screen's area to make the outer edges fill it.
            const QMargins frame(form->geometry().left() - form->frameGeometry().left(),
                                 form->geometry().top() - form->frameGeometry().top(),
                                 form->frameGeometry().right() - form->geometry().right(),
                                 form->frameGeometry().bottom() - form->geometry().bottom());
            form->setGeometry(available.marginsRemoved(frame));
            // The window system applies the new size in its own time, and the other window is
            // placed by it, so the test waits.
            QTRY_COMPARE(form->frameGeometry().width(), available.width());
        }
        CharactersWindow* window = OpenCharacters();
        QVERIFY(window);
        const QRect main = form->frameGeometry();
        // The final place may come late as well; the frame is read only once it lies on the
        // screen.
        QTRY_VERIFY(available.contains(window->frameGeometry()));
        const QRect placed = window->frameGeometry();
        if (roomBeside) {
            QVERIFY2(!placed.intersects(main), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                               .arg(placed.x())
                                                               .arg(placed.y())
                                                               .arg(placed.width())
                                                               .arg(placed.height())));
        } else {
            // Every button of the main window stays in view.
            for (QWidget* button : {static_cast<QWidget*>(form->scanButton), static_cast<QWidget*>(form->parseButton),
                                    static_cast<QWidget*>(form->reportButton), static_cast<QWidget*>(form->optionsButton),
                                    static_cast<QWidget*>(form->badgeTypeList)}) {
                // Turned into screen coordinates, the ones the window's frame is given in.
                const QRect global(button->mapToGlobal(QPoint()), button->size());
                QVERIFY2(!placed.intersects(global), qPrintable(button->objectName()));
            }
        }
    }

    // The Unknown column shows what the CSV and the command line show, just
    // before the last change.
    void unknownEntriesHaveAColumn()
    {
        // Two entries that the database does not know, beside one that it does.
        ws->Write("out/Bob.txt", "Vale\r\nMystery\r\nEnigma\r\n");
        CharactersWindow* window = OpenCharacters();
        QVERIFY(window);
        QHeaderView* header = window->table->horizontalHeader();
        // -1 marks a title that was not found, so a renamed column fails the check below and is
        // not taken for column 0.
        int unknown = -1, changed = -1;
        for (int c = 0; c < header->count(); ++c) {
            const QString title = window->table->model()->headerData(c, Qt::Horizontal).toString();
            if (title == QStringLiteral("Unknown"))
                unknown = c;
            if (title == QStringLiteral("Last changed"))
                changed = c;
        }
        QVERIFY(unknown >= 0 && changed >= 0);
        // Neighbours on screen, hence visual indexes; the logical ones need not follow each other.
        QCOMPARE(header->visualIndex(unknown) + 1, header->visualIndex(changed));
        QCOMPARE(Column(*window, unknown), (QStringList{"0", "2", "0"}));
        // The table behind the CSV, made from the same roster the window shows.
        const auto roster = hl::RosterTable(window->CurrentRoster());
        const auto field = std::find(roster.header.begin(), roster.header.end(), "Unknown") - roster.header.begin();
        QStringList fromCsv;
        for (const auto& row : roster.rows)
            fromCsv << QString::fromStdString(row[static_cast<size_t>(field)]);
        // Compared row by row as texts, so both sides must agree on the order as well as on the
        // counts.
        QCOMPARE(Column(*window, unknown), fromCsv);
    }

    // Export CSV writes the table as it shows: its filter, sort and column
    // order.
    void exportWritesWhatTheTableShows()
    {
        CharactersWindow* window = OpenCharacters();
        QVERIFY(window);
        // The filter ignores case, so "a" matches the capital in Alice; Bob has none and drops
        // out.
        QTest::keyClicks(window->filterEdit, QStringLiteral("a"));   // Alice and Carl
        ClickHeader(*window, 1);                                     // Total, the most first
        QHeaderView* header = window->table->horizontalHeader();
        int exploration = -1;
        for (int c = 0; c < header->count(); ++c)
            if (window->table->model()->headerData(c, Qt::Horizontal).toString() == QStringLiteral("Exploration"))
                exploration = c;
        // Above 1 means that the column was found and is neither the name nor the total.
        QVERIFY(exploration > 1);
        // moveSection counts in visual positions, so the logical index is turned into one first.
        header->moveSection(header->visualIndex(exploration), 0);
        window->chooseCsvFile = [this] { return QString::fromStdString(ws->Path("shown.csv")); };
        QTest::mouseClick(window->exportButton, Qt::LeftButton);
        const QStringList lines = QString::fromStdString(ws->Read("shown.csv")).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 4);   // header, two rows, the end
        QVERIFY2(lines[0].startsWith(QStringLiteral("Exploration,Character,Morality,Total,")), qPrintable(lines[0]));
        // Two Exploration badges, Peak and Vale, now in front of the name; then the empty morality
        // and the total of 3.
        QVERIFY2(lines[1].startsWith(QStringLiteral("2,Alice,,3,")), qPrintable(lines[1]));
        QVERIFY2(lines[2].startsWith(QStringLiteral("1,Carl,,2,")), qPrintable(lines[2]));
        // One field per column on screen, counted by the commas, which works because no title
        // holds one.
        QCOMPARE(lines[0].count(QLatin1Char(',')) + 1, header->count());
        QCOMPARE(lines[3], QString());
    }

    // The "who needs" answer on show is asked again when Watch saves a badge.
    void whoNeedsIsAskedAgainWhenWatchSavesABadge()
    {
        // The log already names Bob before watching begins; the badge line comes later, so it is
        // the watcher that has to find it.
        ws->Write("logs/chatlog 2026-12-17.txt", CrLf({ChatLine("Welcome to City of Heroes, Bob")}));
        hl::gui::test::StoreDirectories(ws->Path("logs"), ws->Path("out"));
        // The application from init was started with other directories, so it is built again on
        // those just stored.
        app.reset();
        Start();
        CharactersWindow* window = OpenCharacters();
        QVERIFY(window);
        window->whoNeedsEdit->setText(QStringLiteral("peak"));
        QTest::keyClick(window->whoNeedsEdit, Qt::Key_Return);
        QCOMPARE(window->answerText->toPlainText(), QStringLiteral("Peak\n Needs it: Bob\n Has it: Alice, Carl"));
        // The field may say something else by then: the question on show is asked.
        window->whoNeedsEdit->setText(QStringLiteral("vale"));
        form->Watch().SetWatching(true);
        QVERIFY(form->Watch().Watching());
        {
            // Appended in binary, so the CR LF pairs are not changed. The block closes the file,
            // which puts the line on disk before the wait begins.
            std::ofstream out(ws->Path("logs/chatlog 2026-12-17.txt"), std::ios::binary | std::ios::app);
            out << CrLf({ChatLine("Congratulations! You earned the peak badge.")});
        }
        // The watcher works at its own pace, hence the long limit; the wait ends as soon as Bob
        // appears among the holders.
        QTRY_VERIFY_WITH_TIMEOUT(window->answerText->toPlainText().contains(QStringLiteral("Alice, Bob, Carl")), 30000);
        // The answer is still about Peak, although the field has said "vale" since before the
        // badge came.
        QVERIFY(window->answerText->toPlainText().startsWith(QStringLiteral("Peak\n")));
        QVERIFY(!window->answerText->toPlainText().contains(QStringLiteral("Needs it: Bob")));
        // Watching ends before cleanup takes the application and the files away.
        form->Watch().SetWatching(false);
    }

    // The History page: a line per character of the running count of its
    // dated badges (all characters listed while none is selected), the
    // undated ones counted beside it, the latest events below, a tooltip
    // naming the badge at a point, the picture saved, and the watcher's
    // badge shown as it is saved.
    void historyPageChartsTheJournal()
    {
        {
            // Written before the restart, in a block that closes the journal, so the window finds
            // all of it when it opens.
            hl::Journal journal(ws->Path("out"), hl::Journal::Access::Write);
            // A printed name that differs from the file's; the table then shows both.
            journal.NoteCharacter("Alice.txt", {"Alice the Bold", "", "", 0, ""});
            journal.Record({"Alice.txt", "Peak", "2026-12-10 10:00:00", hl::JournalHow::Earned, "chatlog 2026-12-10.txt"});
            journal.Record({"Alice.txt", "Vale", "2026-12-12 18:30:00", hl::JournalHow::Title, "chatlog 2026-12-12.txt"});
            // An empty time makes this the undated badge: it is counted and listed but gets no
            // point in the chart.
            journal.Record({"Alice.txt", "Slayer", "", hl::JournalHow::BuildExport, "build.txt"});
            journal.Record({"Bob.txt", "Vale", "2026-12-11 09:15:00", hl::JournalHow::Earned, "chatlog 2026-12-11.txt"});
        }
        // Times are written out in these lines because the table below is checked for the exact
        // second.
        ws->Write("logs/chatlog 2026-12-17.txt", CrLf({"2026-12-17 20:00:00 Welcome to City of Heroes, Bob"}));
        hl::gui::test::StoreDirectories(ws->Path("logs"), ws->Path("out"));
        app.reset();
        Start();
        CharactersWindow* window = OpenCharacters();
        QVERIFY(window);
        window->pages->setCurrentWidget(window->historyPage);
        HistoryPage& page = *window->historyPage;
        QTRY_VERIFY(page.chart->isVisible());
        // The printed name where it differs from the file's.
        QCOMPARE(Column(*window, 0), (QStringList{"Alice (Alice the Bold)", "Bob", "Carl"}));
        // Carl has no event and still counts as a series, one without points.
        QCOMPARE(page.chart->ShownSeries().size(), size_t(3));
        // Peak and Vale; Slayer has no date and is left out.
        QCOMPARE(page.chart->ShownSeries()[0].points.size(), size_t(2));
        QCOMPARE(page.chart->ShownSeries()[1].points.size(), size_t(1));
        QCOMPARE(page.undatedLabel->text(), QStringLiteral("1 badge without a date"));
        QCOMPARE(page.latestTable->rowCount(), 4);
        // The newest event is at the top, across characters, and the undated one comes last.
        QCOMPARE(page.latestTable->item(0, 0)->text(), QStringLiteral("2026-12-12 18:30:00"));
        QCOMPARE(page.latestTable->item(0, 1)->text(), QStringLiteral("Alice (Alice the Bold)"));
        QCOMPARE(page.latestTable->item(0, 2)->text(), QStringLiteral("Vale"));
        QCOMPARE(page.latestTable->item(0, 3)->text(), QStringLiteral("title"));
        QCOMPARE(page.latestTable->item(3, 2)->text(), QStringLiteral("Slayer"));

        QVERIFY(page.selectionLabel->isHidden());
        // One character selected: its line alone, and the page says so.
        window->table->selectRow(1);
        QCOMPARE(page.chart->ShownSeries().size(), size_t(1));
        QCOMPARE(page.selectionLabel->text(), QStringLiteral("Showing 1 of 3 characters \u2014 select none to show all"));
        QVERIFY(page.selectionLabel->isVisible());
        QCOMPARE(page.chart->ShownSeries()[0].name, QStringLiteral("Bob"));
        QCOMPARE(page.undatedLabel->text(), QStringLiteral("0 badges without a date"));
        // The first number is the series, the second the point in it. With Bob alone on show, both
        // are 0.
        const QPoint at = page.chart->PointPosition(0, 0).toPoint();
        QCOMPARE(page.chart->PointText(at), QStringLiteral("Bob: Vale\n2026-12-11 09:15:00, badge 1"));
        // Some 57 pixels away from the only point there is nothing to name.
        QCOMPARE(page.chart->PointText(at + QPoint(40, -40)), QString());

        page.choosePictureFile = [this] { return QString::fromStdString(ws->Path("history.png")); };
        QTest::mouseClick(page.savePictureButton, Qt::LeftButton);
        QImage saved(QString::fromStdString(ws->Path("history.png")));
        // The picture follows the chart's size on screen, in device pixels.
        QCOMPARE(saved.size(), page.chart->size() * page.chart->devicePixelRatioF());

        // The watcher's badge comes in with its time.
        form->Watch().SetWatching(true);
        QVERIFY(form->Watch().Watching());
        {
            // The watcher must give the event this line's own time, not the moment at which it was
            // read.
            std::ofstream out(ws->Path("logs/chatlog 2026-12-17.txt"), std::ios::binary | std::ios::app);
            out << CrLf({"2026-12-17 20:05:00 Congratulations! You earned the peak badge."});
        }
        // The row count is tested first, because item(0, 0) of an empty table is null.
        QTRY_VERIFY_WITH_TIMEOUT(page.latestTable->rowCount() > 0
                                     && page.latestTable->item(0, 0)->text() == QStringLiteral("2026-12-17 20:05:00"),
                                 30000);
        QCOMPARE(page.latestTable->item(0, 2)->text(), QStringLiteral("Peak"));
        form->Watch().SetWatching(false);
    }

    // The legend stands beside the plot at every size, names only the
    // characters that have a line, and says how many more when not all fit.
    void historyLegendStandsBesideThePlot_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("characters");
        // A roomy chart, a small one, one with far more names than lines to put them on, and one
        // whose names are wider than a legend can well be.
        QTest::newRow("wide, three") << QSize(700, 300) << 3;
        QTest::newRow("narrow, three") << QSize(330, 170) << 3;
        QTest::newRow("short, forty") << QSize(600, 180) << 40;
        QTest::newRow("long names") << QSize(420, 240) << 8;
    }

    void historyLegendStandsBesideThePlot()
    {
        QFETCH(QSize, size);
        QFETCH(int, characters);
        std::vector<HistoryChart::Series> series;
        for (int c = 0; c < characters; ++c) {
            HistoryChart::Series one;
            // Only the row of that tag gets long names; the others share the short pattern.
            one.name = QTest::currentDataTag() == QByteArray("long names")
                           ? QStringLiteral("A very long character name number %1").arg(c)
                           : QStringLiteral("Hero %1").arg(c);
            // Between one and five points, a day apart in seconds, so the lines differ in length
            // and start. For c = 7 that is 7 % 5 + 1 = 3 points, on days 7, 8 and 9.
            for (int b = 0; b <= c % 5; ++b)
                one.points.push_back({1700000000 + 86400LL * (b + c), 0});
            series.push_back(one);
        }
        // One more with no dated badge: no line, so not in the legend.
        series.push_back({QStringLiteral("Undated"), {}});
        HistoryChart chart;
        chart.resize(size);
        chart.SetSeries(series, {"Alpha"});
        const QRectF plot = chart.PlotRect();
        const QRectF legend = chart.LegendRect();
        QVERIFY(!legend.isEmpty());
        QVERIFY2(!legend.intersects(plot), "the legend covers the plot");
        QVERIFY(QRectF(chart.rect()).contains(legend));
        // The legend may not press the plot flat: more than two lines of text must fit in its
        // height.
        QVERIFY(plot.height() > chart.fontMetrics().height() * 2);
        const QStringList texts = chart.LegendTexts();
        QVERIFY(!texts.contains(QStringLiteral("Undated")));
        // What is listed has to fit into the legend's height without running over its edge.
        QVERIFY(texts.size() * chart.fontMetrics().height() <= legend.height());
        // The last line is then the "more" line and names no one. With 10 lines for 40 characters,
        // 9 are named and 40 - 10 + 1 = 31 are left.
        if (texts.size() < characters)
            QCOMPARE(texts.back(), QStringLiteral("and %1 more").arg(characters - texts.size() + 1));
        else
            QCOMPARE(texts.size(), characters);
    }

    // A character keeps its colour whatever other characters are shown;
    // characters that share a colour are told apart by their lines.
    void historyColoursFollowTheName()
    {
        // Draws on a new chart at each call, so a colour cannot stay the same merely because an
        // earlier chart remembered it.
        const auto styleOf = [](const std::vector<QString>& names, const QString& name) {
            std::vector<HistoryChart::Series> series;
            for (const QString& n : names)
                series.push_back({n, {{1700000000, 0}}});
            HistoryChart chart;
            chart.SetSeries(series, {"Alpha"});
            for (size_t s = 0; s < names.size(); ++s)
                if (names[s] == name)
                    return chart.StyleOf(s);
            return SeriesStyle{};
        };
        // The colour with no one else on show is the measure for the two comparisons below.
        const QColor alone = styleOf({QStringLiteral("Night Owl")}, QStringLiteral("Night Owl")).colour;
        QVERIFY(alone.isValid());
        // Aaron comes before Night Owl, so a colour given by position would change here.
        QCOMPARE(styleOf({QStringLiteral("Aaron"), QStringLiteral("Night Owl")}, QStringLiteral("Night Owl")).colour,
                 alone);
        QCOMPARE(styleOf({QStringLiteral("Night Owl"), QStringLiteral("Zed"), QStringLiteral("Bea")},
                         QStringLiteral("Night Owl"))
                     .colour,
                 alone);
        // Forty characters: more than there are colours, so some share one,
        // and no two of them share both colour and line.
        std::vector<QString> many;
        for (int c = 0; c < 40; ++c)
            many.push_back(QStringLiteral("Hero %1").arg(c));
        // Asks for the styles directly, as no chart is needed to compare them.
        const std::vector<SeriesStyle> styles = SeriesStyles(many);
        int shared = 0;
        for (size_t a = 0; a < styles.size(); ++a)
            for (size_t b = a + 1; b < styles.size(); ++b)
                if (styles[a].colour == styles[b].colour) {
                    ++shared;
                    // Names the two characters on failure; the loops meet each pair once.
                    QVERIFY2(styles[a].line != styles[b].line, qPrintable(many[a] + " and " + many[b]));
                }
        // Without at least one shared colour the check inside the loops would never have run.
        QVERIFY(shared > 0);
    }

    // The fill reads every account's folder; the badges the journal then
    // holds and the lists lack are counted on the History page, and its
    // button brings them into the lists, with a scan's lines in the pane.
    void historyPageBringsTheJournalIntoTheLists()
    {
        // One folder for each account: Bob, who has a list, plays in the first, and Dana, who has
        // none, in the second.
        ws->Write("acct1/chatlog 2026-12-16.txt", CrLf({"2026-12-16 20:00:00 Welcome to City of Heroes, Bob",
                                                        "2026-12-16 20:01:00 Congratulations! You earned the peak badge."}));
        ws->Write("acct2/chatlog 2026-12-15.txt", CrLf({"2026-12-15 10:00:00 Welcome to City of Heroes, Dana",
                                                        "2026-12-15 10:01:00 Congratulations! You earned the vale badge."}));
        hl::gui::test::StoreDirectories(ws->Path("acct1"), ws->Path("out"));
        // The second account's folder is kept apart from the first, in a section of its own, so it
        // is stored separately.
        hl::SettingsStore().WriteSectionSetting("ScanPositions", "ChatLogDirectory2", ws->Path("acct2"));
        app.reset();
        Start();
        CharactersWindow* window = OpenCharacters();
        QVERIFY(window);
        window->pages->setCurrentWidget(window->historyPage);
        HistoryPage& page = *window->historyPage;
        QTRY_VERIFY(page.chart->isVisible());
        // The journal holds nothing yet that the lists lack, so there is nothing to offer.
        QVERIFY(!page.gapsButton->isVisible());

        QTest::mouseClick(page.fillButton, Qt::LeftButton);
        // One badge line in each log, and neither is in the journal so far.
        QCOMPARE(page.fillLabel->text(), QStringLiteral("Read 2 chat logs: 2 dated badge and title lines, 2 new to the journal"));
        // Peak for Bob and Vale for Dana. The fill writes to the journal only; the lists change
        // with the next button.
        QCOMPARE(page.gapsLabel->text(), QStringLiteral("The journal holds 2 badges that the characters' lists lack"));
        QVERIFY(page.gapsButton->isVisible());

        QTest::mouseClick(page.gapsButton, Qt::LeftButton);
        // Bob had Vale; Peak is put in before it, in order of name.
        QCOMPARE(ws->Read("out/Bob.txt"), std::string("Peak\r\nVale\r\n"));
        // Dana's list did not exist and is made here.
        QCOMPARE(ws->Read("out/Dana.txt"), std::string("Vale\r\n"));
        const QStringList lines = form->Pane().Lines();
        QVERIFY2(lines.contains(QStringLiteral("Starting badges for Dana")), qPrintable(lines.join('|')));
        QVERIFY(lines.contains(QStringLiteral("Peak")));
        // The gap is closed, so the offer goes away again.
        QVERIFY(!page.gapsButton->isVisible());
        // Dana adds a fourth row to the open window.
        QTRY_COMPARE(window->table->model()->rowCount(), 4);
    }

    // Completion marks each entry as a badge or a zone; a zone that matches
    // comes first.
    void completionMarksBadgesAndZones()
    {
        CharactersWindow* window = OpenCharacters();
        QVERIFY(window);
        QCompleter* completer = window->whoNeedsEdit->completer();
        QVERIFY(completer);
        // Letters match anywhere in a name: "a" finds Peak, Vale and Slayer as well as Atlas Park,
        // which leads because it is a zone.
        const struct {
            const char* typed;
            QStringList shown;   // the popup's entries, in order
        } cases[] = {
            {"a", {"Atlas Park  \u2013 zone", "Peak  \u2013 badge", "Vale  \u2013 badge", "Slayer  \u2013 badge"}},
            {"pe", {"Peak  \u2013 badge"}},
            {"atl", {"Atlas Park  \u2013 zone"}},
        };
        for (const auto& c : cases) {
            // Sets what would have been typed, so the matches can be read without opening the
            // popup.
            completer->setCompletionPrefix(QString::fromUtf8(c.typed));
            QStringList shown;
            for (int row = 0; row < completer->completionCount(); ++row) {
                // The completer gives one match at a time, so its current row is moved through all
                // of them.
                completer->setCurrentRow(row);
                shown << completer->completionModel()->data(completer->currentIndex()).toString();
            }
            QCOMPARE(shown, c.shown);
            // Back to the first match, since currentCompletion speaks of the current row. What
            // goes into the field is the entry cut off before its dash.
            completer->setCurrentRow(0);
            // The field takes the name alone.
            QCOMPARE(completer->currentCompletion(), c.shown.first().section(QStringLiteral("  \u2013 "), 0, 0));
        }
    }

    // In a narrow window the name column stays in view while the others
    // scroll sideways, and it sorts as its title in the table would.
    void nameColumnStaysInViewWhileOthersScroll()
    {
        CharactersWindow* window = OpenCharacters();
        QVERIFY(window);
        // Too narrow for all the columns, so there is something to scroll.
        window->resize(420, 320);
        QScrollBar* sideways = window->table->horizontalScrollBar();
        QTRY_VERIFY(sideways->maximum() > 0);
        // Scrolled as far as it goes, the hardest case for a column that has to stay.
        sideways->setValue(sideways->maximum());
        QVERIFY(window->table->columnViewportPosition(0) < 0);   // the table's own name cells scrolled away
        QTableView* frozen = window->frozenColumn;
        QVERIFY(frozen && frozen->isVisible());
        // The frozen column lies over the table's first one and must be just as wide.
        QTRY_COMPARE(frozen->width(), window->table->columnWidth(0));
        const QStringList names = Column(*window, 0);
        for (int row = 0; row < names.size(); ++row) {
            // The cell's centre is looked up again as a point, which shows that each name really
            // stands in its row and can be clicked there.
            const QRect cell = frozen->visualRect(frozen->model()->index(row, 0));
            QVERIFY(!cell.isEmpty());
            QCOMPARE(frozen->indexAt(cell.center()).data().toString(), names[row]);
        }
        // The table is sorted by name, ascending, at first, so one click on the frozen heading
        // turns it round.
        QTest::mouseClick(frozen->horizontalHeader()->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(frozen->columnWidth(0) / 2, frozen->horizontalHeader()->height() / 2));
        QCOMPARE(Column(*window, 0), (QStringList{"Carl", "Bob", "Alice"}));
        // The table's own heading takes over the order, so the two cannot disagree.
        QCOMPARE(window->table->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
        // A double-click on a frozen name loads that character.
        const QRect carl = frozen->visualRect(frozen->model()->index(0, 0));
        // Row 0 is Carl after the sort above. The click before the double-click is how a window
        // system delivers one.
        QTest::mouseClick(frozen->viewport(), Qt::LeftButton, Qt::NoModifier, carl.center());
        QTest::mouseDClick(frozen->viewport(), Qt::LeftButton, Qt::NoModifier, carl.center());
        QCOMPARE(form->windowTitle(), QStringLiteral("Carl"));
    }

    // A window that lists no character says why in its answer pane.
    void anEmptyTableSaysWhy_data()
    {
        QTest::addColumn<QString>("outputDir");   // "<ws>" stands for the workspace
        QTest::addColumn<QString>("said");
        QTest::newRow("none set") << ""
                                  << "No output directory is set: choose the folder of the badge lists in Options.";
        // This folder is never made; the next row's "empty" is, but holds no list.
        QTest::newRow("gone") << "<ws>/gone"
                              << "The output directory \"<ws>/gone\" does not exist: choose another in Options.";
        QTest::newRow("no list yet") << "<ws>/empty"
                                     << "No badge list in the output directory \"<ws>/empty\" or below it yet: "
                                        "an import makes them.";
    }

    void anEmptyTableSaysWhy()
    {
        QFETCH(QString, outputDir);
        QFETCH(QString, said);
        const QString root = QString::fromStdString(ws->Root().string());
        // QFETCH makes local copies, so the placeholder can be replaced in place. The workspace's
        // path is only known at run time, not in the data function.
        outputDir.replace(QStringLiteral("<ws>"), root);
        said.replace(QStringLiteral("<ws>"), root);
        ws->MakeDirectory("empty");
        // The stored directory is changed after init has started the application, hence the
        // restart that follows.
        hl::gui::test::StoreDirectories("", outputDir.toStdString());
        app.reset();
        Start();
        CharactersWindow* window = OpenCharacters();
        QVERIFY(window);
        QCOMPARE(window->table->model()->rowCount(), 0);
        QCOMPARE(window->answerText->toPlainText(), said);
        // Nothing to export: the button says so before a file is asked for.
        QVERIFY(!window->badgerButton->isEnabled());
        // The disabled button explains itself by its tooltip.
        QCOMPARE(window->badgerButton->toolTip(), QString::fromLatin1(NothingToExportTip));
    }

    // The kept place on the screens present: as it was, moved inside the
    // screen that holds most of it, or none when no screen holds it.
    void keptPlaceStaysOnAPresentScreen_data()
    {
        QTest::addColumn<QRect>("kept");
        QTest::addColumn<QList<QRect>>("screens");
        QTest::addColumn<QRect>("placed");   // invalid: no place
        // The window frame around the kept area: 4 at the sides and below, 24 for the title bar.
        // The kept place is the area inside it.
        const QMargins frame(4, 24, 4, 4);
        // Two screens side by side; the second runs from x = 1280 to 3200.
        const QList<QRect> two{QRect(0, 0, 1280, 1000), QRect(1280, 0, 1920, 1200)};
        QTest::newRow("inside the first") << QRect(100, 100, 600, 400) << two << QRect(100, 100, 600, 400);
        QTest::newRow("inside the second") << QRect(1500, 300, 600, 400) << two << QRect(1500, 300, 600, 400);
        // From x = 3000 a width of 600 would pass the edge at 3200. Moved left with 4 kept for the
        // frame, it starts at 2596.
        QTest::newRow("off the right edge")
            << QRect(3000, 300, 600, 400) << two << QRect(3200 - 4 - 600, 300, 600, 400);
        // At y = 5 the title bar would lie above the screen, so the area moves down to 24.
        QTest::newRow("title bar above the top") << QRect(100, 5, 600, 400) << two << QRect(100, 24, 600, 400);
        // The size is cut to what the frame leaves: 1280 - 8 = 1272 wide and 1000 - 28 = 972 high.
        QTest::newRow("larger than its screen")
            << QRect(0, 24, 1400, 1100) << QList<QRect>{QRect(0, 0, 1280, 1000)} << QRect(4, 24, 1272, 972);
        // No part of the place lies on the one screen left, so it is given up and not moved.
        QTest::newRow("its screen unplugged") << QRect(1500, 300, 600, 400) << QList<QRect>{QRect(0, 0, 1280, 1000)}
                                              << QRect();
        QTest::newRow("no place kept") << QRect() << two << QRect();
    }

    void keptPlaceStaysOnAPresentScreen()
    {
        QFETCH(QRect, kept);
        QFETCH(QList<QRect>, screens);
        QFETCH(QRect, placed);
        const std::optional<QRect> got = KeptPlace(kept, QMargins(4, 24, 4, 4), screens);
        // No place becomes an invalid rectangle, the form in which the table above states it.
        QCOMPARE(got.value_or(QRect()), placed);
    }

    void keepsSizeColumnOrderAndSortOverARestart()
    {
        CharactersWindow* window = OpenCharacters();
        QVERIFY(window);
        // The frozen name column's heading shows the table's sort.
        QCOMPARE(window->frozenColumn->horizontalHeader()->sortIndicatorSection(), 0);
        // Both headings are compared with each other first, then the table's with the order
        // expected at the first start.
        QCOMPARE(window->frozenColumn->horizontalHeader()->sortIndicatorOrder(),
                 window->table->horizontalHeader()->sortIndicatorOrder());
        QCOMPARE(window->table->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
        window->resize(640, 380);
        ClickHeader(*window, 1);   // Total, descending
        QHeaderView* moved = window->table->horizontalHeader();
        // Column 2 is a logical index and is turned into its position on screen, as moveSection
        // asks for positions.
        moved->moveSection(moved->visualIndex(2), 0);   // the first type column to the front
        // The lists read again keep the columns where the user put them.
        window->Refresh();
        // Logical column 2 is still in front, so the refresh did not lay the columns out anew.
        QCOMPARE(window->table->horizontalHeader()->logicalIndex(0), 2);
        QCOMPARE(window->table->horizontalHeader()->sortIndicatorSection(), 1);
        QCOMPARE(window->frozenColumn->horizontalHeader()->sortIndicatorSection(), 1);
        QCOMPARE(window->frozenColumn->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
        QCOMPARE(window->table->model()->rowCount(), 3);
        window->pages->setCurrentWidget(window->historyPage);
        window->splitter->setSizes({90, 200});
        // Read back, because the splitter fits the numbers it is given to the room it has; what it
        // really took is compared after the restart.
        const QList<int> sizes = window->splitter->sizes();
        const QRect available = window->screen()->availableGeometry();
        // A place well away from the one beside the main window, so a remembered place cannot be
        // confused with the usual one.
        const QPoint place = available.topLeft() + QPoint(available.width() / 3, available.height() / 4);
        window->move(place);
        QTRY_COMPARE(window->pos(), place);
        // Recorded once the move has taken effect, and before closing.
        const QRect left = window->geometry();
        window->close();

        // Destroyed and built again on the same settings, which is how the test stands in for a
        // restart.
        app.reset();
        Start();
        // Room beside the main window for the size kept.
        form->move(form->screen()->availableGeometry().topLeft());
        window = OpenCharacters();
        QVERIFY(window);
        // The size set by hand above, not the one a first opening would choose.
        QCOMPARE(window->size(), QSize(640, 380));
        // Where it was left, on the page it showed, the line where it was.
        QTRY_COMPARE(window->geometry(), left);
        QCOMPARE(window->pages->currentWidget(), window->historyPage);
        QCOMPARE(window->splitter->sizes(), sizes);
        QHeaderView* header = window->table->horizontalHeader();
        QCOMPARE(header->logicalIndex(0), 2);
        // The name column comes second, behind the type column moved in front of it.
        QCOMPARE(header->logicalIndex(1), 0);
        QCOMPARE(header->sortIndicatorSection(), 1);
        QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
        // The rows follow the restored sort at once: totals of 3, 2 and 1.
        QCOMPARE(Column(*window, 0), (QStringList{"Alice", "Carl", "Bob"}));
    }
};

// Makes the QApplication that the widgets need and runs the private slots as tests. The moc
// include after it is needed because the Q_OBJECT class is defined in this source.
QTEST_MAIN(CharactersWindowTest)
#include "CharactersWindowTest.moc"
