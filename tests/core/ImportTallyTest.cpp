// The count of what an import did and its one-line summary: new badges per
// character apart from badges a list held already, unknown ids, and the
// words for one and for many.
#include "lists/ImportTally.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace hl;

TEST(ImportTally, CountsAndSumsUp)
{
    struct Given {
        std::string character;
        bool added;
    };
    const struct {
        std::vector<Given> badges;
        size_t unknown;
        std::string summary;
    } cases[] = {
        {{}, 0, "Parse: no new badges; 0 already listed"},
        {{{"Rex", true}}, 0, "Parse: 1 new badge for 1 character; 0 already listed"},
        {{{"Rex", true}, {"Rex", true}, {"Rex", false}}, 1,
         "Parse: 2 new badges for 1 character; 1 already listed; 1 unknown id"},
        {{{"Rex", true}, {"Max", true}, {"Ann", false}, {"Ann", false}}, 2,
         "Parse: 2 new badges for 2 characters; 2 already listed; 2 unknown ids"},
        {{{"Ann", false}}, 0, "Parse: no new badges; 1 already listed"},
    };
    for (const auto& c : cases) {
        ImportTally tally;
        for (const auto& badge : c.badges)
            tally.Badge(badge.character, badge.added);
        for (size_t i = 0; i < c.unknown; ++i)
            tally.UnknownId();
        EXPECT_EQ(tally.Summary("Parse"), c.summary);
        EXPECT_EQ(tally.NewBadges() + tally.AlreadyListed(), c.badges.size());
        EXPECT_EQ(tally.Unknown(), c.unknown);
    }
}
