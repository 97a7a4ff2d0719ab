// honorledger-cli badges, badge, mark and unmark on the shipped badge
// database: the missing Exploration badges as `missing` lists them, the
// card with the requirements met, marks by hand written once and noted in
// the journal, and names that name nothing or lists that cannot be written.
#include "support/CliRunner.h"
#include "support/TestWorkspace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

using namespace hl::test;
using V = std::vector<std::string>;

namespace {

// The records of CSV text (RFC 4180: quoted fields, CR LF after each record).
std::vector<V> Records(const std::string& csv)
{
    // A single pass with `quoted` as its state. The line a,"b ""c""" gives the fields a and b "c":
    // inside quotes a doubled quote stands for one, and a comma or line end is plain text.
    std::vector<V> records;
    V record;
    std::string field;
    bool quoted = false;
    for (size_t i = 0; i < csv.size(); ++i) {
        const char c = csv[i];
        if (quoted) {
            if (c == '"' && i + 1 < csv.size() && csv[i + 1] == '"')
                field += csv[++i];
            else if (c == '"')
                quoted = false;
            else
                field += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            record.push_back(std::move(field));
            // A moved-from string has no specified content, so it is cleared before the next
            // field.
            field.clear();
        } else if (c == '\r' && i + 1 < csv.size() && csv[i + 1] == '\n') {
            // Steps over the LF. A CR without an LF after it falls to the last branch and stays in
            // the field.
            ++i;
            record.push_back(std::move(field));
            field.clear();
            records.push_back(std::move(record));
            record.clear();
        } else {
            field += c;
        }
    }
    // Text after the last CR LF is not returned, so output that lacks its final line end loses a
    // record here.
    return records;
}

// Each test gets its own workspace with a copy of the badge database and two characters' lists.
// Night Owl has four known badges and one entry the database does not know, "Atlas Park Lost
// Thing"; Dr Who has only The Slayer. The tests' expected rows and counts rest on these lists, so
// a change in them reaches several tests.
class BadgesCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::copy_file(HONORLEDGER_BADGE_DATABASE, ws.Root() / "default.sqlite");
        ws.MakeDirectory("Out");
        ws.Write("Out/Night Owl.txt", CrLf({"Atlas Park Lost Thing", "Pupil", "Spelunker", "Tried and True", "Undefeated"}));
        ws.Write("Out/Dr Who.txt", CrLf({"The Slayer"}));
    }

    CliResult Cli(V args)
    {
        // The folder option goes before the command name. `args` is a copy, so the caller's vector
        // keeps its content.
        args.insert(args.begin(), {"--output-dir", "Out"});
        return RunCli(args);
    }

    TestWorkspace ws;
};

} // namespace

// Takes the output of `missing` as the reference for `badges --missing`, so the test needs no list
// of its own.
TEST_F(BadgesCommandTest, MissingExplorationAsTheMissingCommandListsIt)
{
    const CliResult missing = Cli({"missing", "Out/Night Owl.txt", "Exploration", "--csv"});
    ASSERT_EQ(missing.status, 0) << missing.err;
    const CliResult badges = Cli({"badges", "Out/Night Owl.txt", "--missing", "--type", "Exploration", "--csv"});
    ASSERT_EQ(badges.status, 0) << badges.err;
    V expected, listed;
    // `missing` has the badge in its third column, `badges` in its first. at() throws on a record
    // that is too short, which fails the test.
    for (const auto& record : Records(missing.out))
        expected.push_back(record.at(2));
    const std::vector<V> records = Records(badges.out);
    // front() below needs at least one record.
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.front(), (V{"Badge", "Name", "Type", "Owned", "Date", "Released", "Progress"}));
    expected.erase(expected.begin());   // the header's "Badge"
    for (size_t i = 1; i < records.size(); ++i) {
        listed.push_back(records[i].at(0));
        EXPECT_EQ(records[i].at(2), "Exploration") << records[i].at(0);
        EXPECT_EQ(records[i].at(3), "no") << records[i].at(0);
    }
    // Sorted because the two commands may list in different orders; a badge listed twice by only
    // one of them still shows.
    std::sort(expected.begin(), expected.end());
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, expected);
    // Two lists that are both nearly empty could be equal too; this rules that out.
    EXPECT_GT(listed.size(), 100u);
    // Night Owl owns this Exploration badge, so it must not be listed as missing.
    EXPECT_EQ(std::count(listed.begin(), listed.end(), "Tried and True"), 0);
}

// Runs `badges` with one set of filters after another. Filters given together must all hold:
// --owned with --type Exploration leaves two of Night Owl's five entries.
TEST_F(BadgesCommandTest, FiltersOnTheCommandLine)
{
    // The rows are compared unsorted, so `badges` also fixes their order. Searches and zones are
    // written in another case than the names they find.
    struct Case {
        V options;
        V badges;   // the first column of each row
    } cases[] = {
        {{"--type", "unknown"}, {"Atlas Park Lost Thing"}},
        {{"--owned", "--type", "Exploration"}, {"Tried and True", "Undefeated"}},
        {{"--search", "ATLAS MEDAL"}, {"Received the Atlas Medallion / Atlas Shrugged"}},
        {{"--owned", "--search", "caves"}, {}},
        {{"--missing", "--zone", "atlas park", "--search", "hero corps"}, {"Hero Corps Insider / Hero Corps Infiltrator"}},
        {{"--owned", "--since", "2012-12-01"}, {}},
    };
    for (const auto& c : cases) {
        V args{"badges", "Out/Night Owl.txt", "--csv"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const CliResult r = Cli(args);
        // Ends the whole test at the first failing command, so later cases do not run.
        ASSERT_EQ(r.status, 0) << r.err;
        V badges;
        const std::vector<V> records = Records(r.out);
        // Starts after the header; a filter that finds nothing prints the header alone and gives
        // an empty list.
        for (size_t i = 1; i < records.size(); ++i)
            badges.push_back(records[i].at(0));
        EXPECT_EQ(badges, c.badges) << c.options.front();
    }
    // A date that cannot be read is a usage error, status 2, not an empty result.
    EXPECT_EQ(Cli({"badges", "Out/Night Owl.txt", "--since", "last week"}).status, 2);
}

// Night Owl has Pupil and Spelunker of the five required badges, hence "2 of 5" and two ticked
// lines. The card is asked for by part of a name in lower case.
TEST_F(BadgesCommandTest, CardShowsRequirementsMetForTheCharacter)
{
    const CliResult r = Cli({"badge", "atlas medallion", "Out/Night Owl.txt"});
    ASSERT_EQ(r.status, 0) << r.err;
    const V lines = r.outLines();
    // Compares whole lines, so "Need it: Dr Who" also shows that Night Owl, who lacks the badge
    // too but was named on the command line, is not listed there.
    const auto has = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
    EXPECT_EQ(lines.front(), "Received the Atlas Medallion");
    for (const char* line : {"Owned: no", "Progress: 2 of 5", "  [x] Pupil", "  [x] Spelunker", "  [ ] The Silver Bullet",
                             "  [ ] The Slayer", "  [ ] Top Dog", "Settitle: 160", "Released: 2012-11-30",
                             "Need it: Dr Who", "Name: Atlas Shrugged (villains)"})
        EXPECT_TRUE(has(line)) << line << "\n" << r.out;
    // With no character named, the card still tells who has the badge from the lists in the output
    // folder.
    const CliResult place = Cli({"badge", "Tried and True"});
    ASSERT_EQ(place.status, 0) << place.err;
    EXPECT_NE(place.out.find("/thumbtack "), std::string::npos) << place.out;
    EXPECT_NE(place.out.find("Have it: Night Owl"), std::string::npos) << place.out;

    EXPECT_EQ(Cli({"badge", "No Such Badge Anywhere"}).status, 2);
}

// Marks two badges, then unmarks one of them and an older entry, checking the list file and the
// journal after each step. The steps build on each other: the second half needs the file the first
// one wrote.
TEST_F(BadgesCommandTest, MarksByHandAndUnmarks)
{
    // Either half of a two-part name finds the badge, in any case; the file gets the full name.
    CliResult r = Cli({"mark", "Out/Night Owl.txt", "atlas shrugged", "TOP DOG"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.outLines(), (V{"Marked by hand: Received the Atlas Medallion / Atlas Shrugged", "Marked by hand: Top Dog"}));
    // The new entries stand at their sorted places, not at the end.
    EXPECT_EQ(ws.Read("Out/Night Owl.txt"),
              CrLf({"Atlas Park Lost Thing", "Pupil", "Received the Atlas Medallion / Atlas Shrugged", "Spelunker",
                    "Top Dog", "Tried and True", "Undefeated"}));
    r = Cli({"history", "--csv"});
    ASSERT_EQ(r.status, 0) << r.err;
    V hows;
    // Only two rows are expected: the five entries that were in the file from the start are not in
    // the journal.
    for (const auto& record : Records(r.out))
        if (record.at(0) == "Night Owl")
            hows.push_back(record.at(2) + "|" + record.back());
    std::sort(hows.begin(), hows.end());
    EXPECT_EQ(hows, (V{"Received the Atlas Medallion / Atlas Shrugged|by hand", "Top Dog|by hand"}));

    // The unknown entry and a marked badge go; the journal forgets the mark.
    r = Cli({"unmark", "Out/Night Owl.txt", "atlas park lost thing", "Top Dog"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.outLines(), (V{"Unmarked: Atlas Park Lost Thing", "Unmarked: Top Dog"}));
    // The Atlas badge was marked by hand too but not named here, so it stays.
    EXPECT_EQ(ws.Read("Out/Night Owl.txt"),
              CrLf({"Pupil", "Received the Atlas Medallion / Atlas Shrugged", "Spelunker", "Tried and True",
                    "Undefeated"}));
    r = Cli({"history", "--csv"});
    EXPECT_EQ(r.out.find("Top Dog"), std::string::npos) << r.out;
}

// Each case must fail with its status and a single line of error, and leave every file in the
// workspace as it was.
TEST_F(BadgesCommandTest, UnknownNamesAndUnwritableListsWriteNothing)
{
    // A plain file in the folder's place makes the write fail whatever rights the user running the
    // test has.
    ws.Write("Out/Blocked", "a file where a folder should be");
    // Taken after "Blocked" is written, so that file is part of the expected state.
    const auto before = SnapshotFiles(ws.Root());
    // A good name comes before the bad one in the first two cases: names must all be checked
    // before anything is written. Status 2 stands for an unknown name, 1 for a failed write.
    struct Case {
        V args;
        int status;
        std::string err;   // a part of the one line on standard error
    } cases[] = {
        {{"mark", "Out/Night Owl.txt", "Top Dog", "Nonesuch"}, 2, "Nonesuch"},
        {{"unmark", "Out/Night Owl.txt", "Pupil", "Nonesuch"}, 2, "Nonesuch"},
        {{"mark", "Out/Blocked/Night Owl.txt", "Top Dog"}, 1,
         "Unable to create file \"Out/Blocked/Night Owl.txt\": a file stands where its folder should be"},
    };
    for (const auto& c : cases) {
        const CliResult r = Cli(c.args);
        EXPECT_EQ(r.status, c.status) << c.args.back() << r.err;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_EQ(SnapshotFiles(ws.Root()), before) << c.args.back();
        // The journal does not exist at the start, so a mark noted before its list was written
        // would show here.
        EXPECT_FALSE(ws.Exists("Out/honorledger-journal.sqlite"));
    }
}
