// The main window as the program starts it: its controls and their first
// state, the anchors when the window is resized, and the actions driven
// through the real widgets against the engine, with the user's part in the
// modal dialogs played by a script.
#include "GuiTestSupport.h"

#include "ApplicationObjects.h"
#include "ErrorBox.h"
#include "MainWindow.h"
#include "OptionsDialog.h"
#include "OrphanBadgeSelector.h"

#include "badgedb/BadgeDatabase.h"
#include "host/EngineError.h"
#include "support/TestWorkspace.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace hl::gui;
using hl::gui::test::Click;
using hl::gui::test::ExpectedErrorText;
using hl::gui::test::FileChoice;
using hl::gui::test::ModalScript;
using hl::gui::test::ShowForInput;
using hl::test::ChatLine;
using hl::test::CrLf;

namespace {

QWidget* NextInFocusChain(QWidget* w)
{
    QWidget* next = w->nextInFocusChain();
    while (next->focusPolicy() == Qt::NoFocus)
        next = next->nextInFocusChain();
    return next;
}

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<hl::test::TestWorkspace> ws;
    std::unique_ptr<ApplicationObjects> app;
    TForm1* form = nullptr;
    ModalScript script;
    FileChoice fileChoice;
    int aborts = 0;

    // Starts the program's objects in the workspace and shows the window.
    void Start()
    {
        app = std::make_unique<ApplicationObjects>();
        form = app->Form1.get();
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
        return [name](QDialog& d) {
            auto& selector = dynamic_cast<TOrphanBadgeSelector&>(d);
            ShowForInput(selector);
            const auto found = selector.ListBox2->findItems(name, Qt::MatchExactly);
            if (found.isEmpty())
                return Click(selector, selector.BitBtn2);
            selector.ListBox2->setCurrentItem(found.first());
            return Click(selector, selector.BitBtn1);
        };
    }

    // A step for the error box that remembers its text and presses `button`.
    static ModalScript::Step AnswerError(QString* text, QMessageBox::StandardButton button)
    {
        return [text, button](QDialog& d) {
            auto& box = dynamic_cast<QMessageBox&>(d);
            *text = box.text();
            ShowForInput(box);
            return Click(box, box.button(button));
        };
    }

private slots:
    void init()
    {
        ws = std::make_unique<hl::test::TestWorkspace>();
        ws->WriteBadgeDatabase({{"Alpha", "Alpha Medal", "History", "", ""},
                                {"Beta", "Beta Medal", "Exploration", "", ""}});
        script = ModalScript();
        fileChoice = FileChoice();
        aborts = 0;
    }

    void cleanup()
    {
        QCOMPARE(script.Unexpected(), 0);
        app.reset();
        form = nullptr;
        ws.reset();
    }

    void startupState()
    {
        Start();
        QCOMPARE(form->objectName(), QStringLiteral("Form1"));
        QCOMPARE(form->windowTitle(), QStringLiteral("Honor Ledger"));
        QCOMPARE(form->size(), QSize(845, 550));
        QVERIFY(!app->Data1->Connected());
        QVERIFY(!app->optionsForm->isVisible());
        QCOMPARE(app->optionsForm->parentWidget(), form);

        const struct {
            QWidget* widget;
            const char* name;
            QRect rect;
            const char* caption;
            const char* hint;
        } controls[] = {
            {form->Button1, "Button1", {50, 8, 110, 40}, "Parse Chatfile", "Load in and parse chatlog file"},
            {form->Memo1, "Memo1", {2, 54, 837, 490}, "", ""},
            {form->Button2, "Button2", {168, 8, 110, 41}, "Load Report",
             "Load list of badges for character and list badges needed"},
            {form->ComboBox1, "ComboBox1", {288, 8, 225, 28}, "", ""},
            {form->Button3, "Button3", {745, 8, 94, 39}, "Options", ""},
            {form->BitBtn1, "BitBtn1", {0, 8, 48, 38}, "", "Read in all new chatlog files"},
        };
        for (const auto& c : controls) {
            QCOMPARE(c.widget->objectName(), QString::fromLatin1(c.name));
            QCOMPARE(c.widget->geometry(), c.rect);
            QCOMPARE(c.widget->toolTip(), QString::fromLatin1(c.hint));
            if (auto* button = qobject_cast<QPushButton*>(c.widget))
                QCOMPARE(button->text(), QString::fromLatin1(c.caption));
        }
        for (size_t i = 0; i + 1 < std::size(controls); ++i)
            QCOMPARE(NextInFocusChain(controls[i].widget), controls[i + 1].widget);

        QVERIFY(form->Memo1->isEnabled());
        QVERIFY(form->Memo1->isReadOnly());
        QCOMPARE(form->Memo1->lineWrapMode(), QPlainTextEdit::NoWrap);
        QVERIFY(PaneLines().isEmpty());

        const QStringList types{"Select Badge Type", "Accolade", "Accomplishment", "Achievement", "Architect",
                                "Consignment", "Day Job", "Defeat", "Exploration", "Event", "Gladiator",
                                "History", "Invention", "Ouroboros", "PVP", "Veteran"};
        QCOMPARE(form->ComboBox1->count(), types.size());
        for (int i = 0; i < types.size(); ++i)
            QCOMPARE(form->ComboBox1->itemText(i), types[i]);
        QCOMPARE(form->ComboBox1->currentIndex(), -1);
        QVERIFY(!form->ComboBox1->isEnabled());
        QVERIFY(!form->ComboBox1->isEditable());

        QVERIFY(form->BitBtn1->text().isEmpty());
        QCOMPARE(form->BitBtn1->iconSize(), QSize(16, 16));
        QVERIFY(!form->BitBtn1->icon().isNull());

        QCOMPARE(form->OpenChatDialog->objectName(), QStringLiteral("OpenChatDialog"));
        QCOMPARE(form->OpenChatDialog->windowTitle(), QStringLiteral("Open Chat Log File"));
        QCOMPARE(form->OpenReportDialog->windowTitle(), QStringLiteral("Open existing file"));
        for (QFileDialog* dialog : {form->OpenChatDialog, form->OpenReportDialog}) {
            QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFile);
            QCOMPARE(dialog->defaultSuffix(), QStringLiteral("txt"));
            QCOMPARE(dialog->nameFilters(), (QStringList{"Text files (*.txt)", "All files (*)"}));
            QCOMPARE(dialog->viewMode(), QFileDialog::Detail);
        }
    }

    void resizingMovesAnchoredControls()
    {
        Start();
        const QRect button1 = form->Button1->geometry();
        const QRect button2 = form->Button2->geometry();
        const QRect combo = form->ComboBox1->geometry();
        const QRect bitBtn = form->BitBtn1->geometry();
        form->resize(845 + 120, 550 + 70);
        QTRY_COMPARE(form->Memo1->geometry(), QRect(2, 54, 837 + 120, 490 + 70));
        QCOMPARE(form->Button3->geometry(), QRect(745 + 120, 8, 94, 39));
        QCOMPARE(form->Button1->geometry(), button1);
        QCOMPARE(form->Button2->geometry(), button2);
        QCOMPARE(form->ComboBox1->geometry(), combo);
        QCOMPARE(form->BitBtn1->geometry(), bitBtn);

        form->resize(845 - 200, 550 - 100);
        QTRY_COMPARE(form->Memo1->geometry(), QRect(2, 54, 837 - 200, 490 - 100));
        QCOMPARE(form->Button3->geometry(), QRect(745 - 200, 8, 94, 39));
    }

    void parseChatfileImportsTheChosenFile()
    {
        ws->MakeDirectory("Logs");
        ws->MakeDirectory("Out");
        ws->Write("Logs/chat.txt", CrLf({ChatLine("Welcome to City of Heroes, Rex"),
                                        ChatLine("Congratulations! You earned the Alpha badge."),
                                        ChatLine("Congratulations! You earned the Gamma badge.")}));
        Start();
        QVERIFY(form->Dirs().ChatLogDir.empty());

        fileChoice.answer = QString::fromStdString(ws->Path("Logs/chat.txt"));
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        QCOMPARE(fileChoice.calls, 1);
        QCOMPARE(fileChoice.seenTitle, QStringLiteral("Open Chat Log File"));
        QCOMPARE(PaneLines(), (QStringList{"ERROR Gamma badge not found.", "Starting badges for Rex", "Alpha",
                                           "Gamma"}));
        // No output directory set: the lists live in the working directory.
        QCOMPARE(ws->Read("Rex.txt"), std::string("Alpha Medal\r\nGamma\r\n"));
        QVERIFY(!app->Data1->Connected());
        QVERIFY(form->Memo1->isEnabled());
    }

    void cancellingTheChatDialogKeepsThePane()
    {
        Start();
        form->Pane().AppendOutputLine("kept");
        fileChoice.answer.reset();
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        QCOMPARE(fileChoice.calls, 1);
        QCOMPARE(PaneLines(), QStringList{"kept"});
    }

    void cancelledOrphansAreStoredNowhere()
    {
        ws->Write("Alice.txt", "Zeta\r\n");
        ws->Write("chat.txt", CrLf({ChatLine("Congratulations! You earned the Beta badge.")}));
        Start();
        fileChoice.answer = QString::fromStdString(ws->Path("chat.txt"));
        script.Then([](QDialog& d) {
            auto& selector = dynamic_cast<TOrphanBadgeSelector&>(d);
            ShowForInput(selector);
            QTest::keyClick(&selector, Qt::Key_Escape);
            return selector.result();
        });
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        QVERIFY(script.Done());
        QCOMPARE(PaneLines(), (QStringList{"Beta", "Canceled adding orphaned badges."}));
        QCOMPARE(ws->Read("Alice.txt"), std::string("Zeta\r\n"));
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
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        QVERIFY(script.Done());
        QCOMPARE(script.Seen(), QStringList{"honorledger"});
        QVERIFY2(shown.endsWith(ExpectedErrorText(QString())), qPrintable(shown));
        QVERIFY2(shown.contains(QStringLiteral("default.sqlite")), qPrintable(shown));
        QCOMPARE(aborts, 0);
        // The pane was cleared before the failing step; nothing was written.
        QVERIFY(PaneLines().isEmpty());
        QVERIFY(!ws->Exists("Rex.txt"));
        QVERIFY(form->isVisible());

        // The window goes on working: the next action runs normally.
        ws->WriteBadgeDatabase({{"Alpha", "Alpha Medal", "History", "", ""}});
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        QCOMPARE(PaneLines(), QStringList{"Starting badges for Rex"});
        QCOMPARE(aborts, 0);
    }

    void abortInTheErrorBoxEndsTheProgram()
    {
        std::filesystem::remove(ws->Path("default.sqlite"));
        ws->Write("chat.txt", CrLf({ChatLine("Welcome to City of Heroes, Rex")}));
        Start();
        fileChoice.answer = QString::fromStdString(ws->Path("chat.txt"));
        QString shown;
        script.Then(AnswerError(&shown, QMessageBox::Abort));
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        QCOMPARE(aborts, 1);
    }

    void errorBoxShownModallyByDefault()
    {
        Start();
        form->Hooks().runModal = RunModal;
        QString shown;
        QTimer::singleShot(0, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            shown = box->text();
            box->button(QMessageBox::Ok)->click();
        });
        form->RunHandler([] { throw hl::EngineError("Unable to open file \"gone.txt\""); });
        QCOMPARE(shown, ExpectedErrorText(QStringLiteral("Unable to open file \"gone.txt\".")));
        QCOMPARE(aborts, 0);
    }
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
