// The output pane over the main window's text pane: what each operation
// leaves in it, that blocks go in as one insertion while the pane is
// disabled, and that the user cannot type into it.
#include "mainwindow/MemoPane.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <string>
#include <vector>

using hl::gui::MemoPane;

namespace {

std::vector<std::string> Split(const QString& text)
{
    std::vector<std::string> lines;
    if (text == QStringLiteral("-"))
        return lines;
    for (const QString& piece : text.split(QLatin1Char('|')))
        lines.push_back(piece.toStdString());
    return lines;
}

// Runs a script of pane operations: "C" clears, "L:x" appends the line x,
// "B:x|y" appends the block x, y ("B:-" an empty block), "R:x|y" replaces.
void Play(MemoPane& pane, const QStringList& script)
{
    for (const QString& op : script) {
        const QString arg = op.mid(2);
        if (op == QStringLiteral("C"))
            pane.ClearOutput();
        else if (op.startsWith(QStringLiteral("L:")))
            pane.AppendOutputLine(arg.toStdString());
        else if (op.startsWith(QStringLiteral("B:")))
            pane.AppendOutputLines(Split(arg));
        else if (op.startsWith(QStringLiteral("R:")))
            pane.ReplaceOutputLines(Split(arg));
        else
            QFAIL(qPrintable(QStringLiteral("bad step ") + op));
    }
}

} // namespace

class MemoPaneTest : public QObject {
    Q_OBJECT

private slots:
    void operations_data()
    {
        QTest::addColumn<QStringList>("script");
        QTest::addColumn<QStringList>("lines");

        QTest::newRow("line then block") << QStringList{"L:a", "B:b|c"} << QStringList{"a", "b", "c"};
        QTest::newRow("first line empty") << QStringList{"L:", "L:x"} << QStringList{"", "x"};
        QTest::newRow("only an empty line") << QStringList{"L:"} << QStringList{""};
        QTest::newRow("empty block adds nothing") << QStringList{"B:-"} << QStringList{};
        QTest::newRow("empty block after lines") << QStringList{"L:a", "B:-", "L:b"} << QStringList{"a", "b"};
        QTest::newRow("block with empty lines") << QStringList{"B:|a|"} << QStringList{"", "a", ""};
        QTest::newRow("replace") << QStringList{"L:a", "L:b", "R:x|y"} << QStringList{"x", "y"};
        QTest::newRow("replace by nothing") << QStringList{"L:a", "R:-", "L:z"} << QStringList{"z"};
        QTest::newRow("clear then append") << QStringList{"B:a|b", "C", "L:c"} << QStringList{"c"};
        QTest::newRow("blanks kept") << QStringList{"L: 3 Accolades "} << QStringList{" 3 Accolades "};
    }

    void operations()
    {
        QFETCH(QStringList, script);
        QFETCH(QStringList, lines);
        QPlainTextEdit memo;
        MemoPane pane(memo);
        Play(pane, script);
        QCOMPARE(pane.Lines(), lines);
        QCOMPARE(memo.toPlainText(), lines.join(QLatin1Char('\n')));
    }

    void blocksGoInOnceWhileDisabled()
    {
        QPlainTextEdit memo;
        MemoPane pane(memo);
        pane.AppendOutputLine("first");

        std::vector<bool> enabledAtChange;
        connect(memo.document(), &QTextDocument::contentsChange, this,
                [&](int, int, int) { enabledAtChange.push_back(memo.isEnabled()); });

        pane.AppendOutputLines({"a", "b", "c"});
        QCOMPARE(enabledAtChange.size(), size_t(1));
        QCOMPARE(enabledAtChange.front(), false);
        QVERIFY(memo.isEnabled());

        enabledAtChange.clear();
        pane.ReplaceOutputLines({"x", "y"});
        QVERIFY(!enabledAtChange.empty());
        for (bool enabled : enabledAtChange)
            QCOMPARE(enabled, false);
        QVERIFY(memo.isEnabled());
        QCOMPARE(pane.Lines(), (QStringList{"x", "y"}));

        // A single line is no block: the pane stays enabled throughout.
        enabledAtChange.clear();
        pane.AppendOutputLine("z");
        QCOMPARE(enabledAtChange, std::vector<bool>{true});
    }

    // Held lines, single or in blocks, wait for Flush (one insertion), keep
    // their order with the other operations, and are flushed when the holding ends; a clear drops
    // them.
    void heldLinesGoInAtFlush()
    {
        QPlainTextEdit memo;
        MemoPane pane(memo);
        pane.AppendOutputLine("before");
        QSignalSpy changes(memo.document(), &QTextDocument::contentsChange);
        {
            const MemoPane::Holding holding(pane);
            pane.AppendOutputLine("a");
            pane.AppendOutputLine("b");
            QCOMPARE(changes.count(), 0);
            QCOMPARE(memo.document()->blockCount(), 1);
            pane.Flush();
            QCOMPARE(changes.count(), 1);
            QCOMPARE(memo.toPlainText(), QStringLiteral("before\na\nb"));

            pane.AppendOutputLine("c");
            pane.AppendOutputLines({"d", "e"});
            pane.AppendOutputLine("f");
            QCOMPARE(changes.count(), 1);   // a block waits too
            QCOMPARE(pane.Lines(), (QStringList{"before", "a", "b", "c", "d", "e", "f"}));

            pane.AppendOutputLine("dropped");
            pane.ClearOutput();
            pane.AppendOutputLine("g");
        }
        QCOMPARE(memo.toPlainText(), QStringLiteral("g"));
        // No longer held: each line goes in at once.
        pane.AppendOutputLine("h");
        QCOMPARE(memo.toPlainText(), QStringLiteral("g\nh"));
    }

    // Past HeldLinesShown lines a held pane's document takes no more lines
    // until the holding ends; then the pane holds every line in order (empty
    // ones too), its earlier lines whole (a no-break space kept), and its
    // settings. A question to the pane mid-way, a second holding and a
    // clear mid-way keep that.
    void manyHeldLinesArriveWhole()
    {
        QPlainTextEdit memo;
        MemoPane pane(memo);
        memo.setTabStopDistance(17);
        const QFont font = memo.document()->defaultFont();
        pane.AppendOutputLine("before\xc2\xa0it");
        QStringList expected{QStringLiteral("before\u00a0it")};
        auto addMany = [&](int from, int count) {
            for (int i = from; i < from + count; ++i) {
                pane.AppendOutputLines({"line " + std::to_string(i), ""});
                expected << QStringLiteral("line %1").arg(i) << QString();
                if (i % 50 == 0)
                    pane.Flush();
            }
        };
        {
            const MemoPane::Holding holding(pane);
            addMany(0, 2 * MemoPane::HeldLinesShown);
            QVERIFY(memo.document()->blockCount() <= MemoPane::HeldLinesShown + 100);
            QCOMPARE(pane.Lines(), expected);
            addMany(5000, MemoPane::HeldLinesShown);
            QVERIFY(memo.document()->blockCount() < expected.size());
        }
        QCOMPARE(pane.Lines(), expected);
        QCOMPARE(memo.lineWrapMode(), QPlainTextEdit::NoWrap);
        QVERIFY(memo.isReadOnly());
        QVERIFY(!memo.document()->isUndoRedoEnabled());
        QCOMPARE(memo.document()->defaultFont(), font);
        QCOMPARE(memo.document()->defaultTextOption().tabStopDistance(), 17.0);

        memo.verticalScrollBar()->setValue(25);
        QCOMPARE(memo.verticalScrollBar()->value(), 25);
        {
            const MemoPane::Holding holding(pane);
            addMany(9000, MemoPane::HeldLinesShown);
        }
        QCOMPARE(pane.Lines(), expected);
        QCOMPARE(memo.verticalScrollBar()->value(), 25);   // the view stays

        {
            const MemoPane::Holding holding(pane);
            addMany(12000, MemoPane::HeldLinesShown);
            pane.ClearOutput();
            pane.AppendOutputLine("after");
        }
        QCOMPARE(pane.Lines(), QStringList{"after"});
        QCOMPARE(memo.toPlainText(), QStringLiteral("after"));
    }

    void emptyBatchLeavesPaneEnabled()
    {
        QPlainTextEdit memo;
        MemoPane pane(memo);
        pane.AppendOutputLines({});
        QVERIFY(memo.isEnabled());
        pane.ReplaceOutputLines({});
        QVERIFY(memo.isEnabled());
        QVERIFY(pane.Lines().isEmpty());
    }

    void hundredThousandLinesInOneInsertion()
    {
        QPlainTextEdit memo;
        MemoPane pane(memo);
        std::vector<std::string> lines;
        for (int i = 0; i < 100000; ++i)
            lines.push_back("line " + std::to_string(i));
        QSignalSpy changes(memo.document(), &QTextDocument::contentsChange);
        pane.AppendOutputLines(lines);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(memo.document()->blockCount(), 100000);
        QCOMPARE(memo.document()->lastBlock().text(), QStringLiteral("line 99999"));
        QVERIFY(memo.isEnabled());
    }

    void readOnlyAndNotWrapped()
    {
        QPlainTextEdit memo;
        MemoPane pane(memo);
        QVERIFY(memo.isReadOnly());
        QCOMPARE(memo.lineWrapMode(), QPlainTextEdit::NoWrap);
        QCOMPARE(memo.horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
        QCOMPARE(memo.verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);

        pane.AppendOutputLine("kept");
        memo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&memo));
        memo.setFocus();
        QTest::keyClicks(&memo, "typed");
        QTest::keyClick(&memo, Qt::Key_Backspace);
        QCOMPARE(pane.Lines(), QStringList{"kept"});

        // Selecting and copying still work.
        memo.selectAll();
        QCOMPARE(memo.textCursor().selectedText(), QStringLiteral("kept"));
    }

    void utf8TextIsShown()
    {
        QPlainTextEdit memo;
        MemoPane pane(memo);
        pane.AppendOutputLine("Starting badges for J\xc3\xb6rg");
        QCOMPARE(pane.Lines(), QStringList{QString::fromUtf8("Starting badges for J\xc3\xb6rg")});
    }
};

QTEST_MAIN(MemoPaneTest)
#include "MemoPaneTest.moc"
