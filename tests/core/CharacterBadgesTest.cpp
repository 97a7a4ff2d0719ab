// One character's badges: what it owns and how each came, the name it sees,
// progress, the filters and the search (as a table of cases), the orders,
// and marks by hand through the file layer and the journal.
#include "badgedb/BadgeDatabase.h"
#include "badges/BadgeBook.h"
#include "badges/BadgeFilter.h"
#include "badges/BadgeOrder.h"
#include "badges/CharacterBadges.h"
#include "badges/HandMarks.h"
#include "badges/SearchFold.h"
#include "host/EngineError.h"
#include "journal/Journal.h"
#include "support/TestWorkspace.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace hl;
using namespace hl::test;
using V = std::vector<std::string>;

namespace {

// A badge database in the shipped layout: an accolade asking for three
// badges (a name for heroes, one for villains), those three, a History
// badge with two plaques that only villains and rogues earn, an event badge
// with an accent in its name, and an icon.
void WriteFullDatabase()
{
    sqlite3* db = nullptr;
    // The name is relative, so the file lands in the current directory. The fixture's
    // TestWorkspace member has to exist before this runs.
    ASSERT_EQ(sqlite3_open("default.sqlite", &db), SQLITE_OK);
    // Rows are joined by BundleKey, not by badge name. The two Atlas rows share the key 'atlas'
    // and become one row of the sheet, whose shown name depends on Alignment. Seven badge rows
    // therefore give six sheet rows, 0 to 5, in insert order; the tests below rely on those
    // numbers. The requirements table names the bundle key in its Badge column too.
    const char* sql = R"(
create table badges (Badge text not null, DisplayName text not null, Type text not null, Description text,
  Notes text, X real, Y real, Z real, BundleKey text not null, SetTitleIds text, Alignment text, Sex text,
  Moralities text not null, InTotals integer not null, Released text, BadgeText text, Effect text, Links text,
  Icon text not null);
create table places (Badge text not null, Zone text not null, X real, Y real, Z real, Kind text not null, Text text);
create table requirements (Badge text not null, Requirement text not null, Kind text not null,
  Alternative integer not null, Zone text, X real, Y real, Z real, Number text, Count integer, Text text,
  Target text, Marker text, Inscription text);
create table icons (Path text primary key, Png blob not null);
insert into badges values
 ('Received the Atlas Medallion','Received the Atlas Medallion / Atlas Shrugged','Accolade','Earn the 3 badges it requires.','',
  null,null,null,'atlas','160','hero','','hero vigilante',1,'2012-11-30','Through the might of Atlas.','+5 Endurance.',
  'https://wiki.example/Atlas'||char(10)||'https://wiki.example/Shrugged','accolade/atlas.png'),
 ('Atlas Shrugged','Received the Atlas Medallion / Atlas Shrugged','Accolade','Earn the 3 badges it requires.','',
  null,null,null,'atlas','160','villain','','hero vigilante',1,'2012-11-30','It does not work for villains.','+5 Endurance.',
  '','accolade/atlas.png'),
 ('Pupil','Pupil','Accomplishment','Train a power.','',null,null,null,'pupil','11','','',
  'hero vigilante villain rogue resistance loyalist',1,'2012-01-01','You learned.','','','a/pupil.png'),
 ('Spelunker','Spelunker','Exploration','Perez Park','In the caves.',1,2,3,'spelunker','12','','',
  'hero vigilante villain rogue resistance loyalist',1,'2020-05-01','Déjà vu in the caves.','','','e/sp.png'),
 ('The Silver Bullet','The Silver Bullet','Defense','Defeat werewolves.','',null,null,null,'silver','13','','',
  'hero vigilante villain rogue resistance loyalist',1,'2015-03-03','Silver.','','','d/sb.png'),
 ('Lorekeeper','Lorekeeper','History','Read the plaques.','',null,null,null,'lorekeeper','317','','',
  'villain rogue',1,'2010-01-01','You know the lore.','','','h/lk.png'),
 ('Ëvent Horizon','Ëvent Horizon','Event','Be there.','Given at the winter event.',null,null,null,'event','400','','',
  'hero vigilante villain rogue resistance loyalist',1,'2024-06-01','You were there.','','','ev/eh.png');
insert into places values ('Spelunker','Perez Park',1,2,3,'badge','');
insert into requirements values
 ('atlas','pupil','badge',1,null,null,null,null,null,null,'Pupil','pupil',null,null),
 ('atlas','spelunker','badge',1,null,null,null,null,null,null,'Spelunker','spelunker',null,null),
 ('atlas','silver','badge',1,null,null,null,null,null,null,'The Silver Bullet','silver',null,null),
 ('lorekeeper','lore-0','monument',1,'Mercy Island',-907,97,-380,'1',null,'By the wall.',null,'plaque','Cast-offs.'),
 ('lorekeeper','lore-1','monument',1,'Port Oakes',-1550,35,1945,'1',null,'South of the ferry.',null,'pedestal','Long ago.'),
 ('spelunker','loc-0','location',1,'Perez Park',1,2,3,'1',null,null,null,'badge',null);
insert into icons values ('accolade/atlas.png', x'89504e47');
)";
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    // The message belongs to SQLite, so it is copied before sqlite3_free. The handle is closed
    // before the assertion because a failing ASSERT returns from the function at once.
    const std::string why = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << why;
}

// Pupil has two events on purpose: a dated one from a chat log and an undated import. The sheet
// must show the date, so the dated event has to win. Mystery Badge has an event but no database
// row.
std::vector<JournalEvent> FixtureEvents()
{
    return {{"Night Owl.txt", "Pupil", "2019-06-14 23:10:00", JournalHow::Earned, "chatlog.txt"},
            {"Night Owl.txt", "Pupil", "", JournalHow::Import, "tracker.json"},
            {"Night Owl.txt", "Spelunker", "2026-01-02 10:00:00", JournalHow::ByHand, ""},
            {"Night Owl.txt", "Mystery Badge", "", JournalHow::Import, "tracker.json"}};
}

class CharacterBadgesTest : public ::testing::Test {
protected:
    // Runs after the members are built, so data exists before its file does. The book reads the
    // database and can be made only once the file is written, which is why it is held by pointer.
    void SetUp() override
    {
        WriteFullDatabase();
        book = std::make_unique<BadgeBook>(data);
    }
    CharacterBadges Hero() const
    {
        // "spelunker" is spelled unlike the database to show that entries match whatever their
        // case. "Mystery Badge" matches nothing and becomes an extra row, number 6, after the six
        // known ones.
        return CharacterBadges(*book, {"Mystery Badge", "Pupil", "spelunker"}, FixtureEvents(), {"hero", "", ""});
    }
    // Filters and orders work on indexes into Rows(). Turning them into names lets a test state
    // its expected result, order included, without row numbers.
    static V Names(const CharacterBadges& badges, const std::vector<int>& rows)
    {
        V names;
        for (int row : rows)
            names.push_back(badges.Rows()[static_cast<size_t>(row)].name);
        return names;
    }

    // Members are destroyed in reverse order, so the book and the database go before the workspace
    // that holds their file.
    TestWorkspace ws;
    BadgeDatabase data;
    std::unique_ptr<BadgeBook> book;
};

} // namespace

TEST(SearchFoldTest, CaseAndAccentsGoInvalidBytesStay)
{
    // Folding can change the length: in UTF-8 "Déjà VU" takes 9 bytes and its folded form 7, so a
    // position in one text does not fit the other. The byte 0xff cannot occur in valid UTF-8 and
    // has to come through unchanged.
    struct Case {
        std::string text, folded;
    } cases[] = {
        {"ATLAS Medallion", "atlas medallion"},
        {"Ëvent Horizon", "event horizon"},
        {"Déjà VU", "deja vu"},
        {"STRASSE Straße", "strasse strasse"},
        {"bad \xff byte", "bad \xff byte"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SearchFold(c.text), c.folded) << c.text;
}

TEST_F(CharacterBadgesTest, RowsTellOwnedCameNameAndProgress)
{
    const CharacterBadges hero = Hero();
    // Atlas shows "2 of 3" because Pupil and Spelunker are owned and The Silver Bullet is not.
    // Lorekeeper shows "0 of 2" for its two monuments. Spelunker has a single requirement and
    // shows no count. Lorekeeper is not earnable because its Moralities, 'villain rogue', leave
    // out the hero; the unknown entry has no such limit and counts as earnable.
    struct Expected {
        std::string name, type;
        bool owned;
        std::string came, progress;
        bool earnable;
    } expected[] = {
        {"Received the Atlas Medallion", "Accolade", false, "", "2 of 3", true},
        {"Pupil", "Accomplishment", true, "2019-06-14", "", true},
        {"Spelunker", "Exploration", true, "by hand", "", true},
        {"The Silver Bullet", "Defense", false, "", "", true},
        {"Lorekeeper", "History", false, "", "0 of 2", false},
        {"Ëvent Horizon", "Event", false, "", "", true},
        {"Mystery Badge", "unknown", true, "import", "", true},
    };
    // The loop indexes both sequences with the same number, so a difference in size has to end the
    // test first.
    ASSERT_EQ(hero.Rows().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const SheetRow& row = hero.Rows()[i];
        EXPECT_EQ(row.name, expected[i].name) << i;
        EXPECT_EQ(row.type, expected[i].type) << i;
        EXPECT_EQ(row.owned, expected[i].owned) << i;
        // An event with a time shows its date part, "2019-06-14" from "2019-06-14 23:10:00". A
        // mark by hand shows "by hand" even though it has a time, and an undated import shows
        // "import".
        EXPECT_EQ(row.came, expected[i].came) << i;
        EXPECT_EQ(ProgressText(row), expected[i].progress) << i;
        EXPECT_EQ(row.earnable, expected[i].earnable) << i;
    }
    // A villain sees the villain's name; an owned badge has met all it asks for.
    const CharacterBadges villain(*book, {"Received the Atlas Medallion / Atlas Shrugged"}, {}, {"villain", "", ""});
    EXPECT_EQ(villain.Rows()[0].name, "Atlas Shrugged");
    // This villain's list holds none of the three required badges. The count is full because the
    // accolade itself is owned.
    EXPECT_EQ(ProgressText(villain.Rows()[0]), "3 of 3");
    // Row 4 is Lorekeeper, the row that was not earnable for the hero above.
    EXPECT_TRUE(villain.Rows()[4].earnable);
}

TEST_F(CharacterBadgesTest, RequirementsTickedForTheCharacter)
{
    const CharacterBadges hero = Hero();
    const auto atlas = hero.Requirements(0);
    // The elements are indexed next, so the size is asserted rather than expected. The same holds
    // for lore below.
    ASSERT_EQ(atlas.size(), 3u);
    EXPECT_EQ(atlas[0].name, "Pupil");
    EXPECT_EQ(atlas[0].state, RequirementState::Met);
    EXPECT_EQ(atlas[1].state, RequirementState::Met);
    EXPECT_EQ(atlas[2].name, "The Silver Bullet");
    EXPECT_EQ(atlas[2].state, RequirementState::NotMet);
    const auto lore = hero.Requirements(4);
    ASSERT_EQ(lore.size(), 2u);
    // The list and the events name badges, not plaques, so nothing tells whether a plaque was
    // read. The state is NotKnown rather than NotMet, while the progress text still counts it as
    // not done.
    EXPECT_EQ(lore[0].state, RequirementState::NotKnown);
    EXPECT_EQ(lore[0].requirement->zone, "Mercy Island");
    EXPECT_EQ(lore[0].requirement->marker, "plaque");
    EXPECT_TRUE(hero.Requirements(6).empty());   // an unknown entry asks for nothing
}

TEST_F(CharacterBadgesTest, FiltersAndSearch)
{
    const CharacterBadges hero = Hero();
    struct Case {
        const char* what;
        // The cases fill this by position: type, zone, ownership, can-earn flag, earliest release
        // date, search text. Whatever is left out keeps its default and does not filter. Type and
        // zone are both text, so swapping those members would still compile but change what the
        // cases test.
        BadgeFilter filter;
        V names;
    } cases[] = {
        {"everything", {}, {"Received the Atlas Medallion", "Pupil", "Spelunker", "The Silver Bullet", "Lorekeeper",
                            "Ëvent Horizon", "Mystery Badge"}},
        {"one type", {"Exploration"}, {"Spelunker"}},
        {"the unknown entries", {"unknown"}, {"Mystery Badge"}},
        {"missing", {"", "", Ownership::Missing},
         {"Received the Atlas Medallion", "The Silver Bullet", "Lorekeeper", "Ëvent Horizon"}},
        {"owned", {"", "", Ownership::Owned}, {"Pupil", "Spelunker", "Mystery Badge"}},
        {"can earn", {"", "", Ownership::Missing, true},
         {"Received the Atlas Medallion", "The Silver Bullet", "Ëvent Horizon"}},
        {"a zone of a place, case ignored", {"", "perez park"}, {"Spelunker"}},
        {"a zone of a plaque", {"", "Port Oakes"}, {"Lorekeeper"}},
        {"released since", {"", "", Ownership::All, false, "2020-05-01"}, {"Spelunker", "Ëvent Horizon"}},
        {"a name, case ignored", {"", "", Ownership::All, false, "", "ATLAS"}, {"Received the Atlas Medallion"}},
        {"the villain's name", {"", "", Ownership::All, false, "", "shrugged"}, {"Received the Atlas Medallion"}},
        {"badge text, accents ignored", {"", "", Ownership::All, false, "", "deja vu"}, {"Spelunker"}},
        {"accent in the name", {"", "", Ownership::All, false, "", "event hor"}, {"Ëvent Horizon"}},
        {"notes", {"", "", Ownership::All, false, "", "winter"}, {"Ëvent Horizon"}},
        {"how to earn it", {"", "", Ownership::All, false, "", "werewolves"}, {"The Silver Bullet"}},
        {"what an accolade asks for", {"", "", Ownership::Missing, false, "", "silver bullet"},
         {"Received the Atlas Medallion", "The Silver Bullet"}},
        {"every word must be found", {"", "", Ownership::All, false, "", "atlas pupil"},
         {"Received the Atlas Medallion"}},
        {"an unknown entry", {"", "", Ownership::All, false, "", "mystery"}, {"Mystery Badge"}},
        {"nothing", {"", "", Ownership::All, false, "", "zzz"}, {}},
        {"type and search", {"Accolade", "", Ownership::All, false, "", "pupil"},
         {"Received the Atlas Medallion"}},
    };
    // The order is compared as well: FilterRows keeps the order of the sheet. The date bound is
    // inclusive, as Spelunker was released on 2020-05-01 itself, and the undated unknown entry
    // drops out. In "atlas pupil" the first word is found in the name and the second among the
    // requirements, so the words of a search need not share a field.
    for (const auto& c : cases)
        EXPECT_EQ(Names(hero, FilterRows(hero, c.filter)), c.names) << c.what;
}

TEST_F(CharacterBadgesTest, Orders)
{
    const CharacterBadges hero = Hero();
    std::vector<int> rows = FilterRows(hero, {});
    // Missing badges with a count come first, 2 of 3 before 0 of 2, then missing ones without a
    // count, then owned ones, each of the last two groups by name. Ë sorts as E here; by bytes it
    // would come after T.
    SortClosestToCompletion(hero, rows);
    EXPECT_EQ(Names(hero, rows), (V{"Received the Atlas Medallion", "Lorekeeper", "Ëvent Horizon",
                                    "The Silver Bullet", "Mystery Badge", "Pupil", "Spelunker"}));
    // False means descending. The dates are written year first, so text order is date order, and
    // the unknown entry without a date ends up last. Each sort works in place on the vector the
    // previous one left.
    SortRows(hero, rows, BadgeColumn::Released, false);
    EXPECT_EQ(Names(hero, rows), (V{"Ëvent Horizon", "Spelunker", "The Silver Bullet", "Received the Atlas Medallion",
                                    "Pupil", "Lorekeeper", "Mystery Badge"}));
    // The leading "The" counts as part of the name: without it "Silver" would come before
    // "Spelunker".
    SortRows(hero, rows, BadgeColumn::Name, true);
    EXPECT_EQ(Names(hero, rows), (V{"Ëvent Horizon", "Lorekeeper", "Mystery Badge", "Pupil",
                                    "Received the Atlas Medallion", "Spelunker", "The Silver Bullet"}));
    // A search puts the badges it names before those that only mention it.
    std::vector<int> found = FilterRows(hero, {"", "", Ownership::All, false, "", "silver"});
    SortRows(hero, found, BadgeColumn::Name, true);
    EXPECT_EQ(Names(hero, found), (V{"Received the Atlas Medallion", "The Silver Bullet"}));
    // By name "Received" comes before "The". The accolade was found only through its requirement,
    // so the badge with the word in its own name moves ahead of it, letter case ignored.
    NameMatchesFirst(hero, found, "SILVER");
    EXPECT_EQ(Names(hero, found), (V{"The Silver Bullet", "Received the Atlas Medallion"}));
}

TEST_F(CharacterBadgesTest, NamesFindTheirBadge)
{
    const CharacterBadges hero = Hero();
    struct Case {
        std::string name;
        // The index into Rows(), or -1 when nothing matches. A row answers to its bundle key, to
        // the name for either alignment and to the combined display name, so the hero's sheet also
        // finds "ATLAS SHRUGGED".
        int row;
    } cases[] = {{"atlas", 0}, {"ATLAS SHRUGGED", 0}, {"Received the Atlas Medallion / Atlas Shrugged", 0},
                 {"spelunker", 2}, {"mystery badge", 6}, {"Nothing Such", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(hero.RowNamed(c.name), c.row) << c.name;
    // The blob x'89504e47' is the byte 0x89 followed by "PNG". P is no hex digit, so the escape in
    // the literal ends after 89. A path without an icon gives an empty string, not an error.
    EXPECT_EQ(book->IconPng(data, "accolade/atlas.png"), std::string("\x89PNG"));
    EXPECT_EQ(book->IconPng(data, "none.png"), "");
}

TEST_F(CharacterBadgesTest, MarksByHandWriteTheListOnceAndTheJournal)
{
    ws.MakeDirectory("Out");
    ws.Write("Out/Night Owl.txt", "Pupil\r\n");
    HandMarks marks("Out", nullptr);
    const std::string list = ws.Path("Out/Night Owl.txt");
    MarkResult marked = marks.Mark(list, {"Ëvent Horizon", "pupil", "The Silver Bullet"}, "2026-12-18 10:00:00");
    // The result names just the entries that were added, which is what an undo needs. The extra
    // parentheses keep the preprocessor from splitting the macro argument at the commas inside the
    // braces.
    EXPECT_EQ(marked.entries, (V{"Ëvent Horizon", "The Silver Bullet"}));   // Pupil was there
    EXPECT_EQ(marked.journalProblem, "");
    // The list sorts Ë as E and puts it first, whereas the journal, read next, orders equal times
    // by bytes and puts it last.
    EXPECT_EQ(ws.Read("Out/Night Owl.txt"), "Ëvent Horizon\r\nPupil\r\nThe Silver Bullet\r\n");
    {
        // The block ends the reader's life before the list is marked again.
        Journal journal("Out", Journal::Access::Read);
        const auto events = journal.Events(std::string("Night Owl.txt"));
        ASSERT_EQ(events.size(), 2u);
        for (const auto& event : events) {
            EXPECT_EQ(event.how, JournalHow::ByHand) << event.badge;
            EXPECT_EQ(event.when, "2026-12-18 10:00:00") << event.badge;
        }
        EXPECT_EQ(events[0].badge, "The Silver Bullet");   // same time: by bytes
        EXPECT_EQ(events[1].badge, "Ëvent Horizon");
    }
    // Marking what is there already writes nothing.
    EXPECT_TRUE(marks.Mark(list, {"PUPIL"}, "2026-12-18 10:01:00").entries.empty());

    // Unmark: the entries and their events go; Restore brings both back.
    MarkResult unmarked = marks.Unmark(list, {"ëvent horizon", "Not There"});
    EXPECT_EQ(unmarked.entries, V{"Ëvent Horizon"});
    ASSERT_EQ(unmarked.events.size(), 1u);
    EXPECT_EQ(ws.Read("Out/Night Owl.txt"), "Pupil\r\nThe Silver Bullet\r\n");
    {
        Journal journal("Out", Journal::Access::Read);
        // The Silver Bullet's event stays: Unmark takes out the events of the removed entries and
        // leaves the others.
        EXPECT_EQ(journal.Events(std::string("Night Owl.txt")).size(), 1u);
    }
    // The result of Unmark carries both the entries and the events taken out, so Restore can put
    // back the original time, which the list file does not hold.
    marks.Restore(list, unmarked);
    EXPECT_EQ(ws.Read("Out/Night Owl.txt"), "Ëvent Horizon\r\nPupil\r\nThe Silver Bullet\r\n");
    {
        Journal journal("Out", Journal::Access::Read);
        const auto events = journal.Events(std::string("Night Owl.txt"));
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[1].badge, "Ëvent Horizon");
        EXPECT_EQ(events[1].when, "2026-12-18 10:00:00");   // the very event, not a new mark
    }
}

TEST_F(CharacterBadgesTest, AListThatCannotBeWrittenChangesNothing)
{
    ws.MakeDirectory("Out");
    // A plain file stands where the list's path needs a directory, so the write must fail on any
    // platform.
    ws.Write("Out/Blocked", "a file where a folder should be");
    HandMarks marks("Out", nullptr);
    // Taken after the blocking file is made, so the comparison below shows just what Mark itself
    // does.
    const auto before = SnapshotFiles(ws.Root());
    try {
        marks.Mark(ws.Path("Out/Blocked/Night Owl.txt"), {"Pupil"}, "2026-12-18 10:00:00");
        FAIL() << "the mark was taken as done";
    } catch (const EngineError& e) {
        // Only the end of the message is compared, since its beginning depends on where the
        // workspace lies.
        EXPECT_NE(std::string(e.what()).find("Night Owl.txt\": a file stands where its folder should be"),
                  std::string::npos)
            << e.what();
    }
    EXPECT_EQ(SnapshotFiles(ws.Root()), before);
    // A failed list write must not leave a journal that records a mark the list does not have.
    EXPECT_FALSE(ws.Exists("Out/honorledger-journal.sqlite"));
}
