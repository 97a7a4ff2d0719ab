// The Characters window through the real widgets: the roster sorted by a
// column and filtered by name, a character's report loaded by double-click
// and by Enter, "who needs" answered in the window, the table read again
// after a parse, and the size, column order and sort kept over a restart.
#include "GuiTestSupport.h"

#include "app/ApplicationObjects.h"
#include "characters/CharactersWindow.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/OptionsDialog.h"

#include "settings/SettingsStore.h"
#include "support/TestWorkspace.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QTest>

#include <memory>

using namespace hl::gui;
using hl::gui::test::FileChoice;
using hl::gui::test::ModalScript;
using hl::test::ChatLine;
using hl::test::CrLf;

class CharactersWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<hl::test::TestWorkspace> ws;
    std::unique_ptr<ApplicationObjects> app;
    MainWindow* form = nullptr;
    ModalScript script;
    FileChoice fileChoice;

    void Start()
    {
        app = std::make_unique<ApplicationObjects>();
        form = app->mainWindow.get();
        form->Hooks().runModal = script.Runner();
        form->Hooks().runFileDialog = fileChoice.Runner();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
    }

    CharactersWindow* OpenCharacters()
    {
        form->ShowCharacters();
        CharactersWindow* window = form->Characters();
        if (window && !QTest::qWaitForWindowExposed(window))
            return nullptr;
        return window;
    }

    static QStringList Column(const CharactersWindow& window, int column)
    {
        QStringList cells;
        for (int r = 0; r < window.table->model()->rowCount(); ++r)
            cells << window.table->model()->index(r, column).data().toString();
        return cells;
    }

    static void ClickHeader(CharactersWindow& window, int logical)
    {
        QHeaderView* header = window.table->horizontalHeader();
        const QPoint at(header->sectionViewportPosition(logical) + header->sectionSize(logical) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }

    static QPoint CellCentre(const CharactersWindow& window, int row)
    {
        return window.table->visualRect(window.table->model()->index(row, 0)).center();
    }

private slots:
    void init()
    {
        ws = std::make_unique<hl::test::TestWorkspace>();
        ws->WriteBadgeDatabase({
            {"peak", "Peak", "Exploration", "Atlas Park", "On the roof"},
            {"vale", "Vale", "Exploration", "Atlas Park", "By the bridge"},
            {"slayer", "Slayer", "Defeat", "slay", ""},
        });
        ws->Write("out/Alice.txt", "Peak\r\nVale\r\nSlayer\r\n");
        ws->Write("out/Bob.txt", "Vale\r\n");
        ws->Write("out/alts/Carl.txt", "Peak\r\nSlayer\r\n");
        hl::SettingsStore store;
        store.FindStoredValue("OutputDirectory")->Value = ws->Path("out");
        store.SaveStoredValues();
        Start();
    }

    void cleanup()
    {
        app.reset();
        ws.reset();
    }

    void theStatusBarButtonOpensTheWindow()
    {
        QCOMPARE(hl::gui::test::NextInFocusChain(form->outputText), static_cast<QWidget*>(form->charactersButton));
        QVERIFY(!form->Characters());
        QTest::mouseClick(form->charactersButton, Qt::LeftButton);
        QVERIFY(form->Characters());
        QVERIFY(QTest::qWaitForWindowExposed(form->Characters()));
        QVERIFY(!form->Characters()->isModal());
        QCOMPARE(form->Characters()->table->model()->rowCount(), 3);
    }

    void sortsByAColumnAndFiltersByName()
    {
        CharactersWindow* window = OpenCharacters();
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("Characters"));
        QCOMPARE(Column(*window, 0), (QStringList{"Alice", "Bob", "Carl"}));
        QCOMPARE(Column(*window, 1), (QStringList{"3", "1", "2"}));

        ClickHeader(*window, 1);   // Total: the most first
        QCOMPARE(Column(*window, 0), (QStringList{"Alice", "Carl", "Bob"}));
        ClickHeader(*window, 1);
        QCOMPARE(Column(*window, 0), (QStringList{"Bob", "Carl", "Alice"}));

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
        QTest::mouseDClick(window->table->viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(*window, 2));
        QCOMPARE(form->windowTitle(), QStringLiteral("Carl"));
        QVERIFY(form->Pane().Lines().contains(QStringLiteral("Loaded 2 badges for Carl")));

        // By keyboard alone: Tab from the filter to Export beside it, Tab
        // into the table, Down, Enter.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        window->filterEdit->setFocus();
        QTest::keyClick(window->filterEdit, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(window->exportButton));
        QTest::keyClick(window->exportButton, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(window->table));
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
        QTest::keyClicks(window->whoNeedsEdit, QStringLiteral("vale"));
        QTest::keyClick(window->whoNeedsEdit, Qt::Key_Return);
        QCOMPARE(window->answerText->toPlainText(), QStringLiteral("Vale\n Needs it: Carl\n Has it: Alice, Bob"));

        window->whoNeedsEdit->setText(QStringLiteral("atlas park"));
        QTest::keyClick(window->whoNeedsEdit, Qt::Key_Return);
        QCOMPARE(window->answerText->toPlainText(),
                 QStringLiteral("Atlas Park\n Alice: needs none of them\n Bob: needs 1\n  Peak\t\tOn the roof\n"
                                " Carl: needs 1\n  Vale\t\tBy the bridge"));

        window->whoNeedsEdit->setText(QStringLiteral("Peek"));
        QTest::keyClick(window->whoNeedsEdit, Qt::Key_Return);
        QVERIFY2(window->answerText->toPlainText().startsWith(
                     QStringLiteral("No badge or zone is called \"Peek\"; closest: Peak")),
                 qPrintable(window->answerText->toPlainText()));
    }

    void readsTheListsAgainAfterAParse()
    {
        CharactersWindow* window = OpenCharacters();
        QVERIFY(window);
        ws->Write("chat.txt", CrLf({ChatLine("Welcome to City of Heroes, Bob"),
                                    ChatLine("Congratulations! You earned the peak badge.")}));
        fileChoice.answer = QString::fromStdString(ws->Path("chat.txt"));
        QTest::mouseClick(form->parseButton, Qt::LeftButton);
        QCOMPARE(Column(*window, 1), (QStringList{"3", "2", "2"}));
    }

    // Another output directory chosen in Options: the open window lists its
    // lists at once.
    void readsTheListsOfANewOutputDirectory()
    {
        CharactersWindow* window = OpenCharacters();
        QVERIFY(window);
        QCOMPARE(window->table->model()->rowCount(), 3);
        ws->Write("other/Dora.txt", "Peak\r\n");
        const QString other = QString::fromStdString(ws->Path("other"));
        script.Then([&](QDialog& d) {
            auto& options = dynamic_cast<OptionsDialog&>(d);
            options.outputDirEdit->setText(other);
            return hl::gui::test::Click(d, options.okButton);
        });
        form->ShowOptions();
        QVERIFY(script.Done());
        QCOMPARE(Column(*window, 0), QStringList{"Dora"});
    }

    void exportsTheRosterAsCsv()
    {
        CharactersWindow* window = OpenCharacters();
        QVERIFY(window);
        window->chooseCsvFile = [this] { return QString::fromStdString(ws->Path("roster.csv")); };
        QTest::mouseClick(window->exportButton, Qt::LeftButton);
        const std::string csv = ws->Read("roster.csv");
        QVERIFY2(csv.starts_with("Character,Total,Accolade,"), csv.c_str());
        QVERIFY(csv.find("\r\nBob,1,") != std::string::npos);
    }

    void keepsSizeColumnOrderAndSortOverARestart()
    {
        CharactersWindow* window = OpenCharacters();
        QVERIFY(window);
        window->resize(640, 380);
        ClickHeader(*window, 1);   // Total, descending
        window->table->horizontalHeader()->moveSection(2, 0);   // the first type column to the front
        window->close();

        app.reset();
        Start();
        window = OpenCharacters();
        QVERIFY(window);
        QCOMPARE(window->size(), QSize(640, 380));
        QHeaderView* header = window->table->horizontalHeader();
        QCOMPARE(header->logicalIndex(0), 2);
        QCOMPARE(header->logicalIndex(1), 0);
        QCOMPARE(header->sortIndicatorSection(), 1);
        QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
        QCOMPARE(Column(*window, 0), (QStringList{"Alice", "Carl", "Bob"}));
    }
};

QTEST_MAIN(CharactersWindowTest)
#include "CharactersWindowTest.moc"
