// The name a character sees, from its morality, origin and sex: a table of
// cases over badges whose names vary as the data package's do (by
// alignment, by sex, both, and the Praetorian names of badges that have
// one name for everyone else).
#include "badgedb/BadgeNameChoice.h"

#include <gtest/gtest.h>

#include <map>

using namespace hl;

namespace {

using Names = std::vector<BadgeNameVariant>;

// Each badge's rows as the badge table holds them, in package order.
const std::map<std::string, Names> Badges = {
    {"lobbyist", {{"Lobbyist", "hero", ""}, {"Crooked Politician", "villain", ""}}},
    {"burgermeister", {{"Burgermeister", "", "M"}, {"Burgermeisterin", "", "F"}}},
    {"protector-of-innocents",
     {{"Protector of Innocents", "hero", ""}, {"Soldier", "villain", ""}, {"Praetorian Professional", "praetorian", ""}}},
    {"defender-of-truth",
     {{"Defender of Truth", "hero", ""},
      {"Wiseguy", "villain", "M"},
      {"Wisegal", "villain", "F"},
      {"Rift Traveler", "praetorian", ""}}},
    {"unbreakable", {{"Unbreakable", "", ""}, {"Iron Willed", "praetorian", ""}}},
    {"exalted", {{"Exalted", "", ""}, {"Infinite Lives", "praetorian", ""}}},
    {"leader", {{"Leader", "", ""}, {"The Chosen One", "praetorian", ""}}},
    {"medicine-man", {{"Medicine Man", "", "M"}, {"Medicine Woman", "", "F"}, {"Savior", "praetorian", ""}}},
    {"security-expert", {{"Security Expert", "hero", ""}, {"Inside Man", "villain", "M"}, {"Inside Woman", "villain", "F"}}},
    {"pathfinder",
     {{"Pathfinder", "", ""}, {"Knows He Knows Not", "praetorian", "M"}, {"Knows She Knows Not", "praetorian", "F"}}},
    // A name that two alignments share is one row.
    {"patroller", {{"Patroller", "hero/praetorian", ""}, {"Enforcer", "villain", ""}}},
};

struct Case {
    const char* badge;
    const char* morality;
    const char* origin;
    const char* sex;
    const char* name;
};

const Case Cases[] = {
    {"lobbyist", "hero", "primal", "M", "Lobbyist"},
    {"lobbyist", "vigilante", "", "", "Lobbyist"},
    {"lobbyist", "villain", "", "F", "Crooked Politician"},
    {"lobbyist", "rogue", "primal", "", "Crooked Politician"},
    // No Praetorian name: the default.
    {"lobbyist", "loyalist", "praetorian", "F", "Lobbyist"},
    {"lobbyist", "", "", "", "Lobbyist"},
    {"burgermeister", "villain", "", "M", "Burgermeister"},
    {"burgermeister", "hero", "", "F", "Burgermeisterin"},
    {"burgermeister", "resistance", "", "F", "Burgermeisterin"},
    {"burgermeister", "hero", "", "", "Burgermeister"},
    {"protector-of-innocents", "rogue", "", "", "Soldier"},
    {"protector-of-innocents", "resistance", "", "M", "Praetorian Professional"},
    {"defender-of-truth", "villain", "", "F", "Wisegal"},
    {"defender-of-truth", "rogue", "primal", "M", "Wiseguy"},
    {"defender-of-truth", "vigilante", "", "F", "Defender of Truth"},
    {"defender-of-truth", "loyalist", "", "F", "Rift Traveler"},
    // A character of Praetorian origin sees Praetorian names, whatever its
    // morality now.
    {"defender-of-truth", "hero", "praetorian", "M", "Rift Traveler"},
    {"defender-of-truth", "villain", "praetorian", "F", "Rift Traveler"},
    {"defender-of-truth", "", "primal", "", "Defender of Truth"},
    // A sex not known: no name of one sex; without a villain name for both,
    // the default.
    {"defender-of-truth", "villain", "", "", "Defender of Truth"},
    {"unbreakable", "loyalist", "", "M", "Iron Willed"},
    {"unbreakable", "resistance", "praetorian", "F", "Iron Willed"},
    {"unbreakable", "", "praetorian", "", "Iron Willed"},
    {"unbreakable", "hero", "praetorian", "", "Iron Willed"},
    {"unbreakable", "hero", "primal", "M", "Unbreakable"},
    {"unbreakable", "villain", "", "", "Unbreakable"},
    {"unbreakable", "", "", "", "Unbreakable"},
    {"exalted", "loyalist", "", "", "Infinite Lives"},
    {"exalted", "rogue", "", "F", "Exalted"},
    {"leader", "resistance", "", "M", "The Chosen One"},
    {"leader", "vigilante", "primal", "M", "Leader"},
    {"medicine-man", "loyalist", "", "F", "Savior"},
    {"medicine-man", "resistance", "", "", "Savior"},
    {"medicine-man", "villain", "praetorian", "M", "Savior"},
    {"medicine-man", "hero", "", "F", "Medicine Woman"},
    {"medicine-man", "rogue", "", "M", "Medicine Man"},
    {"medicine-man", "", "", "", "Medicine Man"},
    {"security-expert", "villain", "", "F", "Inside Woman"},
    {"security-expert", "rogue", "", "M", "Inside Man"},
    {"security-expert", "hero", "", "F", "Security Expert"},
    {"security-expert", "loyalist", "", "M", "Security Expert"},
    {"pathfinder", "loyalist", "", "M", "Knows He Knows Not"},
    {"pathfinder", "resistance", "", "F", "Knows She Knows Not"},
    {"pathfinder", "", "praetorian", "F", "Knows She Knows Not"},
    // A sex not known: the name for every Praetorian and both sexes.
    {"pathfinder", "loyalist", "", "", "Pathfinder"},
    {"security-expert", "rogue", "", "", "Security Expert"},
    {"pathfinder", "hero", "", "F", "Pathfinder"},
    {"patroller", "loyalist", "", "", "Patroller"},
    {"patroller", "hero", "", "M", "Patroller"},
    {"patroller", "rogue", "", "M", "Enforcer"},
    // Words the names do not know are no facts.
    {"patroller", "neutral", "earth", "X", "Patroller"},
};

} // namespace

TEST(BadgeNameChoice, TheNameACharacterSees)
{
    for (const Case& c : Cases) {
        SCOPED_TRACE(std::string(c.badge) + " " + c.morality + "/" + c.origin + "/" + c.sex);
        EXPECT_EQ(NameSeenBy(Badges.at(c.badge), {c.morality, c.origin, c.sex}), c.name);
    }
}

// The names in another order choose the same: the choice goes by who sees
// a name, not by the row's place.
TEST(BadgeNameChoice, TheRowOrderDoesNotDecide)
{
    for (const Case& c : Cases) {
        Names reversed(Badges.at(c.badge).rbegin(), Badges.at(c.badge).rend());
        EXPECT_EQ(NameSeenBy(reversed, {c.morality, c.origin, c.sex}), c.name)
            << c.badge << " " << c.morality << "/" << c.origin << "/" << c.sex;
    }
}

TEST(BadgeNameChoice, AlignmentOfTheFacts)
{
    const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
        {"hero", "", "hero"},           {"vigilante", "primal", "hero"},   {"villain", "", "villain"},
        {"rogue", "", "villain"},       {"resistance", "", "praetorian"},  {"loyalist", "primal", "praetorian"},
        {"hero", "praetorian", "praetorian"}, {"", "praetorian", "praetorian"}, {"", "primal", ""},
        {"", "", ""},
    };
    for (const auto& [morality, origin, alignment] : cases)
        EXPECT_EQ(NameAlignmentOf(VariantContext{morality, origin, ""}), alignment) << morality << "/" << origin;
    EXPECT_EQ(NameSeenBy({}, {"hero", "", "M"}), "");
}
