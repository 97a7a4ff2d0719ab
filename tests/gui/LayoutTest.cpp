// The main window at the scale the test runs at (QT_SCALE_FACTOR: 1, 1.5 or
// 2) on a 1280 x 1024 screen, windows framed as under a window manager: at
// its minimum size, and at every width and height between that and the
// designed size, every control is whole (no smaller than it needs) and apart
// from every other; the minimum fits on the screen; the watch's status is
// elided in the status bar with the whole text as its tooltip.
#include "app/ApplicationObjects.h"
#include "widgets/ElidedLabel.h"
#include "GuiTestSupport.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/OrphanBadgeSelector.h"
#include "mainwindow/WatchControl.h"
#include "characters/CharactersWindow.h"
#include "characters/RouteMap.h"
#include "characters/RoutePage.h"

#include "support/TestWorkspace.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTest>

#include <memory>

using namespace hl::gui;

class LayoutTest : public QObject {
    Q_OBJECT

    std::unique_ptr<hl::test::TestWorkspace> ws;
    std::unique_ptr<ApplicationObjects> app;
    MainWindow* form = nullptr;

    QList<QWidget*> Controls() const
    {
        return {form->scanButton,    form->parseButton,         form->outputText, form->reportButton,
                form->badgeTypeList, form->Watch().watchButton, form->optionsButton, form->statusBar};
    }

    // What is wrong with the controls at the window's present size: a control
    // cut or outside the window, or two that touch.
    QString Faults() const
    {
        QString faults;
        const QList<QWidget*> controls = Controls();
        for (qsizetype i = 0; i < controls.size(); ++i) {
            const QWidget* c = controls[i];
            const QSize needs = c->minimumSizeHint();
            if (c->width() < needs.width() || c->height() < needs.height())
                faults += QStringLiteral("%1 cut: %2x%3 < %4x%5; ")
                              .arg(c->objectName())
                              .arg(c->width())
                              .arg(c->height())
                              .arg(needs.width())
                              .arg(needs.height());
            if (!form->rect().contains(c->geometry()))
                faults += c->objectName() + QStringLiteral(" outside the window; ");
            for (qsizetype j = i + 1; j < controls.size(); ++j) {
                if (c->geometry().intersects(controls[j]->geometry()))
                    faults += c->objectName() + QStringLiteral(" touches ") + controls[j]->objectName() +
                              QStringLiteral("; ");
            }
        }
        return faults;
    }

    QString At(QSize size) const
    {
        return QStringLiteral("at %1x%2 (scale %3): ").arg(size.width()).arg(size.height()).arg(form->devicePixelRatioF());
    }

private slots:
    void initTestCase()
    {
        QApplication::setQuitOnLastWindowClosed(false);
        const QScreen* screen = QGuiApplication::primaryScreen();
        // In whole logical pixels: 853 x 683 at scale 1.5.
        const QSize screenPixels = screen->geometry().size() * screen->devicePixelRatio();
        QVERIFY(qAbs(screenPixels.width() - 1280) < screen->devicePixelRatio());
        QVERIFY(qAbs(screenPixels.height() - 1024) < screen->devicePixelRatio());
    }

    void init()
    {
        ws = std::make_unique<hl::test::TestWorkspace>();
        // Directories a watch can follow (for the status bar's text).
        ws->WriteBadgeDatabase({{"Alpha", "Alpha Medal", "History", "", ""}});
        ws->MakeDirectory("Logs");
        ws->MakeDirectory("Out");
        hl::gui::test::StoreDirectories(ws->Path("Logs"), ws->Path("Out"));
        app = std::make_unique<ApplicationObjects>();
        form = app->mainWindow.get();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
    }

    void cleanup()
    {
        app.reset();
        form = nullptr;
        ws.reset();
    }

    void minimumFitsTheScreen()
    {
        const QSize least = form->minimumSize();
        QVERIFY(!least.isEmpty());
        qInfo() << "minimum" << least << "at scale" << form->devicePixelRatioF();
        const QSize frame = form->frameGeometry().size() - form->geometry().size();
        const QSize available = form->screen()->availableGeometry().size();
        QVERIFY2(least.width() + frame.width() <= available.width() &&
                     least.height() + frame.height() <= available.height(),
                 qPrintable(At(least) + QStringLiteral("does not fit %1x%2").arg(available.width()).arg(available.height())));
        // The window opened no smaller than that, and goes no smaller.
        QVERIFY(form->width() >= least.width() && form->height() >= least.height());
        form->resize(1, 1);
        QTRY_COMPARE(form->size(), least);
    }

    void controlsWholeAndApartAtEverySize()
    {
        const QSize least = form->minimumSize();
        const QSize designed = form->sizeHint();
        QVERIFY(least.width() <= designed.width() && least.height() <= designed.height());
        for (int width = least.width(); width <= designed.width() + 40; ++width) {
            form->resize(width, least.height());
            const QString faults = Faults();
            QVERIFY2(faults.isEmpty(), qPrintable(At(form->size()) + faults));
        }
        for (int height = least.height(); height <= designed.height() + 40; ++height) {
            form->resize(least.width(), height);
            const QString faults = Faults();
            QVERIFY2(faults.isEmpty(), qPrintable(At(form->size()) + faults));
        }
        // The badge type list shows its longest choice whole at the minimum.
        form->resize(least);
        const QFontMetrics metrics = form->badgeTypeList->fontMetrics();
        for (int i = 0; i < form->badgeTypeList->count(); ++i)
            QVERIFY(metrics.horizontalAdvance(form->badgeTypeList->itemText(i)) < form->badgeTypeList->width());
    }

    // The Characters window's Route page at the window's least size and at
    // its designed size: its controls whole and inside the window.
    void routePageWholeAtTheCharactersWindowsSizes()
    {
        form->ShowCharacters();
        CharactersWindow* window = form->Characters();
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        RoutePage* page = window->routePage;
        window->pages->setCurrentWidget(page);
        const QList<QWidget*> controls{page->zonesList, page->fromEdit, page->routeTable, page->copyButton, page->bindsButton, page->checklistButton, page->routeMap, page->pictureButton};
        for (const QSize size : {window->minimumSizeHint(), window->sizeHint()}) {
            window->resize(size);
            window->layout()->activate();
            QTRY_COMPARE(window->size(), size.expandedTo(window->minimumSize()));
            for (const QWidget* c : controls) {
                const QSize needs = c->minimumSizeHint();
                QVERIFY2(c->isVisible(), qPrintable(c->objectName()));
                QVERIFY2(c->width() >= needs.width() && c->height() >= needs.height(),
                         qPrintable(At(window->size()) + c->objectName()
                                    + QStringLiteral(" cut: %1x%2 < %3x%4")
                                          .arg(c->width()).arg(c->height()).arg(needs.width()).arg(needs.height())));
                const QRect inWindow(c->mapTo(window, QPoint()), c->size());
                QVERIFY2(window->rect().contains(inWindow), qPrintable(At(window->size()) + c->objectName()));
            }
        }
    }

    void watchStatusElidedInTheStatusBar()
    {
        form->resize(form->minimumSize());
        QTRY_COMPARE(form->size(), form->minimumSize());
        const std::string file = ws->Path("Logs/a folder whose name goes on and on/and on further still/"
                                          "chatlog 2024-03-01.txt");
        // The status shows while Watch is ticked.
        form->Watch().SetWatching(true);
        QVERIFY(form->Watch().Watching());
        form->Watch().WatchStatus(file, "Night Owl");
        auto* status = qobject_cast<ElidedLabel*>(form->Watch().statusLabel);
        QVERIFY(status != nullptr);
        QVERIFY(form->statusBar->isAncestorOf(status));
        QVERIFY(form->statusBar->rect().contains(QRect(status->mapTo(form->statusBar, QPoint()), status->size())));
        QVERIFY(status->isVisible());
        // A short text whole; a long one cut in the middle, whole in the tooltip.
        QCOMPARE(status->ShownText(), status->text());
        QVERIFY2(status->toolTip().startsWith(QString::fromStdString(file).left(10)), qPrintable(status->toolTip()));
        QVERIFY(status->toolTip().contains(QStringLiteral("Night Owl")));
        const QString longText = QString::fromStdString(file) + QStringLiteral(" \u2013 Night Owl");
        status->setText(longText);
        const QString shown = status->ShownText();
        QVERIFY2(shown.contains(QChar(0x2026)), qPrintable(shown));
        QVERIFY(status->fontMetrics().horizontalAdvance(shown) <= status->contentsRect().width());
        QVERIFY(shown.endsWith(QStringLiteral("Night Owl")));
        QVERIFY(shown.startsWith(longText.left(3)));
        // The window does not widen for it.
        const QSize before = form->size();
        QCoreApplication::processEvents();
        QCOMPARE(form->size(), before);
        QCOMPARE(form->minimumSize(), before);
        form->Watch().SetWatching(false);
    }

    // The orphan badge selector shows every badge name whole (a long one on
    // more lines) and how many badges wait for an owner.
    void orphanSelectorShowsBadgeNamesWhole()
    {
        const std::vector<std::string> badges = {
            "Alpha Medal", "Mission Architect Tester Extraordinaire of the Week",
            "Accolade of the Hundred Ancient Defenders of Paragon City", "Sidekick"};
        OrphanBadgeSelector selector(form);
        selector.SetOrphanBadges(badges);
        selector.show();
        QVERIFY(QTest::qWaitForWindowExposed(&selector));
        QListWidget* list = selector.orphanBadgeList;
        const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
        for (int row = 0; row < list->count(); ++row) {
            const QString name = list->item(row)->text();
            const QRect shown = list->visualRect(list->model()->index(row, 0));
            QVERIFY2(shown.left() >= 0 && shown.right() < list->viewport()->width(),
                     qPrintable(QStringLiteral("%1 wider than the list: %2").arg(name).arg(shown.width())));
            const QRect needs = list->fontMetrics().boundingRect(QRect(0, 0, shown.width() - 2 * margin, 10000),
                                                                 Qt::TextWordWrap, name);
            QVERIFY2(needs.width() <= shown.width() - 2 * margin && needs.height() <= shown.height(),
                     qPrintable(QStringLiteral("%1 cut: needs %2x%3, shown %4x%5")
                                    .arg(name)
                                    .arg(needs.width())
                                    .arg(needs.height())
                                    .arg(shown.width())
                                    .arg(shown.height())));
        }
        QCOMPARE(selector.countLabel->text(), QStringLiteral("(4 wait for an owner)"));
        QVERIFY(selector.countLabel->width() >= selector.countLabel->sizeHint().width());
        QVERIFY(!selector.countLabel->geometry().intersects(selector.badgesLabel->geometry()));
        QVERIFY(selector.rect().contains(selector.countLabel->geometry()));
    }
};

QTEST_MAIN(LayoutTest)
#include "LayoutTest.moc"
