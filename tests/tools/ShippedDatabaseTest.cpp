// The badge database that ships with the program (data/default.sqlite): it
// knows every type word, every row has a display name, every accolade
// requirement names a known badge key, a chat log that earns and selects
// every badge it knows imports without a single "ERROR " line, no text is a
// printed object or doubles "the", every History badge says which plaques to
// read and where, the Exploration zones come in index order, every game id
// names a badge, and the bind file selects every title once.
#include "badgedb/BadgeDatabase.h"
#include "badgedb/SettitleBinds.h"
#include "import/ChatImport.h"
#include "host/Directories.h"
#include "host/LinesPane.h"
#include "host/OrphanOwnerChooser.h"
#include "tracker/TrackerBadges.h"
#include "support/TestWorkspace.h"
#include "text/FileSystem.h"
#include "text/TextLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

using namespace hl;
using hl::test::ChatLine;
using V = std::vector<std::string>;

namespace {

class NoOrphansExpected : public OrphanOwnerChooser {
public:
    int calls = 0;
    std::optional<std::string> ChooseOrphanOwner(const V&, const std::string&) override
    {
        ++calls;
        return std::nullopt;
    }
};

class ShippedDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::copy_file(HONORLEDGER_SHIPPED_DATABASE, ws.Path("default.sqlite"));
        data.OpenDatabase();
    }

    V Column(const std::string& sql, const std::string& column)
    {
        V values;
        data.badgeRows.SetStatement(sql);
        data.badgeRows.Open();
        for (data.badgeRows.First(); !data.badgeRows.Eof(); data.badgeRows.Next())
            values.push_back(data.badgeRows.FieldText(column));
        data.badgeRows.Close();
        return values;
    }

    test::TestWorkspace ws;
    BadgeDatabase data;
};

} // namespace

TEST_F(ShippedDatabaseTest, KnowsEveryTypeWord)
{
    for (const char* type : {"Accolade", "Accomplishment", "Achievement", "Architect", "Consignment", "Day Job",
                             "Defeat", "Event", "Exploration", "Gladiator", "History", "Invention", "Ouroboros",
                             "PVP", "Veteran"})
        EXPECT_GT(data.CountBadgesOfType(type), 0) << type;
    // No row carries a type word the program does not know.
    EXPECT_EQ(Column("select count(*) as n from badges where Type not in ('Accolade', 'Accomplishment',"
                     " 'Achievement', 'Architect', 'Consignment', 'Day Job', 'Defeat', 'Event', 'Exploration',"
                     " 'Gladiator', 'History', 'Invention', 'Ouroboros', 'PVP', 'Veteran')",
                     "n"),
              V{"0"});
}

// Every badge of the data package has a game id (Praetorian variants of 52
// badges have one more), and each names a row of the badge table.
TEST_F(ShippedDatabaseTest, GameIdsNameBadgesOfTheTable)
{
    EXPECT_EQ(Column("select count(*) as n from gameids", "n"), V{"1747"});
    EXPECT_EQ(Column("select count(distinct b.BundleKey) as n from gameids g join badges b on b.Badge = g.Badge", "n"),
              V{"1695"});
    EXPECT_EQ(Column("select count(*) as n from gameids g where not exists"
                     " (select 1 from badges b where b.Badge = g.Badge)",
                     "n"),
              V{"0"});
    EXPECT_EQ(Column("select b.DisplayName from gameids g join badges b on b.Badge = g.Badge"
                     " where g.GameId in ('bloodybaytour1', 'P_LEVEL_10') order by g.GameId",
                     "DisplayName"),
              (V{"Lobbyist / Crooked Politician", "Protector of Innocents / Soldier / Praetorian Professional"}));
}

TEST_F(ShippedDatabaseTest, EveryRowHasKeyDisplayNameAndEveryExplorationBadgeAZone)
{
    EXPECT_EQ(Column("select count(*) as n from badges where DisplayName is null or DisplayName = ''"
                     " or Badge is null or Badge = ''",
                     "n"),
              V{"0"});
    EXPECT_EQ(Column("select count(*) as n from badges where Type = 'Exploration'"
                     " and (Description is null or Description = '')",
                     "n"),
              V{"0"});
    // One display name belongs to one badge: its rows agree on type.
    EXPECT_EQ(Column("select count(*) as n from (select DisplayName from badges group by DisplayName"
                     " having count(distinct Type) > 1)",
                     "n"),
              V{"0"});
}

TEST_F(ShippedDatabaseTest, AccoladeRequirementsAreKnownBadgeKeys)
{
    const V keys = Column("select Badge from badges", "Badge");
    const std::set<std::string> known(keys.begin(), keys.end());
    size_t pieces = 0;
    for (const auto& notes : Column("select distinct Notes from badges where Type = 'Accolade'", "Notes")) {
        std::string_view rest = TrimBlanks(notes);
        if (rest.empty())
            continue;
        size_t start = 0;
        while (true) {
            const size_t slash = rest.find('/', start);
            const std::string piece(rest.substr(start, slash == std::string_view::npos ? rest.npos : slash - start));
            EXPECT_TRUE(known.count(piece)) << "\"" << piece << "\" in " << notes;
            ++pieces;
            if (slash == std::string_view::npos)
                break;
            start = slash + 1;
        }
    }
    EXPECT_GT(pieces, 100u);
}

TEST_F(ShippedDatabaseTest, AChatLogOfEveryKeyImportsWithoutErrors)
{
    const V keys = Column("select Badge from badges", "Badge");
    ASSERT_GT(keys.size(), 1000u);
    std::string log = ChatLine("Welcome to City of Heroes, Collector") + "\r\n";
    for (const auto& key : keys) {
        log += ChatLine("Congratulations! You earned the " + key + " badge.") + "\r\n";
        log += ChatLine(key + " has been selected as new title.") + "\r\n";
    }
    ws.Write("chatlog 2024-01-02.txt", log);
    ws.MakeDirectory("Out");

    LinesPane pane;
    NoOrphansExpected chooser;
    Directories dirs{"", ws.Path("Out")};
    ChatImport(data, pane, chooser, dirs).ParseChatFile("chatlog 2024-01-02.txt");

    for (const auto& line : pane.Lines())
        EXPECT_NE(line.rfind("ERROR ", 0), 0u) << line;
    EXPECT_EQ(chooser.calls, 0);

    // The character's list holds each badge once, under its display name.
    data.OpenDatabase();
    const V names = Column("select count(distinct DisplayName) as n from badges", "n");
    const V list = SplitLines(ReadWholeFile(ws.Path("Out/Collector.txt")));
    EXPECT_EQ(std::to_string(list.size()), names.at(0));
}

TEST_F(ShippedDatabaseTest, EveryBadgeHasItsOwnSetTitleIds)
{
    data.badgeRows.SetStatement("select distinct BundleKey, SetTitleIds from badges");
    data.badgeRows.Open();
    std::map<std::string, std::string> owner;
    size_t badges = 0;
    for (data.badgeRows.First(); !data.badgeRows.Eof(); data.badgeRows.Next(), ++badges) {
        const std::string key = data.badgeRows.FieldText("BundleKey");
        const std::string ids = data.badgeRows.FieldText("SetTitleIds");
        EXPECT_FALSE(TrimBlanks(ids).empty()) << key;
        size_t start = 0;
        while (start < ids.size()) {
            size_t end = ids.find(' ', start);
            if (end == std::string::npos)
                end = ids.size();
            const auto [it, added] = owner.emplace(ids.substr(start, end - start), key);
            EXPECT_TRUE(added || it->second == key) << "id " << it->first << " of " << key << " and " << it->second;
            start = end + 1;
        }
    }
    data.badgeRows.Close();
    EXPECT_EQ(badges, static_cast<size_t>(std::stoi(Column("select count(distinct BundleKey) as n from badges", "n").at(0))));
    // The bind file selects each of them once, fifty to a line after the
    // command that clears the title.
    const std::vector<long long> ids = ReadSetTitleIds(data);
    EXPECT_EQ(ids.size(), owner.size());
    const std::vector<std::string> lines = SettitleBindLines(ids);
    EXPECT_EQ(lines.size(), (ids.size() + 49) / 50);
    std::vector<long long> selected;
    for (const auto& line : lines) {
        EXPECT_EQ(line.rfind("settitle 0$$settitle ", 0), 0u) << line;
        for (size_t at = line.find("$$settitle "); at != std::string::npos; at = line.find("$$settitle ", at + 2))
            selected.push_back(std::stoll(line.substr(at + 11)));
    }
    EXPECT_EQ(selected, ids);
}

TEST_F(ShippedDatabaseTest, NoTextIsAPrintedObjectOrASlip)
{
    for (const char* column : {"Badge", "DisplayName", "Description", "Notes"}) {
        SCOPED_TRACE(column);
        const std::string c = column;
        EXPECT_EQ(Column("select count(*) as n from badges where " + c + " glob '*[[]object [A-Za-z]*]*'", "n"),
                  V{"0"});
        // "the The Digs", "in in the": LIKE ignores ASCII letter case.
        EXPECT_EQ(Column("select count(*) as n from badges where ' ' || " + c + " || ' ' like '% the the %'"
                         " or ' ' || " + c + " || ' ' like '% in in %'",
                         "n"),
                  V{"0"});
    }
    // The two texts that held one: the arc named after the badge's link, the
    // phrase without a name dropped.
    EXPECT_EQ(Column("select Description from badges where Badge = 'Complicated'", "Description"),
              V{"Complete the \"Take out Frostfire\" mission of the Flux the Outcast story arc."});
    EXPECT_EQ(Column("select Description from badges where Badge = 'Ripple Raider'", "Description"),
              V{"Conquer all three challenge encounters within Golden Roller's dimensional ripples in a single"
                " attempt in the Strike Force."});
}

TEST_F(ShippedDatabaseTest, EveryHistoryBadgeSaysWhichPlaquesToReadAndWhere)
{
    EXPECT_EQ(data.CountBadgesOfType("History"), 30);
    const V descriptions = Column("select Description from badges where Type = 'History'", "Description");
    const V notes = Column("select Notes from badges where Type = 'History'", "Notes");
    ASSERT_EQ(descriptions.size(), notes.size());
    for (size_t i = 0; i < descriptions.size(); ++i) {
        EXPECT_EQ(descriptions[i].rfind("Read the ", 0), 0u) << descriptions[i];
        EXPECT_NE(descriptions[i].find(" in "), std::string::npos) << descriptions[i];
        EXPECT_FALSE(notes[i].empty()) << descriptions[i];
    }
    EXPECT_EQ(Column("select Description from badges where Badge = 'Lorekeeper'", "Description"),
              V{"Read the 4 plaques: 1 in Mercy Island, 1 in Port Oakes, 1 in Cap Au Diable and 1 in Sharkhead Isle."});
    EXPECT_EQ(Column("select Notes from badges where Badge = 'Starstruck'", "Notes").at(0).rfind(
                  "Nova Praetoria (-5220, 44, -257): Located in front of the statue of Emperor", 0),
              0u);
}

TEST_F(ShippedDatabaseTest, ExplorationZonesComeInIndexOrder)
{
    // The zones as the Exploration listing reads them: its fixed statement, in row order.
    V zones;
    Query& query = data.explorationZones;
    query.Open();
    for (query.First(); !query.Eof(); query.Next())
        zones.push_back(query.FieldText("Description"));
    query.Close();
    ASSERT_GT(zones.size(), 50u);
    auto sortName = [](std::string zone) {
        if (zone.rfind("The ", 0) == 0)
            zone.erase(0, 4);
        std::transform(zone.begin(), zone.end(), zone.begin(), [](unsigned char c) { return std::tolower(c); });
        return zone;
    };
    for (size_t i = 1; i < zones.size(); ++i)
        EXPECT_LT(sortName(zones[i - 1]), sortName(zones[i])) << zones[i - 1] << " before " << zones[i];
    // The Exploration rows of a zone stand together.
    const V rowZones = Column("select Description from badges where Type = 'Exploration' order by rowid", "Description");
    V runs;
    for (const auto& zone : rowZones)
        if (runs.empty() || runs.back() != zone)
            runs.push_back(zone);
    EXPECT_EQ(runs, zones);
}

// The places table against the data package: a few badges and plaques as
// the package places them, one place per name of a badge, and as many
// Exploration badges with a place and plaques as the package has.
TEST_F(ShippedDatabaseTest, PlacesAsThePackageGivesThem)
{
    struct Case {
        const char* badge;
        V places;   // "Zone|X|Y|Z|Kind", in package order
    };
    const Case cases[] = {
        {"Lorekeeper",
         {"Mercy Island|-907.0|97.0|-380.0|plaque", "Port Oakes|-1550.0|35.0|1945.0|pedestal",
          "Cap Au Diable|-1712.0|0.0|-1108.0|pedestal", "Sharkhead Isle|-832.0|0.0|-403.0|pedestal"}},
        {"Technofreak",
         {"Cap Au Diable|923.0|21.0|-1422.0|pedestal", "Cap Au Diable|-2428.0|224.0|-932.0|plaque",
          "Cap Au Diable|2345.0|3.0|1544.0|pedestal"}},
        {"Patriot", {"Atlas Park|162.0|-768.0|-678.0|badge"}},
        {"International Spy", {"Atlas Park|162.0|-768.0|-678.0|badge"}},
        {"Secret Prisoner", {"Underground Nova|-1424.0|511.0|1957.0|badge", "Underground Nova|-2192.0|511.0|-2888.0|badge"}},
        {"Thrill Seeker", {"Architect Entertainment Buildings||||badge"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.badge);
        EXPECT_EQ(Column(std::string("select Zone || '|' || ifnull(X, '') || '|' || ifnull(Y, '') || '|' ||"
                                     " ifnull(Z, '') || '|' || Kind as place from places where Badge = '")
                             + c.badge + "' order by rowid",
                         "place"),
                  c.places);
    }
    EXPECT_EQ(Column("select Text from places where Badge = 'Lorekeeper' and Zone = 'Mercy Island'", "Text"),
              V{"Located right up against the Mercy wall that splits the zone between Darwin's Landing and Mercy,"
                " 90 yards west of Mongoose."});
    EXPECT_EQ(Column("select count(distinct b.BundleKey) as n from places p join badges b on b.Badge = p.Badge"
                     " where b.Type = 'Exploration' and p.X is not null",
                     "n"),
              V{"471"});
    EXPECT_EQ(Column("select count(*) as n from (select distinct b.BundleKey, p.Zone, p.X, p.Y, p.Z from places p"
                     " join badges b on b.Badge = p.Badge where b.Type = 'History')",
                     "n"),
              V{"192"});
    // Every place names a badge of the table, and a place's zone is named as
    // the Exploration rows name zones.
    EXPECT_EQ(Column("select count(*) as n from places p where not exists"
                     " (select 1 from badges b where b.Badge = p.Badge)",
                     "n"),
              V{"0"});
    EXPECT_EQ(Column("select count(*) as n from places p where not exists"
                     " (select 1 from badges b where b.Type = 'Exploration' and b.Description = p.Zone)",
                     "n"),
              V{"0"});
}

// The moralities each badge can be earned by, as many badges of each as the
// package gives ("all" 971, "heroic" 233, "villainous" 167,
// "paragon-city-access" 253, "rogue-isles-access" 69, "primal" and
// "praetorian" one each), the same on every row of a badge; the two badges
// the game leaves out of its totals; release dates in one form.
TEST_F(ShippedDatabaseTest, MoralitiesTotalsAndReleaseDates)
{
    EXPECT_EQ(Column("select Moralities || '|' || InTotals as r from badges where BundleKey = 'bug-hunter'", "r"),
              V{"hero vigilante villain rogue resistance loyalist|0"});
    EXPECT_EQ(Column("select Moralities || '|' || count(distinct BundleKey) as r from badges group by Moralities"
                     " order by Moralities",
                     "r"),
              (V{"hero vigilante|233", "hero vigilante rogue|253", "hero vigilante villain rogue|1",
                 "hero vigilante villain rogue resistance loyalist|971", "resistance loyalist|1",
                 "vigilante villain rogue|69", "villain rogue|167"}));
    EXPECT_EQ(Column("select count(*) as n from (select BundleKey from badges group by BundleKey"
                     " having count(distinct Moralities || InTotals || Released || Links) > 1)",
                     "n"),
              V{"0"});
    EXPECT_EQ(Column("select distinct BundleKey from badges where InTotals = 0 order by BundleKey", "BundleKey"),
              (V{"bug-hunter", "flames-of-prometheus"}));
    EXPECT_EQ(Column("select count(*) as n from badges where InTotals <> 1 and InTotals <> 0", "n"), V{"0"});
    EXPECT_EQ(Column("select count(*) as n from badges where Released not glob"
                     " '[12][0-9][0-9][0-9]-[01][0-9]-[0-3][0-9]'",
                     "n"),
              V{"0"});
    EXPECT_EQ(Column("select Released || '|' || Links as r from badges where Badge = 'Secret Prisoner'", "r"),
              V{"2012-11-30|https://homecoming.wiki/wiki/Secret_Prisoner_Badge"});
    EXPECT_EQ(Column("select count(*) as n from badges where BadgeText = ''", "n"), V{"0"});
}

// Requirements: Secret Prisoner's two places are one requirement with two
// alternatives; River Rat has 19 requirements, 7 of them with a place on
// each side of a zone border; every badge a requirement asks for is a badge
// of the table; most places carry their map number.
TEST_F(ShippedDatabaseTest, RequirementsWithTheirAlternatives)
{
    EXPECT_EQ(Column("select Requirement || '|' || Alternative || '|' || Zone || '|' || X || '|' || Number as r"
                     " from requirements where Badge = 'secret-prisoner' order by rowid",
                     "r"),
              (V{"loc-0|1|Underground Nova|-1424.0|5", "loc-0|2|Underground Nova|-2192.0|5"}));
    EXPECT_EQ(Column("select count(distinct Requirement) as n from requirements where Badge = 'river-rat'", "n"),
              V{"19"});
    EXPECT_EQ(Column("select group_concat(Requirement, ' ') as r from (select Requirement from requirements"
                     " where Badge = 'river-rat' group by Requirement having max(Alternative) = 2"
                     " order by cast(Requirement as integer))",
                     "r"),
              V{"5 6 7 8 13 15 16"});
    EXPECT_EQ(Column("select count(*) as n from requirements r where Kind = 'badge' and not exists"
                     " (select 1 from badges b where b.BundleKey = r.Target and b.Badge = r.Text)",
                     "n"),
              V{"0"});
    EXPECT_EQ(Column("select count(*) as n from requirements r where not exists"
                     " (select 1 from badges b where b.BundleKey = r.Badge)",
                     "n"),
              V{"0"});
    EXPECT_EQ(Column("select count(*) || '|' || sum(Number <> '') as r from requirements"
                     " where X is not null or Zone <> ''",
                     "r"),
              V{"720|659"});
    EXPECT_EQ(Column("select Kind || '|' || count(*) as r from requirements group by Kind order by Kind", "r"),
              (V{"badge|851", "invention|81", "invention-plus-one|21", "location|513", "mission|337", "monument|192",
                 "task|70"}));
}

// Every icon a badge names is in the database as a PNG; 1,664 of the 1,695
// badges have one; the file stays within 20 MB.
TEST_F(ShippedDatabaseTest, IconsOfTheBadges)
{
    EXPECT_EQ(Column("select count(distinct BundleKey) as n from badges where Icon <> ''", "n"), V{"1664"});
    EXPECT_EQ(Column("select count(*) as n from badges b where Icon <> '' and not exists"
                     " (select 1 from icons i where i.Path = b.Icon)",
                     "n"),
              V{"0"});
    EXPECT_EQ(Column("select count(*) as n from badgeicons b where Icon <> '' and not exists"
                     " (select 1 from icons i where i.Path = b.Icon)",
                     "n"),
              V{"0"});
    EXPECT_EQ(Column("select count(*) as n from icons where substr(Png, 1, 8) <> x'89504e470d0a1a0a'", "n"), V{"0"});
    EXPECT_EQ(Column("select Icon from badges where Badge = 'Secret Prisoner'", "Icon"),
              V{"exploration/praetorian.png"});
    EXPECT_LE(std::filesystem::file_size(HONORLEDGER_SHIPPED_DATABASE), 20u * 1024 * 1024);
}

// The 26 badges whose Praetorian name stands beside a name for everyone
// else: a loyalist sees the Praetorian name, a hero of Praetorian origin
// too, a primal villain the other.
TEST_F(ShippedDatabaseTest, PraetoriansSeeTheirOwnNames)
{
    struct Case {
        const char* key;
        const char* praetorian;   // a loyalist man's
        const char* primal;       // a primal villain woman's
    };
    const Case cases[] = {
        {"unbreakable", "Iron Willed", "Unbreakable"},
        {"nigh-indestructible", "Concussed", "Nigh Indestructible"},
        {"invulnerable", "Marvel of Modern Medicine", "Invulnerable"},
        {"immortal", "Challenger of Gods", "Immortal"},
        {"the-unbroken-spirit", "Undaunted", "The Unbroken Spirit"},
        {"deathless", "Impulsive", "Deathless"},
        {"undying", "Never Learns", "Undying"},
        {"exalted", "Infinite Lives", "Exalted"},
        {"medical-specialist", "To the Rescue", "Medical Specialist"},
        {"medicine-man", "Savior", "Medicine Woman"},
        {"empath", "Death's Jailer", "Empath"},
        {"confined", "Stuck", "Confined"},
        {"caged", "Can't Do That", "Caged"},
        {"jailed", "Lagged", "Jailed"},
        {"trendsetter", "Renowned", "Trendsetter"},
        {"popular", "Living Legend", "Popular"},
        {"leader", "The Chosen One", "Leader"},
        {"role-model", "Dean of Hard Knocks", "Role Model"},
        {"epitome", "Philosopher", "Epitome"},
        {"paradigm", "Old-Timer", "Paradigm"},
        {"pathfinder", "Knows He Knows Not", "Pathfinder"},
        {"trailblazer", "Emissary", "Trailblazer"},
        {"seeker", "Overachiever", "Seeker"},
        {"adventurer", "Doer", "Adventurer"},
        {"questing", "Prepared", "Questing"},
        {"voyager", "No Road Not Taken", "Voyager"},
    };
    const TrackerBadges badges(data);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const TrackerBadges::Badge* badge = badges.Find(c.key);
        ASSERT_NE(badge, nullptr);
        EXPECT_EQ(TrackerBadges::NameFor(*badge, {"loyalist", "", "M"}), c.praetorian);
        EXPECT_EQ(TrackerBadges::NameFor(*badge, {"hero", "praetorian", "M"}), c.praetorian);
        EXPECT_EQ(TrackerBadges::NameFor(*badge, {"villain", "primal", "F"}), c.primal);
    }
    // These 26 are all the badges with a name for every alignment beside a Praetorian one.
    EXPECT_EQ(Column("select count(distinct BundleKey) as n from badges b where Alignment = 'praetorian' and exists"
                     " (select 1 from badges o where o.BundleKey = b.BundleKey and o.Alignment = '')",
                     "n"),
              V{"26"});
}
