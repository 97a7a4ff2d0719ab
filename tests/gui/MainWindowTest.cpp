// The main window as the program starts it: its controls and their first
// state, the anchors when the window is resized, and the actions driven
// through the real widgets against the engine, with the user's part in the
// modal dialogs played by a script.
#include "GuiTestSupport.h"
#include "text/FileSystem.h"

#include "app/ApplicationObjects.h"
#include "widgets/ErrorBox.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/OptionsDialog.h"
#include "mainwindow/OrphanBadgeSelector.h"
#include "mainwindow/WatchControl.h"

#include "badgedb/BadgeDatabase.h"
#include "host/EngineError.h"
#include "settings/SettingsStore.h"
#include "support/TestWorkspace.h"
#include "tracker/Gzip.h"

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressDialog>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScrollBar>
#include <QSignalSpy>
#include <QToolButton>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string_view>

using namespace hl::gui;
using hl::gui::test::Click;
using hl::gui::test::ExpectedErrorText;
using hl::gui::test::FileChoice;
using hl::gui::test::ModalScript;
using hl::gui::test::StoreDirectories;
using hl::gui::test::NextInFocusChain;
using hl::gui::test::ShowForInput;
using hl::test::ChatLine;
using hl::test::CrLf;

namespace {

// The popup windows on screen (completion lists, menus).
QList<QWidget*> VisiblePopups()
{
    QList<QWidget*> popups;
    // topLevelWidgets() also returns hidden windows, such as the popup of a completer at rest, so
    // visibility is tested as well. windowType() is the type without the hint flags, which lets it
    // be compared with Qt::Popup directly.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->windowType() == Qt::Popup)
            popups << w;
    }
    return popups;
}

// Puts a click on `button` into the program's event queue, as the window
// system hands over a click that the user made while the program was busy.
void QueueClick(QWidget* button)
{
    // A mouse event carries its position twice, in the button's own coordinates and on the screen.
    // The centre is used so that the click lands inside the button whatever its size.
    const QPointF at = QRectF(button->rect()).center();
    const QPointF global = button->mapToGlobal(at);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // A mouse event's buttons() gives the state after the event: the left button is down
        // during the press and no longer counted in the release.
        const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        // postEvent() takes ownership of the event and deletes it after delivery, so it must come
        // from new and must not be deleted here. Nothing is delivered before control returns to an
        // event loop or processEvents().
        QCoreApplication::postEvent(button, new QMouseEvent(type, at, global, Qt::LeftButton, held, Qt::NoModifier));
    }
}

// The keyboard counterpart of QueueClick: it posts the press and the release and returns before
// either is delivered. Both are needed, because a Qt button goes down on the press of Space and
// clicks on its release.
void QueueKey(QWidget* widget, Qt::Key key)
{
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
        QCoreApplication::postEvent(widget, new QKeyEvent(type, key, Qt::NoModifier));
}

// The program, as a child process of a test: OK in Options with these two
// directories, then "options ok" on standard output, then the event loop
// until the process is ended.
constexpr const char* OptionsOkThenWaitArgument = "--options-ok-then-wait";

// Runs in the child process that optionsOkSurvivesTheEndOfTheProcess starts. The modal hook is
// replaced by a lambda that fills in the dialog and presses OK, so the click on the Options button
// returns once the dialog has been handled. The exit code is 2 when the window never shows; the
// parent prints that code when its check fails.
int OptionsOkThenWait(const QString& chatLog, const QString& output)
{
    // Keeps the event loop at the end running even if a window closes: this process is meant to
    // live until its parent ends it.
    QApplication::setQuitOnLastWindowClosed(false);
    ApplicationObjects objects;
    MainWindow& window = *objects.mainWindow;
    window.Hooks().runModal = [&](QDialog& d) {
        auto& options = dynamic_cast<OptionsDialog&>(d);
        ShowForInput(options);
        options.chatLogDirEdit->setText(chatLog);
        options.outputDirEdit->setText(output);
        return Click(options, options.okButton);
    };
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 2;
    QTest::mouseClick(window.optionsButton, Qt::LeftButton);
    // The line must come after the click has returned. The parent ends this process as soon as it
    // reads it, and then expects the directories to be in the file already.
    std::fputs("options ok\n", stdout);
    // Standard output is a pipe here and therefore buffered; without the flush the line would stay
    // in the buffer while exec() runs, and the parent would wait in vain.
    std::fflush(stdout);
    return QApplication::exec();
}

} // namespace

// Qt Test calls init() before and cleanup() after each test function and each of its data rows, so
// every run has its own workspace, script and program objects. A test writes its files first, then
// calls Start(), queues the answers to dialogs and last clicks the real widgets. Answers must be
// queued before the click, since the click does not return until the dialog it opens has been
// answered.
class MainWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<hl::test::TestWorkspace> ws;
    // Owns the window and the other program objects. It is empty until Start() and is emptied
    // again in cleanup().
    std::unique_ptr<ApplicationObjects> app;
    // Points into `app` and owns nothing; valid from Start() until cleanup() resets `app`.
    MainWindow* form = nullptr;
    // The user's part in modal dialogs: steps queued with Then() receive the dialog and return its
    // result. Seen() holds the titles of the dialogs shown, including the Options dialog that
    // SetDirectories opens.
    ModalScript script;
    // The user's part in file dialogs. `answer` is the file chosen, or empty for Cancel; the call
    // count and the title and directory seen are kept for the checks.
    FileChoice fileChoice;
    // How often the program asked to be ended. The hook set in Start() counts instead of ending
    // the process, so a test goes on after Abort and can look at what was left behind.
    int aborts = 0;

    // Starts the program's objects in the workspace and shows the window.
    void Start()
    {
        // Files and settings that the program is to find at its start must be in the workspace
        // before this call; formShowRestoresAndFormCloseSaves, for one, stores its directories
        // first.
        app = std::make_unique<ApplicationObjects>();
        form = app->mainWindow.get();
        // The hooks are set before show(), so that a dialog opened while the window appears would
        // already meet the script instead of waiting for a person.
        form->Hooks().runModal = script.Runner();
        form->Hooks().runFileDialog = fileChoice.Runner();
        form->Hooks().abortProgram = [this] { ++aborts; };
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
    }

    QStringList PaneLines() { return form->Pane().Lines(); }

    // A step for the orphan selector: choose `name` and confirm.
    static ModalScript::Step ChooseCharacter(const QString& name)
    {
        // The name is captured by value: the step runs later, when the dialog opens, long after
        // this function has returned.
        return [name](QDialog& d) {
            auto& selector = dynamic_cast<OrphanBadgeSelector&>(d);
            ShowForInput(selector);
            const auto found = selector.characterList->findItems(name, Qt::MatchExactly);
            // A name that is not offered cancels the dialog, so that the test fails on its later
            // comparisons instead of hanging in an open dialog.
            if (found.isEmpty())
                return Click(selector, selector.cancelButton);
            selector.characterList->setCurrentItem(found.first());
            return Click(selector, selector.okButton);
        };
    }

    // A step for the error box that remembers its text and presses `button`.
    static ModalScript::Step AnswerError(QString* text, QMessageBox::StandardButton button)
    {
        // The text goes to the caller's variable through the pointer, so that variable must
        // outlive the click that opens the box. The cast to a reference throws when the step meets
        // a dialog of another kind.
        return [text, button](QDialog& d) {
            auto& box = dynamic_cast<QMessageBox&>(d);
            *text = box.text();
            ShowForInput(box);
            return Click(box, box.button(button));
        };
    }

    // A step for the Options dialog: types the two texts and presses OK, or
    // Cancel when `ok` is false. Remembers the texts the dialog opened with.
    static ModalScript::Step AnswerOptions(QString chatLog, QString output, bool ok = true,
                                           QStringList* openedWith = nullptr)
    {
        // Capturing by value copies both texts and the pointer `openedWith`. The list it points to
        // stays the caller's and must still exist when the dialog opens.
        return [=](QDialog& d) {
            auto& options = dynamic_cast<OptionsDialog&>(d);
            // Read before the two setText() calls below, which would overwrite what the dialog
            // opened with.
            if (openedWith)
                *openedWith = {options.chatLogDirEdit->text(), options.outputDirEdit->text()};
            ShowForInput(options);
            options.chatLogDirEdit->setText(chatLog);
            options.outputDirEdit->setText(output);
            return Click(options, ok ? options.okButton : options.cancelButton);
        };
    }

    // Sets both directories through the Options dialog.
    void SetDirectories(const std::string& chatLog, const std::string& output)
    {
        // Takes the user's route, so OK also writes the settings file. Both directories must
        // exist: a missing chat log directory keeps the dialog open, and a missing output
        // directory raises a question this step does not answer.
        script.Then(AnswerOptions(QString::fromStdString(chatLog), QString::fromStdString(output)));
        QTest::mouseClick(form->optionsButton, Qt::LeftButton);
        QCOMPARE(form->Dirs().ChatLogDir, chatLog);
        QCOMPARE(form->Dirs().OutputDir, output);
    }

    // Reads the settings file through a new store rather than through the window's own, so the
    // result is what is on disk and not what the running program holds in memory.
    static std::pair<std::string, std::string> StoredDirectories()
    {
        hl::SettingsStore store;
        store.LoadStoredValues();
        return {store.FindStoredValue("ChatLogDirectory")->Value, store.FindStoredValue("OutputDirectory")->Value};
    }

private slots:
    // Tests close dialogs and the main window. By default, closing the last window makes the
    // application quit, which would disturb the event loops of the tests that follow.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void init()
    {
        // The two badges are the default database. Tests that need other types, hints or more
        // badges write their own over it before they call Start().
        ws = std::make_unique<hl::test::TestWorkspace>();
        ws->WriteBadgeDatabase({{"Alpha", "Alpha Medal", "History", "", ""},
                                {"Beta", "Beta Medal", "Exploration", "", ""}});
        // Steps left over from the last test would otherwise answer this one's dialogs, and its
        // Seen() list and call counts would carry over.
        script = ModalScript();
        fileChoice = FileChoice();
        aborts = 0;
    }

    void cleanup()
    {
        // Fails the test when a dialog came up for which the script had no step, even if the test
        // itself did not look.
        QCOMPARE(script.Unexpected(), 0);
        // The program goes before its workspace, so that its objects are destroyed while their
        // files and directories still exist. `form` would point at a destroyed window after this
        // and is therefore cleared.
        app.reset();
        form = nullptr;
        ws.reset();
    }

    void startupState()
    {
        Start();
        QCOMPARE(form->objectName(), QStringLiteral("Form1"));
        QCOMPARE(form->windowTitle(), QStringLiteral("Honor Ledger"));
        // The designed client area, and the status bar below it.
        QCOMPARE(form->size(), QSize(845, 550 + form->statusBar->height()));
        // The designed client area is 845 by 550 pixels, so the bar starts at y = 550. Its height
        // depends on style and font and is therefore taken from the bar itself.
        QCOMPARE(form->statusBar->geometry(), QRect(0, 550, 845, form->statusBar->height()));
        QVERIFY(!app->badgeDatabase->Connected());
        QVERIFY(!app->optionsDialog->isVisible());
        QCOMPARE(app->optionsDialog->parentWidget(), form);

        // The order of the rows is part of the test: the loop below checks that Tab goes from each
        // row to the next. A new control belongs at the place where Tab reaches it.
        const struct {
            QWidget* widget;
            const char* name;
            QRect rect;
            const char* caption;
            const char* hint;
        } controls[] = {
            // In the order Tab visits them.
            {form->scanButton, "BitBtn1", {0, 8, 48, 38}, "", "Read in all new chatlog files"},
            {form->parseButton, "Button1", {50, 8, 110, 40}, "&Parse Chatfile", "Load in and parse chatlog file"},
            {form->reportButton, "Button2", {168, 8, 110, 41}, "&Load Report",
             "Load list of badges for character and list badges needed"},
            {form->badgeTypeList, "ComboBox1", {288, 8, 225, 28}, "", ""},
            {form->Watch().watchButton, "WatchButton", {653, 8, 84, 38}, "&Watch",
             "Import each badge while the game is played"},
            {form->optionsButton, "Button3", {745, 8, 94, 39}, "&Options", ""},
            {form->outputText, "Memo1", {2, 54, 837, 490}, "", ""},
        };
        for (const auto& c : controls) {
            QCOMPARE(c.widget->objectName(), QString::fromLatin1(c.name));
            QCOMPARE(c.widget->geometry(), c.rect);
            QCOMPARE(c.widget->toolTip(), QString::fromLatin1(c.hint));
            // The cast gives null for the badge type list and the text pane, which have no
            // caption; their geometry and hint are checked all the same.
            if (auto* button = qobject_cast<QPushButton*>(c.widget))
                QCOMPARE(button->text(), QString::fromLatin1(c.caption));
        }
        // Seven rows make six neighbouring pairs, so the loop stops one short of the end. The step
        // out of the last row, from the pane to the Characters button, is checked after it.
        for (size_t i = 0; i + 1 < std::size(controls); ++i)
            QCOMPARE(NextInFocusChain(controls[i].widget), controls[i + 1].widget);
        QCOMPARE(NextInFocusChain(form->outputText), static_cast<QWidget*>(form->charactersButton));
        // Space at the start presses Parse Chatfile.
        form->activateWindow();
        // Without an active window QApplication::focusWidget() is null, so the check of the first
        // focus has to wait for this.
        QVERIFY(QTest::qWaitForWindowActive(form));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form->parseButton));

        QVERIFY(form->outputText->isEnabled());
        QVERIFY(form->outputText->isReadOnly());
        QCOMPARE(form->outputText->lineWrapMode(), QPlainTextEdit::NoWrap);
        QVERIFY(PaneLines().isEmpty());

        const QStringList types{"Select Badge Type", "Accolade", "Accomplishment", "Achievement", "Architect",
                                "Consignment", "Day Job", "Defeat", "Exploration", "Event", "Gladiator",
                                "History", "Invention", "Ouroboros", "PVP", "Veteran"};
        // Compared before the loop, so that a shorter list fails here with a plain message rather
        // than on its missing texts.
        QCOMPARE(form->badgeTypeList->count(), types.size());
        for (int i = 0; i < types.size(); ++i)
            QCOMPARE(form->badgeTypeList->itemText(i), types[i]);
        // No entry is chosen, not even the first, and the list is disabled: there is nothing to
        // list before a report has been loaded.
        QCOMPARE(form->badgeTypeList->currentIndex(), -1);
        QVERIFY(!form->badgeTypeList->isEnabled());
        QVERIFY(!form->badgeTypeList->isEditable());

        QVERIFY(form->scanButton->text().isEmpty());
        QCOMPARE(form->scanButton->iconSize(), QSize(16, 16));
        QVERIFY(!form->scanButton->icon().isNull());

        QCOMPARE(form->chatFileDialog->objectName(), QStringLiteral("OpenChatDialog"));
        QCOMPARE(form->chatFileDialog->windowTitle(), QStringLiteral("Open Chat Log File"));
        QCOMPARE(form->reportFileDialog->windowTitle(), QStringLiteral("Open existing file"));
        for (QFileDialog* dialog : {form->chatFileDialog, form->reportFileDialog}) {
            QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFile);
            QCOMPARE(dialog->defaultSuffix(), QStringLiteral("txt"));
            QCOMPARE(dialog->viewMode(), QFileDialog::Detail);
        }
        // Parse Chatfile takes Badger's exports too.
        QCOMPARE(form->chatFileDialog->nameFilters(),
                 (QStringList{"Chat logs, build files and Badger exports (*.txt *.json *.gz)", "Text files (*.txt)",
                              "Badger exports (*.json *.gz)", "All files (*)"}));
        QCOMPARE(form->reportFileDialog->nameFilters(), (QStringList{"Text files (*.txt)", "All files (*)"}));
    }

    // Alt with the underlined letter presses each button of the window (Alt+S
    // the scan's picture button); the captions read as before.
    void altAndTheUnderlinedLetterPressEachButton_data()
    {
        // The button is named by its object name, because the test looks it up with findChild()
        // among the window's children.
        QTest::addColumn<QString>("button");   // object name
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("shown");    // the caption without its mark
        // The scan button shows a picture and no caption, so its text is empty and there is no
        // letter to underline; the test skips the check for a single mark in that row.
        QTest::newRow("scan") << "BitBtn1" << int(Qt::Key_S) << "";
        QTest::newRow("Parse Chatfile") << "Button1" << int(Qt::Key_P) << "Parse Chatfile";
        QTest::newRow("Load Report") << "Button2" << int(Qt::Key_L) << "Load Report";
        QTest::newRow("Watch") << "WatchButton" << int(Qt::Key_W) << "Watch";
        QTest::newRow("Options") << "Button3" << int(Qt::Key_O) << "Options";
        QTest::newRow("Characters") << "CharactersButton" << int(Qt::Key_C) << "Characters";
    }

    void altAndTheUnderlinedLetterPressEachButton()
    {
        QFETCH(QString, button);
        QFETCH(int, key);
        QFETCH(QString, shown);
        Start();
        auto* pressed = form->findChild<QAbstractButton*>(button);
        QVERIFY(pressed);
        // text() returns a copy, so removing the mark here leaves the button's own caption as it
        // is.
        QCOMPARE(pressed->text().remove(QLatin1Char('&')), shown);
        if (!shown.isEmpty())
            QCOMPARE(pressed->text().count(QLatin1Char('&')), 1);
        // Alt+O opens the Options dialog, so the step that cancels it must be waiting before the
        // key is pressed.
        if (button == QStringLiteral("Button3"))
            script.Then(AnswerOptions(QString(), QString(), false));
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form));
        // The spy is connected before the key press, or it would miss the click it is to count.
        QSignalSpy clicks(pressed, &QAbstractButton::clicked);
        // The key goes to the window and not to the button, so the button can be reached through
        // its shortcut alone.
        QTest::keyClick(form, static_cast<Qt::Key>(key), Qt::AltModifier);
        // A shortcut presses its button as a click does, shown for a moment.
        QTRY_COMPARE(clicks.count(), 1);
        // Alt+W can have started a watch. It is stopped here, before cleanup() removes the
        // directories it would follow.
        if (form->Watch().Watching())
            form->Watch().SetWatching(false);
    }

    // Tab visits the controls as they stand on the screen: left to right,
    // then the next row down.
    void tabFollowsTheScreen()
    {
        Start();
        QWidget* first = form->scanButton;
        QWidget* w = first;
        // Counts the steps from one control to the next, not the controls. The limit of 20 ends
        // the walk if the focus chain should never lead back to the scan button.
        int visited = 0;
        do {
            QWidget* next = NextInFocusChain(w);
            // The walk ends where the chain leaves this window or comes round to its start; `w`
            // then still holds the last control reached.
            if (next->window() != form || next == first)
                break;
            // Positions are taken relative to the window, since controls with different parents,
            // such as those in the status bar, cannot be compared by their own coordinates.
            const QRect a(w->mapTo(form, QPoint()), w->size());
            const QRect b(next->mapTo(form, QPoint()), next->size());
            // Two controls share a row when their vertical extents overlap. The scan button spans
            // y 8 to 45 and Parse Chatfile 8 to 47, so they do, and the next must lie further
            // right (50 > 0). Options ends at y 46 and the pane starts at 54: another row, so the
            // pane must lie lower.
            const bool sameRow = b.top() < a.bottom() && a.top() < b.bottom();
            QVERIFY2(sameRow ? b.left() > a.left() : b.top() > a.top(),
                     qPrintable(w->objectName() + QStringLiteral(" then ") + next->objectName()));
            w = next;
            ++visited;
        } while (visited < 20);
        // Every control of the window on the way, the status bar's button last.
        QCOMPARE(w, static_cast<QWidget*>(form->charactersButton));
        // Eight controls, the seven in the table of startupState() and the Characters button, are
        // seven steps apart.
        QCOMPARE(visited, 7);
    }

    void resizingMovesAnchoredControls()
    {
        Start();
        // The controls at the left keep their places through the whole test, so their first
        // geometry is the expected one later; that of Watch is the base from which its shifts are
        // counted.
        const QRect button1 = form->parseButton->geometry();
        const QRect button2 = form->reportButton->geometry();
        const QRect combo = form->badgeTypeList->geometry();
        const QRect bitBtn = form->scanButton->geometry();
        const QRect watch = form->Watch().watchButton->geometry();
        const QSize designed = form->size();
        // 120 wider and 70 taller. The pane takes up both, 837 + 120 = 957 by 490 + 70 = 560,
        // while Options and Watch keep their sizes and move right by 120, Options from 745 to 865.
        form->resize(designed + QSize(120, 70));
        // The new layout may arrive with a later event, so this first check waits for it; the ones
        // that follow can then read the geometry at once.
        QTRY_COMPARE(form->outputText->geometry(), QRect(2, 54, 837 + 120, 490 + 70));
        QCOMPARE(form->optionsButton->geometry(), QRect(745 + 120, 8, 94, 39));
        QCOMPARE(form->parseButton->geometry(), button1);
        QCOMPARE(form->reportButton->geometry(), button2);
        QCOMPARE(form->badgeTypeList->geometry(), combo);
        QCOMPARE(form->scanButton->geometry(), bitBtn);
        QCOMPARE(form->Watch().watchButton->geometry(), watch.translated(120, 0));
        QCOMPARE(form->statusBar->geometry(), QRect(0, 550 + 70, 845 + 120, form->statusBar->height()));

        // Counted from the designed size, not from the enlarged one: the pane becomes 737 by 390
        // and Options moves to x = 645.
        form->resize(designed - QSize(100, 100));
        QTRY_COMPARE(form->outputText->geometry(), QRect(2, 54, 837 - 100, 490 - 100));
        QCOMPARE(form->optionsButton->geometry(), QRect(745 - 100, 8, 94, 39));
        QCOMPARE(form->badgeTypeList->geometry(), combo);
        // Narrower, the badge type list gives way to Watch.
        form->resize(form->minimumWidth(), designed.height());
        // Options keeps its distance from the right edge, so it moves left by what the window
        // loses. With a minimum width of 700, for example, that would be 145 pixels and x = 600.
        QTRY_COMPARE(form->optionsButton->geometry(), QRect(745 - (845 - form->minimumWidth()), 8, 94, 39));
        QCOMPARE(form->Watch().watchButton->geometry(), watch.translated(form->minimumWidth() - 845, 0));
        // QRect::right() is the last column inside the rectangle, so a difference of 9 leaves 8
        // free pixels between the list and Watch. At the designed width they are far apart: the
        // list ends at 512 and Watch starts at 653.
        QCOMPARE(form->badgeTypeList->geometry().right(), form->Watch().watchButton->geometry().left() - 9);
        QVERIFY(form->badgeTypeList->width() < combo.width());
    }

    // Enter (either key) on a focused button presses it, as Space does.
    void enterPressesTheFocusedButton_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        for (const char* name : {"Button1", "Button2", "Button3", "WatchButton"}) {
            QTest::addRow("%s Return", name) << name << int(Qt::Key_Return);
            QTest::addRow("%s Enter", name) << name << int(Qt::Key_Enter);
        }
    }

    void enterPressesTheFocusedButton()
    {
        QFETCH(QString, button);
        QFETCH(int, key);
        ws->MakeDirectory("Logs");
        Start();
        auto* pressed = form->findChild<QPushButton*>(button);
        QVERIFY(pressed != nullptr);
        // Queued for every row but used in the Options rows alone; in the others it stays in the
        // queue, so this test checks Unexpected() and not Done().
        script.Then([](QDialog& d) { return Click(d, dynamic_cast<OptionsDialog&>(d).cancelButton); });
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form));
        pressed->setFocus();
        // The key press is sent to the button, which acts as the focused one once the focus has
        // really arrived, hence the wait.
        QTRY_VERIFY(pressed->hasFocus());
        // The Enter key of the number block arrives with the keypad modifier, as it does from a
        // real keyboard.
        QTest::keyClick(pressed, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        // Each button shows its press in another way: Options opens its dialog, Watch starts
        // watching, and Parse Chatfile and Load Report each open one file dialog.
        if (button == QStringLiteral("Button3"))
            QCOMPARE(script.Seen(), QStringList{"Options"});
        else if (button == QStringLiteral("WatchButton"))
            QVERIFY(form->Watch().Watching());
        else
            QCOMPARE(fileChoice.calls, 1);
        QCOMPARE(script.Unexpected(), 0);
    }

    void parseChatfileImportsTheChosenFile()
    {
        ws->MakeDirectory("Logs");
        ws->MakeDirectory("Out");
        // The welcome line names the character who gets the badges after it. Alpha is in the
        // database; Gamma is not, which brings up the error line and the name stored as it stands
        // in the chat.
        ws->Write("Logs/chat.txt", CrLf({ChatLine("Welcome to City of Heroes, Rex"),
                                        ChatLine("Congratulations! You earned the Alpha badge."),
                                        ChatLine("Congratulations! You earned the Gamma badge.")}));
        Start();
        QVERIFY(form->Dirs().ChatLogDir.empty());

        fileChoice.answer = QString::fromStdString(ws->Path("Logs/chat.txt"));
        QTest::mouseClick(form->parseButton, Qt::LeftButton);
        QCOMPARE(fileChoice.calls, 1);
        QCOMPARE(fileChoice.seenTitle, QStringLiteral("Open Chat Log File"));
        // The error about Gamma stands above the import's own lines, and Gamma is still imported.
        // In the list file Alpha becomes its database title "Alpha Medal", while Gamma keeps its
        // chat name.
        QCOMPARE(PaneLines(), (QStringList{"ERROR Gamma badge not found.", "Starting badges for Rex", "Alpha",
                                           "Gamma"}));
        // No output directory set: the lists live in the working directory.
        QCOMPARE(ws->Read("Rex.txt"), std::string("Alpha Medal\r\nGamma\r\n"));
        // The import has closed its database connection again. A loaded report leaves it open, as
        // loadReportThenBadgeTypes() shows.
        QVERIFY(!app->badgeDatabase->Connected());
        QVERIFY(form->outputText->isEnabled());
    }

    void cancellingTheChatDialogKeepsThePane()
    {
        Start();
        // A line of the test's own: had the click cleared the pane before the dialog was answered,
        // it would be gone.
        form->Pane().AppendOutputLine("kept");
        // An empty answer stands for Cancel in the file dialog.
        fileChoice.answer.reset();
        QTest::mouseClick(form->parseButton, Qt::LeftButton);
        QCOMPARE(fileChoice.calls, 1);
        QCOMPARE(PaneLines(), QStringList{"kept"});
    }

    // Each file dialog opens in its folder with no name left from a file
    // chosen before in another folder (which Open would look for there).
    void fileDialogsOpenWithoutAnOldName()
    {
        ws->MakeDirectory("Logs");
        ws->MakeDirectory("Out");
        Start();
        SetDirectories(ws->Path("Logs"), ws->Path("Out"));
        QStringList names;
        // Replaces the scripted answer, because this test has to look into the dialog at the
        // moment it opens. The empty result cancels it, so no file is read.
        form->Hooks().runFileDialog = [&](QFileDialog& dialog) {
            // "fileNameEdit" is the object name that Qt's own file dialog gives its name box.
            // Should it be missing, the text noted instead makes the comparison below fail with a
            // readable reason.
            auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            names << (name ? name->text() : QStringLiteral("(no name box)"));
            return std::optional<QString>();
        };
        // Puts both dialogs in the state that a choice in another folder leaves behind: that
        // folder and a file name.
        for (QFileDialog* dialog : {form->chatFileDialog, form->reportFileDialog}) {
            dialog->setDirectory(QString::fromStdString(ws->Path(".")));
            dialog->selectFile(QStringLiteral("chatlog 2024-03-01.txt"));
        }
        QTest::mouseClick(form->parseButton, Qt::LeftButton);
        QTest::mouseClick(form->reportButton, Qt::LeftButton);
        QCOMPARE(names, (QStringList{QString(), QString()}));
        // Both sides go through QDir, so that two spellings of the same path compare equal.
        QCOMPARE(QDir(form->chatFileDialog->directory()).absolutePath(),
                 QDir(QString::fromStdString(ws->Path("Logs"))).absolutePath());
    }

    void orphansGoToTheChosenCharacter()
    {
        ws->MakeDirectory("Logs");
        ws->Write("Out/Alice.txt", "Zeta\r\n");
        ws->Write("Out/sub/Bob.txt", "");
        // There is no welcome line, so the badges belong to nobody and the program has to ask. The
        // line about a new title counts as well: Alpha is offered although no "earned" line names
        // it.
        ws->Write("chat.txt", CrLf({ChatLine("Congratulations! You earned the Beta badge."),
                                   ChatLine("Alpha has been selected as new title.")}));
        Start();
        SetDirectories(ws->Path("Logs"), ws->Path("Out"));
        fileChoice.answer = QString::fromStdString(ws->Path("chat.txt"));
        QStringList offered;
        // Capturing by reference is enough here: the click below does not return before the step
        // has run, so the locals are still there.
        script.Then([&](QDialog& d) {
            offered.clear();
            auto& selector = dynamic_cast<OrphanBadgeSelector&>(d);
            for (int i = 0; i < selector.orphanBadgeList->count(); ++i)
                offered << selector.orphanBadgeList->item(i)->text();
            // ChooseCharacter() makes a step, which is called at once with the dialog already
            // open.
            return ChooseCharacter(QStringLiteral("Alice"))(d);
        });
        QTest::mouseClick(form->parseButton, Qt::LeftButton);
        QVERIFY(script.Done());
        // "Options" comes first because SetDirectories() went through that dialog.
        QCOMPARE(script.Seen(), (QStringList{"Options", "Select Character to recieve badges"}));
        // The selector shows database titles in alphabetical order, whereas the pane below keeps
        // the names and the order of the chat: Beta, then Alpha.
        QCOMPARE(offered, (QStringList{"Alpha Medal", "Beta Medal"}));
        QCOMPARE(PaneLines(), (QStringList{"Beta", "Alpha", "Adding orphaned badges to Alice"}));
        // The new badges are sorted in among the old ones. Bob's list, which was not chosen, stays
        // empty.
        QCOMPARE(ws->Read("Out/Alice.txt"), std::string("Alpha Medal\r\nBeta Medal\r\nZeta\r\n"));
        QCOMPARE(ws->Read("Out/sub/Bob.txt"), std::string());
    }

    // Tab, Down, Enter in the selector: Tab marks an entry, Down selects
    // that very entry, and the orphans go to it: the character the player
    // saw marked, then selected, whose name the caption showed.
    void orphansGoToTheCharacterShownSelected()
    {
        // Both lists start with the same content and the test does not assume which entry Tab
        // marks. The expected results are worked out from the name found.
        ws->Write("Out/Alice.txt", "Zeta\r\n");
        ws->Write("Out/Bob.txt", "Zeta\r\n");
        ws->Write("chat.txt", CrLf({ChatLine("Congratulations! You earned the Beta badge.")}));
        Start();
        SetDirectories(ws->Path("Out"), ws->Path("Out"));
        fileChoice.answer = QString::fromStdString(ws->Path("chat.txt"));
        QString marked;
        QString shownSelected;
        QString caption;
        script.Then([&](QDialog& d) {
            auto& selector = dynamic_cast<OrphanBadgeSelector&>(d);
            ShowForInput(selector);
            // Without an active window there is no focus widget to receive the keys. The dialog is
            // given up, and `marked` stays empty, which fails the test below.
            if (!QTest::qWaitForWindowActive(&selector))
                return int(QDialog::Rejected);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            // The current item is the one that carries the keyboard mark; it can differ from the
            // selected one. Both are noted, so that they can be compared.
            if (QListWidgetItem* current = selector.characterList->currentItem())
                marked = current->text();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            const QList<QListWidgetItem*> selected = selector.characterList->selectedItems();
            // Exactly one entry may be selected. Otherwise the text stays empty and cannot equal
            // `marked`, which is checked to be non-empty.
            shownSelected = selected.size() == 1 ? selected.first()->text() : QString();
            caption = selector.windowTitle();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            return selector.result();
        });
        QTest::mouseClick(form->parseButton, Qt::LeftButton);
        QVERIFY(script.Done());
        QVERIFY(!marked.isEmpty());
        QCOMPARE(shownSelected, marked);
        QCOMPARE(caption, marked);
        QCOMPARE(PaneLines(), (QStringList{"Beta", "Adding orphaned badges to " + marked}));
        const QString other = marked == QStringLiteral("Alice") ? QStringLiteral("Bob") : QStringLiteral("Alice");
        QCOMPARE(ws->Read("Out/" + marked.toStdString() + ".txt"), std::string("Beta Medal\r\nZeta\r\n"));
        QCOMPARE(ws->Read("Out/" + other.toStdString() + ".txt"), std::string("Zeta\r\n"));
    }

    // A real file dialog, a name typed and Enter pressed: no completion
    // popup outlives the dialog, also when the dialog's background reading
    // of the folder ends after the dialog closed and offers its matches.
    void noCompletionPopupOutlivesItsDialog_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("closeWithPopupOpen");
        QTest::newRow("Enter after typing the whole name") << "Logs/chatlog one.txt" << false;
        QTest::newRow("dialog closed while its popup is open") << "Logs/chatlog" << true;
    }

    void noCompletionPopupOutlivesItsDialog()
    {
        QFETCH(QString, typed);
        QFETCH(bool, closeWithPopupOpen);
        // Two files share the beginning "chatlog", so typing just that much leaves the completer
        // two matches to offer.
        for (const char* name : {"Logs/chatlog one.txt", "Logs/chatlog two.txt"})
            ws->Write(name, CrLf({ChatLine("Welcome to City of Heroes, Rex")}));
        Start();
        // The real file dialog instead of the scripted one: the completer and its popup belong to
        // a dialog that runs its own event loop.
        form->Hooks().runFileDialog = RunFileDialog;
        SetDirectories(ws->Path("Logs"), ws->Path("Logs"));
        QFileDialog* dialog = form->chatFileDialog;
        QLineEdit* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name != nullptr);
        QCompleter* completer = name->completer();
        QVERIFY(completer != nullptr);

        // The checks inside the timer function leave just that function when they fail, so these
        // flags carry the outcome to the test itself.
        bool offered = false;
        bool shownInDialog = false;
        // The click further down does not return while the dialog is open. The timer is started
        // before it and fires in the dialog's event loop, where it plays the user.
        QTimer::singleShot(0, this, [&] {
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            name->setFocus();
            QTest::keyClicks(name, QString::fromStdString(ws->Root().string()) + QLatin1Char('/') + typed);
            // Once the folder has been read, the completer has matches.
            QTRY_VERIFY(completer->completionCount() > 0);
            offered = true;
            if (closeWithPopupOpen) {
                QTRY_VERIFY(completer->popup()->isVisible());
                shownInDialog = true;
                dialog->reject();
                return;
            }
            // An open popup would take the Return key for itself. Escape closes it first, so that
            // Return reaches the name box and accepts the dialog.
            if (completer->popup()->isVisible())
                QTest::keyClick(completer->popup(), Qt::Key_Escape);
            QTest::keyClick(name, Qt::Key_Return);
        });
        QTest::mouseClick(form->parseButton, Qt::LeftButton);
        QVERIFY(!dialog->isVisible());
        QVERIFY(offered);
        QCOMPARE(shownInDialog, closeWithPopupOpen);
        // With the whole name typed the file is chosen and imported: its one welcome line gives
        // one line in the pane. In the other row the dialog was rejected, so nothing was read.
        if (!closeWithPopupOpen)
            QCOMPARE(PaneLines(), QStringList{"Starting badges for Rex"});
        QCOMPARE(VisiblePopups(), QList<QWidget*>());

        // What the end of a late folder reading does: the completer offers
        // its matches again.
        completer->complete();
        // Gives a popup whose showing was put off to the event loop the chance to appear before
        // the check.
        QCoreApplication::processEvents();
        QCOMPARE(VisiblePopups(), QList<QWidget*>());

        // The next opening completes as before.
        fileChoice.answer.reset();
        // The same dialog object is opened again, so whatever kept its popup away while it was
        // closed must not last into this opening.
        QTimer::singleShot(0, this, [&] {
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            name->setFocus();
            // The name box still belongs to the earlier opening; emptied, it holds nothing but
            // what is typed next.
            name->clear();
            QTest::keyClicks(name, QString::fromStdString(ws->Root().string()) + QStringLiteral("/Logs/chatlog"));
            QTRY_VERIFY(completer->popup()->isVisible());
            // Escape closes the popup first and leaves the dialog open, which is then rejected
            // separately.
            QTest::keyClick(completer->popup(), Qt::Key_Escape);
            QVERIFY(!completer->popup()->isVisible());
            dialog->reject();
        });
        QTest::mouseClick(form->parseButton, Qt::LeftButton);
        QCOMPARE(VisiblePopups(), QList<QWidget*>());
    }

    // With no chat log directory set, the empty pane says what to do first;
    // once one is chosen in Options it says nothing, and its text never
    // holds the hint.
    void theEmptyPaneSaysTheFirstStep()
    {
        ws->MakeDirectory("Logs");
        Start();
        QCOMPARE(form->outputText->placeholderText(), QString::fromUtf8(FirstStepText));
        QVERIFY(form->outputText->toPlainText().isEmpty());
        SetDirectories(ws->Path("Logs"), ws->Path("Logs"));
        QCOMPARE(form->outputText->placeholderText(), QString());
    }

    void formShowRestoresAndFormCloseSaves()
    {
        ws->MakeDirectory("Logs");
        ws->MakeDirectory("Out");
        ws->MakeDirectory("Other");
        // Stored before Start(), because the window takes the directories over when it is shown.
        StoreDirectories(ws->Path("Logs"), ws->Path("Out"));
        const std::string before = ws->Read("honorledger.ini");
        Start();
        QCOMPARE(form->Dirs().ChatLogDir, ws->Path("Logs"));
        QCOMPARE(form->Dirs().OutputDir, ws->Path("Out"));

        // The chat log dialog starts in the restored directory.
        QTest::mouseClick(form->parseButton, Qt::LeftButton);
        QCOMPARE(fileChoice.seenDirectory, QDir(QString::fromStdString(ws->Path("Logs"))).absolutePath());

        // A changed output directory makes the write on OK visible: the file now differs from
        // `before`.
        SetDirectories(ws->Path("Logs"), ws->Path("Other"));
        // OK wrote them; closing writes them again, unchanged.
        QCOMPARE(StoredDirectories(), std::make_pair(ws->Path("Logs"), ws->Path("Other")));
        const std::string afterOk = ws->Read("honorledger.ini");
        QVERIFY(afterOk != before);
        // The whole file is compared before and after closing, so that a changed order or a lost
        // key would be noticed too, not just another directory.
        form->close();
        QCOMPARE(ws->Read("honorledger.ini"), afterOk);
    }

    // The program in a child process, ended by a signal right after OK in
    // Options (a logout sends SIGTERM): the directories are in the file.
    void optionsOkSurvivesTheEndOfTheProcess_data()
    {
        QTest::addColumn<bool>("terminate");
        QTest::newRow("SIGTERM, as a logout") << true;
        QTest::newRow("SIGKILL") << false;
    }

    void optionsOkSurvivesTheEndOfTheProcess()
    {
        QFETCH(bool, terminate);
#ifdef Q_OS_WIN
        QSKIP("SIGTERM and SIGKILL are POSIX signals; the write on OK is the same code on Windows");
#endif
        ws->MakeDirectory("Logs");
        ws->MakeDirectory("Out");
        // Both directories start as Logs. Finding Out as the output directory afterwards therefore
        // proves that OK in the child wrote it.
        StoreDirectories(ws->Path("Logs"), ws->Path("Logs"));
        // A key that belongs to the scan and not to Options, added to see that the write on OK
        // keeps what it does not set.
        ws->Write("honorledger.ini", ws->Read("honorledger.ini") + "lastyear=2019\r\n");
        // The child is this same test program, started with the switch that main() looks for. Its
        // working directory is the workspace, so both processes use the same honorledger.ini.
        QProcess child;
        child.setWorkingDirectory(QString::fromStdString(ws->Root().string()));
        child.start(QCoreApplication::applicationFilePath(),
                    {QString::fromLatin1(OptionsOkThenWaitArgument), QString::fromStdString(ws->Path("Logs")),
                     QString::fromStdString(ws->Path("Out"))});
        QVERIFY(child.waitForStarted());
        QByteArray said;
        // The output can arrive in pieces, so each try adds to what was read before. The wait also
        // ends when the child has stopped running, instead of lasting the full two minutes.
        QTRY_VERIFY_WITH_TIMEOUT((said += child.readAllStandardOutput()).contains("options ok\n")
                                     || child.state() == QProcess::NotRunning,
                                 120000);
        QVERIFY2(said == QByteArray("options ok\n"),
                 qPrintable(QStringLiteral("the program said \"%1\", ended with %2: %3")
                                .arg(QString::fromLocal8Bit(said))
                                .arg(child.exitCode())
                                .arg(QString::fromLocal8Bit(child.readAllStandardError()))));
        // On POSIX systems terminate() sends SIGTERM, which a program can handle, and kill() sends
        // SIGKILL, which it cannot. The directories must be in the file either way.
        if (terminate)
            child.terminate();
        else
            child.kill();
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(StoredDirectories(), std::make_pair(ws->Path("Logs"), ws->Path("Out")));
        // The scan's key written before stays.
        QCOMPARE(hl::SettingsStore().ReadIntegerSetting("lastyear", 2000), 2019);
    }

    void firstStartWithoutSettings()
    {
        Start();
        QVERIFY(form->Dirs().ChatLogDir.empty());
        QVERIFY(form->Dirs().OutputDir.empty());
        QTest::mouseClick(form->reportButton, Qt::LeftButton);
        QCOMPARE(fileChoice.seenTitle, QStringLiteral("Open existing file"));
        // With no output directory set, the report dialog starts in the working directory.
        QCOMPARE(fileChoice.seenDirectory, QDir::currentPath());
        // Starting the program and opening a dialog creates no settings file.
        QVERIFY(!ws->Exists("honorledger.ini"));
    }

    void optionsOkRule_data()
    {
        // Qt Test calls the data function before init(), so this run's workspace does not exist
        // yet. The rows hold placeholders that the test replaces with the real paths.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");   // "<cwd>" for the working directory
        QTest::newRow("empty") << "" << "<cwd>";
        QTest::newRow("trailing separator kept") << "<ws>/Logs/" << "<ws>/Logs/";
        QTest::newRow("relative stays relative") << "Logs" << "Logs";
    }

    void optionsOkRule()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        ws->MakeDirectory("Logs");
        ws->Write("file.txt", "");
        Start();
        const QString root = QString::fromStdString(ws->Root().string());
        const QString cwd = QString::fromStdString(std::filesystem::current_path().string());
        typed.replace(QStringLiteral("<ws>"), root);
        kept.replace(QStringLiteral("<ws>"), root).replace(QStringLiteral("<cwd>"), cwd);
        // The same text goes into both fields, so one row checks the rule for both directories.
        script.Then(AnswerOptions(typed, typed));
        QTest::mouseClick(form->optionsButton, Qt::LeftButton);
        QCOMPARE(QString::fromStdString(form->Dirs().ChatLogDir), kept);
        QCOMPARE(QString::fromStdString(form->Dirs().OutputDir), kept);
        // The stored values must follow too, not just the directories the window works with.
        QCOMPARE(QString::fromStdString(form->Settings().FindStoredValue("ChatLogDirectory")->Value), kept);
        QCOMPARE(QString::fromStdString(form->Settings().FindStoredValue("OutputDirectory")->Value), kept);
        // The file dialogs open there, a relative directory taken from the
        // working directory.
        QTest::mouseClick(form->parseButton, Qt::LeftButton);
        // absolutePath() resolves "Logs" against the working directory and drops a trailing
        // separator, so the three rows can be compared in the same way.
        QCOMPARE(fileChoice.seenDirectory, QDir(kept).absolutePath());
    }

    // OK with a typed directory that does not exist keeps Options open with
    // one line naming it; nothing is applied or stored until OK succeeds.
    void optionsOkWithAMissingDirectoryStaysOpen_data()
    {
        QTest::addColumn<QString>("chatLog");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("line");
        // Object name of the field that has the focus after the refused OK, ready for correction.
        // With both directories missing it is the chat log field.
        QTest::addColumn<QString>("focused");
        QTest::newRow("chat log directory mistyped")
            << "<ws>/Lgos" << "<ws>/Out" << "The chat log directory \"<ws>/Lgos\" does not exist." << "edChatlogDir";
        QTest::newRow("output directory is a file")
            << "<ws>/Logs" << "<ws>/file.txt" << "The output directory \"<ws>/file.txt\" does not exist."
            << "edOutputDir";
        QTest::newRow("both missing")
            << "<ws>/Lgos" << "<ws>/Ot"
            << "The chat log directory \"<ws>/Lgos\" and the output directory \"<ws>/Ot\" do not exist."
            << "edChatlogDir";
        // With the blank in front the path no longer starts at the root, so it names another,
        // missing directory although Logs itself exists.
        QTest::newRow("blanks around a directory are not trimmed")
            << " <ws>/Logs" << "<ws>/Out" << "The chat log directory \" <ws>/Logs\" does not exist."
            << "edChatlogDir";
    }

    void optionsOkWithAMissingDirectoryStaysOpen()
    {
        QFETCH(QString, chatLog);
        QFETCH(QString, output);
        QFETCH(QString, line);
        QFETCH(QString, focused);
        ws->MakeDirectory("Logs");
        ws->MakeDirectory("Out");
        ws->MakeDirectory("Old");
        ws->Write("file.txt", "");
        Start();
        // Old is the directory in force from here on. That makes it visible if the refused OK had
        // taken over either of the typed ones.
        SetDirectories(ws->Path("Old"), ws->Path("Old"));
        const std::string stored = ws->Read("honorledger.ini");
        const QString root = QString::fromStdString(ws->Root().string());
        for (QString* text : {&chatLog, &output, &line})
            text->replace(QStringLiteral("<ws>"), root);

        bool openAfterOk = false;
        // The text "not reopened" is there so that the last check, which expects an empty line,
        // cannot pass when the second dialog never ran.
        QString shownLine, focus, lineOnReopening = QStringLiteral("not reopened");
        script.Then([&](QDialog& d) {
            auto& options = dynamic_cast<OptionsDialog&>(d);
            ShowForInput(options);
            // Not made when asked: the dialog names it.
            options.askMakeOutputDir = [](const QString&) { return false; };
            options.chatLogDirEdit->setText(chatLog);
            options.outputDirEdit->setText(output);
            // Pressed directly, as this first OK must leave the dialog open and the step goes on
            // to look at it. The second OK, with existing directories, ends it.
            QTest::mouseClick(options.okButton, Qt::LeftButton);
            openAfterOk = options.isVisible();
            shownLine = options.problemLabel->text();
            // Noted right after the refused OK, before anything else in the step can move the
            // focus.
            focus = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
            // Nothing is taken while the dialog stays open.
            if (form->Dirs().ChatLogDir != ws->Path("Old") || ws->Read("honorledger.ini") != stored)
                openAfterOk = false;
            options.chatLogDirEdit->setText(QString::fromStdString(ws->Path("Logs")));
            options.outputDirEdit->setText(QString::fromStdString(ws->Path("Out")));
            return Click(options, options.okButton);
        });
        QTest::mouseClick(form->optionsButton, Qt::LeftButton);
        // True when the dialog stayed open and, at that moment, neither the window's chat log
        // directory nor the settings file had changed.
        QVERIFY(openAfterOk);
        QCOMPARE(shownLine, line);
        QCOMPARE(focus, focused);
        QCOMPARE(StoredDirectories(), std::make_pair(ws->Path("Logs"), ws->Path("Out")));

        // The next opening starts without the line.
        script.Then([&](QDialog& d) {
            auto& options = dynamic_cast<OptionsDialog&>(d);
            lineOnReopening = options.problemLabel->text();
            return Click(options, options.cancelButton);
        });
        QTest::mouseClick(form->optionsButton, Qt::LeftButton);
        QCOMPARE(lineOnReopening, QString());
    }

    // OK with an output directory that does not exist asks whether to make
    // it: yes makes it and takes it; one that cannot be made keeps Options
    // open with the reason; the chat log directory is never made.
    void optionsMakesAMissingOutputDirectoryWhenAsked()
    {
        ws->MakeDirectory("Logs");
        ws->Write("file.txt", "");
        Start();
        QStringList asked;
        QString lineAfterOk;
        bool openAfterOk = false;
        script.Then([&](QDialog& d) {
            auto& options = dynamic_cast<OptionsDialog&>(d);
            ShowForInput(options);
            // Stands in for the question to the user: it notes the directory asked about and
            // answers yes. `asked` lives in the test and can be read once the dialog has closed.
            options.askMakeOutputDir = [&](const QString& dir) {
                asked << dir;
                return true;
            };
            options.chatLogDirEdit->setText(QString::fromStdString(ws->Path("Logs")));
            // file.txt is an ordinary file, so no directory can be made below it even though the
            // answer is yes. This is the case in which the reason is shown and the dialog stays
            // open.
            options.outputDirEdit->setText(QString::fromStdString(ws->Path("file.txt/Out")));
            QTest::mouseClick(options.okButton, Qt::LeftButton);
            openAfterOk = options.isVisible();
            lineAfterOk = options.problemLabel->text();
            // Neither New nor New/Out exists, so this takes the making of two levels.
            options.outputDirEdit->setText(QString::fromStdString(ws->Path("New/Out")));
            return Click(options, options.okButton);
        });
        QTest::mouseClick(form->optionsButton, Qt::LeftButton);
        QVERIFY(script.Done());
        // One question for each of the two presses of OK, in that order.
        QCOMPARE(asked, (QStringList{QString::fromStdString(ws->Path("file.txt/Out")),
                                     QString::fromStdString(ws->Path("New/Out"))}));
        QVERIFY(openAfterOk);
        QVERIFY2(lineAfterOk.contains(QStringLiteral("file.txt")), qPrintable(lineAfterOk));
        QVERIFY(hl::DirectoryExists(ws->Path("New/Out")));
        QCOMPARE(StoredDirectories(), std::make_pair(ws->Path("Logs"), ws->Path("New/Out")));

        // A missing chat log directory is named, never made nor asked about.
        asked.clear();
        // Now both directories are missing. The chat log directory alone stops the OK: there is no
        // question about the output directory, and neither of the two is made.
        script.Then([&](QDialog& d) {
            auto& options = dynamic_cast<OptionsDialog&>(d);
            ShowForInput(options);
            options.askMakeOutputDir = [&](const QString& dir) {
                asked << dir;
                return true;
            };
            options.chatLogDirEdit->setText(QString::fromStdString(ws->Path("Lgos")));
            options.outputDirEdit->setText(QString::fromStdString(ws->Path("Other")));
            QTest::mouseClick(options.okButton, Qt::LeftButton);
            openAfterOk = options.isVisible();
            return Click(options, options.cancelButton);
        });
        QTest::mouseClick(form->optionsButton, Qt::LeftButton);
        QVERIFY(openAfterOk);
        QCOMPARE(asked, QStringList());
        QVERIFY(!hl::DirectoryExists(ws->Path("Lgos")));
        QVERIFY(!hl::DirectoryExists(ws->Path("Other")));
    }

    // A chat log directory with no chat log file is taken, with a warning in
    // the status bar.
    void optionsWarnsOfAChatLogDirectoryWithoutChatLogs_data()
    {
        QTest::addColumn<QString>("file");   // written in Logs/
        QTest::addColumn<bool>("warned");
        QTest::newRow("a chat log") << "chatlog 2019-06-15.txt" << false;
        QTest::newRow("a chat log in capitals") << "ChatLog 2019-06-15.TXT" << false;
        QTest::newRow("another text file") << "notes.txt" << true;
        // Subdirectories are not searched, so a chat log in Logs/Sub does not count. Capitals in
        // the file name, as in the row above, make no difference.
        QTest::newRow("a chat log one level down") << "Sub/chatlog 2019-06-15.txt" << true;
    }

    void optionsWarnsOfAChatLogDirectoryWithoutChatLogs()
    {
        QFETCH(QString, file);
        QFETCH(bool, warned);
        ws->Write("Logs/" + file.toStdString(), "");
        Start();
        SetDirectories(ws->Path("Logs"), ws->Path("Logs"));
        const QString expected = warned ? QStringLiteral("The chat log directory \"%1\" holds no chatlog*.txt file.")
                                              .arg(QString::fromStdString(ws->Path("Logs")))
                                        : QString();
        // When a chat log is found, the status bar must be empty rather than keep some other
        // message.
        QCOMPARE(form->statusBar->currentMessage(), expected);
    }

    // A scan that reads no file says why in the status bar; the pane stays
    // as the scan leaves it.
    void scanThatReadsNothingSaysSo_data()
    {
        QTest::addColumn<QString>("chatLogDir");   // stored; "" for none
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("message");
        QTest::newRow("no directory set") << "" << QStringList()
                                          << "No new chat log files: no chat log directory is set (Options)";
        QTest::newRow("directory gone")
            << "<ws>/Gone" << QStringList()
            << "No new chat log files: the chat log directory \"<ws>/Gone\" does not exist";
        QTest::newRow("empty directory") << "<ws>/Logs" << QStringList() << "No new chat log files in <ws>/Logs";
        QTest::newRow("only files before the stored date")
            << "<ws>/Logs" << QStringList{"chatlog 2019-06-14.txt"} << "No new chat log files in <ws>/Logs";
        // A file is read but brings no badge, so the summary of the scan appears instead of the
        // reason for reading nothing.
        QTest::newRow("a new file") << "<ws>/Logs" << QStringList{"chatlog 2019-06-16.txt"}
                                    << "Scan of 1 chat log file: no new badges; 0 already listed";
    }

    void scanThatReadsNothingSaysSo()
    {
        QFETCH(QString, chatLogDir);
        QFETCH(QStringList, files);
        QFETCH(QString, message);
        const QString root = QString::fromStdString(ws->Root().string());
        chatLogDir.replace(QStringLiteral("<ws>"), root);
        message.replace(QStringLiteral("<ws>"), root);
        ws->MakeDirectory("Logs");
        for (const QString& file : files)
            ws->Write("Logs/" + file.toStdString(), CrLf({ChatLine("Welcome to City of Heroes, Rex")}));
        // Written straight into the settings file, because the Options dialog would refuse a
        // directory such as <ws>/Gone. In the row without a directory nothing is stored.
        if (!chatLogDir.isEmpty())
            StoreDirectories(chatLogDir.toStdString(), ws->Root().string());
        // The scan goes on from this date, 15 June 2019: the file of the 14th lies before it and
        // is skipped, that of the 16th is read.
        hl::SettingsStore().WriteSettings({{"lastyear", "2019"}, {"lastmonth", "6"}, {"lastday", "15"}});
        Start();
        QTest::mouseClick(form->scanButton, Qt::LeftButton);
        QCOMPARE(form->statusBar->currentMessage(), message);
    }

    void optionsCancelChangesNothing()
    {
        ws->MakeDirectory("Logs");
        ws->MakeDirectory("Picked");
        Start();
        SetDirectories(ws->Path("Logs"), ws->Path("Logs"));

        // A directory chosen with "Select", then Cancel.
        app->optionsDialog->runDirectoryDialog = [&](QFileDialog&) {
            // Plays the user's choice in the directory dialog behind "Select".
            return std::optional<QString>(QString::fromStdString(ws->Path("Picked")));
        };
        QString selected;
        script.Then([&](QDialog& d) {
            auto& options = dynamic_cast<OptionsDialog&>(d);
            ShowForInput(options);
            QTest::mouseClick(options.chatLogBrowseButton, Qt::LeftButton);
            // Read between choosing and cancelling, to show that the choice did reach the field;
            // otherwise the unchanged directories would prove nothing.
            selected = options.chatLogDirEdit->text();
            options.outputDirEdit->setText(QStringLiteral("typed and cancelled"));
            QTest::keyClick(&options, Qt::Key_Escape);
            return options.result();
        });
        QTest::mouseClick(form->optionsButton, Qt::LeftButton);
        QCOMPARE(selected, QString::fromStdString(ws->Path("Picked")));
        QCOMPARE(form->Dirs().ChatLogDir, ws->Path("Logs"));
        // The stored value is checked as well, since Cancel must leave both the directories in use
        // and the settings as they were.
        QCOMPARE(form->Settings().FindStoredValue("OutputDirectory")->Value, ws->Path("Logs"));

        // The next opening shows the directories in force.
        QStringList openedWith;
        // Cancelled again; this opening serves to read what the fields hold, which must be neither
        // the picked nor the typed text.
        script.Then(AnswerOptions(QString(), QString(), false, &openedWith));
        QTest::mouseClick(form->optionsButton, Qt::LeftButton);
        QCOMPARE(openedWith, (QStringList{QString::fromStdString(ws->Path("Logs")),
                                         QString::fromStdString(ws->Path("Logs"))}));
        QCOMPARE(form->Dirs().OutputDir, ws->Path("Logs"));
    }

    // The report on show is shown again when its list file changes, whoever
    // wrote it (here as another program would: in place, or by replacing the
    // file); the listing on show stays the one chosen.
    void reportOnShowFollowsItsListFile_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::addColumn<bool>("listing");
        QTest::newRow("summary, file rewritten in place") << false << false;
        QTest::newRow("summary, file replaced") << true << false;
        QTest::newRow("History listing, file replaced") << true << true;
        QTest::newRow("History listing, file rewritten in place") << false << true;
    }

    void reportOnShowFollowsItsListFile()
    {
        QFETCH(bool, replace);
        QFETCH(bool, listing);
        // Three badges of one type, so that both kinds of display change with each step: the
        // summary counts 1, 2, 3, and the listing of missing badges goes from Beta and Gamma to
        // Gamma alone and then to none.
        ws->WriteBadgeDatabase({{"Alpha", "Alpha Medal", "History", "", ""},
                                {"Beta", "Beta Medal", "History", "", ""},
                                {"Gamma", "Gamma Medal", "History", "", ""}});
        ws->Write("Out/Night Owl.txt", "Alpha Medal\r\n");
        Start();
        SetDirectories(ws->Path("Out"), ws->Path("Out"));
        fileChoice.answer = QString::fromStdString(ws->Path("Out/Night Owl.txt"));
        QTest::mouseClick(form->reportButton, Qt::LeftButton);
        // value(0) gives an empty string for an empty pane, where an index would be out of range.
        // That matters in the waiting checks below, which may look at the pane at any moment.
        QCOMPARE(PaneLines().value(0), QStringLiteral("Loaded 1 badges for Night Owl"));
        const int history = form->badgeTypeList->findText(QStringLiteral("History"));
        if (listing) {
            form->badgeTypeList->setCurrentIndex(history);
            QVERIFY(PaneLines().contains(QStringLiteral("  Beta Medal")));
        }

        const std::string now = "Alpha Medal\r\nBeta Medal\r\n";
        if (replace) {
            ws->Write("Out/Night Owl.tmp", now);
            // The rename puts another file under the same name. Something that follows the old
            // file rather than the name would hear of no further change, which is why a second
            // replacement comes at the end.
            std::filesystem::rename(ws->Path("Out/Night Owl.tmp"), ws->Path("Out/Night Owl.txt"));
        } else {
            // The stream is a temporary, closed and flushed at the end of the statement. The file
            // stays the same one and is just emptied and written anew.
            std::ofstream(ws->Path("Out/Night Owl.txt"), std::ios::binary | std::ios::trunc) << now;
        }
        if (listing) {
            // The change is noticed through the event loop and so arrives some time later. The
            // check is repeated for up to 20 seconds and ends as soon as it holds.
            QTRY_VERIFY_WITH_TIMEOUT(!PaneLines().contains(QStringLiteral("  Beta Medal")), 20000);
            QVERIFY(PaneLines().contains(QStringLiteral("  Gamma Medal")));
            // Showing the listing again must not reset the choice in the type list.
            QCOMPARE(form->badgeTypeList->currentIndex(), history);
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(PaneLines().value(0), QStringLiteral("Loaded 2 badges for Night Owl"), 20000);
        }

        // And again after a replaced file (the new file is followed).
        ws->Write("Out/Night Owl.tmp", now + "Gamma Medal\r\n");
        std::filesystem::rename(ws->Path("Out/Night Owl.tmp"), ws->Path("Out/Night Owl.txt"));
        if (listing)
            QTRY_VERIFY_WITH_TIMEOUT(!PaneLines().contains(QStringLiteral("  Gamma Medal")), 20000);
        else
            QTRY_COMPARE_WITH_TIMEOUT(PaneLines().value(0), QStringLiteral("Loaded 3 badges for Night Owl"), 20000);
    }

    // An import closes the report's connection: the badge type list, which
    // then lists nothing, shows it, until the next Load Report.
    void badgeTypeListAfterAnImport_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("enabledAfter");
        QTest::newRow("Parse Chatfile") << "parse" << false;
        QTest::newRow("scan") << "scan" << false;
        QTest::newRow("Parse Chatfile cancelled") << "cancelled parse" << true;
    }

    void badgeTypeListAfterAnImport()
    {
        QFETCH(QString, action);
        QFETCH(bool, enabledAfter);
        ws->Write("Out/Rex.txt", "Alpha Medal\r\n");
        ws->Write("Logs/chatlog 2019-06-16.txt", CrLf({ChatLine("Welcome to City of Heroes, Rex"),
                                                       ChatLine("Congratulations! You earned the Beta badge.")}));
        Start();
        SetDirectories(ws->Path("Logs"), ws->Path("Out"));
        // The report comes first: it opens the connection and enables the list, which the import
        // then has to undo.
        fileChoice.answer = QString::fromStdString(ws->Path("Out/Rex.txt"));
        QTest::mouseClick(form->reportButton, Qt::LeftButton);
        QVERIFY(form->badgeTypeList->isEnabled());
        QCOMPARE(form->badgeTypeList->toolTip(), QString());

        if (action == QStringLiteral("scan")) {
            QTest::mouseClick(form->scanButton, Qt::LeftButton);
        } else {
            if (action == QStringLiteral("parse"))
                fileChoice.answer = QString::fromStdString(ws->Path("Logs/chatlog 2019-06-16.txt"));
            else
                fileChoice.answer.reset();
            // In the cancelled row no import takes place, so the report's connection and the list
            // must stay usable.
            QTest::mouseClick(form->parseButton, Qt::LeftButton);
        }
        QCOMPARE(form->badgeTypeList->isEnabled(), enabledAfter);
        QCOMPARE(form->badgeTypeList->toolTip(),
                 enabledAfter ? QString() : QString::fromLatin1(BadgeTypesAfterImportTip));

        fileChoice.answer = QString::fromStdString(ws->Path("Out/Rex.txt"));
        QTest::mouseClick(form->reportButton, Qt::LeftButton);
        QVERIFY(form->badgeTypeList->isEnabled());
        QCOMPARE(form->badgeTypeList->toolTip(), QString());
        form->badgeTypeList->setCurrentIndex(form->badgeTypeList->findText(QStringLiteral("History")));
        // Alpha is the one History badge in the database and Rex has it, so nothing is missing and
        // just the heading and the closing empty line remain.
        QCOMPARE(PaneLines(), (QStringList{"-----------", "History", "-----------", ""}));
    }

    // Load Report on a chat log keeps the report's lines (each one "not in
    // database") and says once in the status bar what the file is.
    void loadReportOnAChatLog_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("unknown");   // "not in database" lines
        QTest::addColumn<bool>("told");
        // The pointers from c_str() belong to temporary strings that live until the end of this
        // statement; by then QStringList has copied their text.
        QTest::newRow("a chat log") << QStringList{ChatLine("Welcome to City of Heroes, Rex").c_str(),
                                                   ChatLine("[Local] Joker: hi").c_str(),
                                                   ChatLine("Congratulations! You earned the Alpha badge.").c_str()}
                                    << 3 << true;
        QTest::newRow("a badge list") << QStringList{"Alpha Medal", "Beta Medal"} << 0 << false;
        // One stamped line out of three is listed as not in the database but does not make the
        // file a chat log.
        QTest::newRow("a badge list with one stamped line")
            << QStringList{"Alpha Medal", "Beta Medal", ChatLine("[Local] Joker: hi").c_str()} << 1 << false;
    }

    void loadReportOnAChatLog()
    {
        QFETCH(QStringList, lines);
        QFETCH(int, unknown);
        QFETCH(bool, told);
        std::vector<std::string> bytes;
        for (const QString& line : lines)
            bytes.push_back(line.toStdString());
        // All rows use a file name of the chat log kind, the plain badge lists too, so the message
        // has to follow from the content.
        ws->Write("Out/chatlog 2019-06-15.txt", CrLf(bytes));
        Start();
        fileChoice.answer = QString::fromStdString(ws->Path("Out/chatlog 2019-06-15.txt"));
        QTest::mouseClick(form->reportButton, Qt::LeftButton);
        const QStringList pane = PaneLines();
        QCOMPARE(pane.filter(QStringLiteral(" is not in database")).size(), unknown);
        // The report runs to its end in each row: its "Loaded" line appears once, even when no
        // line of the file was a known badge.
        QCOMPARE(pane.filter(QStringLiteral("Loaded ")).size(), 1);
        QCOMPARE(form->statusBar->currentMessage(), told ? QString::fromLatin1(ChatLogReportMessage) : QString());
    }

    // After an import the status bar sums up what it did, badges a list
    // held already apart from new ones, and the pane shows its end.
    void importSaysWhatItDid_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("summary");
        QTest::newRow("Parse Chatfile")
            << "parse" << "Parse: 2 new badges for 2 characters; 60 already listed; 1 unknown id";
        QTest::newRow("scan") << "scan"
                              << "Scan of 1 chat log file: 2 new badges for 2 characters; 60 already listed; "
                                 "1 unknown id";
        QTest::newRow("build file") << "build" << "Build file: 1 new badge for 1 character; 1 already listed; "
                                                  "2 unknown ids";
    }

    void importSaysWhatItDid()
    {
        QFETCH(QString, action);
        QFETCH(QString, summary);
        // The build file names badges by game ids; this maps two of them to badges in the
        // database. NOPE and NOPE_TOO are left out and so count as unknown.
        ws->WriteGameIds({{"LEVEL10", "Alpha"}, {"BETA", "Beta"}});
        ws->Write("Out/Rex.txt", "Alpha Medal\r\n");
        // Rex has Alpha 60 times over, then Beta (new) and Zed (unknown);
        // Max gets Alpha (new).
        std::vector<std::string> chat{ChatLine("Welcome to City of Heroes, Rex")};
        // Alpha is in Rex's list from the start, so these make the 60 "already listed". They also
        // fill the pane far enough for it to scroll.
        for (int i = 0; i < 60; ++i)
            chat.push_back(ChatLine("Congratulations! You earned the Alpha badge."));
        // Of these, Beta for Rex and Alpha for Max are the two new badges for two characters, and
        // Zed, which is not in the database, is the unknown one.
        for (const char* line : {"Congratulations! You earned the Beta badge.",
                                 "Congratulations! You earned the Zed badge.", "Welcome to City of Heroes, Max",
                                 "Congratulations! You earned the Alpha badge."})
            chat.push_back(ChatLine(line));
        ws->Write("Logs/chatlog 2019-06-16.txt", CrLf(chat));
        // LEVEL10 stands for Alpha, which Rex has (1 already listed), BETA for Beta (1 new), and
        // the last two ids are unknown. The character's name is taken from the first line.
        ws->Write("Rex build.txt",
                  CrLf({"Rex: Level 1 Science Class_Stalker", "", "Character Profile:", "------------------",
                        "Level 1: Inherent Inherent Brawl", "\tEMPTY", "------------------", "Badges Earned:",
                        "------------------", "LEVEL10", "BETA", "NOPE", "NOPE_TOO"}));
        Start();
        SetDirectories(ws->Path("Logs"), ws->Path("Out"));
        if (action == QStringLiteral("scan")) {
            QTest::mouseClick(form->scanButton, Qt::LeftButton);
        } else {
            fileChoice.answer = QString::fromStdString(
                ws->Path(action == QStringLiteral("build") ? "Rex build.txt" : "Logs/chatlog 2019-06-16.txt"));
            QTest::mouseClick(form->parseButton, Qt::LeftButton);
        }
        QCOMPARE(form->statusBar->currentMessage(), summary);
        QScrollBar* bar = form->outputText->verticalScrollBar();
        // The build file writes few lines and may not fill the pane, so scrolling is not demanded
        // there. The check after it still holds, with value and maximum both 0.
        if (action != QStringLiteral("build"))
            QVERIFY(bar->maximum() > 0);
        QCOMPARE(bar->value(), bar->maximum());
    }

    void loadReportThenBadgeTypes()
    {
        ws->WriteBadgeDatabase({{"Alpha", "Alpha Medal", "History", "Read the plaque", ""},
                                {"Beta", "Beta Medal", "History", "Read the other plaque", ""},
                                {"Scout", "Scout", "Exploration", "Atlas Park", "On the roof"},
                                {"Vet", "Veteran 1", "Veteran", "Play a year", ""}});
        // The dot in the name is deliberate: just the last suffix is cut off, so the character is
        // Bob.Smith and not Bob.
        ws->Write("Out/Bob.Smith.txt", "Alpha Medal\r\nUnknown Thing\r\n");
        Start();
        SetDirectories(ws->Path("Out"), ws->Path("Out"));
        fileChoice.answer = QString::fromStdString(ws->Path("Out/Bob.Smith.txt"));
        QTest::mouseClick(form->reportButton, Qt::LeftButton);

        QCOMPARE(fileChoice.seenTitle, QStringLiteral("Open existing file"));
        QCOMPARE(fileChoice.seenDirectory, QDir(QString::fromStdString(ws->Path("Out"))).absolutePath());
        QCOMPARE(form->windowTitle(), QStringLiteral("Bob.Smith"));
        const QStringList report = PaneLines();
        // One error line, the "Loaded" line and fourteen more.
        QCOMPARE(report.size(), 16);
        QCOMPARE(report[0], QStringLiteral("ERROR: Badge Unknown Thing is not in database"));
        QCOMPARE(report[1], QStringLiteral("Loaded 1 badges for Bob.Smith"));
        // Scout is the single Exploration badge in the database and Bob.Smith lacks it: 0
        // collected, 1 left.
        QCOMPARE(report[2], QStringLiteral(" 0 Exploration badges, 1 left to collect"));
        QVERIFY(report.contains(QStringLiteral(" 1 History badges ")));
        QVERIFY(form->badgeTypeList->isEnabled());
        QCOMPARE(form->badgeTypeList->currentText(), QStringLiteral("Select Badge Type"));
        QVERIFY(app->badgeDatabase->Connected());

        // The user picks "History": the missing History badge is listed.
        form->badgeTypeList->setFocus();
        form->badgeTypeList->setCurrentIndex(form->badgeTypeList->findText(QStringLiteral("History")));
        QCOMPARE(PaneLines(), (QStringList{"-----------", "History", "-----------", "  Beta Medal",
                                           "     (Read the other plaque)", ""}));
        // Arrow keys change the choice too: "Invention" lacks nothing.
        QTest::keyClick(form->badgeTypeList, Qt::Key_Down);
        // "Invention" follows "History" in the list. The database holds no badge of that type, so
        // its listing consists of the heading and an empty line.
        QCOMPARE(form->badgeTypeList->currentText(), QStringLiteral("Invention"));
        QCOMPARE(PaneLines(), (QStringList{"-----------", "Invention", "-----------", ""}));
        // Back to the first entry: the summary again.
        form->badgeTypeList->setCurrentIndex(0);
        // The first line, the error about the unknown badge, belongs to loading the file; the
        // summary shown again starts at "Loaded".
        QCOMPARE(PaneLines(), report.mid(1));
    }

    void cancelledReportChangesNothing()
    {
        ws->Write("Out/Bob.txt", "Alpha Medal\r\n");
        Start();
        fileChoice.answer = QString::fromStdString(ws->Path("Out/Bob.txt"));
        QTest::mouseClick(form->reportButton, Qt::LeftButton);
        const QStringList report = PaneLines();
        QCOMPARE(form->windowTitle(), QStringLiteral("Bob"));

        // The second Load Report is cancelled. Pane, title and type list must still belong to
        // Bob's report.
        fileChoice.answer.reset();
        QTest::mouseClick(form->reportButton, Qt::LeftButton);
        QCOMPARE(PaneLines(), report);
        QCOMPARE(form->windowTitle(), QStringLiteral("Bob"));
        QVERIFY(form->badgeTypeList->isEnabled());
    }

    // While a report is on show, a badge that Watch records for its
    // character shows at once: the summary or the listing on show is shown
    // again for the new list, the chosen type kept, and the watch's line
    // stays below it. After a chat import (which closes the database) the
    // report is left as it is until the next Load Report.
    void reportOnShowFollowsTheWatch_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::newRow("summary") << "summary";
        QTest::newRow("History listing") << "History";
        QTest::newRow("after Parse Chatfile") << "parse";
    }

    void reportOnShowFollowsTheWatch()
    {
        QFETCH(QString, shown);
        ws->WriteBadgeDatabase({{"Alpha", "Alpha Medal", "History", "Read the plaque", ""},
                                {"Beta", "Beta Medal", "History", "Read the other plaque", ""},
                                {"Gamma", "Gamma Medal", "Invention", "Build it", ""}});
        ws->Write("Out/Night Owl.txt", "Alpha Medal\r\n");
        ws->Write("Out/Other.txt", "");
        const std::string log = "Logs/chatlog 2026-12-17.txt";
        ws->Write(log, CrLf({ChatLine("Welcome to City of Heroes, Night Owl")}));
        // Kept outside Logs, so that the watch does not come across the file that the "parse" row
        // imports. It names another character and brings no badge.
        ws->Write("Elsewhere/chatlog 2020-01-01.txt", CrLf({ChatLine("Welcome to City of Heroes, Other")}));
        Start();
        SetDirectories(ws->Path("Logs"), ws->Path("Out"));
        fileChoice.answer = QString::fromStdString(ws->Path("Out/Night Owl.txt"));
        QTest::mouseClick(form->reportButton, Qt::LeftButton);
        const int history = form->badgeTypeList->findText(QStringLiteral("History"));
        if (shown == QStringLiteral("History"))
            form->badgeTypeList->setCurrentIndex(history);
        // The import closes the report's database, so in this row the watch has no report left to
        // refresh.
        if (shown == QStringLiteral("parse")) {
            fileChoice.answer = QString::fromStdString(ws->Path("Elsewhere/chatlog 2020-01-01.txt"));
            QTest::mouseClick(form->parseButton, Qt::LeftButton);
        }
        // Taken before the watch starts: in the "parse" row these lines must still be there
        // afterwards, in the same place.
        const QStringList before = PaneLines();
        const int chosen = form->badgeTypeList->currentIndex();

        QTest::mouseClick(form->Watch().watchButton, Qt::LeftButton);
        QVERIFY(form->Watch().Watching());
        {
            // Appends to the log as a running game would. The block closes the stream and with it
            // writes the line out, before the test starts waiting for its effect.
            std::ofstream out(ws->Path(log), std::ios::binary | std::ios::app);
            out << CrLf({ChatLine("Congratulations! You earned the Beta badge.")});
        }
        // First the list file, then the pane: the badge is stored when its line appears. The waits
        // are needed because the watch works through the event loop.
        QTRY_VERIFY_WITH_TIMEOUT(ws->Read("Out/Night Owl.txt") == "Alpha Medal\r\nBeta Medal\r\n", 30000);
        QTRY_VERIFY(PaneLines().last().endsWith(QStringLiteral("Night Owl earned Beta Medal (History)")));
        // Lets a refresh of the report that is still queued run, so that the pane is read in its
        // final state.
        QCoreApplication::processEvents();
        const QStringList after = PaneLines();
        QCOMPARE(form->badgeTypeList->currentIndex(), chosen);
        if (shown == QStringLiteral("summary")) {
            QCOMPARE(after.first(), QStringLiteral("Loaded 2 badges for Night Owl"));
            QVERIFY(after.contains(QStringLiteral(" 2 History badges ")));
            // Fifteen lines of summary and the watch's own line below them.
            QCOMPARE(after.size(), 16);
        } else if (shown == QStringLiteral("History")) {
            // With Beta earned no History badge is missing, so the listing shrinks to its four
            // lines; the watch's line makes five.
            QCOMPARE(after.mid(0, 4), (QStringList{"-----------", "History", "-----------", ""}));
            QCOMPARE(after.size(), 5);
        } else {
            // The pane keeps what the parse wrote, the watch's lines below it.
            QCOMPARE(after.mid(0, before.size()), before);
            QVERIFY(!after.contains(QStringLiteral("Loaded 2 badges for Night Owl")));
            // The type list does nothing until the next Load Report.
            form->badgeTypeList->setCurrentIndex(history);
            QCOMPARE(PaneLines(), after);
        }
        // Stops the watch while its directories still exist; cleanup() removes them.
        form->Watch().SetWatching(false);
    }

    void scanShowsItsProgress()
    {
        ws->MakeDirectory("Out");
        ws->Write("Logs/chatlog 2019-06-14.txt", CrLf({ChatLine("Welcome to City of Heroes, Rex"),
                                                       ChatLine("Congratulations! You earned the Alpha badge.")}));
        // There is no welcome line in the second file. Its badge must go to Rex, the character
        // carried over from the file before.
        ws->Write("Logs/chatlog 2019-06-15.txt", CrLf({ChatLine("Congratulations! You earned the Beta badge.")}));
        Start();
        SetDirectories(ws->Path("Logs"), ws->Path("Out"));

        // Runs inside the scan: the progress window is up and the scan lets
        // events through between files.
        int progressMaximum = -1;
        // The click on the scan button returns when the scan is over, so the progress window can
        // be looked at just from a timer that fires while it runs.
        QTimer::singleShot(0, this, [&] {
            if (auto* progress = form->findChild<QProgressDialog*>(QStringLiteral("ScanProgress")))
                progressMaximum = progress->maximum();
        });
        QTest::mouseClick(form->scanButton, Qt::LeftButton);
        // The bar has a fixed scale of 1000 and does not count files, of which there are two. A
        // value of -1 would mean that no progress window was found.
        QCOMPARE(progressMaximum, 1000);
        QVERIFY(form->findChild<QProgressDialog*>(QStringLiteral("ScanProgress")) == nullptr);

        const QStringList lines = PaneLines();
        QCOMPARE(lines.first(), QString::fromStdString(hl::test::Native(ws->Path("Logs/chatlog 2019-06-14.txt"))));
        QVERIFY(lines.contains(QString::fromStdString(hl::test::Native(ws->Path("Logs/chatlog 2019-06-15.txt")))));
        QCOMPARE(ws->Read("Out/Rex.txt"), std::string("Alpha Medal\r\nBeta Medal\r\n"));
        // The scan remembers where to go on: the day of the newest file read, and the last
        // character, to whom badges without a welcome line belong.
        QCOMPARE(form->Settings().ReadIntegerSetting("lastday", 0), 15);
        QCOMPARE(form->Settings().ReadStringSetting("lasthero", ""), std::string("Rex"));
    }

    // Cancel in the progress window (by mouse, Escape or Enter on the
    // button) ends the scan after the file under way: what was imported so
    // far is saved, the scan's keys keep their values, the pane says so.
    void cancelEndsTheScanAfterTheFileUnderWay_data()
    {
        QTest::addColumn<QString>("input");
        QTest::newRow("click on Cancel") << "click";
        QTest::newRow("Escape") << "escape";
        QTest::newRow("Enter on Cancel") << "enter";
    }

    void cancelEndsTheScanAfterTheFileUnderWay()
    {
        QFETCH(QString, input);
        ws->MakeDirectory("Out");
        // The file of the 14th holds Alpha and the two later ones Beta, so the list file shows
        // which files were read.
        for (const char* day : {"14", "15", "16"})
            ws->Write(std::string("Logs/chatlog 2019-06-") + day + ".txt",
                      CrLf({ChatLine("Welcome to City of Heroes, Rex"),
                            ChatLine(std::string("Congratulations! You earned the ") +
                                     (day == std::string("14") ? "Alpha" : "Beta") + " badge.")}));
        Start();
        SetDirectories(ws->Path("Logs"), ws->Path("Out"));
        // The stored date, 1 June 2019, lies before all three files. "Ann" is a name that none of
        // them holds, so an overwritten key would show.
        form->Settings().WriteSettings({{"lastyear", "2019"}, {"lastmonth", "6"}, {"lastday", "1"}, {"lasthero", "Ann"}});
        const std::string keysBefore = ws->Read("honorledger.ini");

        bool cancelled = false;
        QTimer::singleShot(0, this, [&] {
            // Inside the scan, before its first file.
            auto* progress = form->findChild<QProgressDialog*>(QStringLiteral("ScanProgress"));
            auto* cancel = form->findChild<QPushButton*>(QStringLiteral("ScanCancel"));
            // Leaving early keeps `cancelled` false, and the check after the scan then fails.
            if (progress == nullptr || cancel == nullptr)
                return;
            QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
            // A QProgressDialog waits for a while before it shows itself. It is shown now, because
            // it must be active to receive the mouse and the keys.
            progress->show();
            progress->activateWindow();
            if (!QTest::qWaitForWindowActive(progress))
                return;
            if (input == QStringLiteral("click")) {
                QTest::mouseClick(cancel, Qt::LeftButton);
            } else if (input == QStringLiteral("escape")) {
                cancel->setFocus();
                QTest::keyClick(cancel, Qt::Key_Escape);
            } else {
                cancel->setFocus();
                QTest::keyClick(cancel, Qt::Key_Return);
            }
            QCoreApplication::processEvents();
            // The button is disabled once the request has been taken. That is noted here, since
            // the window no longer exists after the scan.
            cancelled = !cancel->isEnabled();
        });
        QTest::mouseClick(form->scanButton, Qt::LeftButton);
        QVERIFY(cancelled);
        QVERIFY(form->findChild<QProgressDialog*>(QStringLiteral("ScanProgress")) == nullptr);

        // The first file was read and its list saved; the others were not.
        const QStringList lines = PaneLines();
        QCOMPARE(lines.first(), QString::fromStdString(hl::test::Native(ws->Path("Logs/chatlog 2019-06-14.txt"))));
        QCOMPARE(lines.last(), QStringLiteral("Scan cancelled"));
        // The file under way counts as read, hence 1 of 3, and its Alpha is the one new badge.
        QCOMPARE(form->statusBar->currentMessage(),
                 QStringLiteral("Scan cancelled after reading 1 of 3 chat log files: 1 new badge for 1 character; "
                                "0 already listed"));
        QVERIFY(!lines.join('\n').contains(QStringLiteral("chatlog 2019-06-15.txt")));
        QCOMPARE(ws->Read("Out/Rex.txt"), std::string("Alpha Medal\r\n"));
        // The date is not moved on. Otherwise the next scan would skip the files that were not
        // read.
        QCOMPARE(ws->Read("honorledger.ini"), keysBefore);
        QCOMPARE(script.Unexpected(), 0);

        // The next scan starts from the same point and reads all three.
        QTest::mouseClick(form->scanButton, Qt::LeftButton);
        QVERIFY(PaneLines().join('\n').contains(QStringLiteral("chatlog 2019-06-16.txt")));
        QCOMPARE(ws->Read("Out/Rex.txt"), std::string("Alpha Medal\r\nBeta Medal\r\n"));
        QCOMPARE(form->Settings().ReadIntegerSetting("lastday", 0), 16);
        // Alpha from the 14th is in the list since the cancelled scan, Beta from the 15th is new,
        // and Beta from the 16th is then already listed: 1 new, 2 listed.
        QCOMPARE(form->statusBar->currentMessage(),
                 QStringLiteral("Scan of 3 chat log files: 1 new badge for 1 character; 2 already listed"));
    }

    // During a scan the pointer shows the busy cursor, and what the user
    // clicks or types is dropped: nothing runs after the scan because of it.
    void scanDropsInputMadeDuringIt_data()
    {
        QTest::addColumn<QString>("input");
        QTest::newRow("click on Parse Chatfile") << "click";
        QTest::newRow("Space on Parse Chatfile") << "space";
        QTest::newRow("click delivered at once") << "direct";
    }

    void scanDropsInputMadeDuringIt()
    {
        QFETCH(QString, input);
        ws->MakeDirectory("Out");
        for (const char* day : {"14", "15", "16"})
            ws->Write(std::string("Logs/chatlog 2019-06-") + day + ".txt",
                      CrLf({ChatLine("Welcome to City of Heroes, Rex"),
                            ChatLine("Congratulations! You earned the Alpha badge.")}));
        Start();
        SetDirectories(ws->Path("Logs"), ws->Path("Out"));
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);

        // -1 is no cursor shape, so it tells "no busy cursor, or the timer never ran" apart from a
        // wrong shape.
        int cursorDuringScan = -1;
        QTimer::singleShot(0, this, [&] {
            // Inside the scan, between two files.
            if (const QCursor* cursor = QGuiApplication::overrideCursor())
                cursorDuringScan = cursor->shape();
            // Two ways in for the input: the first two kinds wait in the event queue and could be
            // delivered after the scan, while the third reaches the button at once, in the middle
            // of it.
            if (input == QStringLiteral("click"))
                QueueClick(form->parseButton);
            else if (input == QStringLiteral("space"))
                QueueKey(form->parseButton, Qt::Key_Space);
            else
                QTest::mouseClick(form->parseButton, Qt::LeftButton);
        });
        // If an input did get through, the file dialog would be counted and cancelled, and no
        // second import would blur the result.
        fileChoice.answer.reset();
        QTest::mouseClick(form->scanButton, Qt::LeftButton);
        // Delivers what is still queued after the scan. Without this, a click that was merely
        // delayed would go unnoticed.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();

        QCOMPARE(cursorDuringScan, int(Qt::WaitCursor));
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);
        QCOMPARE(fileChoice.calls, 0);
        QCOMPARE(ws->Read("Out/Rex.txt"), std::string("Alpha Medal\r\n"));
        // Input made after the scan works as always.
        QTest::mouseClick(form->parseButton, Qt::LeftButton);
        QCOMPARE(fileChoice.calls, 1);
    }

    void abortSkipsFormClose()
    {
        ws->MakeDirectory("Logs");
        ws->MakeDirectory("Out");
        StoreDirectories(ws->Path("Logs"), ws->Path("Logs"));
        const std::string before = ws->Read("honorledger.ini");
        // Load Report cannot open its database now, which brings up the error box.
        std::filesystem::remove(ws->Path("default.sqlite"));
        ws->Write("Logs/Bob.txt", "Alpha Medal\r\n");
        Start();
        // Out instead of Logs, so that the file written by OK differs from the one at the start
        // and the later comparison has something to tell apart.
        SetDirectories(ws->Path("Logs"), ws->Path("Out"));
        const std::string afterOk = ws->Read("honorledger.ini");
        QVERIFY(afterOk != before);
        fileChoice.answer = QString::fromStdString(ws->Path("Logs/Bob.txt"));
        QString shown;
        script.Then(AnswerError(&shown, QMessageBox::Abort));
        QTest::mouseClick(form->reportButton, Qt::LeftButton);
        // The hook merely counts, so the test goes on and can compare the settings file with the
        // state that OK left.
        QCOMPARE(aborts, 1);
        QVERIFY(shown.startsWith(QStringLiteral("Unable to open badge database")));
        // As OK in Options left it.
        QCOMPARE(ws->Read("honorledger.ini"), afterOk);
    }

    void cancelledOrphansAreStoredNowhere()
    {
        // No output directory is set, so the lists are those in the working directory and Alice is
        // there to be offered.
        ws->Write("Alice.txt", "Zeta\r\n");
        ws->Write("chat.txt", CrLf({ChatLine("Congratulations! You earned the Beta badge.")}));
        Start();
        fileChoice.answer = QString::fromStdString(ws->Path("chat.txt"));
        script.Then([](QDialog& d) {
            auto& selector = dynamic_cast<OrphanBadgeSelector&>(d);
            ShowForInput(selector);
            QTest::keyClick(&selector, Qt::Key_Escape);
            return selector.result();
        });
        QTest::mouseClick(form->parseButton, Qt::LeftButton);
        QVERIFY(script.Done());
        // The badge is still shown as read from the chat, followed by the notice; Alice's list
        // stays untouched.
        QCOMPARE(PaneLines(), (QStringList{"Beta", "Canceled adding orphaned badges."}));
        QCOMPARE(ws->Read("Alice.txt"), std::string("Zeta\r\n"));
    }

    // A file that the import refuses before it writes anything: a plain box
    // with OK only (no corruption to fear, nothing to end), the pane as it
    // was, the reason in the status bar, no list written.
    void aRefusedFileIsSaidPlainly_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        // A complete, valid export. Its compressed form is cut in half below, so the refusal can
        // come from the missing end alone and not from the content.
        const std::string whole = hl::Gzip(R"({"format": "badger-export", "type": "character", "payload": [)"
                                           R"({"name": "Night Owl", "badges": {"tough": {"owned": true}}}]})");
        QTest::newRow("a gzip stream cut short")
            << "bad.json.gz" << QByteArray::fromStdString(whole.substr(0, whole.size() / 2))
            << "its gzip stream is cut short";
        // Readable JSON in the right format, but its type is "settings" where the import takes
        // "character".
        QTest::newRow("JSON of another kind")
            << "bad.json" << QByteArray(R"({"format": "badger-export", "type": "settings", "payload": []})")
            << "its type is \"settings\", not \"character\"";
    }

    void aRefusedFileIsSaidPlainly()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        ws->Write(file.toStdString(), bytes.toStdString());
        Start();
        form->Pane().AppendOutputLine("what the pane showed");
        fileChoice.answer = QString::fromStdString(ws->Path(file.toStdString()));
        QString text;
        QString informative;
        QStringList buttons;
        script.Then([&](QDialog& d) {
            auto& box = dynamic_cast<QMessageBox&>(d);
            text = box.text();
            informative = box.informativeText();
            // The accept button is noted by its role, since its label can vary with style and
            // language. Any other button, such as Abort, would be noted by its label and fail the
            // comparison.
            for (QAbstractButton* b : box.buttons())
                buttons << (box.buttonRole(b) == QMessageBox::AcceptRole ? QStringLiteral("accept") : b->text());
            ShowForInput(box);
            return Click(box, box.button(QMessageBox::Ok));
        });
        QTest::mouseClick(form->parseButton, Qt::LeftButton);
        QVERIFY(script.Done());
        QCOMPARE(script.Seen(), QStringList{"honorledger"});
        QVERIFY2(text.contains(reason), qPrintable(text));
        QVERIFY2(text.contains(QString::fromStdString(ws->Path(file.toStdString()))), qPrintable(text));
        QVERIFY2(!(text + informative).contains(QStringLiteral("corruption")), qPrintable(text + informative));
        QCOMPARE(buttons, QStringList{"accept"});
        QCOMPARE(aborts, 0);
        QCOMPARE(PaneLines(), QStringList{"what the pane showed"});
        QCOMPARE(form->statusBar->currentMessage(), QStringLiteral("Not imported: ") + text);
        // Night Owl is the character in the first row's export; a list file would mean that
        // something was imported before the refusal.
        QVERIFY(!ws->Exists("Night Owl.txt"));
    }

    void engineErrorReachesTheErrorBox()
    {
        // The database is missing: the import fails at its third step.
        std::filesystem::remove(ws->Path("default.sqlite"));
        ws->Write("chat.txt", CrLf({ChatLine("Welcome to City of Heroes, Rex")}));
        Start();
        form->Pane().AppendOutputLine("before");
        fileChoice.answer = QString::fromStdString(ws->Path("chat.txt"));
        QString shown;
        script.Then(AnswerError(&shown, QMessageBox::Ok));
        QTest::mouseClick(form->parseButton, Qt::LeftButton);
        QVERIFY(script.Done());
        QCOMPARE(script.Seen(), QStringList{"honorledger"});
        // Two parts are checked apart: the fixed end of the box's text, and the name of the
        // missing database in the message before it.
        QVERIFY2(shown.endsWith(ExpectedErrorText(QString())), qPrintable(shown));
        QVERIFY2(shown.contains(QStringLiteral("default.sqlite")), qPrintable(shown));
        QCOMPARE(aborts, 0);
        // The pane was cleared before the failing step; nothing was written.
        QVERIFY(PaneLines().isEmpty());
        QVERIFY(!ws->Exists("Rex.txt"));
        QVERIFY(form->isVisible());

        // The window goes on working: the next action runs normally.
        ws->WriteBadgeDatabase({{"Alpha", "Alpha Medal", "History", "", ""}});
        // The file answer is still set, so this is the same import again, now with a database in
        // place.
        QTest::mouseClick(form->parseButton, Qt::LeftButton);
        QCOMPARE(PaneLines(), QStringList{"Starting badges for Rex"});
        QCOMPARE(aborts, 0);
    }

    void abortInTheErrorBoxEndsTheProgram()
    {
        // The missing database makes the import fail. Abort in the box must then reach the hook
        // once, for an import as it does for a report in abortSkipsFormClose().
        std::filesystem::remove(ws->Path("default.sqlite"));
        ws->Write("chat.txt", CrLf({ChatLine("Welcome to City of Heroes, Rex")}));
        Start();
        fileChoice.answer = QString::fromStdString(ws->Path("chat.txt"));
        QString shown;
        script.Then(AnswerError(&shown, QMessageBox::Abort));
        QTest::mouseClick(form->parseButton, Qt::LeftButton);
        QCOMPARE(aborts, 1);
    }

    void errorBoxShownModallyByDefault()
    {
        Start();
        // Puts the program's own way of running dialogs back in place of the script.
        form->Hooks().runModal = RunModal;
        QString shown;
        // RunHandler() below does not return while the box is open. The timer fires in the box's
        // event loop, finds it as the active modal window and presses OK.
        QTimer::singleShot(0, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            shown = box->text();
            box->button(QMessageBox::Ok)->click();
        });
        form->RunHandler([] { throw hl::EngineError("Unable to open file \"gone.txt\""); });
        // The message was thrown without a full stop at its end; the box adds one.
        QCOMPARE(shown, ExpectedErrorText(QStringLiteral("Unable to open file \"gone.txt\".")));
        QCOMPARE(aborts, 0);
    }
};

// A main() of its own instead of QTEST_MAIN, because this program also plays the child process of
// optionsOkSurvivesTheEndOfTheProcess.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Four arguments: the program, the switch and the two directories. Any other command line goes
    // on to Qt Test. The string_view makes this a comparison of the text, where two char pointers
    // would be compared by address.
    if (argc == 4 && std::string_view(argv[1]) == OptionsOkThenWaitArgument)
        return OptionsOkThenWait(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    // Fixes the resolution for fonts, as QTEST_MAIN does, since the tests compare sizes and
    // positions in pixels.
    app.setAttribute(Qt::AA_Use96Dpi, true);
    MainWindowTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "MainWindowTest.moc"
