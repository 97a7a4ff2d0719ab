/*
 * Builds the text card of one badge in a fixed order, leaving out most sections that have nothing
 * to show. The book supplies the badge's facts; the character, when given, supplies the heading
 * name, ownership, progress and the state of each requirement, read at the same index. That index
 * must therefore be valid in the book and in the character's rows. Without a character the
 * requirements are still listed, but without a state.
 */
#include "badges/BadgeCardText.h"

#include "badges/BadgeBook.h"
#include "badges/CharacterBadges.h"

namespace hl {

std::vector<std::string> BadgeCardLines(const BadgeBook& book, int index, const CharacterBadges* badges,
                                        const std::vector<OtherCharacter>& others)
{
    const BookBadge& badge = book[static_cast<size_t>(index)];
    std::vector<std::string> lines;
    const SheetRow* row = badges ? &badges->Rows()[static_cast<size_t>(index)] : nullptr;
    lines.push_back(row ? row->name : badge.displayName);
    lines.push_back("Type: " + badge.type);
    for (size_t i = 0; i < badge.names.size(); ++i) {
        lines.push_back("Name: " + badge.names[i].name + " (" + SeenByText(badge.names[i]) + ")");
        if (!badge.badgeTexts[i].empty())
            lines.push_back("  " + badge.badgeTexts[i]);
    }
    if (!badge.effect.empty())
        lines.push_back("Effect: " + badge.effect);
    if (!badge.description.empty())
        lines.push_back("How to earn it: " + badge.description);
    if (!badge.notes.empty())
        lines.push_back("Notes: " + badge.notes);
    if (row) {
        lines.push_back(std::string("Owned: ") + (row->owned ? "yes" : "no") + (row->came.empty() ? "" : ", " + row->came));
        if (row->of > 0)
            lines.push_back("Progress: " + ProgressText(*row));
    }
    if (!badge.requirements.empty()) {
        lines.push_back("Requirements:");
        // Starts at the first requirement's number so that no "or:" comes before the first group.
        // Only neighbours are compared: numbers 1, 1, 2 give one "or:", before the third
        // requirement.
        int alternative = badge.requirements.front().alternative;
        const std::vector<RequirementView> views =
            badges ? badges->Requirements(static_cast<size_t>(index)) : std::vector<RequirementView>();
        for (size_t i = 0; i < badge.requirements.size(); ++i) {
            const BookRequirement& r = badge.requirements[i];
            if (r.alternative != alternative) {
                lines.push_back("  or:");
                alternative = r.alternative;
            }
            std::string mark = "  ";
            std::string name = r.text;
            // Views are matched to requirements by position. Without a character the list is
            // empty, so each requirement keeps its own text and gets a dash.
            if (i < views.size()) {
                name = views[i].name;
                mark = views[i].state == RequirementState::Met      ? "  [x] "
                       : views[i].state == RequirementState::NotMet ? "  [ ] "
                                                                    : "  [?] ";
            } else {
                mark = "  - ";
            }
            lines.push_back(mark + RequirementText(r, name));
            if (r.at)
                lines.push_back("      " + ThumbtackCommand(*r.at));
        }
    }
    for (const BookPlace& place : badge.places) {
        // A place a requirement shows already is not shown twice.
        bool shown = false;
        // place.at is tested first because two absent positions compare equal, which would hide a
        // place without coordinates behind any requirement without them.
        for (const auto& r : badge.requirements)
            shown = shown || (place.at && r.at == place.at);
        if (shown)
            continue;
        lines.push_back("Place: " + PlaceText(place));
        if (place.at)
            lines.push_back("  " + ThumbtackCommand(*place.at));
    }
    if (!badge.setTitleIds.empty())
        lines.push_back("Settitle: " + badge.setTitleIds);
    for (const auto& link : badge.links)
        lines.push_back("Wiki: " + link);
    lines.push_back("Released: " + (badge.released.empty() ? std::string("not known") : badge.released));
    std::string have, need;
    // Each name goes to one of the two lists, with a comma only if that list already has text:
    // owners A and C and non-owner B give "A, C" and "B".
    for (const auto& other : others)
        (other.owns ? have : need) += ((other.owns ? have : need).empty() ? "" : ", ") + other.name;
    if (!have.empty())
        lines.push_back("Have it: " + have);
    if (!need.empty())
        lines.push_back("Need it: " + need);
    return lines;
}

} // namespace hl
