// What the imports record in the journal: a table of chat log fragments
// against the rows they leave, and the order that keeps the journal behind
// the lists (no event for an entry a list lacks).
#include "badgedb/BadgeDatabase.h"
#include "import/ChatImport.h"
#include "host/Directories.h"
#include "host/EngineError.h"
#include "host/LinesPane.h"
#include "host/OrphanOwnerChooser.h"
#include "import/FileImport.h"
#include "import/FileKind.h"
#include "lists/ImportTally.h"
#include "journal/Journal.h"
#include "journal/JournalCharacters.h"
#include "journal/JournalFill.h"
#include "roster/Roster.h"
#include "host/CancelRequest.h"
#include "support/TestWorkspace.h"
#include "text/FileSystem.h"
#include "watch/LiveImport.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace hl;
using hl::test::CrLf;
using V = std::vector<std::string>;

namespace {

class AnswerChooser : public OrphanOwnerChooser {
public:
    std::optional<std::string> answer;
    std::optional<std::string> ChooseOrphanOwner(const V&, const std::string&) override { return answer; }
};

// A chat log line written at `when` ("YYYY-MM-DD HH:MM:SS").
std::string At(const std::string& when, const std::string& text) { return when + " " + text; }

// One import of the table: a file, the character carried into it ("" for a
// Parse Chatfile of a file the player chose, which offers orphans).
struct Step {
    std::string file;
    V lines;
    std::optional<std::string> carried;
};

struct Case {
    const char* name;
    std::vector<Step> steps;
    std::optional<std::string> orphanOwner;
    V rows;         // list|badge|when|how|source, as the journal sorts them
    V characters;   // list|printed name|first seen|last seen
};

class JournalImportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ws.WriteBadgeDatabase({{"Alpha", "Alpha Medal", "History", "", ""}, {"Beta", "Beta Medal", "History", "", ""}});
        ws.MakeDirectory("Out");
        dirs.OutputDir = ws.Path("Out");
    }

    V Rows()
    {
        V rows;
        if (!ws.Exists("Out/honorledger-journal.sqlite"))
            return rows;
        Journal journal(dirs.OutputDir, Journal::Access::Read);
        for (const JournalEvent& e : journal.Events())
            rows.push_back(e.listFile + "|" + e.badge + "|" + e.when + "|" + std::string(HowText(e.how)) + "|"
                           + e.source);
        return rows;
    }

    V Characters()
    {
        V rows;
        for (const JournalCharacter& c : ReadJournalCharacters(dirs.OutputDir))
            rows.push_back(c.listFile + "|" + c.printedName + "|" + c.firstSeen + "|" + c.lastSeen);
        return rows;
    }

    test::TestWorkspace ws;
    Directories dirs;
    BadgeDatabase data;
    LinesPane pane;
    AnswerChooser chooser;
    ChatImport import{data, pane, chooser, dirs};
};

const std::string T1 = "2019-06-15 20:01:02", T2 = "2019-06-15 21:30:00", T3 = "2019-06-15 23:59:59",
                  T4 = "2019-06-16 00:00:07";

TEST_F(JournalImportTest, LogFragmentsGiveTheirRows)
{
    const std::vector<Case> cases = {
        {"login and badges",
         {{"chatlog 2019-06-15.txt",
           {At(T1, "Welcome to City of Heroes, Rex"), At(T2, "Congratulations! You earned the Alpha badge."),
            At(T3, "Congratulations! You earned the Gamma badge.")},
           std::nullopt}},
         std::nullopt,
         {"Rex.txt|Alpha Medal|" + T2 + "|earned|chatlog 2019-06-15.txt",
          "Rex.txt|Gamma|" + T3 + "|earned|chatlog 2019-06-15.txt"},
         {"Rex.txt|Rex|" + T1 + "|" + T3}},
        {"a title line, and the name as the game prints it",
         {{"chat.txt",
           {At(T1, "Now entering the Rogue Isles, Dr. Who"), At(T2, "Alpha has been selected as new title."),
            At(T3, "Welcome to City of Heroes, Pikkie!")},
           std::nullopt}},
         std::nullopt,
         {"Dr Who.txt|Alpha Medal|" + T2 + "|title|chat.txt"},
         {"Dr Who.txt|Dr. Who|" + T1 + "|" + T2, "Pikkie.txt|Pikkie|" + T3 + "|" + T3}},
        {"orphans given away keep their lines' times",
         {{"chat.txt",
           {At(T1, "Congratulations! You earned the Alpha badge."), At(T2, "Beta has been selected as new title."),
            At(T3, "Welcome to City of Heroes, Old")},
           std::nullopt}},
         "Rex",
         {"Rex.txt|Alpha Medal|" + T1 + "|earned|chat.txt", "Rex.txt|Beta Medal|" + T2 + "|title|chat.txt"},
         {"Old.txt|Old|" + T3 + "|" + T3, "Rex.txt||" + T1 + "|" + T2}},
        {"orphans nobody takes leave no row",
         {{"chat.txt", {At(T1, "Congratulations! You earned the Alpha badge.")}, std::nullopt}},
         std::nullopt,
         {},
         {}},
        {"the character carried over midnight into the next day's log",
         {{"chatlog 2019-06-15.txt", {At(T1, "Welcome to City of Heroes, Rex")}, ""},
          {"chatlog 2019-06-16.txt", {At(T4, "Congratulations! You earned the Beta badge.")}, "Rex"}},
         std::nullopt,
         {"Rex.txt|Beta Medal|" + T4 + "|earned|chatlog 2019-06-16.txt"},
         {"Rex.txt|Rex|" + T1 + "|" + T4}},
        {"a second import of the same log adds nothing",
         {{"chat.txt",
           {At(T1, "Welcome to City of Heroes, Rex"), At(T2, "Congratulations! You earned the Alpha badge.")},
           std::nullopt},
          {"chat.txt",
           {At(T1, "Welcome to City of Heroes, Rex"), At(T2, "Congratulations! You earned the Alpha badge.")},
           std::nullopt}},
         std::nullopt,
         {"Rex.txt|Alpha Medal|" + T2 + "|earned|chat.txt"},
         {"Rex.txt|Rex|" + T1 + "|" + T2}},
        {"the same badge earned again keeps its first time",
         {{"chat.txt",
           {At(T1, "Welcome to City of Heroes, Rex"), At(T2, "Congratulations! You earned the Alpha badge."),
            At(T3, "Congratulations! You earned the Alpha badge."), At(T3, "Alpha has been selected as new title.")},
           std::nullopt}},
         std::nullopt,
         {"Rex.txt|Alpha Medal|" + T2 + "|earned|chat.txt", "Rex.txt|Alpha Medal|" + T3 + "|title|chat.txt"},
         {"Rex.txt|Rex|" + T1 + "|" + T3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(ws.Path("Out"));
        ws.MakeDirectory("Out");
        chooser.answer = c.orphanOwner;
        // The player picks a character that has a list.
        if (c.orphanOwner)
            ws.Write("Out/" + *c.orphanOwner + ".txt", "");
        for (const Step& step : c.steps) {
            ws.Write(step.file, CrLf(step.lines));
            if (step.carried)
                import.ParseChatLog(ws.Path(step.file), *step.carried, false);
            else
                import.ParseChatFile(ws.Path(step.file));
        }
        EXPECT_EQ(Rows(), c.rows);
        EXPECT_EQ(Characters(), c.characters);
        // Every row's entry is in its list.
        for (const std::string& row : c.rows) {
            const std::string list = row.substr(0, row.find('|'));
            const std::string badge = row.substr(list.size() + 1, row.find('|', list.size() + 1) - list.size() - 1);
            EXPECT_NE(ws.Read("Out/" + list).find(badge + "\r\n"), std::string::npos) << row;
        }
    }
}

// A badge line whose key is empty (cut short by a NUL, as a crash leaves
// it, or blanks where the key stands) is no badge: no entry in the list, no
// event in the journal, whichever import reads it.
TEST_F(JournalImportTest, ABadgeLineWithAnEmptyKeyWritesNothingAndNotesNothing)
{
    const std::string cut = At(T2, "Congratulations! You earned the Lob") + std::string(1, '\0') + "byist badge.";
    const V lines = {At(T1, "Welcome to City of Heroes, Rex"), cut,
                     At(T2, "Congratulations! You earned the  badge."),
                     At(T2, "Congratulations! You earned the \t   badge."),
                     At(T2, "Congratulations! You earned the "), At(T3, "Congratulations! You earned the Alpha badge.")};
    const V rows{"Rex.txt|Alpha Medal|" + T3 + "|earned|chatlog 2019-06-15.txt"};
    ws.Write("logs/chatlog 2019-06-15.txt", CrLf(lines));

    import.ParseChatFile(ws.Path("logs/chatlog 2019-06-15.txt"));
    EXPECT_EQ(ws.Read("Out/Rex.txt"), "Alpha Medal\r\n");
    EXPECT_EQ(Rows(), rows);

    // The watch, line by line (the NUL ends the line there too).
    std::filesystem::remove_all(ws.Path("Out"));
    ws.MakeDirectory("Out");
    {
        LiveImport live(dirs.OutputDir, data);
        live.SetSourceFile(ws.Path("logs/chatlog 2019-06-15.txt"));
        for (const std::string& line : lines)
            live.TakeLine(line.substr(0, line.find('\0')));
        EXPECT_EQ(live.Save().journalProblem, "");
    }
    EXPECT_EQ(ws.Read("Out/Rex.txt"), "Alpha Medal\r\n");
    EXPECT_EQ(Rows(), rows);

    // The journal's fill from the logs.
    std::filesystem::remove_all(ws.Path("Out"));
    ws.MakeDirectory("Out");
    dirs.ChatLogDir = ws.Path("logs");
    JournalFill fill(data, dirs);
    EXPECT_EQ(fill.Fill().events, 1u);
    EXPECT_EQ(Rows(), rows);
}

// A list that cannot be written gets no row; the others do, and the journal
// says nothing of its own.
TEST_F(JournalImportTest, AListNotSavedGetsNoRow)
{
    ws.Write("Out/Rex.txt", "");
    std::filesystem::permissions(ws.Path("Out/Rex.txt"), std::filesystem::perms::owner_read);
    ws.Write("chat.txt", CrLf({At(T1, "Welcome to City of Heroes, Old"),
                               At(T2, "Congratulations! You earned the Alpha badge."),
                               At(T2, "Welcome to City of Heroes, Rex"),
                               At(T3, "Congratulations! You earned the Beta badge.")}));
    EXPECT_THROW(import.ParseChatFile(ws.Path("chat.txt")), EngineError);
    EXPECT_EQ(Rows(), (V{"Old.txt|Alpha Medal|" + T2 + "|earned|chat.txt"}));
    EXPECT_EQ(Characters(), (V{"Old.txt|Old|" + T1 + "|" + T2}));
    // Once the list can be written, importing the log again fills what is missing.
    std::filesystem::permissions(ws.Path("Out/Rex.txt"), std::filesystem::perms::owner_all);
    import.ParseChatFile(ws.Path("chat.txt"));
    EXPECT_EQ(Rows(), (V{"Old.txt|Alpha Medal|" + T2 + "|earned|chat.txt",
                         "Rex.txt|Beta Medal|" + T3 + "|earned|chat.txt"}));
}

// A journal that cannot be written: the import goes on, the lists are
// written, the pane says it once and the summary names it.
TEST_F(JournalImportTest, AJournalNotWrittenStopsNoImport)
{
    ws.Write("Out/honorledger-journal.sqlite", std::string(2048, 'x'));
    ImportTally tally;
    import.SetTally(&tally);
    ws.Write("chat.txt", CrLf({At(T1, "Welcome to City of Heroes, Old"),
                               At(T2, "Congratulations! You earned the Alpha badge."),
                               At(T2, "Welcome to City of Heroes, Rex"),
                               At(T3, "Congratulations! You earned the Beta badge.")}));
    import.ParseChatFile(ws.Path("chat.txt"));
    EXPECT_EQ(ws.Read("Out/Old.txt"), "Alpha Medal\r\n");
    EXPECT_EQ(ws.Read("Out/Rex.txt"), "Beta Medal\r\n");
    size_t said = 0;
    for (const std::string& line : pane.Lines())
        said += line.starts_with("Journal not written: Unable to open journal ");
    EXPECT_EQ(said, 1u);
    EXPECT_EQ(tally.Summary("Parse"), "Parse: 2 new badges for 2 characters; 0 already listed; journal not written");
    EXPECT_EQ(ws.Read("Out/honorledger-journal.sqlite"), std::string(2048, 'x'));
}

} // namespace

namespace {

// A build export: the character's printed name, archetype, origin and
// level, and its badges undated; a dated row already there keeps its time.
TEST_F(JournalImportTest, ABuildExportGivesItsCharacterAndUndatedBadges)
{
    ws.WriteGameIds({{"Plaque01", "Alpha"}, {"Plaque02", "Beta"}});
    ws.Write("chat.txt", CrLf({At(T1, "Welcome to City of Heroes, Dr. Who"),
                               At(T2, "Congratulations! You earned the Alpha badge.")}));
    import.ParseChatFile(ws.Path("chat.txt"));
    ws.Write("build.txt", CrLf({"Dr. Who: Level 50 Magic Class_Blaster", "", "Character Profile:",
                                "------------------", "Level 1: Inherent Inherent Brawl", "\tEMPTY",
                                "------------------", "Badges Earned:", "------------------", "PLAQUE01",
                                "Plaque02", "Nowhere1"}));
    FileImport files(data, pane, chooser, dirs);
    ASSERT_EQ(files.ImportFile(ws.Path("build.txt")), FileKind::BuildFile);
    EXPECT_EQ(Rows(), (V{"Dr Who.txt|Alpha Medal|" + T2 + "|earned|chat.txt",
                         "Dr Who.txt|Alpha Medal||build export|build.txt",
                         "Dr Who.txt|Beta Medal||build export|build.txt"}));
    const std::vector<JournalCharacter> characters = ReadJournalCharacters(dirs.OutputDir);
    ASSERT_EQ(characters.size(), 1u);
    EXPECT_EQ(characters[0].printedName, "Dr. Who");
    EXPECT_EQ(characters[0].archetype, "Class_Blaster");
    EXPECT_EQ(characters[0].origin, "Magic");
    EXPECT_EQ(characters[0].level, 50);
    EXPECT_EQ(characters[0].firstSeen, T1);
}

// The watch: each badge goes in as its list is saved; a list that is held
// keeps its notes until it is written; orphans go with their owner.
TEST_F(JournalImportTest, TheWatchRecordsEachBadgeAsItIsSaved)
{
    LiveImport live(dirs.OutputDir, data);
    live.SetSourceFile(ws.Path("logs/chatlog 2019-06-15.txt"));
    live.TakeLine(At(T1, "Congratulations! You earned the Beta badge."));
    live.TakeLine(At(T1, "Welcome to City of Heroes, Rex"));
    live.TakeLine(At(T2, "Congratulations! You earned the Alpha badge."));
    LiveImport::Saved saved = live.Save();
    EXPECT_EQ(saved.journalProblem, "");
    EXPECT_EQ(Rows(), (V{"Rex.txt|Alpha Medal|" + T2 + "|earned|chatlog 2019-06-15.txt"}));

    // Held: the list cannot be written; its row waits for it.
    std::filesystem::permissions(ws.Path("Out/Rex.txt"), std::filesystem::perms::owner_read);
    live.TakeLine(At(T3, "Beta has been selected as new title."));
    saved = live.Save();
    ASSERT_EQ(saved.held.size(), 1u);
    EXPECT_EQ(Rows().size(), 1u);
    std::filesystem::permissions(ws.Path("Out/Rex.txt"), std::filesystem::perms::owner_all);
    saved = live.Save();
    EXPECT_EQ(saved.released.size(), 1u);
    EXPECT_EQ(Rows(), (V{"Rex.txt|Alpha Medal|" + T2 + "|earned|chatlog 2019-06-15.txt",
                         "Rex.txt|Beta Medal|" + T3 + "|title|chatlog 2019-06-15.txt"}));

    ws.Write("Out/Old.txt", "");
    live.GiveOrphansTo(std::string("Old"));
    EXPECT_EQ(Rows(), (V{"Old.txt|Beta Medal|" + T1 + "|earned|chatlog 2019-06-15.txt",
                         "Rex.txt|Alpha Medal|" + T2 + "|earned|chatlog 2019-06-15.txt",
                         "Rex.txt|Beta Medal|" + T3 + "|title|chatlog 2019-06-15.txt"}));

    // A journal that cannot be written: the list is saved, the problem told.
    std::filesystem::remove(ws.Path("Out/honorledger-journal.sqlite"));
    std::filesystem::create_directory(ws.Path("Out/honorledger-journal.sqlite"));
    live.TakeLine(At(T4, "Congratulations! You earned the Gamma badge."));
    saved = live.Save();
    EXPECT_EQ(ws.Read("Out/Rex.txt"), "Alpha Medal\r\nBeta Medal\r\nGamma\r\n");
    EXPECT_TRUE(saved.journalProblem.starts_with("Unable to open journal ")) << saved.journalProblem;
}

} // namespace

namespace {

class CancelAfterFirstFile : public CancelRequest {
public:
    int asked = 0;
    bool CancelRequested() override { return ++asked == 1; }
};

// The fill stops after the file under way when cancelled, keeping what it
// recorded; the next fill records the rest and leaves the lists alone.
TEST_F(JournalImportTest, AFillCancelledKeepsWhatItRecorded)
{
    ws.Write("logs/chatlog 2019-06-15.txt",
             CrLf({At(T1, "Welcome to City of Heroes, Rex"), At(T2, "Congratulations! You earned the Alpha badge.")}));
    ws.Write("logs/chatlog 2019-06-16.txt", CrLf({At(T4, "Congratulations! You earned the Beta badge.")}));
    dirs.ChatLogDir = ws.Path("logs");
    JournalFill fill(data, dirs);
    std::vector<size_t> progress;
    CancelAfterFirstFile cancel;
    FillOutcome outcome = fill.Fill([&](const ScanProgress& p) { progress.push_back(p.filesDone); }, &cancel);
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_EQ(outcome.filesRead, 1u);
    EXPECT_EQ(progress, (std::vector<size_t>{0, 1}));
    EXPECT_EQ(Rows(), (V{"Rex.txt|Alpha Medal|" + T2 + "|earned|chatlog 2019-06-15.txt"}));

    outcome = fill.Fill();
    EXPECT_FALSE(outcome.cancelled);
    EXPECT_EQ(outcome.eventsAdded, 1u);
    EXPECT_EQ(Rows(), (V{"Rex.txt|Alpha Medal|" + T2 + "|earned|chatlog 2019-06-15.txt",
                         "Rex.txt|Beta Medal|" + T4 + "|earned|chatlog 2019-06-16.txt"}));
    EXPECT_FALSE(ws.Exists("Out/Rex.txt"));
}

} // namespace

namespace {

// The roster shows the name the game prints where it differs from the file's.
TEST_F(JournalImportTest, TheRosterShowsPrintedNamesThatDiffer)
{
    ws.Write("chat.txt", CrLf({At(T1, "Now entering the Rogue Isles, Dr. Who"), At(T2, "Welcome to City of Heroes, Rex"),
                               At(T3, "Welcome to City of Heroes, Pikkie!")}));
    import.ParseChatFile(ws.Path("chat.txt"));
    ws.Write("Out/Zed.txt", "");
    const Roster roster = BuildRoster(data, dirs.OutputDir);
    V shown;
    for (const RosterRow& row : roster.rows)
        shown.push_back(row.ShownName());
    EXPECT_EQ(shown, (V{"Dr Who (Dr. Who)", "Pikkie", "Rex", "Zed"}));
}

} // namespace
