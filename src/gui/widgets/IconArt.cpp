/*
 * Builds each icon from the built-in PNG files, one for each size in the header's lists.
 */
#include "widgets/IconArt.h"

#include <QString>

namespace hl::gui {

namespace {

template <size_t N>
QIcon Load(const char* name, const std::array<int, N>& sizes)
{
    QIcon icon;
    // The name fills %1 and the size %2: "scan" and 20 load scan-20.png.
    for (int size : sizes)
        icon.addFile(QStringLiteral(":/honorledger/png/%1-%2.png").arg(QLatin1String(name)).arg(size), QSize(size, size));
    return icon;
}

} // namespace

QIcon ApplicationIcon() { return Load("honorledger", ApplicationIconSizes); }

QIcon ScanPicture() { return Load("scan", ScanPictureSizes); }

QIcon WatchPicture() { return Load("watch", ScanPictureSizes); }

} // namespace hl::gui
