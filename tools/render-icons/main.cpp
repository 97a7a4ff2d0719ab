// honorledger-render-icons OUTDIR: writes the desktop program's pictures as
// PNG files, drawn from their SVG files exactly as the program draws them
// with Qt Svg: honorledger-SIZE.png for every size of the application icon
// and scan-16.png. A build without Qt Svg (Windows) shows these files.
#include "IconArt.h"

#include <QDir>
#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        QTextStream(stderr) << "usage: honorledger-render-icons OUTDIR\n";
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    bool ok = true;
    const QIcon icon = hl::gui::ApplicationIcon();
    for (int size : hl::gui::ApplicationIconSizes)
        ok = icon.pixmap(size, size).save(out.filePath(QStringLiteral("honorledger-%1.png").arg(size))) && ok;
    ok = hl::gui::ScanPicture().save(out.filePath(QStringLiteral("scan-16.png"))) && ok;
    if (!ok)
        QTextStream(stderr) << "honorledger-render-icons: cannot write the pictures to " << out.path() << "\n";
    return ok ? 0 : 1;
}
