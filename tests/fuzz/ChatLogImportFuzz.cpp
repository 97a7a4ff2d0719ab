// Fuzz target: the chat log line grammar, and one Parse Chatfile import of
// arbitrary bytes against a small badge database. Checks that each line's
// login name, badge key and title key are what the grammar says, that the
// pane holds exactly the ERROR lines and log lines a model of the import
// expects, that every badge reaches its character's list, that no list loses
// an entry, and that nothing but an EngineError escapes.
#include "FuzzSupport.h"

#include "badgedb/BadgeDatabase.h"
#include "import/ChatImport.h"
#include "chatlog/ChatLine.h"
#include "lists/ListNames.h"
#include "host/Directories.h"
#include "host/EngineError.h"
#include "host/LinesPane.h"
#include "host/OrphanOwnerChooser.h"
#include "text/BadgeList.h"
#include "text/BadgeListFile.h"
#include "text/FileLineReader.h"
#include "text/FileSystem.h"
#include "text/TextLines.h"

#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <optional>
#include <vector>

namespace fs = std::filesystem;

namespace hl::fuzz {

namespace {

// The badge database of every import: a quote, a slash, an empty key, a
// NULL display name and two display names that differ in case only.
const std::map<std::string, std::string>& KnownBadges()
{
    static const std::map<std::string, std::string> badges = {
        {"Alpha", "Alpha Medal"}, {"It's", "Quote's Medal"}, {"A/B", "Slash / Medal"},
        {"", "Empty Key Medal"},  {"Null", ""},               {"Case", "ALPHA medal"},
    };
    return badges;
}

void WriteDatabase()
{
    sqlite3* db = nullptr;
    sqlite3_open("default.sqlite", &db);
    sqlite3_exec(db,
                 "create table badges (Badge, DisplayName, Type, Description, Notes, X, Y, Z);"
                 "insert into badges values ('Alpha', 'Alpha Medal', 'History', '', '', 1, 2, 3),"
                 " ('It''s', 'Quote''s Medal', 'History', '', '', 1, 2, 3),"
                 " ('A/B', 'Slash / Medal', 'Accolade', '', 'Alpha/It''s', 1, 2, 3),"
                 " ('', 'Empty Key Medal', 'Event', '', '', 1, 2, 3),"
                 " ('Null', NULL, 'Event', NULL, NULL, 1, 2, 3),"
                 " ('Case', 'ALPHA medal', 'History', '', '', 1, 2, 3);",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// Gives the orphans to Rex, whose list exists before every import.
class RexChooser : public OrphanOwnerChooser {
public:
    std::optional<std::string> ChooseOrphanOwner(const std::vector<std::string>&, const std::string&) override
    {
        return "Rex";
    }
};

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

bool Trimmed(std::string_view s) { return s.empty() || (!IsBlank(s.front()) && !IsBlank(s.back())); }

// The grammar of one line, against its definition.
void CheckGrammar(std::string_view line)
{
    const std::string_view text = ChatText(line);
    FUZZ_CHECK(line.size() <= TimeStampWidth ? text.empty() : text == line.substr(TimeStampWidth));

    const auto login = LoginName(text);
    FUZZ_CHECK(login.has_value() == (text.starts_with(WelcomeMarker) || text.starts_with(EnteringMarker)));
    if (login) {
        FUZZ_CHECK(Trimmed(*login));
        const size_t marker = text.starts_with(WelcomeMarker) ? WelcomeMarker.size() : EnteringMarker.size();
        FUZZ_CHECK(TrimBlanks(text.substr(marker)) == *login);
        const std::string form = FileNameForm(*login);
        FUZZ_CHECK(FileNameForm(form) == form);
        FUZZ_CHECK(form.find_first_of("!\"#$%&'()*,./:;@[]^_|") == std::string::npos);
        const std::string path = BadgeListPath("Out", *login);
        FUZZ_CHECK(path.starts_with(std::string("Out") + PathSeparator) && path.ends_with(".txt"));
        FUZZ_CHECK(path.find_first_of("/\\", 4) == std::string::npos);
    }

    const auto badge = BadgeKey(text);
    FUZZ_CHECK(badge.has_value() == text.starts_with(BadgeMarker));
    if (badge) {
        FUZZ_CHECK(Trimmed(*badge));
        const std::string_view rest = text.substr(BadgeMarker.size());
        FUZZ_CHECK(rest.size() <= 7 ? badge->empty() : *badge == TrimBlanks(rest.substr(0, rest.size() - 7)));
    }

    const auto title = TitleKey(text);
    FUZZ_CHECK(title.has_value() == text.ends_with(TitleMarker));
    if (title) {
        FUZZ_CHECK(Trimmed(*title));
        FUZZ_CHECK(*title == TrimBlanks(text.substr(0, text.size() - TitleMarker.size())));
    }

    // What the long line check says of a line it knows only by its ends
    // (which do not overlap in a long line).
    if (line.size() >= 2 * FileLineReader::LongLineEdge) {
        const bool counts = !text.starts_with("[") && (login || badge || (title && NameFilter(*title)));
        const bool may = MayBeRecognisedLine(line.substr(0, 64), line.substr(line.size() - 64));
        FUZZ_CHECK(!counts || may);
    }
}

// What the import must do with the lines, worked out line by line.
struct Expected {
    std::vector<std::string> errorLines;
    std::vector<std::string> logLines;
    std::map<std::string, std::vector<std::string>> added;   // list path -> display names
    bool orphans = false;
};

Expected Model(std::string_view input)
{
    Expected e;
    std::optional<std::string> current;
    for (const std::string& line : SplitChatLines(input)) {
        const std::string_view text = ChatText(line);
        // Channel messages ("[Local] Joker: ...") are nobody's badges.
        if (text.starts_with("["))
            continue;
        if (auto name = LoginName(text)) {
            current = BadgeListPath("Out", *name);
            e.added[*current];
            e.logLines.push_back("Starting badges for " + std::string(*name));
        }
        std::optional<std::string_view> key = BadgeKey(text);
        // A badge line whose key is empty counts for nothing, title or not.
        if (key && key->empty())
            continue;
        if (!key) {
            auto title = TitleKey(text);
            if (title && NameFilter(*title))
                key = title;
        }
        if (!key)
            continue;
        std::string display(*key);
        auto known = KnownBadges().find(display);
        if (known != KnownBadges().end())
            display = known->second;
        else
            e.errorLines.push_back("ERROR " + std::string(*key) + " badge not found.");
        e.logLines.emplace_back(*key);
        if (current) {
            e.added[*current].push_back(display);
        } else {
            e.orphans = true;
            e.added["Out/Rex.txt"].push_back(display);
        }
    }
    if (e.orphans)
        e.logLines.push_back("Adding orphaned badges to Rex");
    return e;
}

} // namespace

void CheckChatLogImport(std::string_view input)
{
    static const bool databaseWritten = [] {
        EnterScratch("import");
        WriteDatabase();
        return true;
    }();
    (void)databaseWritten;
    EnterScratch("import");
    std::error_code ec;
    fs::remove_all("Out", ec);
    fs::create_directory("Out");
    WriteFileAtomically("Out/Rex.txt", "Old Medal\r\n");
    WriteFileAtomically("chat.txt", input);

    for (const std::string& line : SplitChatLines(input))
        CheckGrammar(line);

    BadgeDatabase data;
    LinesPane pane;
    RexChooser chooser;
    Directories dirs{"", "Out"};
    bool failed = false;
    try {
        ChatImport(data, pane, chooser, dirs).ParseChatFile("chat.txt");
    } catch (const EngineError& e) {
        // Only a name that makes no valid file name may stop the import.
        FUZZ_CHECK(std::string(e.what()).starts_with("Unable to create file \"Out/"));
        failed = true;
    }
    FUZZ_CHECK(!data.Connected());

    // Whatever happened, Rex's list holds what it held.
    BadgeList rex;
    ReadBadgeListFile("Out/Rex.txt", rex);
    FUZZ_CHECK(rex.Contains("Old Medal"));
    if (failed)
        return;

    const Expected expected = Model(input);
    std::vector<std::string> wanted = expected.errorLines;
    wanted.insert(wanted.end(), expected.logLines.begin(), expected.logLines.end());
    FUZZ_CHECK(pane.Lines() == wanted);

    for (const auto& [path, names] : expected.added) {
        FUZZ_CHECK(FileExists(path));
        const std::string bytes = ReadWholeFile(path);
        BadgeList list;
        list.Assign(SplitLines(bytes));
        FUZZ_CHECK(JoinWithCrLf(list.Entries()) == bytes);
        for (const std::string& name : names)
            FUZZ_CHECK(list.Contains(name));
    }
}

} // namespace hl::fuzz

HONORLEDGER_FUZZ_TARGET(hl::fuzz::CheckChatLogImport)
