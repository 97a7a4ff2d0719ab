// One copy of the program per working folder: a later copy in the same
// folder is told it is not the first, and its request reaches the first one,
// which shows its window; another folder has its own copy; the folder is free
// again once the first copy ends.
#include "app/SingleCopy.h"

#include "support/TestWorkspace.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <atomic>
#include <memory>
#include <thread>

using namespace hl::gui;

class SingleCopyTest : public QObject {
    Q_OBJECT

    std::unique_ptr<hl::test::TestWorkspace> ws;

    QString Folder(const char* name) const
    {
        ws->MakeDirectory(name);
        return QString::fromStdString(ws->Path(name));
    }

private slots:
    void init() { ws = std::make_unique<hl::test::TestWorkspace>(); }
    void cleanup() { ws.reset(); }

    void laterCopyShowsTheFirstOne()
    {
        const QString folder = Folder("Here");
        auto first = std::make_unique<SingleCopy>(folder);
        QVERIFY(first->IsFirst());
        QWidget window;
        connect(first.get(), &SingleCopy::showRequested, &window, [&window] { BringToFront(window); });
        QSignalSpy asked(first.get(), &SingleCopy::showRequested);

        // The later copy runs beside this one, as another program would.
        std::atomic<int> later{-1};
        std::atomic<bool> answered{false};
        std::thread second([&] {
            SingleCopy copy(folder + QStringLiteral("/./"));
            later = copy.IsFirst() ? 1 : 0;
            answered = copy.AskFirstToShow(10000);
        });
        QTRY_COMPARE_WITH_TIMEOUT(asked.count(), 1, 10000);
        second.join();
        QCOMPARE(later.load(), 0);
        QVERIFY(answered.load());
        QVERIFY(window.isVisible());

        // Another folder has a copy of its own.
        SingleCopy elsewhere(Folder("There"));
        QVERIFY(elsewhere.IsFirst());
        QVERIFY(SingleCopy::LockPath(folder) != SingleCopy::LockPath(Folder("There")));

        // Once the first copy has ended, the next start is the first.
        first.reset();
        SingleCopy next(folder);
        QVERIFY(next.IsFirst());
    }

    // A first copy that does not answer (hung): the later one gives up
    // after its wait, so it can say that the program runs there.
    void unansweredRequestGivesUp()
    {
        const QString folder = Folder("Here");
        SingleCopy first(folder);
        QVERIFY(first.IsFirst());
        SingleCopy second(folder);
        QVERIFY(!second.IsFirst());
        QVERIFY(!second.AskFirstToShow(300));   // this thread cannot answer meanwhile
    }
};

QTEST_MAIN(SingleCopyTest)
#include "SingleCopyTest.moc"
