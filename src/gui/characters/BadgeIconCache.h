// The badge icons, decoded once from the badge database's PNG images and
// kept: each path's icon is read and decoded the first time a row asks for
// it. The images are 48 pixels square: drawn at 24 logical pixels they are
// crisp at scales 1 and 2, and smoothly scaled at 1.5.
#pragma once

#include <QIcon>
#include <QString>

#include <functional>
#include <string>
#include <unordered_map>

namespace hl::gui {

class BadgeIconCache {
public:
    // `read` gives the PNG bytes of a path ("" when there are none).
    explicit BadgeIconCache(std::function<std::string(const std::string& path)> read) : read_(std::move(read)) {}

    const QIcon& Icon(const std::string& path);
    size_t Decoded() const { return icons_.size(); }

private:
    std::function<std::string(const std::string&)> read_;
    std::unordered_map<std::string, QIcon> icons_;
};

} // namespace hl::gui
