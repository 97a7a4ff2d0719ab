/*
 * Looks up a path's icon, reading and decoding it on the first request only.
 */
#include "characters/BadgeIconCache.h"

#include <QPixmap>

namespace hl::gui {

const QIcon& BadgeIconCache::Icon(const std::string& path)
{
    auto found = icons_.find(path);
    if (found != icons_.end())
        return found->second;
    QIcon icon;
    const std::string png = read_ ? read_(path) : std::string();
    QPixmap pixmap;
    if (!png.empty() && pixmap.loadFromData(reinterpret_cast<const uchar*>(png.data()), static_cast<uint>(png.size()),
                                            "PNG"))
        icon.addPixmap(pixmap);
    // An empty icon is kept too, so a missing or undecodable image is not tried again. References
    // stay valid as the map grows.
    return icons_.emplace(path, icon).first->second;
}

} // namespace hl::gui
