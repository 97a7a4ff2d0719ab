// The PNG pictures that a build without Qt Svg shows (the Windows build) are
// the ones this build draws from the SVG files: every size of the
// application icon and the scan button's picture, pixel for pixel (one step
// of rounding allowed for the PNG's unpremultiplied colours).
// scripts/render-icons.sh writes them anew after an SVG file changed.
#include "IconArt.h"

#include <QImage>
#include <QTest>

namespace {

// The largest difference of one colour or alpha channel between the two
// images, or -1 when their sizes differ.
int LargestDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return -1;
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    int largest = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row);
            const QRgb q = y.pixel(col, row);
            // Colours under full transparency do not show.
            if (qAlpha(p) == 0 && qAlpha(q) == 0)
                continue;
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return largest;
}

QImage Committed(const QString& name)
{
    return QImage(QStringLiteral(HONORLEDGER_ICON_PNG_DIR "/") + name);
}

} // namespace

class IconArtTest : public QObject {
    Q_OBJECT

private slots:
    void committedPngsMatchTheSvgDrawing_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QImage>("drawn");
        for (int size : hl::gui::ApplicationIconSizes)
            QTest::newRow(qPrintable(QStringLiteral("icon %1").arg(size)))
                << QStringLiteral("honorledger-%1.png").arg(size)
                << hl::gui::ApplicationIcon().pixmap(size, size).toImage();
        QTest::newRow("scan") << QStringLiteral("scan-16.png") << hl::gui::ScanPicture().toImage();
    }

    void committedPngsMatchTheSvgDrawing()
    {
        QFETCH(QString, file);
        QFETCH(QImage, drawn);
        const QImage committed = Committed(file);
        QVERIFY2(!committed.isNull(), qPrintable(file + QStringLiteral(" is missing: run scripts/render-icons.sh")));
        QVERIFY2(!drawn.isNull(), "the SVG drawing is empty");
        const int difference = LargestDifference(committed, drawn);
        QVERIFY2(difference >= 0 && difference <= 1,
                 qPrintable(file + QStringLiteral(" differs from the SVG file (by %1): run scripts/render-icons.sh")
                                       .arg(difference)));
    }
};

QTEST_MAIN(IconArtTest)
#include "IconArtTest.moc"
