// honorledger-cli settitle-binds: every distinct set-title id of the badge
// database once, ascending, in lines settitle 0$$settitle N$$... of fifty
// titles each (the last may hold fewer), CR LF after each, no key; errors
// leave the target file alone.
#include "support/CliRunner.h"
#include "support/TestWorkspace.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <set>
#include <string>

using namespace hl::test;
using V = std::vector<std::string>;

namespace {

// Writes ./default.sqlite whose rows carry `ids` in the column SetTitleIds.
void WriteDatabaseWithIds(TestWorkspace& ws, const std::vector<std::optional<std::string>>& ids)
{
    std::vector<BadgeRow> rows;
    for (size_t i = 0; i < ids.size(); ++i)
        rows.push_back({"B" + std::to_string(i), "B" + std::to_string(i), "Event", "", ""});
    ws.WriteBadgeDatabase(rows);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(ws.Path("default.sqlite").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "alter table badges add column SetTitleIds text", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
    sqlite3_stmt* update = nullptr;
    sqlite3_prepare_v2(db, "update badges set SetTitleIds = ? where Badge = ?", -1, &update, nullptr);
    for (size_t i = 0; i < ids.size(); ++i) {
        if (ids[i])
            sqlite3_bind_text(update, 1, ids[i]->c_str(), -1, SQLITE_TRANSIENT);
        else
            sqlite3_bind_null(update, 1);
        const std::string badge = "B" + std::to_string(i);
        sqlite3_bind_text(update, 2, badge.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(update);
        sqlite3_reset(update);
    }
    sqlite3_finalize(update);
    sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

std::vector<std::string> Split(const std::string& text, const std::string& separator)
{
    V parts;
    size_t start = 0;
    while (true) {
        size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos)
            return parts;
        start = at + separator.size();
    }
}

// Checks the bind file's form (every line "settitle 0" and then commands
// "$$settitle N", fifty of them on every line but the last, which holds one
// to fifty; CR LF after each line) and returns its ids in file order.
std::vector<long long> IdsOfBindFile(const std::string& content, size_t& lineCount)
{
    std::vector<long long> ids;
    EXPECT_GE(content.size(), 2u);
    EXPECT_EQ(content.substr(content.size() - 2), "\r\n");
    V lines = Split(content.substr(0, content.size() - 2), "\r\n");
    lineCount = lines.size();
    for (size_t l = 0; l < lines.size(); ++l) {
        const std::string& line = lines[l];
        EXPECT_EQ(line.find('\n'), std::string::npos);
        const V commands = Split(line, "$$");
        EXPECT_EQ(commands.front(), "settitle 0") << line;
        for (size_t i = 1; i < commands.size(); ++i) {
            EXPECT_EQ(commands[i].rfind("settitle ", 0), 0u) << commands[i];
            const std::string digits = commands[i].substr(9);
            EXPECT_FALSE(digits.empty());
            EXPECT_EQ(digits.find_first_not_of("0123456789"), std::string::npos) << commands[i];
            ids.push_back(std::stoll(digits));
        }
        if (l + 1 < lines.size())
            EXPECT_EQ(commands.size(), 51u) << "line " << l;
        else
            EXPECT_TRUE(commands.size() >= 2 && commands.size() <= 51) << line;
    }
    return ids;
}

} // namespace

TEST(SettitleBindsCommand, EveryDistinctIdOnceAscendingFiftyToALine)
{
    TestWorkspace ws;
    // 121 ids, out of order, some shared by several rows (the names of one
    // badge), two ids in one value, blank and missing values, and 0.
    std::vector<std::optional<std::string>> values;
    std::set<long long> expected;
    for (long long id = 240; id > 2; id -= 2) {
        values.push_back(std::to_string(id));
        expected.insert(id);
    }
    values.push_back("23 1671");
    values.push_back(" 23  1671 ");
    values.push_back("1671");
    values.push_back("");
    values.push_back(std::nullopt);
    values.push_back("0");
    expected.insert(23);
    expected.insert(1671);
    WriteDatabaseWithIds(ws, values);

    CliResult r = RunCli({"settitle-binds", "settitle.txt"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.outLines(), V{"Wrote 121 badge titles in 3 lines to settitle.txt"});
    size_t lines = 0;
    const std::vector<long long> ids = IdsOfBindFile(ws.Read("settitle.txt"), lines);
    EXPECT_EQ(lines, 3u);
    EXPECT_EQ(ids, std::vector<long long>(expected.begin(), expected.end()));
    EXPECT_EQ(ws.Read("settitle.txt").rfind("settitle 0$$settitle 4$$settitle 6$$settitle 8$$settitle 10$$", 0), 0u);
    // Fifty titles make a line far longer than 255 characters: it stays whole.
    EXPECT_GT(Split(ws.Read("settitle.txt"), "\r\n").at(1).size(), 255u);

    // Lines by the number of ids: fifty to a line.
    struct Case {
        int ids;
        size_t lines;
    };
    for (const Case tc : {Case{1, 1}, Case{50, 1}, Case{51, 2}, Case{100, 2}, Case{101, 3}}) {
        SCOPED_TRACE(tc.ids);
        TestWorkspace each;
        std::vector<std::optional<std::string>> idValues;
        for (int i = 0; i < tc.ids; ++i)
            idValues.push_back(std::to_string(99'999'000 + i));
        WriteDatabaseWithIds(each, idValues);
        ASSERT_EQ(RunCli({"settitle-binds", "binds.txt"}).status, 0);
        size_t count = 0;
        EXPECT_EQ(IdsOfBindFile(each.Read("binds.txt"), count).size(), static_cast<size_t>(tc.ids));
        EXPECT_EQ(count, tc.lines);
    }
}

TEST(SettitleBindsCommand, ErrorsLeaveTheFileAlone)
{
    struct Case {
        std::vector<std::optional<std::string>> values;
        std::string error;
    };
    const Case cases[] = {
        {{"12", "12a"}, "Invalid set-title id \"12a\" in the badge database\n"},
        {{"-4"}, "Invalid set-title id \"-4\" in the badge database\n"},
        {{"", std::nullopt, "0"}, "The badge database holds no set-title ids\n"},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.error);
        TestWorkspace ws;
        WriteDatabaseWithIds(ws, tc.values);
        ws.Write("binds.txt", "old");
        CliResult r = RunCli({"settitle-binds", "binds.txt"});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, tc.error);
        EXPECT_EQ(ws.Read("binds.txt"), "old");
    }

    // No key is bound: the option is gone.
    {
        TestWorkspace ws;
        WriteDatabaseWithIds(ws, {"1"});
        CliResult r = RunCli({"settitle-binds", "--key", "ALT+F12", "binds.txt"});
        EXPECT_EQ(r.status, 2);
        EXPECT_FALSE(ws.Exists("binds.txt"));
    }

    // A badge database without the column.
    TestWorkspace ws;
    ws.WriteBadgeDatabase({{"A", "A", "Event", "", ""}});
    CliResult r = RunCli({"settitle-binds", "binds.txt"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("no such column: SetTitleIds"), std::string::npos) << r.err;
    EXPECT_FALSE(ws.Exists("binds.txt"));
    EXPECT_EQ(RunCli({"settitle-binds"}).status, 2);
}
