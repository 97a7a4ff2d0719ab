// honorledger-cli character: what is known of a character, set by the
// player or brought by a Badger import, kept in the journal; shown by
// roster and written by export; bad values and unknown characters refused
// with status 2 and nothing written.
#include "journal/Journal.h"
#include "support/CliRunner.h"
#include "support/TestWorkspace.h"

#include <gtest/gtest.h>

using namespace hl::test;
using V = std::vector<std::string>;

namespace {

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
    EXPECT_EQ(r.outLines(), Known);
    r = RunCli({"--output-dir", "Out", "character", "Vera"});
    EXPECT_EQ(r.outLines(), Known);

    // One fact alone changes that fact alone.
    r = RunCli({"--output-dir", "Out", "character", "Vera", "--morality", "rogue"});
    EXPECT_EQ(r.outLines(), (V{"Character: Vera", "Morality: rogue", "Origin: primal", "Sex: F", "Server: Excelsior"}));
}

TEST_F(CharacterCommandTest, BadValuesAndUnknownCharactersAreRefused)
{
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
    EXPECT_FALSE(ws.Exists("Out/" + std::string(hl::JournalFileName)));
}

// The roster shows the morality after the name; the export writes what is
// known, and a Badger import of that file brings it back into the journal.
TEST_F(CharacterCommandTest, RosterExportAndImportCarryTheFacts)
{
    ASSERT_EQ(RunCli({"--output-dir", "Out", "character", "Vera", "--morality", "villain", "--origin", "primal",
                      "--sex", "F", "--server", "Excelsior"})
                  .status,
              0);
    CliResult r = RunCli({"--output-dir", "Out", "roster", "--csv"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.out.starts_with("Character,Morality,Total,Accolade,")) << r.out;
    EXPECT_NE(r.out.find("\r\nVera,villain,1,"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\r\nRex,,1,"), std::string::npos) << r.out;
    r = RunCli({"--output-dir", "Out", "roster"});
    ASSERT_GE(r.outLines().size(), 3u);
    EXPECT_TRUE(r.outLines()[0].starts_with("Character    Morality  Total")) << r.outLines()[0];
    EXPECT_TRUE(r.outLines()[2].starts_with("Vera         villain       1")) << r.outLines()[2];

    r = RunCli({"--output-dir", "Out", "export", "all.json"});
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string json = ws.Read("all.json");
    EXPECT_NE(json.find(R"({"name":"Vera","server":"Excelsior","origin":"primal","morality":"villain","sex":"F",)"),
              std::string::npos)
        << json;
    // Nothing known of Rex: nothing guessed.
    EXPECT_NE(json.find(R"({"name":"Rex","badges":)"), std::string::npos) << json;

    ws.MakeDirectory("Back");
    ASSERT_EQ(RunCli({"--output-dir", "Back", "parse", "all.json"}).status, 0);
    r = RunCli({"--output-dir", "Back", "character", "Vera"});
    EXPECT_EQ(r.outLines(), Known);
    r = RunCli({"--output-dir", "Back", "character", "Rex"});
    EXPECT_EQ(r.outLines(), (V{"Character: Rex", "Morality: not known", "Origin: not known", "Sex: not known",
                               "Server: not known"}));
}
