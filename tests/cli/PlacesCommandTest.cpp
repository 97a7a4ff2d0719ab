// honorledger-cli zones and route: the zones worth a trip for a character's
// list, the shortest way through one zone from a start point or the best
// stop, as text and as CSV; approximate past the exact limit; unknown zones
// and start points refused with status 2; start points past the game's
// range refused at once, and no output holding a NUL byte.
#include "support/ChildProcess.h"
#include "support/CliRunner.h"
#include "support/TestWorkspace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

using namespace hl::test;
using V = std::vector<std::string>;

namespace {

// Builds a small world of three zones and checks what the zones, route, checklist and who commands
// make of it. A character's list names the badges already held, so the commands deal with the
// rest. SetUp writes the badge database first and the places second, and tests that need another
// world write the database again in the same order. Most runs go through RunCli and compare whole
// outputs, while the far start points go through RunChild, which can end a run that hangs.
// Distances are picked so that they can be worked out by hand.
std::string Sp(size_t n) { return std::string(n, ' '); }

// The records of CSV text, each without its CR LF.
V Records(const std::string& csv)
{
    // Splits at each CR LF and knows nothing of quoted fields, which is enough as long as no field
    // holds a line break. A final CR LF adds no empty record: "a", CR LF, "b", CR LF gives two.
    V records;
    for (size_t start = 0; start < csv.size();) {
        const size_t end = csv.find("\r\n", start);
        // Without a further CR LF, end is npos and the count becomes huge; substr cuts it at the
        // end of the text, so the last record is still whole.
        records.push_back(csv.substr(start, end - start));
        start = end == std::string::npos ? csv.size() : end + 2;
    }
    return records;
}

// An empty `at` stands for a place whose coordinates are not known. Such a place still counts in
// zones, but route lists it apart from the numbered stops.
PlaceRow PlaceAt(const std::string& badge, const std::string& zone, std::optional<std::array<double, 3>> at,
                 const std::string& kind = "badge", const std::string& text = "")
{
    return {badge, zone, at, kind, text};
}

class PlacesCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Patriot and International Spy share their second column and their spot, so they make one
        // requirement and one stop. Lore is a History badge, reached through plaques in two zones.
        std::vector<BadgeRow> badges = {
            {"Patriot", "Patriot / International Spy", "Exploration", "Atlas Park", "On the roof"},
            {"International Spy", "Patriot / International Spy", "Exploration", "Atlas Park", "On the roof"},
            {"Freedom", "Freedom", "Exploration", "Atlas Park", "In the park"},
            {"Lost", "Lost", "Exploration", "Atlas Park", "Nobody knows"},
            {"Peak", "Peak", "Exploration", "Kings Row", "High up"},
            {"Lore", "Lore", "History", "Read the plaques.", "..."},
        };
        // The Atlas Park spots lie on one line: Freedom is 50 from the origin (30, 0, 40) and Lore
        // is 50 further on (60, 0, 80). Lost has no coordinates.
        std::vector<PlaceRow> places = {
            PlaceAt("Patriot", "Atlas Park", std::array<double, 3>{0, 0, 0}),
            PlaceAt("International Spy", "Atlas Park", std::array<double, 3>{0, 0, 0}),
            PlaceAt("Freedom", "Atlas Park", std::array<double, 3>{30, 0, 40}),
            PlaceAt("Lost", "Atlas Park", std::nullopt),
            PlaceAt("Peak", "Kings Row", std::array<double, 3>{0, 0, 0}),
            PlaceAt("Lore", "Atlas Park", std::array<double, 3>{60, 0, 80}, "plaque", "By the statue"),
            PlaceAt("Lore", "Kings Row", std::array<double, 3>{3, 4, 0}, "pedestal", "Under the bridge"),
        };
        // A road of 17 stops, 10 units apart, listed out of order.
        for (int i : {5, 12, 0, 16, 3, 9, 14, 1, 7, 11, 2, 15, 6, 10, 4, 13, 8}) {
            const std::string name = "Mile " + std::to_string(i);
            // Mile i lies at X = 10 * i, so the road runs from 0 to 160 and no way along it can be
            // shorter than 160.
            badges.push_back({name, name, "Exploration", "Long Road", ""});
            places.push_back(PlaceAt(name, "Long Road", std::array<double, 3>{i * 10.0, 0, 0}));
        }
        ws.WriteBadgeDatabase(badges);
        ws.WritePlaces(places);
        ws.Write("Jo.txt", "Peak\r\n");
        // Every Long Road stop but three held: the exact way.
        std::string held = "peak\r\n";
        // Miles 3 to 16 are held, which leaves 0, 1 and 2. The lower case "peak" above checks that
        // names in lists match whatever their case.
        for (int i = 3; i <= 16; ++i)
            held += "Mile " + std::to_string(i) + "\r\n";
        ws.Write("Ann.txt", held);
    }

    TestWorkspace ws;
};

} // namespace

TEST_F(PlacesCommandTest, ZonesMostFirstAsTextAndCsv)
{
    CliResult text = RunCli({"zones", "Jo.txt"});
    ASSERT_EQ(text.status, 0) << text.err;
    // Atlas Park has 4: the Patriot pair, Freedom and Lost as Exploration, and Lore as a plaque.
    // In Kings Row Jo holds Peak, so Lore's pedestal is left, and it counts as a plaque.
    EXPECT_EQ(text.outLines(),
              (V{"Zones worth a trip for Jo, most requirements to meet first (a requirement met at any one of several"
                 " places counts once):",
                 "  17  Long Road   (17 Exploration requirements, 0 plaques, of 17 badges)",
                 "   4  Atlas Park  (3 Exploration requirements, 1 plaque, of 4 badges)",
                 "   1  Kings Row   (0 Exploration requirements, 1 plaque, of 1 badge)"}));

    CliResult csv = RunCli({"zones", "Ann.txt", "--csv"});
    ASSERT_EQ(csv.status, 0) << csv.err;
    // Ann needs three stops on Long Road, so Atlas Park moves to the front with 3 + 1 = 4. The
    // last column is the sum by which the zones are sorted.
    EXPECT_EQ(csv.out, "Zone,Exploration requirements,Plaques,Badges,Requirements\r\n"
                       "Atlas Park,3,1,4,4\r\n"
                       "Long Road,3,0,3,3\r\n"
                       "Kings Row,0,1,1,1\r\n");
}

TEST_F(PlacesCommandTest, RouteFromAStartPointAsTextAndCsv)
{
    // The three ways to give the start point give one route.
    for (const V& from : {V{"--from", "60,0,81"}, V{"--from", "60", "0", "81"}, V{"--from=60, 0, 81"}}) {
        SCOPED_TRACE(testing::PrintToString(from));
        // The zone is given in mixed case to show that it is found anyway; the output uses the
        // database's spelling.
        V args{"route", "Jo.txt", "atlas PARK"};
        args.insert(args.end(), from.begin(), from.end());
        CliResult text = RunCli(args);
        ASSERT_EQ(text.status, 0) << text.err;
        // From Z 81 to Lore at 80 is 1, then twice 50, which makes 101.0; at three units a yard
        // that is 33.7, shown as 34. The way is not closed, so nothing is added for going back.
        // The name column is 27 wide, the length of the longest name, plus two spaces, which Sp
        // fills up.
        EXPECT_EQ(text.outLines(),
                  (V{"Atlas Park: 3 stops from 60, 0, 81, 101.0 game units (34 yards), the shortest way",
                     "  Stop  Name" + Sp(25) + "Type    Map   X  Y   Z  Distance  Total",
                     "     1  Lore" + Sp(25) + "plaque       60  0  80" + Sp(7) + "1.0    1.0",
                     "      By the statue",
                     "     2  Freedom" + Sp(22) + "badge        30  0  40" + Sp(6) + "50.0   51.0",
                     "     3  Patriot / International Spy  badge         0  0   0" + Sp(6) + "50.0  101.0",
                     "Without coordinates:", "  Lost (badge)",
                     // The History badge's other plaque stands in Kings Row.
                     "Requirements in other zones:", "  Lore: 1 of 2 places here; 1 in Kings Row"}));

        args.push_back("--csv");
        CliResult csv = RunCli(args);
        ASSERT_EQ(csv.status, 0) << csv.err;
        // The stop without coordinates comes last, with no stop number and its other cells empty.
        // The note on requirements in other zones is left to the text form.
        EXPECT_EQ(csv.out, "Stop,Name,Type,Map,X,Y,Z,Distance,Total\r\n"
                           "1,Lore,plaque,,60,0,80,1.0,1.0\r\n"
                           "2,Freedom,badge,,30,0,40,50.0,51.0\r\n"
                           "3,Patriot / International Spy,badge,,0,0,0,50.0,101.0\r\n"
                           ",Lost,badge,,,,,,\r\n");
        EXPECT_EQ(csv.err, "");
    }
}

TEST_F(PlacesCommandTest, RouteFromTheBestStopAndPastTheExactLimit)
{
    // `exact` tells whether the route is promised to be the shortest. It decides both the wording
    // of the text and whether the CSV run writes to standard error.
    struct Case {
        const char* list;
        const char* zone;
        size_t stops;
        const char* length;
        const char* yards;
        bool exact;
    };
    // Three miles are two steps of 10, so 20.0; seventeen are sixteen steps, so 160.0. In yards
    // that is 6.7 and 53.3, shown as 7 and 53.
    const Case cases[] = {
        {"Jo.txt", "Kings Row", 1, "0.0", "0", true},       // the plaque alone: no way to go
        {"Ann.txt", "Long Road", 3, "20.0", "7", true},     // Miles 0, 1, 2
        {"Jo.txt", "Long Road", 17, "160.0", "53", false},  // the runs straighten the road
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        CliResult csv = RunCli({"route", c.list, c.zone, "--csv"});
        ASSERT_EQ(csv.status, 0) << csv.err;
        const V lines = Records(csv.out);
        // One header and one record a stop. This holds because neither zone used here has a stop
        // without coordinates, which would add a record.
        ASSERT_EQ(lines.size(), c.stops + 1);
        EXPECT_EQ(lines[1].substr(0, 2), "1,");
        // From the best stop the first distance is none; the last total is the length.
        EXPECT_EQ(lines[1].substr(lines[1].size() - 8), ",0.0,0.0");
        EXPECT_EQ(lines.back().substr(lines.back().rfind(',') + 1), c.length);
        // The CSV has no place for the remark that the way may not be the shortest, so it goes to
        // standard error and the records stay clean for other programs.
        EXPECT_EQ(csv.err.empty(), c.exact) << csv.err;

        CliResult text = RunCli({"route", c.list, c.zone});
        ASSERT_EQ(text.status, 0) << text.err;
        // In the text form the same remark is part of the first line, and a single stop takes the
        // singular.
        EXPECT_EQ(text.outLines().front(),
                  std::string(c.zone) + ": " + std::to_string(c.stops) + (c.stops == 1 ? " stop, " : " stops, ")
                      + c.length + " game units (" + c.yards + " yards), "
                      + (c.exact ? "the shortest way"
                                 : "a short way, maybe not the shortest (too many stops to try every order)"));
    }
}

TEST_F(PlacesCommandTest, UnknownZonesAndStartPointsExitWithTwo)
{
    struct Case {
        V args;
        std::string err;
    };
    // The zone messages are given up to the first suggestion, since more names may follow it.
    // "Kings" shows that the beginning of a name is not taken for the zone itself.
    const std::vector<Case> cases = {
        {{"route", "Jo.txt", "Atlas Prak"}, "Unknown zone \"Atlas Prak\"; closest: Atlas Park, "},
        {{"route", "Jo.txt", "Kings"}, "Unknown zone \"Kings\"; closest: Kings Row, "},
        {{"route", "Jo.txt", "Atlas Park", "--from", "1,2"}, "--from: A start point is X, Y and Z, as /loc shows them: three numbers"},
        {{"route", "Jo.txt", "Atlas Park", "--from", "1,x,2"}, "--from: \"x\" is not a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        CliResult r = RunCli(c.args);
        EXPECT_EQ(r.status, 2);
        // rfind with position 0 can match at the very start only, so this means "starts with". The
        // count below then makes sure that the message is a single line.
        EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

TEST_F(PlacesCommandTest, ADatabaseWithoutPlacesIsAnError)
{
    // Writing the database again replaces the one from SetUp, and its places go with it. The
    // command lines are correct here, so the status is 1 and not the 2 of a usage error.
    ws.WriteBadgeDatabase({{"Peak", "Peak", "Exploration", "Kings Row", "High up"}});
    for (const V& args : {V{"zones", "Jo.txt"}, V{"route", "Jo.txt", "Kings Row"}}) {
        CliResult r = RunCli(args);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("no places table"), std::string::npos) << r.err;
    }
}

TEST_F(PlacesCommandTest, FarStartPointsAreRefusedAtOnceAndNothingPrintedHoldsANul)
{
    // Each run has a few seconds: a route that runs on (distances that
    // overflow, a walk back that never ends) is killed and fails here.
    const std::string range = "is out of range: a coordinate lies between -100000 and 100000";
    struct Case {
        V args;
        int status;
        std::string first;   // the start of the first line of standard output, or of standard error on failure
    };
    // Squaring 1e154 three times gives a sum past the largest double, although each number alone
    // can be held. -1e999 cannot be held at all and must still be reported as out of range under
    // its own text. 100000.01 lies just past the edge, while 100000 itself is allowed. From the
    // corner -100000, 100000, -100000 to Mile 0 is 173205.1, and the road adds 160, which gives
    // 173365.1.
    const std::vector<Case> cases = {
        {{"route", "Jo.txt", "Kings Row", "--from", "1e200,0,0"}, 2, "--from: \"1e200\" " + range},
        {{"route", "Jo.txt", "Kings Row", "--from", "1e308,0,0"}, 2, "--from: \"1e308\" " + range},
        {{"route", "Jo.txt", "Kings Row", "--from", "1e154,1e154,1e154"}, 2, "--from: \"1e154\" " + range},
        {{"route", "Jo.txt", "Atlas Park", "--from", "1e40", "0", "0"}, 2, "--from: \"1e40\" " + range},
        {{"route", "Jo.txt", "Atlas Park", "--from", "0,0,-1e999", "--csv"}, 2, "--from: \"-1e999\" " + range},
        // Past the exact limit the same start once gave "nothing missing here" with status 0.
        {{"route", "Jo.txt", "Long Road", "--from", "-1e200,0,0"}, 2, "--from: \"-1e200\" " + range},
        {{"route", "Jo.txt", "Long Road", "--from", "100000.01,0,0", "--csv"}, 2, "--from: \"100000.01\" " + range},
        // The edges of the range give a whole route.
        {{"route", "Jo.txt", "Long Road", "--from", "-100000,100000,-100000"}, 0,
         "Long Road: 17 stops from -100000, 100000, -100000, 173365.1 game units (57788 yards), a short way"},
        {{"route", "Jo.txt", "Kings Row", "--from", "100000,100000,100000"}, 0,
         "Kings Row: 1 stop from 100000, 100000, 100000, 173201.0 game units (57734 yards), the shortest way"},
        {{"route", "Jo.txt", "Atlas Park", "--from", "100000,-100000,0", "--csv"}, 0, "Stop,Name,Type,Map,X,Y,Z,Distance,Total"},
        {{"zones", "Jo.txt"}, 0, "Zones worth a trip for Jo, most requirements to meet first"},
        {{"zones", "Jo.txt", "--csv"}, 0, "Zone,Exploration requirements,Plaques,Badges,Requirements"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        // A process of its own is needed here, because a run that never returns could not be
        // stopped from within the test.
        ChildOptions options;
        options.timeoutSeconds = 20;
        const ChildResult r = RunChild(HONORLEDGER_CLI, c.args, options);
        // Checked first and fatal, since the status and the output of a killed run tell nothing.
        ASSERT_EQ(r.signal, 0) << "ended by a signal (killed for its time?)";
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(r.out.find('\0'), std::string::npos);
        EXPECT_EQ(r.err.find('\0'), std::string::npos);
        // A refused run must leave standard output empty, so its message is looked for on standard
        // error.
        const std::string& shown = c.status == 0 ? r.out : r.err;
        EXPECT_EQ(shown.rfind(c.first, 0), 0u) << shown;
        if (c.status != 0) {
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        } else {
            // A far start must not make the route look empty while the zone still has stops.
            EXPECT_EQ(r.out.find("nothing missing here"), std::string::npos) << r.out;
        }
    }
}

TEST_F(PlacesCommandTest, PlacesPastTheGameRangeAreStopsWithoutCoordinates)
{
    // A badge database whose places lie past any zone: those stops come
    // without coordinates, every distance printed is a number.
    ws.WriteBadgeDatabase({
        {"Peak", "Peak", "Exploration", "Kings Row", "High up"},
        {"Ridge", "Ridge", "Exploration", "Kings Row", "Higher"},
        {"Vale", "Vale", "Exploration", "Kings Row", "Low"},
    });
    // Peak and Vale lie past the range on either side of zero, and Ridge alone is usable. From the
    // origin it is 30 units away, which is 10 yards.
    ws.WritePlaces({
        PlaceAt("Peak", "Kings Row", std::array<double, 3>{1e200, 0, 0}),
        PlaceAt("Ridge", "Kings Row", std::array<double, 3>{0, 0, 30}),
        PlaceAt("Vale", "Kings Row", std::array<double, 3>{0, 0, -1e40}),
    });
    // An empty list belongs to a character without badges, so all three badges are still to be
    // had.
    ws.Write("None.txt", "");
    CliResult text = RunCli({"route", "None.txt", "Kings Row", "--from", "0,0,0"});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(text.out.find('\0'), std::string::npos);
    // The two far places are named without their numbers, and the length counts Ridge alone.
    EXPECT_EQ(text.outLines(), (V{"Kings Row: 1 stop from 0, 0, 0, 30.0 game units (10 yards), the shortest way",
                                  "  Stop  Name   Type   Map  X  Y   Z  Distance  Total",
                                  "     1  Ridge  badge       0  0  30      30.0   30.0",
                                  "Without coordinates:", "  Peak (badge)", "  Vale (badge)"}));
    CliResult zones = RunCli({"zones", "None.txt"});
    ASSERT_EQ(zones.status, 0) << zones.err;
    EXPECT_EQ(zones.out.find('\0'), std::string::npos);
}

TEST_F(PlacesCommandTest, WhoInAZoneCountsTheRequirementsThatZonesCounts)
{
    // Each zone's figure in `zones` is the one `who --zone` gives the character.
    CliResult zones = RunCli({"zones", "Jo.txt", "--csv"});
    ASSERT_EQ(zones.status, 0) << zones.err;
    const V records = Records(zones.out);
    // The header and the three zones in which Jo still needs something. The exact count also keeps
    // the loop below from passing without a zone to look at.
    ASSERT_EQ(records.size(), 4u);
    for (size_t i = 1; i < records.size(); ++i) {
        // Cutting at the first and the last comma works because no zone name here holds a comma;
        // the last field is the number of requirements.
        const std::string zone = records[i].substr(0, records[i].find(','));
        const std::string figure = records[i].substr(records[i].rfind(',') + 1);
        SCOPED_TRACE(zone);
        // who takes its characters from the lists in the output folder, and Jo.txt and Ann.txt lie
        // in the workspace itself, hence the dot.
        CliResult who = RunCli({"--output-dir", ".", "who", "--zone", zone});
        ASSERT_EQ(who.status, 0) << who.err;
        const V lines = who.outLines();
        // Ann has a list too, so Jo's line has to be picked out by its start.
        const auto jo = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind(" Jo: ", 0) == 0; });
        ASSERT_NE(jo, lines.end()) << who.out;
        const std::string tail = ", " + figure + (figure == "1" ? " requirement" : " requirements") + " to meet here";
        // Compares the end of the line. The min keeps the start position from wrapping below zero
        // when the line is shorter than the tail; then the whole line is compared and shown.
        EXPECT_EQ(jo->substr(jo->size() - std::min(jo->size(), tail.size())), tail) << *jo;
    }
}

// The folder `relative` as the game names it: on Windows as it is, else
// through wine's drive Z: (the test's folders lie in no wine prefix).
static std::string AsTheGameSees(const std::string& relative)
{
    // The path is made absolute because the game does not share the test's working directory.
    // lexically_normal tidies it as text, without looking at the disk.
    std::string path = std::filesystem::absolute(relative).lexically_normal().string();
#ifndef _WIN32
    path = "Z:" + path;
#endif
    // The separators are turned after the drive is put in front, so /tmp/w/binds ends as
    // Z:\tmp\w\binds outside Windows.
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

TEST_F(PlacesCommandTest, BindFilesSetTheWaypointAtEachStopInTurn)
{
    // The file is there to create the folder, as --binds takes an existing folder only.
    ws.Write("binds/keep.txt", "");
    CliResult r = RunCli({"route", "Jo.txt", "Atlas Park", "--from", "60,0,81", "--binds", "binds", "--key", "alt+n"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string folder = AsTheGameSees("binds");
    // Lore, Freedom, Patriot: three stops with coordinates, then the end.
    const std::vector<std::pair<std::string, std::string>> expected{
        {"route-01.txt", "ALT+N \"thumbtack 60 0 80$$bind_load_file " + folder + "\\route-02.txt\"\r\n"},
        {"route-02.txt", "ALT+N \"thumbtack 30 0 40$$bind_load_file " + folder + "\\route-03.txt\"\r\n"},
        {"route-03.txt", "ALT+N \"thumbtack 0 0 0$$bind_load_file " + folder + "\\route-end.txt\"\r\n"},
        {"route-end.txt", "ALT+N \"nop\"\r\n"},
    };
    // Each file binds the same key to its own waypoint and then loads the next file, which binds
    // the key anew. That is how one key walks the whole route. The last file binds it to "nop", so
    // further presses set nothing. Lost has no coordinates and gets no file.
    for (const auto& [name, content] : expected)
        EXPECT_EQ(ws.Read("binds/" + name), content) << name;
    // The key was given as alt+n and is shown in capitals, here as in the files.
    EXPECT_EQ(r.outLines(), (V{"Wrote 3 bind files for 3 stops and route-end.txt; in the game: /bind_load_file "
                               + folder + "\\route-01.txt, then ALT+N sets the waypoint at each stop in turn"}));
}

TEST_F(PlacesCommandTest, BindFilesRefusedWriteNothing)
{
    ws.Write("a file", "");
    ws.Write("binds/keep.txt", "");
    ws.Write("with space/keep.txt", "");
    struct Case {
        V args;
        std::string err;   // the start of the one line
    };
    // The first three spoil the folder and the next two the key, while the zone and the list are
    // in order. The space is looked for in the full path, so the message names the folder as the
    // game would see it.
    const std::vector<Case> cases{
        {{"route", "Jo.txt", "Atlas Park", "--binds", "missing"}, "--binds: \"missing\" is not a folder"},
        {{"route", "Jo.txt", "Atlas Park", "--binds", "a file"}, "--binds: \"a file\" is not a folder"},
        {{"route", "Jo.txt", "Atlas Park", "--binds", "with space"},
         "--binds: The folder \"" + AsTheGameSees("with space") + "\" holds a space"},
        {{"route", "Jo.txt", "Atlas Park", "--binds", "binds", "--key", "F13"}, "--key: \"F13\" is no key"},
        {{"route", "Jo.txt", "Atlas Park", "--binds", "binds", "--key", "CTRL+CTRL+A"}, "--key: \"CTRL+CTRL+A\""},
        // A zone whose only stop has no coordinates.
        {{"route", "Nobody.txt", "Nowhere Zone", "--binds", "binds"}, "--binds: Nowhere Zone has no stop"},
    };
    // This replaces SetUp's world. Patriot keeps Atlas Park a zone with a real route, so the first
    // five cases cannot fail for want of a stop.
    ws.WriteBadgeDatabase({{"Ghost", "Ghost", "Exploration", "Nowhere Zone", ""},
                           {"Patriot", "Patriot", "Exploration", "Atlas Park", ""}});
    ws.WritePlaces({PlaceAt("Ghost", "Nowhere Zone", std::nullopt),
                    PlaceAt("Patriot", "Atlas Park", std::array<double, 3>{0, 0, 0})});
    // The list exists but is empty, so the last case gets as far as the zone and is refused for
    // its missing coordinates, not for a missing list.
    ws.Write("Nobody.txt", "");
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        CliResult r = RunCli(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_EQ(r.out, "");
    }
    // The one file left in each folder is keep.txt, which shows that the checks come before the
    // first bind file is written.
    for (const char* dir : {"binds", "with space"})
        EXPECT_EQ(SnapshotFiles(ws.Root() / dir).size(), 1u) << dir;
}

TEST_F(PlacesCommandTest, ChecklistAsTextOrAsOnePage)
{
    CliResult text = RunCli({"checklist", "Jo.txt"});
    ASSERT_EQ(text.status, 0) << text.err;
    const V lines = text.outLines();
    ASSERT_FALSE(lines.empty());
    // The start and the end of the line are checked apart, and what stands between them is left
    // open.
    EXPECT_EQ(lines[0].rfind("Checklist for Jo, ", 0), 0u) << lines[0];
    // 22 is the length of the expected ending, from the colon to "trip".
    EXPECT_EQ(lines[0].substr(lines[0].size() - 22), ": 3 zones worth a trip");
    // The zones most first, each with its route.
    std::vector<std::string> heads;
    // The first line of a route is told by its stop count. The singular is needed for Kings Row,
    // which has one stop, and the zone's name is the text before the colon.
    for (const auto& l : lines)
        if (l.find(" stops, ") != std::string::npos || l.find(" stop, ") != std::string::npos)
            heads.push_back(l.substr(0, l.find(':')));
    EXPECT_EQ(heads, (V{"Long Road", "Atlas Park", "Kings Row"}));

    CliResult html = RunCli({"checklist", "Jo.txt", "--html", "Jo.html"});
    ASSERT_EQ(html.status, 0) << html.err;
    const std::string page = ws.Read("Jo.html");
    EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(page.find("<h1>Checklist for Jo</h1>"), std::string::npos);
    // With --html the page goes to the file, and standard output holds just this line, with the
    // same three zones as the text form.
    EXPECT_EQ(html.outLines(), V{"Wrote the checklist of Jo (3 zones) to Jo.html"});

    // This test writes no Nobody.txt. A missing list must fail and not pass for a character
    // without badges.
    CliResult missing = RunCli({"checklist", "Nobody.txt"});
    EXPECT_NE(missing.status, 0);
}
