// The Characters window's Badges page through the real window, on the
// shipped badge database: the keyboard way from the search box to a card,
// the filters and the search as a table of cases, marks by hand and their
// undo written to the list and the journal, and a list entry the database
// does not know.
#include "app/ApplicationObjects.h"
#include "characters/BadgeCard.h"
#include "characters/BadgeTableModel.h"
#include "characters/BadgesPage.h"
#include "characters/CharactersWindow.h"
#include "journal/CharacterProfile.h"
#include "journal/Journal.h"
#include "mainwindow/MainWindow.h"
#include "settings/SettingsStore.h"
#include "support/TestWorkspace.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <filesystem>
#include <memory>

using namespace hl::gui;

// Builds a temporary workspace and a real main window afresh for each test, then works the page
// through the widgets a user would touch. init lays down the database, one list, its profile and
// the stored output directory before the application objects are made, so that they start with
// them. OpenPage walks from the main window to the page and gives null when a window fails to
// appear. The tests then send keys or set the filter boxes and compare what the page's model shows
// with the list file and the journal on disk.
class BadgesPageTest : public QObject {
    Q_OBJECT

    std::unique_ptr<hl::test::TestWorkspace> ws;
    // Declared after ws, so that it would be destroyed first even without cleanup: members go in
    // the reverse of their declared order.
    std::unique_ptr<ApplicationObjects> app;

    // Opens the Characters window, selects Night Owl and chooses the Badges page.
    BadgesPage* OpenPage()
    {
        // A borrowed pointer: the application objects own the main window. A failed wait is handed
        // back as null, because QVERIFY returns without a value and cannot stand in a function
        // that returns a pointer; the callers check the result themselves.
        MainWindow* form = app->mainWindow.get();
        form->ShowCharacters();
        CharactersWindow* window = form->Characters();
        if (!window || !QTest::qWaitForWindowExposed(window))
            return nullptr;
        // Row 0 is Night Owl because the output directory holds that one list.
        window->table->setCurrentIndex(window->table->model()->index(0, 0));
        window->pages->setCurrentWidget(window->badgesPage);
        if (!QTest::qWaitForWindowExposed(window->badgesPage))
            return nullptr;
        return window->badgesPage;
    }

    // Takes the names in the model's row order, after its filters, so a comparison with the result
    // checks the order as well as the choice.
    static QStringList Names(const BadgesPage& page)
    {
        QStringList names;
        for (int r = 0; r < page.model->rowCount(); ++r)
            names << page.model->index(r, BadgeTableModel::NameColumn).data().toString();
        return names;
    }

    // Reads the file anew at each call, so a QTRY check that uses it sees a later write.
    std::string List() const { return ws->Read("out/Night Owl.txt"); }

private slots:
    void init()
    {
        ws = std::make_unique<hl::test::TestWorkspace>();
        std::filesystem::copy_file(HONORLEDGER_BADGE_DATABASE, ws->Root() / "default.sqlite");
        // The database does not know Mystery Thing; the other two count towards the Atlas
        // Medallion. The undo checks compare the file with these bytes, line ends included.
        ws->Write("out/Night Owl.txt", "Mystery Thing\r\nPupil\r\nSpelunker\r\n");
        // Only the morality is filled in. It is what makes the page open with its "can earn" box
        // checked.
        hl::SaveCharacterProfile(ws->Path("out"), ws->Path("out/Night Owl.txt"), {"hero", "", "", ""}, nullptr);
        hl::SettingsStore store;
        // Stored before the application objects exist, which then find this directory at their
        // start.
        store.FindStoredValue("OutputDirectory")->Value = ws->Path("out");
        store.SaveStoredValues();
        app = std::make_unique<ApplicationObjects>();
        app->mainWindow->show();
        QVERIFY(QTest::qWaitForWindowExposed(app->mainWindow.get()));
    }

    void cleanup()
    {
        // The windows go before the folder that holds their database, list and journal.
        app.reset();
        ws.reset();
    }

    void findsABadgeByKeyboardAndOpensItsCard()
    {
        BadgesPage* page = OpenPage();
        QVERIFY(page);
        // Focus arrives through the event loop, hence the retrying check; keys for the field come
        // after it.
        QTRY_VERIFY(page->searchEdit->hasFocus());
        QVERIFY(page->canEarnBox->isChecked());   // the morality is known
        // Part of the name in small letters is enough: "atlas medal" finds "Received the Atlas
        // Medallion".
        QTest::keyClicks(page->searchEdit, QStringLiteral("atlas medal"));
        QCOMPARE(Names(*page), QStringList{"Received the Atlas Medallion"});
        // Pupil and Spelunker are held out of five requirements; the card below has to agree with
        // two checked boxes and three empty ones.
        QCOMPARE(page->model->index(0, BadgeTableModel::ProgressColumn).data().toString(), QStringLiteral("2 of 5"));
        QVERIFY(!page->model->index(0, BadgeTableModel::NameColumn).data(Qt::DecorationRole).value<QIcon>().isNull());
        QTest::keyClick(page->searchEdit, Qt::Key_Down);
        QTRY_VERIFY(page->table->hasFocus());
        QCOMPARE(page->table->currentIndex().row(), 0);
        QTest::keyClick(page->table, Qt::Key_Return);
        QVERIFY(page->card);
        QVERIFY(QTest::qWaitForWindowExposed(page->card));
        const QString required = page->card->requirementsLabel->text();
        QCOMPARE(required.count(QStringLiteral("\u2611")), 2);   // Pupil, Spelunker
        QCOMPARE(required.count(QStringLiteral("\u2610")), 3);
        QVERIFY(required.contains(QStringLiteral("\u2611 Pupil")));
        QVERIFY(required.contains(QStringLiteral("\u2610 Top Dog")));
        page->card->close();
    }

    void filtersAndSearch_data()
    {
        // Owned is the row of the page's box: 0 leaves ownership open, 1 keeps the owned, 2 the
        // missing. An empty type leaves the type box untouched.
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("owned");
        QTest::addColumn<bool>("canEarn");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("an unknown entry") << "" << "unknown" << 0 << true << QStringList{"Mystery Thing"};
        QTest::newRow("owned of a type") << "" << "Accomplishment" << 1 << true << QStringList{"Spelunker"};
        QTest::newRow("case and accents") << "ATLAS MÉDALLION" << "" << 0 << true
                                          << QStringList{"Received the Atlas Medallion"};
        // Spelunker itself matches but is owned, so it drops out. The Atlas Medallion has no such
        // word in its name; Spelunker is one of its requirements.
        QTest::newRow("missing, search") << "spelunk" << "" << 2 << true
                                         << QStringList{"Urban Spelunker", "Knows Nova's Nooks",
                                                        "Received the Atlas Medallion"};
        QTest::newRow("the other alignment's name") << "atlas shrugged" << "" << 0 << true
                                                  << QStringList{"Received the Atlas Medallion"};
        // The "can earn" filter is off here, so the empty result comes from the search alone.
        QTest::newRow("nothing") << "zzzz no such" << "" << 0 << false << QStringList{};
    }

    void filtersAndSearch()
    {
        QFETCH(QString, search);
        QFETCH(QString, type);
        QFETCH(int, owned);
        QFETCH(bool, canEarn);
        QFETCH(QStringList, names);
        BadgesPage* page = OpenPage();
        QVERIFY(page);
        if (!type.isEmpty())
            page->typeBox->setCurrentIndex(page->typeBox->findData(type));
        // The boxes are set before the search is typed, so the result shows that the filters and
        // the text hold together.
        page->ownedBox->setCurrentIndex(owned);
        page->canEarnBox->setChecked(canEarn);
        QTest::keyClicks(page->searchEdit, search);
        QCOMPARE(Names(*page), names);
    }

    void canEarnHidesWhatTheMoralityCannotEarn()
    {
        BadgesPage* page = OpenPage();
        QVERIFY(page);
        page->typeBox->setCurrentIndex(page->typeBox->findData(QStringLiteral("History")));
        // Counted while the box is still checked from the start, as the profile names a morality.
        // The test needs at least one History badge in the database that a hero cannot earn.
        const int earnable = page->model->rowCount();
        page->canEarnBox->setChecked(false);
        QVERIFY(page->model->rowCount() > earnable);
    }

    void marksTwoByHandAndUndoes()
    {
        BadgesPage* page = OpenPage();
        QVERIFY(page);
        page->typeBox->setCurrentIndex(page->typeBox->findData(QStringLiteral("Event")));
        // Only missing badges are shown, so marking the two rows has to change the list.
        page->ownedBox->setCurrentIndex(2);
        QVERIFY(page->model->rowCount() >= 2);
        // The names are taken now, because the rows leave this filter once they are marked.
        const QString first = page->model->index(0, 0).data().toString();
        const QString second = page->model->index(1, 0).data().toString();
        page->table->setFocus();
        page->table->selectRow(0);
        // Adds the second row to the selection; another selectRow would replace the first.
        page->table->selectionModel()->select(page->model->index(1, 0),
                                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
        const std::string before = List();
        QTest::keyClick(page->table, Qt::Key_M, Qt::ControlModifier);
        QTRY_VERIFY(List() != before);
        // The line end belongs to the search, so a longer name that merely begins the same does
        // not match.
        QVERIFY(List().find(first.toStdString() + "\r\n") != std::string::npos);
        QVERIFY(List().find(second.toStdString() + "\r\n") != std::string::npos);
        QVERIFY2(page->statusLabel->text().startsWith(QStringLiteral("Marked as owned: 2 badges")),
                 qPrintable(page->statusLabel->text() + " / " + page->characterLabel->text()));
        // They are owned now: the missing ones shown no longer hold them.
        QVERIFY(page->model->rowCount() == 0 || page->model->index(0, 0).data().toString() != first);
        {
            // The block closes this reader before the undo below has the page write again.
            hl::Journal journal(ws->Path("out"), hl::Journal::Access::Read);
            int byHand = 0;
            for (const auto& event : journal.Events(std::string("Night Owl.txt")))
                byHand += event.how == hl::JournalHow::ByHand;
            QCOMPARE(byHand, 2);
        }
        // One undo takes back both marks together, and the file must equal its former bytes, not
        // just hold the same names.
        QTest::keyClick(page->table, Qt::Key_Z, Qt::ControlModifier);
        QTRY_COMPARE(List(), before);
        {
            hl::Journal journal(ws->Path("out"), hl::Journal::Access::Read);
            // The undo takes the two events out of the journal and leaves none behind for this
            // list.
            QVERIFY(journal.Events(std::string("Night Owl.txt")).empty());
        }
        // The unknown entry can be unmarked, and the unmark undone.
        page->ownedBox->setCurrentIndex(0);
        page->typeBox->setCurrentIndex(page->typeBox->findData(QStringLiteral("unknown")));
        QCOMPARE(page->model->rowCount(), 1);
        page->table->selectRow(0);
        QTest::keyClick(page->table, Qt::Key_U, Qt::ControlModifier);
        QTRY_COMPARE(List(), std::string("Pupil\r\nSpelunker\r\n"));
        // The type filter still asks for unknown entries, and the list has just lost its only one.
        QCOMPARE(page->model->rowCount(), 0);
        QTest::keyClick(page->table, Qt::Key_Z, Qt::ControlModifier);
        QTRY_COMPARE(List(), before);
    }


    void aReadOnlyListIsNotMarked()
    {
        BadgesPage* page = OpenPage();
        QVERIFY(page);
        // Only the file loses its write permission; the folder keeps its own, so the refusal must
        // rest on the file.
        std::filesystem::permissions(ws->Root() / "out" / "Night Owl.txt", std::filesystem::perms::owner_read |
                                                                               std::filesystem::perms::group_read |
                                                                               std::filesystem::perms::others_read);
        const std::string before = List();
        page->ownedBox->setCurrentIndex(2);
        page->table->setFocus();
        page->table->selectRow(0);
        const QString first = page->model->index(0, 0).data().toString();
        QTest::keyClick(page->table, Qt::Key_M, Qt::ControlModifier);
        QTRY_VERIFY(!page->statusLabel->text().isEmpty());
        // The message holds the workspace's path, which differs from run to run, so only its end
        // is compared.
        QVERIFY2(page->statusLabel->text().endsWith(QStringLiteral("Night Owl.txt\": the file is read-only")),
                 qPrintable(page->statusLabel->text()));
        QCOMPARE(List(), before);
        QVERIFY(!page->undoButton->isEnabled());
        QCOMPARE(page->model->index(0, 0).data().toString(), first);   // still shown as missing
        // Passes without a journal file; where there is one, it must hold no event for this list.
        // The lambda runs only in the second case.
        QVERIFY(!ws->Exists("out/honorledger-journal.sqlite") || [&] {
            hl::Journal journal(ws->Path("out"), hl::Journal::Access::Read);
            return journal.Events(std::string("Night Owl.txt")).empty();
        }());
    }
};

// Supplies main with a QApplication, which the widgets need. The moc file is included after it
// because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(BadgesPageTest)
#include "BadgesPageTest.moc"
