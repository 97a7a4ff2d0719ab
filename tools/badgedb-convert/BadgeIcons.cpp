/*
 * Loads the PNG bytes behind the icon paths of a conversion and clears the paths that have none. A
 * map keyed by path remembers the outcome of the first look, so later rows naming the same path
 * reuse it without a second read or warning.
 */
#include "BadgeIcons.h"

#include "text/FileSystem.h"

#include <map>

namespace hl::convert {

namespace {

bool IsPng(const std::string& data)
{
    static const std::string signature = "\x89PNG\r\n\x1a\n";
    // Data shorter than the signature compares unequal, so an empty or cut-off file is rejected
    // too.
    return data.compare(0, signature.size(), signature) == 0;
}

} // namespace

std::vector<IconRow> ReadIcons(const std::string& folder, Conversion& conversion)
{
    std::vector<IconRow> icons;
    std::map<std::string, bool> found;   // path: whether its PNG is there
    auto read = [&](std::string& icon) {
        if (icon.empty())
            return;
        auto [it, fresh] = found.try_emplace(icon, false);
        if (fresh && !folder.empty()) {
            const std::string path = folder + "/" + icon;
            if (RegularFileExists(path)) {
                std::string png = ReadWholeFile(path);
                if (IsPng(png)) {
                    icons.push_back({icon, std::move(png)});
                    it->second = true;
                } else
                    conversion.warnings.push_back("the icon \"" + icon + "\" is no PNG image");
            } else
                conversion.warnings.push_back("the icon \"" + icon + "\" is not among the badge images");
        }
        // Also reached with an empty folder, where the entry keeps its initial false and no
        // warning is added.
        if (!it->second)
            icon.clear();
    };
    for (auto& row : conversion.rows)
        read(row.Icon);
    for (auto& row : conversion.iconVariants)
        read(row.Icon);
    return icons;
}

} // namespace hl::convert
