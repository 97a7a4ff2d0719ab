#include "characters/SeriesStyle.h"

#include <QByteArray>

#include <algorithm>
#include <cstdint>
#include <map>

namespace hl::gui {

namespace {

// Distinct line colours, on a light and on a dark background.
const QColor LineColours[] = {QColor(0x1f, 0x77, 0xb4), QColor(0xd6, 0x27, 0x28), QColor(0x2c, 0xa0, 0x2c),
                              QColor(0xff, 0x7f, 0x0e), QColor(0x94, 0x67, 0xbd), QColor(0x8c, 0x56, 0x4b),
                              QColor(0xe3, 0x77, 0xc2), QColor(0x7f, 0x7f, 0x7f), QColor(0xbc, 0xbd, 0x22),
                              QColor(0x17, 0xbe, 0xcf)};
constexpr int ColourCount = static_cast<int>(sizeof LineColours / sizeof LineColours[0]);
// The patterns of the lines that share a colour, the first of them solid.
const Qt::PenStyle LinePatterns[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine, Qt::DashDotDotLine};
constexpr size_t PatternCount = sizeof LinePatterns / sizeof LinePatterns[0];

// FNV-1a of the name's UTF-8 bytes: the same on every system and in every run.
std::uint32_t NameHash(const QString& name)
{
    std::uint32_t hash = 2166136261u;
    for (const char byte : name.toUtf8()) {
        hash ^= static_cast<unsigned char>(byte);
        hash *= 16777619u;
    }
    return hash;
}

int ColourIndex(const QString& name) { return static_cast<int>(NameHash(name) % ColourCount); }

} // namespace

int SeriesColourCount() { return ColourCount; }

QColor SeriesColour(const QString& name) { return LineColours[ColourIndex(name)]; }

std::vector<SeriesStyle> SeriesStyles(const std::vector<QString>& names)
{
    std::vector<SeriesStyle> styles(names.size());
    // The characters of each colour, by name.
    std::map<int, std::vector<size_t>> byColour;
    for (size_t i = 0; i < names.size(); ++i) {
        const int colour = ColourIndex(names[i]);
        styles[i].colour = LineColours[colour];
        byColour[colour].push_back(i);
    }
    for (auto& [colour, members] : byColour) {
        std::stable_sort(members.begin(), members.end(),
                         [&](size_t a, size_t b) { return names[a] < names[b]; });
        for (size_t k = 0; k < members.size(); ++k)
            styles[members[k]].line = LinePatterns[k % PatternCount];
    }
    return styles;
}

} // namespace hl::gui
