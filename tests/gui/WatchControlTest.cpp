// The Watch button of the main window, driven through the real widgets while
// the test writes the chat log as the game does: the status line, the pane's
// lines, the saved list, the state kept in its own section of the settings
// file and restored at the next start, and the orphans offered when the
// watch ends.
#include "GuiTestSupport.h"

#include "app/ApplicationObjects.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/OptionsDialog.h"
#include "mainwindow/OrphanBadgeSelector.h"
#include "mainwindow/WatchControl.h"

#include "settings/SettingsStore.h"
#include "support/TestWorkspace.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <memory>

using namespace hl::gui;
using hl::gui::test::Click;
using hl::gui::test::ModalScript;
using hl::gui::test::ShowForInput;
using hl::test::CrLf;

namespace {

std::string At(const std::string& clock, const std::string& text) { return "2026-12-17 " + clock + " " + text; }

} // namespace

class WatchControlTest : public QObject {
    Q_OBJECT

    std::unique_ptr<hl::test::TestWorkspace> ws;
    std::unique_ptr<ApplicationObjects> app;
    MainWindow* form = nullptr;
    ModalScript script;
    const std::string log = "Logs/chatlog 2026-12-17.txt";

    void Start()
    {
        app = std::make_unique<ApplicationObjects>();
        form = app->mainWindow.get();
        form->Hooks().runModal = script.Runner();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
    }

    void Append(const std::string& bytes) const
    {
        std::ofstream out(ws->Path(log), std::ios::binary | std::ios::app);
        out << bytes;
    }

    QStringList PaneLines() { return form->Pane().Lines(); }

    // Ticks Watch, puts a folder at Night Owl's list's place, so that the
    // list cannot be written, and lets the watch take a badge for it.
    WatchControl& WatchABadgeForABlockedList()
    {
        QTest::mouseClick(form->Watch().watchButton, Qt::LeftButton);
        WatchControl& watch = form->Watch();
        std::filesystem::remove(ws->Path("Out/Night Owl.txt"));
        ws->MakeDirectory("Out/Night Owl.txt");
        Append(At("20:31:22", "Congratulations! You earned the Alpha badge.\r\n"));
        for (int i = 0; i < 3; ++i)
            watch.TakeNewLines(true);
        return watch;
    }

    std::string WatchKey(const char* key) const
    {
        return hl::SettingsStore().ReadSectionSetting(WatchSection, key, "(none)");
    }

private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void init()
    {
        ws = std::make_unique<hl::test::TestWorkspace>();
        ws->WriteBadgeDatabase({{"Alpha", "Alpha Medal", "History", "", ""},
                                {"Beta", "Beta Medal", "Exploration", "Atlas Park", ""}});
        ws->MakeDirectory("Logs");
        ws->MakeDirectory("Out");
        hl::gui::test::StoreDirectories(ws->Path("Logs"), ws->Path("Out"));
        script = ModalScript();
    }

    void cleanup()
    {
        QCOMPARE(script.Unexpected(), 0);
        app.reset();
        form = nullptr;
        ws.reset();
    }

    void controlBetweenTheBadgeTypesAndOptions()
    {
        Start();
        WatchControl& watch = form->Watch();
        QCOMPARE(watch.watchButton->text(), QStringLiteral("&Watch"));   // shown "Watch", W underlined
        QVERIFY(watch.watchButton->isCheckable());
        QVERIFY(!watch.watchButton->isChecked());
        QVERIFY(!watch.watchButton->icon().isNull());
        QCOMPARE(watch.watchButton->iconSize(), QSize(16, 16));
        QVERIFY(watch.watchButton->geometry().left() > form->badgeTypeList->geometry().right());
        QVERIFY(watch.watchButton->geometry().right() < form->optionsButton->geometry().left());
        // The status in the status bar along the bottom edge.
        QVERIFY(form->statusBar->isAncestorOf(watch.statusLabel));
        QVERIFY(form->statusBar->geometry().top() > form->outputText->geometry().bottom());
        QCOMPARE(form->statusBar->geometry().bottom(), form->rect().bottom());
        QCOMPARE(watch.statusLabel->text(), QString());
        QVERIFY(!watch.Watching());
    }

    void tickedWatchFollowsTheGameAndSavesEachBadge()
    {
        ws->Write(log, CrLf({At("20:30:00", "Welcome to City of Heroes, Night Owl")}));
        Start();
        QTest::mouseClick(form->Watch().watchButton, Qt::LeftButton);
        QVERIFY(form->Watch().Watching());
        QCOMPARE(WatchKey(WatchingKey), std::string("1"));
        QCOMPARE(form->Watch().statusLabel->text(), QStringLiteral("chatlog 2026-12-17.txt \u2013 Night Owl"));
        QCOMPARE(form->Watch().statusLabel->toolTip(),
                 QString::fromStdString(hl::test::Native(ws->Path(log))) + QStringLiteral("\nNight Owl"));

        Append(At("20:31:22", "Congratulations! You earned the Alpha badge.\r\n"));
        // The watch's own thread notices the write: wait for the line.
        QTRY_VERIFY_WITH_TIMEOUT(PaneLines().contains("20:31:22  Night Owl earned Alpha Medal (History)"), 30000);
        QCOMPARE(ws->Read("Out/Night Owl.txt"), std::string("Alpha Medal\r\n"));
        QCOMPARE(PaneLines().first(), QStringLiteral("Watching ") + QString::fromStdString(hl::test::Native(ws->Path(log))));

        QTest::mouseClick(form->Watch().watchButton, Qt::LeftButton);
        QVERIFY(!form->Watch().Watching());
        QCOMPARE(WatchKey(WatchingKey), std::string("0"));
        QCOMPARE(form->Watch().statusLabel->text(), QString());
        // The program's own section reads as before.
        hl::SettingsStore store;
        store.LoadStoredValues();
        QCOMPARE(store.FindStoredValue("OutputDirectory")->Value, ws->Path("Out"));
    }

    // OK in Options with another chat log directory that holds no log yet:
    // the pane's last "Watching" line names it, not the old folder's file.
    void anotherEmptyChatLogDirectoryIsSaid()
    {
        ws->Write(log, CrLf({At("20:30:00", "Welcome to City of Heroes, Night Owl")}));
        ws->MakeDirectory("Other");
        Start();
        QTest::mouseClick(form->Watch().watchButton, Qt::LeftButton);
        QVERIFY(form->Watch().Watching());
        QVERIFY(PaneLines().contains(QStringLiteral("Watching ") + QString::fromStdString(hl::test::Native(ws->Path(log)))));
        script.Then([this](QDialog& d) {
            auto& options = dynamic_cast<OptionsDialog&>(d);
            ShowForInput(options);
            options.chatLogDirEdit->setText(QString::fromStdString(ws->Path("Other")));
            return Click(options, options.okButton);
        });
        QTest::mouseClick(form->optionsButton, Qt::LeftButton);
        QVERIFY(script.Done());
        QVERIFY(form->Watch().Watching());
        QCOMPARE(PaneLines().last(),
                 QStringLiteral("Watching ") + QString::fromStdString(ws->Path("Other")) + QStringLiteral(" (no chat log in it yet)"));
        // A log that comes there is followed and said as usual.
        ws->Write("Other/chatlog 2026-12-18.txt", CrLf({"2026-12-18 10:00:00 Welcome to City of Heroes, Night Owl"}));
        form->Watch().TakeNewLines(true);
        QVERIFY2(PaneLines().contains(QStringLiteral("Watching ")
                                      + QString::fromStdString(hl::test::Native(ws->Path("Other/chatlog 2026-12-18.txt")))),
                 qPrintable(PaneLines().join('|')));
        form->Watch().SetWatching(false);
    }

    // Two game accounts: the second account's folder is followed too, with
    // its own character; a badge in each goes to that account's character.
    void watchFollowsEveryAccountsFolder()
    {
        ws->MakeDirectory("Alt");
        hl::SettingsStore().WriteSectionSetting("ScanPositions", "ChatLogDirectory2", ws->Path("Alt"));
        const std::string altLog = "Alt/chatlog 2026-12-17.txt";
        ws->Write(log, CrLf({At("20:30:00", "Welcome to City of Heroes, Night Owl")}));
        ws->Write(altLog, CrLf({At("20:30:05", "Welcome to City of Heroes, Rex")}));
        Start();
        QTest::mouseClick(form->Watch().watchButton, Qt::LeftButton);
        QVERIFY(form->Watch().Watching());
        {
            std::ofstream out(ws->Path(altLog), std::ios::binary | std::ios::app);
            out << At("20:31:00", "Congratulations! You earned the Alpha badge.\r\n");
        }
        QTRY_VERIFY_WITH_TIMEOUT(PaneLines().contains("20:31:00  Rex earned Alpha Medal (History)"), 30000);
        Append(At("20:32:00", "Congratulations! You earned the Beta badge.\r\n"));
        QTRY_VERIFY_WITH_TIMEOUT(ws->Exists("Out/Night Owl.txt") && ws->Read("Out/Night Owl.txt") == "Beta Medal\r\n",
                                 30000);
        QCOMPARE(ws->Read("Out/Rex.txt"), std::string("Alpha Medal\r\n"));
        QTest::mouseClick(form->Watch().watchButton, Qt::LeftButton);
        QVERIFY(!form->Watch().Watching());
        QCOMPARE(hl::SettingsStore().ReadStringSetting("lasthero", ""), std::string("Night Owl"));
        QCOMPARE(hl::SettingsStore().ReadSectionSetting("ScanPositions", ws->Path("Alt"), ""),
                 std::string("2026,12,17,Rex,"));
    }

    void watchTickedAtTheLastEndStartsAgain()
    {
        ws->Write(log, CrLf({At("20:30:00", "Welcome to City of Heroes, Night Owl"),
                             At("20:30:01", "Congratulations! You earned the Beta badge.")}));
        hl::SettingsStore().WriteSectionSetting(WatchSection, WatchingKey, "1");
        Start();
        QVERIFY(form->Watch().watchButton->isChecked());
        QVERIFY(form->Watch().Watching());
        QCOMPARE(ws->Read("Out/Night Owl.txt"), std::string("Beta Medal\r\n"));
        QVERIFY(PaneLines().contains("20:30:01  Night Owl earned Beta Medal (Exploration, Atlas Park: 0 left in the zone)"));
        form->close();
        QVERIFY(!form->Watch().Watching());
        // Closing the window ends the watch but keeps it ticked for the next start.
        QCOMPARE(WatchKey(WatchingKey), std::string("1"));
    }

    void orphansAreOfferedWhenTheWatchEnds()
    {
        ws->Write("Out/Alice.txt", "Zeta\r\n");
        ws->Write(log, CrLf({At("19:00:00", "Congratulations! You earned the Alpha badge.")}));
        Start();
        QTest::mouseClick(form->Watch().watchButton, Qt::LeftButton);
        QVERIFY(PaneLines().contains("19:00:00  Alpha Medal earned before any login: kept as an orphan (History)"));
        QStringList offered;
        script.Then([&offered](QDialog& d) {
            auto& selector = dynamic_cast<OrphanBadgeSelector&>(d);
            ShowForInput(selector);
            for (int i = 0; i < selector.orphanBadgeList->count(); ++i)
                offered << selector.orphanBadgeList->item(i)->text();
            selector.characterList->setCurrentItem(selector.characterList->findItems("Alice", Qt::MatchExactly).first());
            return Click(selector, selector.okButton);
        });
        QTest::mouseClick(form->Watch().watchButton, Qt::LeftButton);
        QVERIFY(script.Done());
        QCOMPARE(offered, QStringList{"Alpha Medal"});
        QCOMPARE(ws->Read("Out/Alice.txt"), std::string("Alpha Medal\r\nZeta\r\n"));
        QCOMPARE(PaneLines().mid(PaneLines().size() - 2),
                 (QStringList{"Adding orphaned badges to Alice", "Stopped watching"}));
    }

    // A problem is said once, stands in the status until it is over, and its
    // end is said too; a watch started again by Options OK on the same
    // directories says neither the file nor the problem again.
    void problemsAreSaidOnceAndTheirEndToo()
    {
        ws->Write(log, CrLf({At("20:30:00", "Welcome to City of Heroes, Night Owl")}));
        Start();
        WatchControl& watch = WatchABadgeForABlockedList();
        const QString listPath = QString::fromStdString(hl::test::Native(ws->Path("Out/Night Owl.txt")));
        const QString problem =
            QStringLiteral("Unable to create file \"") + listPath + QStringLiteral("\": its new badges are kept and tried again");
        QCOMPARE(watch.statusLabel->text(), QStringLiteral("Watch: ") + problem);

        script.Then([](QDialog& d) {
            auto& options = dynamic_cast<OptionsDialog&>(d);
            ShowForInput(options);
            return Click(options, options.okButton);
        });
        QTest::mouseClick(form->optionsButton, Qt::LeftButton);
        QVERIFY(script.Done());
        QVERIFY(watch.Watching());
        QCOMPARE(watch.statusLabel->text(), QStringLiteral("Watch: ") + problem);
        QCOMPARE(PaneLines().count(QStringLiteral("Watching ") + QString::fromStdString(hl::test::Native(ws->Path(log)))), 1);
        QCOMPARE(PaneLines().count(QStringLiteral("Watch: ") + problem), 1);

        std::filesystem::remove(ws->Path("Out/Night Owl.txt"));
        watch.TakeNewLines(true);
        QCOMPARE(ws->Read("Out/Night Owl.txt"), std::string("Alpha Medal\r\n"));
        QCOMPARE(PaneLines().last(), QStringLiteral("Watch: The kept badges are saved to \"") + listPath + "\"");
        QCOMPARE(watch.statusLabel->text(), QStringLiteral("chatlog 2026-12-17.txt \u2013 Night Owl"));

#ifndef _WIN32
        // (On Windows a folder that the watch holds open stays until the
        // watch lets it go: it cannot be taken away under it like this.)
        // The chat log folder goes: said once, and the file is no longer named.
        const std::string kept = ws->Read(log);
        std::error_code removal;
        std::filesystem::remove_all(ws->Path("Logs"), removal);
        QVERIFY2(!std::filesystem::exists(ws->Path("Logs")), removal.message().c_str());
        watch.TakeNewLines(true);
        watch.TakeNewLines(true);
        const QString folder = QString::fromStdString(ws->Path("Logs"));
        const QString gone = QStringLiteral("The chat log directory \"") + folder + QStringLiteral("\" is missing");
        QCOMPARE(PaneLines().count(QStringLiteral("Watch: ") + gone), 1);
        QCOMPARE(watch.statusLabel->text(), QStringLiteral("Watch: ") + gone);
        ws->MakeDirectory("Logs");
        ws->Write(log, kept);
        watch.TakeNewLines(true);
        QCOMPARE(PaneLines().count(QStringLiteral("Watch: The chat log directory \"") + folder + QStringLiteral("\" is back")), 1);
        QCOMPARE(watch.statusLabel->text(), QStringLiteral("chatlog 2026-12-17.txt \u2013 Night Owl"));
#endif

        QTest::mouseClick(watch.watchButton, Qt::LeftButton);
        QCOMPARE(PaneLines().last(), QStringLiteral("Stopped watching"));
        QCOMPARE(watch.statusLabel->text(), QString());
    }

    // The report on show is shown again when its list changes, whoever
    // changes it: here the watch saves at last the badges it kept while the
    // list could not be written.
    void keptBadgesSavedLaterShowInTheReport()
    {
        ws->Write(log, CrLf({At("20:30:00", "Welcome to City of Heroes, Night Owl")}));
        ws->Write("Out/Night Owl.txt", "Beta Medal\r\n");
        Start();
        form->LoadReportFile(ws->Path("Out/Night Owl.txt"));
        QCOMPARE(PaneLines().value(0), QStringLiteral("Loaded 1 badges for Night Owl"));
        WatchControl& watch = WatchABadgeForABlockedList();
        QVERIFY(watch.statusLabel->text().contains(QStringLiteral("its new badges are kept")));
        QCoreApplication::processEvents();
        QVERIFY(PaneLines().contains(QStringLiteral("Loaded 1 badges for Night Owl")));

        std::filesystem::remove(ws->Path("Out/Night Owl.txt"));
        ws->Write("Out/Night Owl.txt", "Beta Medal\r\n");
        watch.TakeNewLines(true);
        QCOMPARE(ws->Read("Out/Night Owl.txt"), std::string("Alpha Medal\r\nBeta Medal\r\n"));
        QTRY_COMPARE_WITH_TIMEOUT(PaneLines().value(0), QStringLiteral("Loaded 2 badges for Night Owl"), 20000);
        QTest::mouseClick(watch.watchButton, Qt::LeftButton);
    }

    void trayNotificationChoiceIsKept()
    {
        Start();
        QVERIFY(!form->Watch().trayAction->isChecked());
        // Offered only where the desktop has a tray; the tooltip says why not.
        const bool tray = QSystemTrayIcon::isSystemTrayAvailable();
        QCOMPARE(form->Watch().trayAction->isEnabled(), tray);
        QCOMPARE(form->Watch().trayAction->toolTip() == QStringLiteral("This desktop has no system tray"), !tray);
        form->Watch().trayAction->setChecked(true);
        QCOMPARE(WatchKey(TrayNotificationKey), std::string("1"));
        app.reset();
        Start();
        QVERIFY(form->Watch().trayAction->isChecked());
    }
};

QTEST_MAIN(WatchControlTest)
#include "WatchControlTest.moc"
