// honorledger-cli character: what is known of a character, set by the
// player or brought by a Badger import, kept in the journal; shown by
// roster and written by export; bad values and unknown characters refused
// with status 2 and nothing written.
#include "journal/Journal.h"
#include "support/CliRunner.h"
#include "support/TestWorkspace.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <array>

using namespace hl::test;
using V = std::vector<std::string>;

namespace {

// Each test starts with two characters, Vera and Rex, whose list files in Out hold the same single
// badge, and with no journal. The tests drive the command line through RunCli and compare exit
// status, output and error text. Later runs see what earlier ones stored, so the order of the runs
// within a test matters. The list files are needed because the command refuses a name that has no
// badge list.
class CharacterCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ws.WriteKeyedBadgeDatabase({{"Alpha", "Alpha Medal", "History", "alpha-medal", "", ""}});
        ws.Write("Out/Vera.txt", CrLf({"Alpha Medal"}));
        ws.Write("Out/Rex.txt", CrLf({"Alpha Medal"}));
    }
    TestWorkspace ws;
};

// Unknown and Known are the whole output, compared line by line, so an added line or a changed
// order fails the tests too.
const V Unknown = {"Character: Vera", "Morality: not known", "Origin: not known", "Sex: not known",
                   "Server: not known"};
const V Known = {"Character: Vera", "Morality: villain", "Origin: primal", "Sex: F", "Server: Excelsior"};

} // namespace

TEST_F(CharacterCommandTest, SetAndShownAgain)
{
    CliResult r = RunCli({"--output-dir", "Out", "character", "Vera"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.outLines(), Unknown);
    EXPECT_FALSE(ws.Exists("Out/" + std::string(hl::JournalFileName)));   // looking writes nothing

    // Letter case is ignored in the name and the values.
    r = RunCli({"--output-dir", "Out", "character", "vera", "--morality", "Villain", "--origin", "PRIMAL", "--sex",
                "f", "--server", "excelsior"});
    EXPECT_EQ(r.status, 0) << r.err;
    // The answer uses the stored spelling, not the typed one: vera comes back as Vera, PRIMAL as
    // primal, f as F and excelsior as Excelsior.
    EXPECT_EQ(r.outLines(), Known);
    // A run without options only reads, so the same lines here show that the values were kept and
    // not just echoed.
    r = RunCli({"--output-dir", "Out", "character", "Vera"});
    EXPECT_EQ(r.outLines(), Known);

    // One fact alone changes that fact alone.
    r = RunCli({"--output-dir", "Out", "character", "Vera", "--morality", "rogue"});
    EXPECT_EQ(r.outLines(), (V{"Character: Vera", "Morality: rogue", "Origin: primal", "Sex: F", "Server: Excelsior"}));
}

TEST_F(CharacterCommandTest, BadValuesAndUnknownCharactersAreRefused)
{
    // Each case has one reason to be refused: the first four name Vera, who has a list, with a bad
    // value; the last gives a valid morality to a name without a list.
    const std::vector<std::pair<V, std::string>> cases = {
        {{"Vera", "--morality", "neutral"},
         "--morality \"neutral\" is none of hero, vigilante, villain, rogue, resistance, loyalist\n"},
        {{"Vera", "--origin", "earth"}, "--origin \"earth\" is none of primal, praetorian\n"},
        {{"Vera", "--sex", "X"}, "--sex \"X\" is none of M, F\n"},
        {{"Vera", "--server", "Freedom"},
         "--server \"Freedom\" is none of Everlasting, Excelsior, Indomitable, Reunion, Torchbearer, Victory\n"},
        {{"Nobody", "--morality", "hero"}, "No character \"Nobody\" with a badge list in the output directory\n"},
    };
    for (const auto& [args, err] : cases) {
        V full = {"--output-dir", "Out", "character"};
        full.insert(full.end(), args.begin(), args.end());
        CliResult r = RunCli(full);
        EXPECT_EQ(r.status, 2) << args[0];
        EXPECT_EQ(r.err, err);
        EXPECT_TRUE(r.out.empty());
    }
    // One check after the loop covers all the cases, since a journal created by any of them would
    // still be there.
    EXPECT_FALSE(ws.Exists("Out/" + std::string(hl::JournalFileName)));
}

// The roster shows the morality after the name; the export writes what is
// known, and a Badger import of that file brings it back into the journal.
TEST_F(CharacterCommandTest, RosterExportAndImportCarryTheFacts)
{
    // An ASSERT, because everything below depends on these four facts being stored.
    ASSERT_EQ(RunCli({"--output-dir", "Out", "character", "Vera", "--morality", "villain", "--origin", "primal",
                      "--sex", "F", "--server", "Excelsior"})
                  .status,
              0);
    CliResult r = RunCli({"--output-dir", "Out", "roster", "--csv"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.out.starts_with("Character,Morality,Total,Accolade,")) << r.out;
    // The leading line break ties the match to the start of a row. Rex has an empty morality
    // field, so his total of 1 stays in the third column.
    EXPECT_NE(r.out.find("\r\nVera,villain,1,"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\r\nRex,,1,"), std::string::npos) << r.out;
    r = RunCli({"--output-dir", "Out", "roster"});
    // Vera's row is read at index 2, so fewer than three lines must end the test before the
    // indexing.
    ASSERT_GE(r.outLines().size(), 3u);
    EXPECT_TRUE(r.outLines()[0].starts_with("Character    Morality  Total")) << r.outLines()[0];
    // Names are padded to 13 characters and moralities to 10; the total is right-aligned under the
    // five letters of its heading, which puts seven spaces between villain and 1.
    EXPECT_TRUE(r.outLines()[2].starts_with("Vera         villain       1")) << r.outLines()[2];

    r = RunCli({"--output-dir", "Out", "export", "all.json"});
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string json = ws.Read("all.json");
    // The match is one unbroken piece of text, so it fixes the order of the fields as well as
    // their values.
    EXPECT_NE(json.find(R"({"name":"Vera","server":"Excelsior","origin":"primal","morality":"villain","sex":"F",)"),
              std::string::npos)
        << json;
    // Nothing known of Rex: nothing guessed.
    EXPECT_NE(json.find(R"({"name":"Rex","badges":)"), std::string::npos) << json;

    // Back starts empty, so whatever is shown from it can only have come from all.json.
    ws.MakeDirectory("Back");
    ASSERT_EQ(RunCli({"--output-dir", "Back", "parse", "all.json"}).status, 0);
    r = RunCli({"--output-dir", "Back", "character", "Vera"});
    EXPECT_EQ(r.outLines(), Known);
    r = RunCli({"--output-dir", "Back", "character", "Rex"});
    EXPECT_EQ(r.outLines(), (V{"Character: Rex", "Morality: not known", "Origin: not known", "Sex: not known",
                               "Server: not known"}));
}

// A villain is not offered a hero-only badge: not by who, who --zone, zones
// nor route; a character of unknown morality is offered every badge.
TEST(CharacterMoralityTest, AVillainIsNotOfferedHeroBadges)
{
    TestWorkspace ws;
    // Each zone has one badge: HeroPeak is restricted below, and Ridge stays open to everyone as
    // the control.
    ws.WriteBadgeDatabase({
        {"HeroPeak", "Hero Peak", "Exploration", "Atlas Park", "On the roof"},
        {"Ridge", "Ridge", "Exploration", "Kings Row", "Up high"},
    });
    ws.WritePlaces({{"HeroPeak", "Atlas Park", std::array<double, 3>{0, 0, 0}},
                    {"Ridge", "Kings Row", std::array<double, 3>{1, 2, 3}}});
    {
        // The added column gives both rows all six moralities by default; the update then narrows
        // HeroPeak to hero and vigilante.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(ws.Path("default.sqlite").c_str(), &db), SQLITE_OK);
        const int rc = sqlite3_exec(db,
                                    "alter table badges add column Moralities text not null default "
                                    "'hero vigilante villain rogue resistance loyalist';"
                                    "alter table badges add column InTotals integer not null default 1;"
                                    "update badges set Moralities = 'hero vigilante' where Badge = 'HeroPeak';",
                                    nullptr, nullptr, nullptr);
        // Closed before the result is checked, so that a failed statement does not leave the
        // database open.
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK);
    }
    // Empty lists make both characters known while owning neither badge, so each badge is still to
    // be offered.
    ws.Write("Out/Vera.txt", CrLf({}));
    ws.Write("Out/Rex.txt", CrLf({}));
    ASSERT_EQ(RunCli({"--output-dir", "Out", "character", "Vera", "--morality", "villain"}).status, 0);

    CliResult r = RunCli({"--output-dir", "Out", "who", "--csv", "Hero Peak"});
    EXPECT_EQ(r.status, 0) << r.err;
    // Rex must appear in the same output, which shows that Vera's absence is not just an empty
    // answer.
    EXPECT_NE(r.out.find("Hero Peak,Rex,no"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Vera"), std::string::npos) << r.out;
    // Vera is listed for Ridge, so it is the badge's moralities that leave her out above, not her
    // being a villain as such.
    r = RunCli({"--output-dir", "Out", "who", "--csv", "Ridge"});
    EXPECT_NE(r.out.find("Ridge,Vera,no"), std::string::npos) << r.out;

    r = RunCli({"--output-dir", "Out", "who", "--zone", "--csv", "Atlas Park"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Rex"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Vera"), std::string::npos) << r.out;

    // The argument is a list file, yet the morality stored for Vera applies. Atlas Park has no
    // badge but Hero Peak, so the whole zone drops out for her.
    r = RunCli({"--output-dir", "Out", "zones", "--csv", "Out/Vera.txt"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.find("Atlas Park"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Kings Row"), std::string::npos) << r.out;
    r = RunCli({"--output-dir", "Out", "zones", "--csv", "Out/Rex.txt"});
    EXPECT_NE(r.out.find("Atlas Park"), std::string::npos) << r.out;

    // A zone with nothing left to offer is no error: the status is still 0.
    r = RunCli({"--output-dir", "Out", "route", "--csv", "Out/Vera.txt", "Atlas Park"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.find("Hero Peak"), std::string::npos) << r.out;
    r = RunCli({"--output-dir", "Out", "route", "--csv", "Out/Rex.txt", "Atlas Park"});
    EXPECT_NE(r.out.find("Hero Peak"), std::string::npos) << r.out;

    r = RunCli({"--output-dir", "Out", "roster", "--csv"});
    EXPECT_NE(r.out.find("\r\nVera,villain,0,"), std::string::npos) << r.out;
}
