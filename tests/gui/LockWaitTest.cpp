// The desktop program waiting for another import into its output folder:
// a busy cursor and a notice naming the folder while it waits, the window
// system's events still handled (timers fire, windows repaint), and the
// import done once the other program lets go.
#include "GuiTestSupport.h"

#include "app/ApplicationObjects.h"
#include "mainwindow/LockWaitView.h"
#include "mainwindow/MainWindow.h"

#include "support/TestWorkspace.h"
#include "settings/SettingsStore.h"
#include "text/WriterLock.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>
#include <optional>

using namespace hl::gui;
using hl::test::ChatLine;
using hl::test::CrLf;

class LockWaitTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void parseWaitsVisiblyAndGoesOnWhenTheOtherIsDone()
    {
        hl::test::TestWorkspace ws;
        ws.WriteBadgeDatabase({{"Alpha", "Alpha Medal", "History", "", ""}});
        ws.Write("Out/Rex.txt", "Old Medal\r\n");
        ws.Write("chat.txt", CrLf({ChatLine("Welcome to City of Heroes, Rex"),
                                   ChatLine("Congratulations! You earned the Alpha badge.")}));
        ApplicationObjects app;
        MainWindow* form = app.mainWindow.get();
        hl::gui::test::FileChoice fileChoice;
        fileChoice.answer = QString::fromStdString(ws.Path("chat.txt"));
        form->Hooks().runFileDialog = fileChoice.Runner();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        hl::SettingsStore store;
        store.FindStoredValue("OutputDirectory")->Value = ws.Path("Out");
        store.SaveStoredValues();
        form->RestoreDirectories();
        QCOMPARE(form->Dirs().OutputDir, ws.Path("Out"));

        // Another program holds the lock; the timers below run only if the
        // waiting window keeps handling events.
        std::optional<hl::WriterLock> other(std::in_place, hl::WriterLock::ForOutputDirectory(ws.Path("Out")),
                                            nullptr);
        QString noticeText;
        QPoint noticeCentre;
        bool busyCursor = false;
        std::string listWhileWaiting;
        QTimer::singleShot(300, [&] {
            auto* notice = form->findChild<QLabel*>(QStringLiteral("LockWait"));
            if (notice && notice->isVisible()) {
                noticeText = notice->text();
                // Over the middle of the main window.
                noticeCentre = notice->frameGeometry().center();
            }
            busyCursor = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
            listWhileWaiting = ws.Read("Out/Rex.txt");
            // A click on "Parse Chatfile" while the program waits: dropped,
            // as during a scan, not a second import once the wait is over.
            const QPointF at = QRectF(form->parseButton->rect()).center();
            for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
                QCoreApplication::postEvent(form->parseButton,
                                            new QMouseEvent(type, at, form->parseButton->mapToGlobal(at), Qt::LeftButton,
                                                            type == QEvent::MouseButtonPress ? Qt::LeftButton
                                                                                             : Qt::NoButton,
                                                            Qt::NoModifier));
        });
        QTimer::singleShot(600, [&] { other.reset(); });
        QTest::mouseClick(form->parseButton, Qt::LeftButton);

        QCOMPARE(noticeText, QStringLiteral("Waiting for another import into \"%1\" to finish\u2026")
                                 .arg(QString::fromStdString(ws.Path("Out"))));
        const QPoint offCentre = noticeCentre - form->frameGeometry().center();
        QVERIFY2(offCentre.manhattanLength() <= 40, qPrintable(QStringLiteral("%1,%2").arg(offCentre.x()).arg(offCentre.y())));
        QVERIFY(busyCursor);
        QCOMPARE(listWhileWaiting, std::string("Old Medal\r\n"));
        QCOMPARE(ws.Read("Out/Rex.txt"), std::string("Alpha Medal\r\nOld Medal\r\n"));
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(!form->findChild<QLabel*>(QStringLiteral("LockWait"))->isVisible());
        QCoreApplication::processEvents();
        QCOMPARE(fileChoice.calls, 1);
    }
};

QTEST_MAIN(LockWaitTest)
#include "LockWaitTest.moc"
