/*
 * Turns the parts of a badge into short lines of text. The coordinate helpers share one rounding,
 * so a place reads the same in a description and in the /thumbtack command. The requirement and
 * place lines start from a base text and append just the parts that are present, so their order in
 * the code is their order in the line.
 */
#include "badges/BookFormat.h"

#include <cmath>

namespace hl {

namespace {

// Halves round away from zero: 12.5 gives "13" and -12.5 gives "-13".
std::string Whole(double value) { return std::to_string(static_cast<long long>(std::llround(value))); }

// Splits at each '/', so "hero/villain" becomes "heroes and villains". Empty text would give a
// lone "s"; SeenByText handles that case before calling.
std::string Plural(const std::string& alignment)
{
    std::string out;
    size_t start = 0;
    while (start <= alignment.size()) {
        size_t end = alignment.find('/', start);
        if (end == std::string::npos)
            end = alignment.size();
        const std::string word = alignment.substr(start, end - start);
        const std::string plural = word == "hero" ? "heroes" : word == "villain" ? "villains" : word + "s";
        out += (out.empty() ? "" : " and ") + plural;
        start = end + 1;
    }
    return out;
}

} // namespace

std::string SeenByText(const BadgeNameVariant& name)
{
    std::string sex = name.sex == "M" ? "men" : name.sex == "F" ? "women" : "";
    if (name.alignment.empty())
        return sex.empty() ? "everyone" : sex;
    return Plural(name.alignment) + (sex.empty() ? "" : ", " + sex);
}

std::string CoordinatesText(const Coordinates& at) { return Whole(at[0]) + ", " + Whole(at[1]) + ", " + Whole(at[2]); }

std::string ThumbtackCommand(const Coordinates& at)
{
    return "/thumbtack " + Whole(at[0]) + " " + Whole(at[1]) + " " + Whole(at[2]);
}

std::string RequirementText(const BookRequirement& r, const std::string& name)
{
    std::string text = name.empty() ? r.key : name;
    // A count of 0 or 1 is left out; 5 is put in front as "5 × ".
    if (r.count > 1)
        text = std::to_string(r.count) + " × " + text;
    if (!r.zone.empty()) {
        text += " — " + r.zone;
        if (!r.number.empty())
            text += " (map " + r.number + ")";
    }
    if (r.at)
        text += " at " + CoordinatesText(*r.at);
    return text;
}

std::string PlaceText(const BookPlace& place)
{
    std::string text = place.zone;
    if (place.at)
        text += " at " + CoordinatesText(*place.at);
    if (!place.kind.empty() && place.kind != "badge")
        text += " (" + place.kind + ")";
    if (!place.text.empty())
        text += ": " + place.text;
    return text;
}

} // namespace hl
