// The dialogs on their own: the error box, the orphan badge selector (layout,
// states, the characters it lists, the choice it reports) and the Options
// dialog (layout, keys, the "Select" buttons, the texts it gives back).
#include "GuiTestSupport.h"

#include "widgets/AnchorLayout.h"
#include "widgets/ErrorBox.h"
#include "widgets/IconArt.h"
#include "mainwindow/OptionsDialog.h"
#include "mainwindow/OrphanBadgeSelector.h"
#include "mainwindow/ScanProgressView.h"
#include "widgets/ScreenFit.h"
#include "widgets/Shape.h"

#include "support/TestWorkspace.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>

using namespace hl::gui;
using hl::gui::test::Click;
using hl::gui::test::ExpectedErrorText;
using hl::gui::test::NextInFocusChain;
using hl::gui::test::ShowForInput;

namespace {

// The texts come in row order, so an index found in the result is also the row in the list. Tests
// below rely on that when they look up a name and then select or click its row.
QStringList Entries(const QListWidget& list)
{
    QStringList entries;
    for (int i = 0; i < list.count(); ++i)
        entries << list.item(i)->text();
    return entries;
}

// The pixels of `image`, whatever its format and scale (premultiplied, as a
// pixmap holds them).
QImage Pixels(const QImage& image)
{
    // QCOMPARE on two images fails when their formats or pixel ratios differ, even if the pixels
    // agree. Both sides are therefore brought to one format and to ratio 1 before they are
    // compared.
    QImage pixels = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    pixels.setDevicePixelRatio(1);
    return pixels;
}

// Presses the keys named in `keys` ("Tab Down ctrl+Space Return") one by one
// on whatever widget has the focus, as a user at the keyboard does.
void PressKeys(const QString& keys)
{
    // Empty parts are skipped, so a doubled blank between two key names does no harm.
    for (const QString& name : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QKeySequence sequence = QKeySequence::fromString(name);
        // The focus is asked for anew before each key, because a key such as Tab may have moved it
        // to another widget.
        QWidget* focused = QApplication::focusWidget();
        // A failed check here leaves this helper and not the test that called it; the failure is
        // recorded all the same, with the key that found no focus.
        QVERIFY2(focused != nullptr, qPrintable(name));
        // Each name holds one chord, so the first combination of the sequence is the whole of it:
        // "ctrl+Space" gives the Space key with the Control modifier.
        const QKeyCombination combination = sequence[0];
        QTest::keyClick(focused, combination.key(), combination.keyboardModifiers());
    }
}

} // namespace

// Qt Test finds the private slots through the meta object and runs them as tests. A slot ending in
// _data fills a table, and the slot of the same name without that ending then runs once for each
// row. The workspace is the one thing the tests share, and it is renewed for each run; dialogs are
// built inside the tests, with hooks such as a directory picker replaced by lambdas so that
// nothing waits for a user.
class DialogsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<hl::test::TestWorkspace> ws;

private slots:
    // Qt Test calls this before each test and before each row of a table, so files written for one
    // row are not seen by the next.
    void init() { ws = std::make_unique<hl::test::TestWorkspace>(); }
    void cleanup() { ws.reset(); }

    // ---- error box ----

    void errorBoxText_data()
    {
        // The second column is not yet the whole text of the box: the test passes it through
        // ExpectedErrorText before comparing.
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("full stop appended") << "Unable to open file \"x.txt\"" << "Unable to open file \"x.txt\".";
        QTest::newRow("full stop kept") << "2019-2-30 is not a valid date specification."
                                        << "2019-2-30 is not a valid date specification.";
        // An empty message still gets its full stop, so the text part is never empty.
        QTest::newRow("empty message") << "" << ".";
        // Only the very last character counts. Here that is a blank, so a second stop is added
        // after it and the message is not trimmed.
        QTest::newRow("blank after the stop") << "Done. " << "Done. .";
        QTest::newRow("markup shown as typed") << "<b>bad</b>" << "<b>bad</b>.";
    }

    void errorBoxText()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        // The text is checked twice, once from the free function and once in a finished box, so
        // that the two cannot drift apart.
        QCOMPARE(ErrorBoxText(message.toStdString()), ExpectedErrorText(shown));
        auto box = MakeErrorBox(nullptr, message.toStdString());
        QCOMPARE(box->text(), ExpectedErrorText(shown));
        // Plain text is what keeps "<b>bad</b>" readable as typed. With the default automatic
        // format, Qt would take it for markup and show a bold word without its tags.
        QCOMPARE(box->textFormat(), Qt::PlainText);
    }

    void errorBoxButtons()
    {
        // The three ways out are tried on three separate boxes, so an answer left by an earlier
        // click cannot pass for the one under test.
        auto box = MakeErrorBox(nullptr, "Boom");
        QCOMPARE(box->windowTitle(), QStringLiteral("honorledger"));
        QCOMPARE(box->standardButtons(), QMessageBox::Ok | QMessageBox::Abort);
        QCOMPARE(box->defaultButton(), box->button(QMessageBox::Ok));

        QVERIFY(ShowForInput(*box));
        Click(*box, box->button(QMessageBox::Abort));
        QVERIFY(AbortChosen(*box));

        auto second = MakeErrorBox(nullptr, "Boom");
        QVERIFY(ShowForInput(*second));
        Click(*second, second->button(QMessageBox::Ok));
        QVERIFY(!AbortChosen(*second));

        // Escape never kills the program.
        auto third = MakeErrorBox(nullptr, "Boom");
        QVERIFY(ShowForInput(*third));
        // Abort has the reject role in Qt, and a message box left to itself takes its one reject
        // button as the answer to Escape. The checks below hold only while the box settles Escape
        // in another way.
        QTest::keyClick(third.get(), Qt::Key_Escape);
        QVERIFY(!third->isVisible());
        QVERIFY(!AbortChosen(*third));
    }

    // ---- orphan badge selector ----

    void selectorDesign()
    {
        OrphanBadgeSelector dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Select Character to recieve badges"));
        QCOMPARE(dialog.size(), QSize(472, 294));
        // Equal bounds mean the user cannot resize the window, so one set of rectangles is enough;
        // the Options dialog, which can grow, needs two.
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());

        // Positions are relative to the dialog. The badge list ends at 8 + 208 = 216, as does the
        // count label at 60 + 156; the marker fills 224 to 244 and the character list starts at
        // 252, which leaves gaps of 8 on both sides of the marker.
        const struct {
            QWidget* widget;
            QRect rect;
        } placed[] = {
            {dialog.badgesLabel, {7, 7, 48, 17}},     {dialog.orphanBadgeList, {8, 32, 208, 222}},
            {dialog.marker, {224, 88, 20, 48}},  {dialog.charactersLabel, {256, 7, 70, 17}},
            {dialog.characterList, {252, 32, 212, 222}}, {dialog.okButton, {292, 258, 83, 30}},
            {dialog.cancelButton, {380, 258, 83, 30}}, {dialog.countLabel, {60, 7, 156, 17}},
        };
        dialog.show();
        // The geometry is read once the window is up, when any layout work done on showing has
        // taken place.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        for (const auto& p : placed)
            QCOMPARE(p.widget->geometry(), p.rect);

        QCOMPARE(dialog.badgesLabel->text(), QStringLiteral("Badges"));
        QCOMPARE(dialog.charactersLabel->text(), QStringLiteral("Characters"));
        // The verb has to follow the number: one badge "waits", three "wait".
        for (const auto& [count, said] : {std::pair<size_t, const char*>{1, "(1 waits for an owner)"},
                                          {3, "(3 wait for an owner)"}}) {
            // The names are equal on purpose: duplicates count singly. The second call must say 3
            // and not 1 + 3 = 4, so the count follows the latest set of badges.
            dialog.SetOrphanBadges(std::vector<std::string>(count, "Alpha Medal"));
            QCOMPARE(dialog.countLabel->text(), QString::fromLatin1(said));
        }
        QCOMPARE(dialog.okButton->text(), QStringLiteral("&OK"));
        QCOMPARE(dialog.cancelButton->text(), QStringLiteral("Cancel"));
        QVERIFY(!dialog.okButton->icon().isNull());
        QVERIFY(dialog.okButton->isDefault());
        // OK is the default button from the start but stays disabled until a character is
        // selected, which is what keeps Enter from closing the dialog too early.
        QVERIFY(!dialog.okButton->isEnabled());
        QCOMPARE(dialog.marker->Fill(), QColor(Qt::red));
        QCOMPARE(dialog.orphanBadgeList->selectionMode(), QAbstractItemView::SingleSelection);
        QCOMPARE(dialog.characterList->selectionMode(), QAbstractItemView::SingleSelection);

        // Tab goes from the badges to the characters, then to OK and Cancel. The keyboard test
        // below counts its Tab presses by this order.
        QCOMPARE(NextInFocusChain(dialog.orphanBadgeList), dialog.characterList);
        QCOMPARE(NextInFocusChain(dialog.characterList), dialog.okButton);
        QCOMPARE(NextInFocusChain(dialog.okButton), dialog.cancelButton);
    }

    void selectorCaptionFollowsSelection()
    {
        ws->Write("Out/Alice.txt", "");
        ws->Write("Out/Bob.txt", "");
        OrphanBadgeSelector dialog;
        // The entries come from the names of the .txt files in the directory; the files themselves
        // may be empty, as they are here.
        dialog.LoadCharacters(ws->Path("Out/"));
        QCOMPARE(dialog.characterList->count(), 2);
        QVERIFY(ShowForInput(dialog));

        // Enter before a choice does not close the dialog.
        dialog.characterList->setFocus();
        // Nothing is selected yet, although the list has the focus, so Return finds OK disabled.
        QTest::keyClick(dialog.characterList, Qt::Key_Return);
        QVERIFY(dialog.isVisible());
        QVERIFY(!dialog.okButton->isEnabled());

        const int alice = Entries(*dialog.characterList).indexOf(QStringLiteral("Alice"));
        // With two entries the rows are 0 and 1, so the other one is 1 minus the first. The test
        // does not depend on which name is listed first.
        const int bob = 1 - alice;
        QVERIFY(alice >= 0);
        QListWidgetItem* aliceItem = dialog.characterList->item(alice);
        // An item view takes its mouse events on the viewport, and visualItemRect answers in
        // viewport coordinates, so the click has to go there and not to the list itself.
        QTest::mouseClick(dialog.characterList->viewport(), Qt::LeftButton, {},
                          dialog.characterList->visualItemRect(aliceItem).center());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Alice"));
        QVERIFY(dialog.okButton->isEnabled());

        // One step towards the other row is enough to get from Alice to Bob, whichever way that
        // lies.
        QTest::keyClick(dialog.characterList, bob > alice ? Qt::Key_Down : Qt::Key_Up);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Bob"));

        QTest::keyClick(dialog.characterList, Qt::Key_Return);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The choice can still be read after the dialog has closed, which a caller needs once the
        // modal run has returned.
        QCOMPARE(dialog.SelectedCharacter(), std::optional<std::string>("Bob"));
        QCOMPARE(dialog.windowTitle().toStdString(), *dialog.SelectedCharacter());
    }

    // The keyboard alone: the first key acts on the entry that Tab marked,
    // the entry then marked is the entry shown selected, the caption names
    // it, and Enter gives the orphans to it.
    void selectorKeyboardActsOnTheMarkedEntry_data()
    {
        // The names are read by PressKeys. The focus starts in the badge list, so the leading Tab
        // of each row is what brings it to the characters.
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("row");   // the entry then marked and selected; -1: none selected
        // After Tab the first entry is the current one without being selected, hence -1 while the
        // mark stands on row 0.
        QTest::newRow("Tab marks, selects nothing") << "Tab" << -1;
        // The first arrow key selects the marked entry and does not step past it: the result is
        // row 0 and not row 1.
        QTest::newRow("Tab, Down selects the marked entry") << "Tab Down" << 0;
        QTest::newRow("Tab, Up selects the marked entry") << "Tab Up" << 0;
        QTest::newRow("Tab, Space") << "Tab Space" << 0;
        QTest::newRow("Tab, Down, Down") << "Tab Down Down" << 1;
        // Traced by row: the three Downs give 0, 1 and 2, and Up goes back to 1.
        QTest::newRow("Tab, Down, Down, Down, Up") << "Tab Down Down Down Up" << 1;
        QTest::newRow("Tab, End") << "Tab End" << 2;
        // The five Downs give rows 0, 1, 2, 2 and 2: the selection stops at the last entry and
        // does not wrap round to the first.
        QTest::newRow("Down past the last entry") << "Tab Down Down Down Down Down" << 2;
        // In a single selection list Qt lets Ctrl deselect the entry already selected. Here that
        // would leave a marked entry with no selection, so the selection has to survive the key.
        QTest::newRow("Ctrl+Space keeps the marked entry selected") << "Tab Down Down ctrl+Space" << 1;
        // Down selects row 0 and Ctrl+Down goes on to row 1. The mark must not run ahead of the
        // selection, or Enter would give the badges to an entry other than the marked one.
        QTest::newRow("Ctrl+Down moves the selection with the mark") << "Tab Down ctrl+Down" << 1;
        // Down twice selects row 1, which enables OK. The four Tabs then pass OK, Cancel and the
        // badge list and return to the characters, where row 1 must still be selected.
        QTest::newRow("out of the list and back by Tab") << "Tab Down Down Tab Tab Tab Tab" << 1;
    }

    void selectorKeyboardActsOnTheMarkedEntry()
    {
        QFETCH(QString, keys);
        QFETCH(int, row);
        // In alphabetical order these names take rows 0, 1 and 2, the numbers used in the table.
        for (const char* name : {"Alice", "Bob", "Carol"})
            ws->Write(std::string("Out/") + name + ".txt", "");
        OrphanBadgeSelector dialog;
        dialog.SetOrphanBadges({"Alpha Medal", "Beta Medal"});
        dialog.LoadCharacters(ws->Path("Out/"));
        QVERIFY(ShowForInput(dialog));
        // Without an active window the application has no focus widget, and PressKeys would have
        // nothing to send its keys to.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QCOMPARE(QApplication::focusWidget(), dialog.orphanBadgeList);

        PressKeys(keys);
        QCOMPARE(QApplication::focusWidget(), dialog.characterList);
        // A row of -1 speaks of the selection alone; the mark is then on row 0, which the maximum
        // supplies.
        QCOMPARE(dialog.characterList->currentRow(), std::max(row, 0));
        const QList<QListWidgetItem*> selected = dialog.characterList->selectedItems();
        // In this case Return is pressed too, to show that a mark without a selection is no
        // choice: the caption stays general and the dialog stays open.
        if (row < 0) {
            QVERIFY(selected.isEmpty());
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Select Character to recieve badges"));
            QVERIFY(!dialog.okButton->isEnabled());
            PressKeys(QStringLiteral("Return"));
            QVERIFY(dialog.isVisible());
            return;
        }
        // Comparing the whole list of selected items also shows that no earlier entry stayed
        // selected beside the marked one.
        QCOMPARE(selected, QList<QListWidgetItem*>{dialog.characterList->item(row)});
        const QString shown = selected.first()->text();
        QCOMPARE(dialog.windowTitle(), shown);
        QVERIFY(dialog.okButton->isEnabled());

        PressKeys(QStringLiteral("Return"));
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.SelectedCharacter(), std::optional<std::string>(shown.toStdString()));
    }

    void selectorCancelWays_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("Cancel button") << "button";
        QTest::newRow("Escape") << "escape";
        QTest::newRow("close box") << "close";
    }

    void selectorCancelWays()
    {
        QFETCH(QString, way);
        ws->Write("Out/Alice.txt", "");
        OrphanBadgeSelector dialog;
        // This path has no slash at its end while other tests pass one; LoadCharacters has to find
        // the file either way.
        dialog.LoadCharacters(ws->Path("Out"));
        QVERIFY(ShowForInput(dialog));
        // A character is selected first, so OK could be pressed and the rejection comes from the
        // way of closing, not from a missing choice.
        dialog.characterList->setCurrentRow(0);
        QVERIFY(dialog.okButton->isEnabled());
        if (way == QStringLiteral("button"))
            QTest::mouseClick(dialog.cancelButton, Qt::LeftButton);
        else if (way == QStringLiteral("escape"))
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            dialog.close();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    // OK is the default button, yet Enter on a focused Cancel cancels.
    void selectorEnterOnFocusedCancel()
    {
        ws->Write("Out/Alice.txt", "");
        OrphanBadgeSelector dialog;
        dialog.LoadCharacters(ws->Path("Out/"));
        QVERIFY(ShowForInput(dialog));
        // With a choice made, OK is enabled and Return could accept; the focus on Cancel has to
        // win over it.
        dialog.characterList->setCurrentRow(0);
        QVERIFY(dialog.okButton->isEnabled());
        dialog.cancelButton->setFocus();
        QTest::keyClick(dialog.cancelButton, Qt::Key_Return);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    void loadCharactersNames()
    {
        // The extension is matched without regard to case, so this file is listed as "Alice".
        ws->Write("Out/Alice.TXT", "");
        // Only the last extension is cut off, which leaves "a.b". It precedes "Alice" because "."
        // sorts before "l" once case is ignored; by plain byte values the capital A would have
        // come first.
        ws->Write("Out/a.b.txt", "");
        ws->Write("Out/Alice.bak", "");
        // Subdirectories are searched at any depth shown here, and their entries carry the bare
        // file name. That is why "Alice" appears twice in the expected list.
        ws->Write("Out/sub/Alice.txt", "");
        ws->Write("Out/sub/deeper/Zed.txt", "");
        // A directory is not taken for a list file, even if its name ends in .txt.
        ws->MakeDirectory("Out/empty.txt");
        OrphanBadgeSelector dialog;
        dialog.LoadCharacters(ws->Path("Out/"));
        const QStringList entries = Entries(*dialog.characterList);

        // Case-blind alphabetical, the files of the directory before those
        // of its subdirectories.
        QCOMPARE(entries, (QStringList{"a.b", "Alice", "Alice", "Zed"}));

        // Loading again appends: the list is neither cleared nor made unique.
        dialog.LoadCharacters(ws->Path("Out/sub/deeper/"));
        // Four entries from the first call and one from the second make five, and the new one
        // stands at the end, in row 4, not sorted in among the others.
        QCOMPARE(dialog.characterList->count(), 5);
        QCOMPARE(dialog.characterList->item(4)->text(), QStringLiteral("Zed"));
    }

    void loadCharactersFindsNothing_data()
    {
        QTest::addColumn<QString>("directory");
        QTest::newRow("not set") << "";
        QTest::newRow("missing") << "Missing/";
        QTest::newRow("no list files") << "Other/";
    }

    void loadCharactersFindsNothing()
    {
        QFETCH(QString, directory);
        // This gives the third row a directory that exists and has a file in it, but none with the
        // right extension.
        ws->Write("Other/notes.bak", "");
        OrphanBadgeSelector dialog;
        // An unset directory is passed as an empty string and not through Path, which would turn
        // it into a path of the workspace.
        dialog.LoadCharacters(directory.isEmpty() ? std::string() : ws->Path(directory.toStdString()));
        QCOMPARE(dialog.characterList->count(), 0);
        QVERIFY(ShowForInput(dialog));
        // An empty list leaves nothing to select, so OK stays disabled and Return must not close
        // the dialog.
        QTest::keyClick(&dialog, Qt::Key_Return);
        QVERIFY(dialog.isVisible());
        QVERIFY(!dialog.okButton->isEnabled());
    }

    void chooserReportsTheChoice()
    {
        ws->Write("Out/Alice.txt", "");
        // A ModalRunner takes the place of the modal loop: the chooser hands it the dialog, it
        // acts as the user would and returns the dialog's result code. The cast to a reference
        // throws if the chooser ever passes another kind of dialog.
        ModalRunner cancel = [&](QDialog& d) {
            auto& selector = dynamic_cast<OrphanBadgeSelector&>(d);
            ShowForInput(selector);
            // A character is selected before Cancel is pressed, so the empty answer has to come
            // from the result code and not from an empty selection.
            selector.characterList->setCurrentRow(0);
            return Click(selector, selector.cancelButton);
        };
        DialogOrphanChooser cancelling(nullptr, cancel);
        QCOMPARE(cancelling.ChooseOrphanOwner({"Alpha Medal"}, ws->Path("Out/")), std::optional<std::string>());

        // A name whose bytes are no UTF-8 comes back byte for byte.
        const std::string latin1Name = "Ren\xe9";
        // Some file systems refuse such a name. The rest of the test is then skipped and not
        // failed; the cancelled choice above has been checked by that time.
        try {
            ws->Write("Out/" + latin1Name + ".txt", "");
        } catch (const std::exception& e) {
            QSKIP(qPrintable(QStringLiteral("no file name that is not UTF-8 can be made here (%1)").arg(e.what())));
        }
        QStringList offered;
        QString caption;
        ModalRunner runner = [&](QDialog& d) {
            auto& selector = dynamic_cast<OrphanBadgeSelector&>(d);
            offered = Entries(*selector.orphanBadgeList);
            ShowForInput(selector);
            // The odd name cannot be looked up by its bytes, as the list shows it altered. It is
            // found by elimination: of the two entries it is the one that is not Alice.
            const QStringList names = Entries(*selector.characterList);
            const int row = names.indexOf(QStringLiteral("Alice")) == 0 ? 1 : 0;
            selector.characterList->setCurrentRow(row);
            // Caption and badge list are copied out while the runner has the dialog at hand;
            // afterwards the test holds only the chooser and its answer.
            caption = selector.windowTitle();
            return Click(selector, selector.okButton);
        };
        DialogOrphanChooser chooser(nullptr, runner);
        const auto owner = chooser.ChooseOrphanOwner({"Alpha Medal", "Beta Medal"}, ws->Path("Out/"));
        QCOMPARE(offered, (QStringList{"Alpha Medal", "Beta Medal"}));
        QVERIFY(owner.has_value());
        QCOMPARE(*owner, latin1Name);
        // The byte E9 alone is not valid UTF-8 and is shown as U+FFFD, the bytes EF BF BD. The
        // returned name still has E9, so it cannot have been rebuilt from the text on the screen;
        // the original bytes must be kept beside it.
        QCOMPARE(caption, QString::fromUtf8("Ren\xef\xbf\xbd"));
    }

    // ---- Options dialog ----

    void optionsDesign()
    {
        OptionsDialog dialog;
        QCOMPARE(dialog.objectName(), QStringLiteral("optionsForm"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Options"));
        // Building the dialog must not show it; the caller decides when it appears.
        QVERIFY(!dialog.isVisible());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.size(), QSize(547, 240));

        // The second rectangle shows which edges a widget is tied to. The chat log box is
        // stretched from 229 to 329, the Find button beside it moves from 373 to 473, and the gap
        // between them stays at 373 - 365 = 8. OK moves both ways, from 456,200 to 556,240. No
        // widget gets taller.
        const struct {
            QWidget* widget;
            QRect rect;
            QRect grown;   // after widening by 100 and heightening by 40
        } placed[] = {
            {dialog.chatLogDirEdit, {136, 8, 229, 34}, {136, 8, 329, 34}},
            {dialog.findButton, {373, 10, 75, 25}, {473, 10, 75, 25}},
            {dialog.chatLogBrowseButton, {456, 10, 75, 25}, {556, 10, 75, 25}},
            {dialog.outputDirEdit, {136, 57, 312, 34}, {136, 57, 412, 34}},
            {dialog.outputBrowseButton, {456, 59, 75, 25}, {556, 59, 75, 25}},
            {dialog.okButton, {456, 200, 75, 25}, {556, 240, 75, 25}},
            {dialog.cancelButton, {373, 200, 75, 25}, {473, 240, 75, 25}},
            {dialog.chatLogDirLabel, {11, 16, 120, 17}, {11, 16, 120, 17}},
            {dialog.outputDirLabel, {16, 64, 116, 17}, {16, 64, 116, 17}},
            {dialog.moreChatLogDirsLabel, {16, 104, 116, 17}, {16, 104, 116, 17}},
            {dialog.moreChatLogDirsList, {136, 100, 229, 56}, {136, 100, 329, 56}},
            {dialog.addChatLogDirButton, {373, 100, 75, 25}, {473, 100, 75, 25}},
            {dialog.removeChatLogDirButton, {456, 100, 75, 25}, {556, 100, 75, 25}},
            {dialog.problemLabel, {16, 160, 515, 36}, {16, 160, 615, 36}},
        };
        for (const auto& p : placed)
            QCOMPARE(p.widget->geometry(), p.rect);
        // The design size of 547 x 240 plus the 100 and 40 that the second rectangles assume.
        dialog.resize(647, 280);
        // The new size may take effect only when events are handled, so the test waits for one
        // widget to arrive. The others can then be compared at once.
        QTRY_COMPARE(dialog.okButton->geometry(), QRect(556, 240, 75, 25));
        for (const auto& p : placed)
            QCOMPARE(p.widget->geometry(), p.grown);

        QCOMPARE(dialog.chatLogDirLabel->text(), QStringLiteral("Chatlog directory :"));
        QCOMPARE(dialog.outputDirLabel->text(), QStringLiteral("Output Directory :"));
        QCOMPARE(dialog.chatLogBrowseButton->text(), QStringLiteral("Select"));
        QCOMPARE(dialog.outputBrowseButton->text(), QStringLiteral("Select"));
        QCOMPARE(dialog.okButton->text(), QStringLiteral("OK"));
        QCOMPARE(dialog.cancelButton->text(), QStringLiteral("Cancel"));
        QCOMPARE(dialog.directoryDialog->windowTitle(), QStringLiteral("Select Directory"));

        // The chain follows the two directory rows, then OK and Cancel, and comes to Find and the
        // list of further directories after that, although they stand higher in the window.
        QCOMPARE(NextInFocusChain(dialog.chatLogDirEdit), dialog.chatLogBrowseButton);
        QCOMPARE(dialog.findButton->text(), QStringLiteral("&Find…"));
        QCOMPARE(NextInFocusChain(dialog.chatLogBrowseButton), dialog.outputDirEdit);
        QCOMPARE(NextInFocusChain(dialog.outputDirEdit), dialog.outputBrowseButton);
        QCOMPARE(NextInFocusChain(dialog.outputBrowseButton), dialog.okButton);
        QCOMPARE(NextInFocusChain(dialog.okButton), dialog.cancelButton);
        QCOMPARE(NextInFocusChain(dialog.cancelButton), dialog.findButton);
        QCOMPARE(NextInFocusChain(dialog.findButton), dialog.moreChatLogDirsList);
        QCOMPARE(NextInFocusChain(dialog.moreChatLogDirsList), dialog.addChatLogDirButton);
        QCOMPARE(NextInFocusChain(dialog.addChatLogDirButton), dialog.removeChatLogDirButton);
    }

    void optionsKeys()
    {
        OptionsDialog dialog;
        // Texts that OK takes (empty: the working directory).
        dialog.SetDirectoryTexts("", "");
        QVERIFY(ShowForInput(dialog));
        // No default button: Enter in an edit box closes nothing.
        dialog.chatLogDirEdit->setFocus();
        QTest::keyClick(dialog.chatLogDirEdit, Qt::Key_Return);
        QVERIFY(dialog.isVisible());
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));

        // The same dialog is shown again after each closing, so it must be reusable: a former
        // result must not keep it shut or decide the next one.
        QVERIFY(ShowForInput(dialog));
        QCOMPARE(Click(dialog, dialog.okButton), int(QDialog::Accepted));
        QVERIFY(ShowForInput(dialog));
        QCOMPARE(Click(dialog, dialog.cancelButton), int(QDialog::Rejected));

        // Enter presses the button that has the focus; after that, Enter in
        // an edit box still presses nothing.
        const struct {
            QPushButton* button;
            int result;
        } focused[] = {{dialog.okButton, QDialog::Accepted}, {dialog.cancelButton, QDialog::Rejected}};
        for (const auto& f : focused) {
            // Return is the key of the main block and Enter the one of the number pad. Qt reports
            // them as different keys, so both are tried.
            for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
                QVERIFY(ShowForInput(dialog));
                // -1 is neither Accepted (1) nor Rejected (0), so a result left over from the
                // round before cannot satisfy the check.
                dialog.setResult(-1);
                f.button->setFocus();
                QTest::keyClick(f.button, key);
                QVERIFY(!dialog.isVisible());
                QCOMPARE(dialog.result(), f.result);
            }
        }
        QVERIFY(ShowForInput(dialog));
        // Qt can make a focused button the default one. The focus therefore visits OK before it
        // goes to the edit box, to show that OK does not stay armed once it has lost the focus.
        dialog.okButton->setFocus();
        dialog.outputDirEdit->setFocus();
        QTest::keyClick(dialog.outputDirEdit, Qt::Key_Return);
        QVERIFY(dialog.isVisible());
        // A Select button opens its dialog on Enter.
        int browsed = 0;
        // An empty optional stands for a directory dialog that was cancelled; the counter shows
        // that it was opened at all.
        dialog.runDirectoryDialog = [&](QFileDialog&) {
            ++browsed;
            return std::optional<QString>();
        };
        dialog.chatLogBrowseButton->setFocus();
        QTest::keyClick(dialog.chatLogBrowseButton, Qt::Key_Return);
        QCOMPARE(browsed, 1);
        QVERIFY(dialog.isVisible());
        // Closes the dialog so that the last case starts from a hidden window again.
        dialog.reject();
        // The close box cancels too.
        QVERIFY(ShowForInput(dialog));
        // The result is set to Accepted beforehand, so the Rejected found below can come only from
        // closing the window.
        dialog.setResult(QDialog::Accepted);
        dialog.close();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    void optionsSelectButtons()
    {
        OptionsDialog dialog;
        dialog.SetDirectoryTexts("chat", "out");
        // The hook holds this variable by reference, so changing it between two clicks decides
        // what the next click gets.
        std::optional<QString> answer = QString::fromStdString(ws->Path("Logs"));
        int shown = 0;
        dialog.runDirectoryDialog = [&](QFileDialog&) {
            ++shown;
            return answer;
        };
        QVERIFY(ShowForInput(dialog));
        QTest::mouseClick(dialog.chatLogBrowseButton, Qt::LeftButton);
        QCOMPARE(dialog.chatLogDirEdit->text(), QString::fromStdString(ws->Path("Logs")));
        QCOMPARE(dialog.outputDirEdit->text(), QStringLiteral("out"));

        // From here the directory dialog counts as cancelled, and the text of the edit box must
        // stay as it was.
        answer.reset();
        QTest::mouseClick(dialog.outputBrowseButton, Qt::LeftButton);
        QCOMPARE(dialog.outputDirEdit->text(), QStringLiteral("out"));
        // One opening for each of the two clicks so far: the cancelled one did open the dialog as
        // well.
        QCOMPARE(shown, 2);

        answer = QString::fromStdString(ws->Path("Lists"));
        QTest::mouseClick(dialog.outputBrowseButton, Qt::LeftButton);
        QCOMPARE(dialog.OutputDirText(), ws->Path("Lists"));
    }

    // "Find…" offers the chat log folders found where the game is usually
    // installed, newest chat log first; the one picked fills the chat log
    // directory.
    void optionsFindOffersTheGamesChatLogFolders_data()
    {
        QTest::addColumn<int>("pick");            // -1: the menu closed without a pick
        QTest::addColumn<QString>("filled");      // the edit box afterwards
        // Qt Test fills the table before it calls init, so there is no workspace yet whose path
        // could be used. The test puts the real path in place of the mark.
        QTest::newRow("the newest") << 0 << "<ws>/Games/Homecoming/accounts/Villain/Logs";
        QTest::newRow("the older layout") << 1 << "<ws>/Games/Old/Player/Logs";
        QTest::newRow("none picked") << -1 << "typed";
    }

    void optionsFindOffersTheGamesChatLogFolders()
    {
        QFETCH(int, pick);
        QFETCH(QString, filled);
        const QString root = QString::fromStdString(ws->Root().string());
        filled.replace(QStringLiteral("<ws>"), root);
        ws->Write("Games/Old/Player/Logs/chatlog 2020-01-01.txt", "x");
        // Both files are written within moments of each other, so this one is set back 400 days.
        // It is then older by its time as well as by the date in its name.
        std::filesystem::last_write_time(ws->Path("Games/Old/Player/Logs/chatlog 2020-01-01.txt"),
                                         std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 400));
        ws->Write("Games/Homecoming/accounts/Villain/Logs/chatlog 2026-12-17.txt", "x");
        OptionsDialog dialog;
        dialog.SetDirectoryTexts("typed", "");
        // "Nowhere" is never created: an install place that is missing has to be passed over
        // without a message or an extra line.
        dialog.installFolders = [this] { return std::vector<std::string>{ws->Path("Games"), ws->Path("Nowhere")}; };
        QStringList offered;
        // Takes the place of the menu: it gets the lines offered and answers with the index of
        // one, or with nothing if the menu was closed.
        dialog.pickFoundFolder = [&](const QStringList& lines) {
            offered = lines;
            return pick < 0 ? std::nullopt : std::optional<int>(pick);
        };
        QVERIFY(ShowForInput(dialog));
        QTest::mouseClick(dialog.findButton, Qt::LeftButton);
        // Two folders make three lines, as "Add all" stands last. Index 0 is the newest folder and
        // 1 the older one, which is what the table's picks refer to.
        QCOMPARE(offered.size(), 3);
        QCOMPARE(offered[2], QStringLiteral("Add all"));
        QVERIFY2(offered[0].startsWith(QDir::toNativeSeparators(root + "/Games/Homecoming/accounts/Villain/Logs")),
                 qPrintable(offered[0]));
        QVERIFY2(offered[1].startsWith(QDir::toNativeSeparators(root + "/Games/Old/Player/Logs")), qPrintable(offered[1]));
        QVERIFY2(offered[1].contains(QStringLiteral("(1 chat log, the newest ")), qPrintable(offered[1]));
        // The edit box gets the folder alone, without the count and date that the menu line adds.
        // The text "typed" has no separator, so the conversion leaves it alone.
        QCOMPARE(dialog.chatLogDirEdit->text(), QDir::toNativeSeparators(filled));
        QVERIFY(dialog.isVisible());
        dialog.reject();
    }

    // Several accounts: "Add all" fills an empty box with the newest folder
    // and lists the others; "Remove" takes one out again; "Add…" skips a
    // folder already there (another spelling of it included).
    void optionsFindAddsEveryAccount()
    {
        ws->Write("Games/Homecoming/accounts/Hero/Logs/chatlog 2026-12-16.txt", "x");
        // One day back makes Hero's folder the older of the two, so Villain's is the one that
        // belongs in the edit box.
        std::filesystem::last_write_time(ws->Path("Games/Homecoming/accounts/Hero/Logs/chatlog 2026-12-16.txt"),
                                         std::filesystem::file_time_type::clock::now() - std::chrono::hours(24));
        ws->Write("Games/Homecoming/accounts/Villain/Logs/chatlog 2026-12-17.txt", "x");
        const QString root = QString::fromStdString(ws->Root().string());
        const QString hero = QDir::toNativeSeparators(root + "/Games/Homecoming/accounts/Hero/Logs");
        const QString villain = QDir::toNativeSeparators(root + "/Games/Homecoming/accounts/Villain/Logs");
        OptionsDialog dialog;
        dialog.SetDirectoryTexts("", "");
        dialog.installFolders = [this] { return std::vector<std::string>{ws->Path("Games")}; };
        // Picks the last line, which is "Add all", however many folders were found: with two
        // folders that is index 2 of three lines.
        dialog.pickFoundFolder = [](const QStringList& lines) { return std::optional<int>(lines.size() - 1); };
        QVERIFY(ShowForInput(dialog));
        QTest::mouseClick(dialog.findButton, Qt::LeftButton);
        QCOMPARE(dialog.chatLogDirEdit->text(), villain);
        QCOMPARE(dialog.MoreChatLogDirTexts(), std::vector<std::string>{hero.toStdString()});
        // Once more: nothing is listed twice.
        QTest::mouseClick(dialog.findButton, Qt::LeftButton);
        QCOMPARE(dialog.MoreChatLogDirTexts(), std::vector<std::string>{hero.toStdString()});
        // The picker returns Hero's folder with a separator at its end. Compared as plain text it
        // would look new and be added as a second entry, yet the count below must stay at 1.
        dialog.runDirectoryDialog = [&](QFileDialog&) { return std::optional<QString>(hero + QDir::separator()); };
        QTest::mouseClick(dialog.addChatLogDirButton, Qt::LeftButton);
        QCOMPARE(dialog.moreChatLogDirsList->count(), 1);

        // Remove acts on the list's current row, so one has to be set first.
        dialog.moreChatLogDirsList->setCurrentRow(0);
        QTest::mouseClick(dialog.removeChatLogDirButton, Qt::LeftButton);
        QVERIFY(dialog.MoreChatLogDirTexts().empty());
        dialog.reject();
    }

    void optionsFindSaysWhenItFindsNothing()
    {
        OptionsDialog dialog;
        dialog.SetDirectoryTexts("typed", "");
        dialog.installFolders = [this] { return std::vector<std::string>{ws->Path("Logs")}; };
        int asked = 0;
        // If this were called, the answer 0 would pick the first line. The counter must stay at 0:
        // with nothing found, no menu opens and the message appears in the dialog itself.
        dialog.pickFoundFolder = [&](const QStringList&) {
            ++asked;
            return std::optional<int>(0);
        };
        QVERIFY(ShowForInput(dialog));
        QTest::mouseClick(dialog.findButton, Qt::LeftButton);
        QCOMPARE(asked, 0);
        QCOMPARE(dialog.problemLabel->text(),
                 QStringLiteral("No chat log folder of the game was found where it is usually installed."));
        QCOMPARE(dialog.chatLogDirEdit->text(), QStringLiteral("typed"));
        dialog.reject();
    }

    void optionsTextsComeBackUnchanged()
    {
        OptionsDialog dialog;
        // The byte E9 is not valid UTF-8 here and would be lost in the edit box's Unicode text,
        // and the blank at the end would fall to any trimming. An untouched box has to give back
        // the bytes it was set with.
        const std::string notUtf8 = "/home/ren\xe9/logs ";
        dialog.SetDirectoryTexts(notUtf8, " spaced/ ");
        QCOMPARE(dialog.ChatLogDirText(), notUtf8);
        QCOMPARE(dialog.OutputDirText(), std::string(" spaced/ "));
        // Once the text in the box has changed, the new text counts and the bytes given at first
        // must no longer come back.
        dialog.chatLogDirEdit->setText(QStringLiteral("typed"));
        QCOMPARE(dialog.ChatLogDirText(), std::string("typed"));
    }

    // ---- scan progress ----

    void progressStep_data()
    {
        QTest::addColumn<qulonglong>("filesDone");
        QTest::addColumn<qulonglong>("filesTotal");
        QTest::addColumn<qulonglong>("bytesDone");
        QTest::addColumn<qulonglong>("bytesTotal");
        QTest::addColumn<int>("step");
        // The two measures disagree on purpose: 750 of 1000 bytes gives 750 steps, while 1 of 4
        // files would give 250. The bytes win whenever their total is known.
        QTest::newRow("by bytes") << 1ull << 4ull << 750ull << 1000ull << 750;
        // With a byte total of 0 the files decide: 1 of 4 makes 250 of 1000 steps.
        QTest::newRow("sizes unknown: by files") << 1ull << 4ull << 0ull << 0ull << 250;
        // Both totals are 0, so the function must not divide by either of them, and the answer is
        // 0.
        QTest::newRow("nothing to read") << 0ull << 0ull << 0ull << 0ull << 0;
        QTest::newRow("done") << 4ull << 4ull << 1000ull << 1000ull << 1000;
        // A log that is still being written can yield more bytes than were counted at the start.
        // 1200 of 1000 is held at 1000 steps, the end of the bar.
        QTest::newRow("file grew while read") << 4ull << 4ull << 1200ull << 1000ull << 1000;
        // The byte counts exceed 32 bits, and multiplying 6000000000 by 1000 steps needs more room
        // still; the result must come out as 500.
        QTest::newRow("beyond 32 bits") << 1ull << 2ull << 6000000000ull << 12000000000ull << 500;
    }

    void progressStep()
    {
        QFETCH(qulonglong, filesDone);
        QFETCH(qulonglong, filesTotal);
        QFETCH(qulonglong, bytesDone);
        QFETCH(qulonglong, bytesTotal);
        QFETCH(int, step);
        // The order of the values is that of the ScanProgress fields: files done and total, then
        // bytes done and total.
        hl::ScanProgress progress{filesDone, filesTotal, bytesDone, bytesTotal};
        QCOMPARE(ProgressStep(progress, 1000), step);
    }

    void progressViewShowsAndRepaints()
    {
        QWidget owner;
        ScanProgressView view(&owner);
        QCOMPARE(view.Dialog().maximum(), ScanProgressView::Steps);
        // The view lets pending events through, so the window repaints
        // while the scan goes on.
        bool ranDuringUpdate = false;
        // A timer of 0 ms fires only when events are handled. Nothing else between here and the
        // check does that, so the flag shows that the callback did.
        QTimer::singleShot(0, &owner, [&] { ranDuringUpdate = true; });
        view.Callback()(hl::ScanProgress{1, 3, 200, 800});
        QVERIFY(ranDuringUpdate);
        // 200 of 800 bytes is a quarter, which is 250 steps. One file is done, so the label speaks
        // of the second as the one being read.
        QCOMPARE(view.Dialog().value(), 250);
        QCOMPARE(view.Dialog().labelText(), QStringLiteral("Reading chat log file 2 of 3"));
        // With all files done there is no next one to name, so the label changes to a closing
        // sentence and does not say "4 of 3".
        view.Update(hl::ScanProgress{3, 3, 800, 800});
        QCOMPARE(view.Dialog().value(), 1000);
        QCOMPARE(view.Dialog().labelText(), QStringLiteral("Read 3 chat log files"));
    }

    // With HONORLEDGER_SCAN_HOLD set, the scan stops before its last file,
    // its window up, until the file named there exists or Cancel is pressed;
    // the files before go on.
    void progressHoldsBeforeTheLastFile_data()
    {
        QTest::addColumn<bool>("byCancel");
        QTest::newRow("released by the file") << false;
        QTest::newRow("released by Cancel") << true;
    }

    void progressHoldsBeforeTheLastFile()
    {
        QFETCH(bool, byCancel);
        QTemporaryDir dir;
        const QString release = dir.filePath(QStringLiteral("release"));
        // The variable is set just for the time in which the view is built and removed straight
        // after. So the view has to read it when it is made, and views built later by other tests
        // do not hold.
        qputenv("HONORLEDGER_SCAN_HOLD", release.toLocal8Bit());
        QWidget owner;
        ScanProgressView view(&owner);
        qunsetenv("HONORLEDGER_SCAN_HOLD");
        int ticks = 0;
        bool shownWhileHeld = false;
        QTimer tick;
        // These ticks run inside Update, while it lets events through. They have to do the
        // releasing, since the test itself is stuck in that call for as long as the scan is held.
        QObject::connect(&tick, &QTimer::timeout, &owner, [&] {
            ++ticks;
            shownWhileHeld = view.Dialog().isVisible();
            // The first four ticks only watch; the fifth releases the scan, either by pressing
            // Cancel or by creating the file that the view waits for.
            if (ticks < 5)
                return;
            tick.stop();
            if (byCancel)
                view.cancelButton->click();
            else
                QFile(release).open(QIODevice::WriteOnly);
        });
        tick.start(1);
        // One of three files is done, so the next is not the last and the call must return without
        // waiting.
        view.Update(hl::ScanProgress{1, 3, 200, 800});
        const int ticksBeforeTheLastFile = ticks;
        // Two of three are done and the last file is next: this call must not return before the
        // fifth tick.
        view.Update(hl::ScanProgress{2, 3, 400, 800});
        // A few ticks may come while the first call handles its events, so the count is checked to
        // be below 5 and not to be 0.
        QVERIFY2(ticksBeforeTheLastFile < 5, "a file before the last one was held");
        // The timer is stopped on its fifth tick, so exactly 5 means that the second call lasted
        // until the release.
        QCOMPARE(ticks, 5);
        QVERIFY(shownWhileHeld);
        // Release by the file must not be taken for a cancelled scan; only the pressed button may
        // report one.
        QCOMPARE(view.CancelRequested(), byCancel);
    }

    void progressTitleFits()
    {
        QWidget owner;
        ScanProgressView view(&owner);
        QProgressDialog& dialog = view.Dialog();
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The title bar needs more room than the bare text of the title, so its width must exceed
        // the text's. The window must in turn be at least that wide, or the title would be cut
        // short.
        QVERIFY(TitleBarWidth(dialog) > QFontMetrics(dialog.font()).horizontalAdvance(dialog.windowTitle()));
        QVERIFY2(dialog.width() >= TitleBarWidth(dialog), qPrintable(QString::number(dialog.width())));
    }

    // ---- pictures ----

    // Each scale has a picture drawn for it: the icon gives, at a scale,
    // exactly the PNG of that size, not a smaller one stretched.
    void scanPictureForEveryScale()
    {
        const QIcon icon = ScanPicture();
        // Equal counts mean that the icon has no sizes beyond the list; with the loop below, the
        // two sets agree.
        QCOMPARE(icon.availableSizes().size(), int(ScanPictureSizes.size()));
        for (int size : ScanPictureSizes) {
            const QImage drawn(QStringLiteral(":/honorledger/png/scan-%1.png").arg(size));
            // A resource that is missing gives an empty image of size 0 x 0, so this check catches
            // that as well.
            QCOMPARE(drawn.size(), QSize(size, size));
            QVERIFY(drawn.hasAlphaChannel());
            // The picture is asked for at its one logical size, and the scale makes up the pixels:
            // a drawing twice as wide as ScanPictureSize belongs to scale 2.
            const qreal scale = qreal(size) / ScanPictureSize;
            const QPixmap shown = icon.pixmap(QSize(ScanPictureSize, ScanPictureSize), scale);
            QCOMPARE(shown.size(), QSize(size, size));
            QCOMPARE(Pixels(shown.toImage()), Pixels(drawn));
        }
    }

    void applicationIconSizes()
    {
        const QIcon icon = ApplicationIcon();
        for (int size : ApplicationIconSizes) {
            // Here the sizes have to be present, but the icon may hold others too, unlike the scan
            // picture above.
            QVERIFY(icon.availableSizes().contains(QSize(size, size)));
            QCOMPARE(QImage(QStringLiteral(":/honorledger/png/honorledger-%1.png").arg(size)).size(), QSize(size, size));
        }
    }

    // ---- windows kept on the screen ----

    void screenFitArithmetic_data()
    {
        // The client rectangle leaves out the window frame, which comes as margins in the order
        // left, top, right, bottom. The fitted rectangle is again without the frame.
        QTest::addColumn<QRect>("client");
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("fitted");
        const QMargins frame(4, 24, 4, 4);
        const QRect small(0, 0, 640, 512);
        QTest::newRow("inside: unchanged") << QRect(100, 100, 300, 200) << frame << small << QRect(100, 100, 300, 200);
        // The frame takes 4 + 4 of the width and 24 + 4 of the height, so 640 x 512 leaves 632 x
        // 484 for the client. The window is larger than that and is shrunk, starting at 4,24.
        QTest::newRow("scale 2 centring put it above and left of the screen")
            << QRect(-205, -20, 845, 550) << frame << small << QRect(4, 24, 632, 484);
        // The size fits and stays; only the place changes. The right edge gives 640 - 4 - 300 =
        // 336 and the bottom edge 512 - 4 - 200 = 308.
        QTest::newRow("past the right and bottom edges: moved in")
            << QRect(500, 400, 300, 200) << frame << small << QRect(336, 308, 300, 200);
        // Only the top is too close: the title bar needs 24 and the client starts at 10. The
        // horizontal place of 100 stays as it was.
        QTest::newRow("title bar above the screen: moved down")
            << QRect(100, 10, 300, 200) << frame << small << QRect(100, 24, 300, 200);
        QTest::newRow("no frame: the whole area") << QRect(-205, -20, 845, 550) << QMargins() << small
                                                  << QRect(0, 0, 640, 512);
        // The free area need not start at 0. With its left edge at 1280 the client begins at 1284,
        // and it shrinks to 400 - 8 = 392 by 300 - 28 = 272.
        QTest::newRow("a second screen to the right")
            << QRect(1200, 50, 472, 294) << frame << QRect(1280, 0, 400, 300) << QRect(1284, 24, 392, 272);
        // The free area begins 30 below the top of the screen, so the client goes to 30 + 24 = 54.
        QTest::newRow("a panel above the free area")
            << QRect(0, 0, 300, 200) << frame << QRect(0, 30, 640, 482) << QRect(4, 54, 300, 200);
    }

    void screenFitArithmetic()
    {
        QFETCH(QRect, client);
        QFETCH(QMargins, frame);
        QFETCH(QRect, available);
        QFETCH(QRect, fitted);
        const QRect result = ScreenFit::Fit(client, frame, available);
        QCOMPARE(result, fitted);
        // The rule behind all the rows: the window with its frame lies wholly within the free
        // area.
        QVERIFY(available.contains(result.marginsAdded(frame)));
    }

    void anchorArithmetic_data()
    {
        QTest::addColumn<unsigned>("anchors");
        QTest::addColumn<QRect>("expected");
        // Designed at 10,20 size 30x40 in 100x100, arranged in 150x120.
        QTest::newRow("top left stays") << unsigned(AnchorTopLeft) << QRect(10, 20, 30, 40);
        // The parent grew by 50 in width and 20 in height. Tied to the right alone, the widget
        // keeps its width and moves from 10 to 60.
        QTest::newRow("right moves") << unsigned(AnchorTopRight) << QRect(60, 20, 30, 40);
        // Tied on both sides, the widget keeps its distance to each, so the 50 go into its width:
        // 30 + 50 = 80.
        QTest::newRow("left and right widen") << unsigned(AnchorTopLeft | AnchorRight) << QRect(10, 20, 80, 40);
        // Both directions stretch: 30 + 50 = 80 wide and 40 + 20 = 60 high, with the top left
        // corner unmoved.
        QTest::newRow("all grow") << unsigned(AnchorAll) << QRect(10, 20, 80, 60);
        QTest::newRow("bottom right moves") << unsigned(AnchorBottomRight) << QRect(60, 40, 30, 40);
    }

    void anchorArithmetic()
    {
        QFETCH(unsigned, anchors);
        QFETCH(QRect, expected);
        QCOMPARE(AnchorLayout::Arrange(QRect(10, 20, 30, 40), anchors, QSize(100, 100), QSize(150, 120)), expected);
        // Shrinking below the design never gives a negative size.
        const QRect tiny = AnchorLayout::Arrange(QRect(10, 20, 30, 40), anchors, QSize(100, 100), QSize(5, 5));
        // At 5 x 5 the parent is 95 smaller each way. A widget tied on all sides would come to 30
        // - 95 = -65 in width, so the size has to be held at 0 or more.
        QVERIFY(tiny.width() >= 0 && tiny.height() >= 0);
    }
};

// Supplies main with the application object that widgets need. The .moc file is included after it
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(DialogsTest)
#include "DialogsTest.moc"
