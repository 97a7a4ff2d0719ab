// The program at scale 2 (QT_SCALE_FACTOR=2) on a 1280 x 1024 screen with an
// 800 x 600 screen to its right, windows framed as under a window manager:
// every window stays on the screen it opens on, shrunk to fit where it is
// larger, and the scan button shows a picture drawn for the scale.
#include "GuiTestSupport.h"

#include "app/ApplicationObjects.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/OptionsDialog.h"
#include "mainwindow/OrphanBadgeSelector.h"
#include "mainwindow/ScanProgressView.h"

#include "support/TestWorkspace.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QImage>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <memory>

using namespace hl::gui;
using hl::gui::test::ShowForInput;

namespace {

QScreen* ScreenNamed(const QString& name)
{
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen->name() == name)
            return screen;
    }
    return nullptr;
}

QString Describe(const QWidget& window)
{
    QString text;
    QDebug(&text) << window.objectName() << "frame" << window.frameGeometry() << "screen"
                  << window.screen()->availableGeometry();
    return text;
}

} // namespace

class HighDpiTest : public QObject {
    Q_OBJECT

    std::unique_ptr<hl::test::TestWorkspace> ws;
    std::unique_ptr<ApplicationObjects> app;
    MainWindow* form = nullptr;

    // The whole window, its frame included, lies on the free area of `screen`.
    static bool OnScreen(const QWidget& window, const QScreen* screen)
    {
        return screen->availableGeometry().contains(window.frameGeometry());
    }

    void Start()
    {
        app = std::make_unique<ApplicationObjects>();
        form = app->mainWindow.get();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
    }

private slots:
    void initTestCase()
    {
        QApplication::setQuitOnLastWindowClosed(false);
        QCOMPARE(QGuiApplication::screens().size(), 2);
        QVERIFY(ScreenNamed(QStringLiteral("small")) != nullptr);
        // Scale 2: the 1280 x 1024 screen is 640 x 512 to the program.
        QCOMPARE(ScreenNamed(QStringLiteral("small"))->geometry().size(), QSize(640, 512));
        QCOMPARE(ScreenNamed(QStringLiteral("small"))->devicePixelRatio(), 2.0);
    }

    void init() { ws = std::make_unique<hl::test::TestWorkspace>(); }

    void cleanup()
    {
        app.reset();
        form = nullptr;
        ws.reset();
    }

    void mainWindowShrinksOntoTheScreen()
    {
        Start();
        const QScreen* screen = ScreenNamed(QStringLiteral("small"));
        QCOMPARE(form->screen(), screen);
        QVERIFY(form->frameGeometry() != form->geometry());   // framed
        QTRY_VERIFY2(OnScreen(*form, screen), qPrintable(Describe(*form)));
        QVERIFY(form->width() < 845 && form->height() < 550);
        // The frame fills the free area in the direction it had to shrink.
        QCOMPARE(form->frameGeometry().width(), screen->availableGeometry().width());
        QCOMPARE(form->frameGeometry().height(), screen->availableGeometry().height());
        // Every control is inside the window: the scan button and Options at
        // the top, the output pane to the bottom right corner.
        const QList<QWidget*> controls{form->scanButton,    form->parseButton,   form->reportButton,
                                       form->badgeTypeList, form->optionsButton, form->outputText};
        for (QWidget* control : controls) {
            QVERIFY2(form->rect().contains(control->geometry()), qPrintable(control->objectName()));
        }
        QVERIFY(form->optionsButton->geometry().left() > form->badgeTypeList->geometry().right());
    }

    void dialogsOpenOnTheScreenOfTheirWindow_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::newRow("1280 x 1024") << "small";
        QTest::newRow("800 x 600 beside it") << "tiny";
    }

    void dialogsOpenOnTheScreenOfTheirWindow()
    {
        QFETCH(QString, screen);
        ws->Write("Out/Alice.txt", "");
        Start();
        // The main window opened on that screen.
        QScreen* target = ScreenNamed(screen);
        form->hide();
        form->move(target->availableGeometry().topLeft());
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        QTRY_COMPARE(form->screen(), target);
        QTRY_VERIFY2(OnScreen(*form, target), qPrintable(Describe(*form)));

        OrphanBadgeSelector selector(form);
        selector.LoadCharacters(ws->Path("Out/"));
        ScanProgressView progress(form);
        QMessageBox box(QMessageBox::Critical, QStringLiteral("honorledger"), QStringLiteral("Boom."),
                        QMessageBox::Ok | QMessageBox::Abort, form);
        const QList<QWidget*> windows{app->optionsDialog.get(), form->chatFileDialog, form->reportFileDialog,
                                      &selector, &progress.Dialog(), &box};
        for (QWidget* window : windows) {
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window));
            QTRY_VERIFY2(OnScreen(*window, target), qPrintable(Describe(*window)));
            window->hide();
        }
        // Each can still be used: OK of the selector after choosing.
        QVERIFY(ShowForInput(selector));
        selector.characterList->setCurrentRow(0);
        QVERIFY(selector.rect().contains(selector.okButton->geometry()));
        QTest::mouseClick(selector.okButton, Qt::LeftButton);
        QCOMPARE(selector.result(), int(QDialog::Accepted));
    }

    void scanPictureDrawnForTheScale()
    {
        Start();
        const qreal scale = form->devicePixelRatioF();
        QCOMPARE(scale, 2.0);
        const QSize shown = form->scanButton->iconSize();
        const QPixmap pixmap = form->scanButton->icon().pixmap(shown, scale);
        QCOMPARE(pixmap.size(), shown * 2);
        const QImage drawn(QStringLiteral(":/honorledger/png/scan-32.png"));
        // Compared premultiplied, as a pixmap holds its pixels.
        QImage pixels = pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        pixels.setDevicePixelRatio(1);
        QCOMPARE(pixels, drawn.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
};

QTEST_MAIN(HighDpiTest)
#include "HighDpiTest.moc"
