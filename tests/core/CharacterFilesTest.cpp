// The characters the orphan selector lists: *.txt at any depth, case ignored,
// extension cut at the last dot, files before subdirectories.
#include "chatlog/CharacterFiles.h"
#include "support/TestWorkspace.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace hl;
using V = std::vector<std::string>;

TEST(CharacterFiles, WildcardsIgnoreCase)
{
    EXPECT_TRUE(MatchesWildcard("Alice.TXT", "*.txt"));
    EXPECT_TRUE(MatchesWildcard("chatlog 2019-06-15.txt", "chatlog*.txt"));
    EXPECT_TRUE(MatchesWildcard("ChatLog.txt", "chatlog*.txt"));
    EXPECT_FALSE(MatchesWildcard("Alice.bak", "*.txt"));
    EXPECT_FALSE(MatchesWildcard("xchatlog.txt", "chatlog*.txt"));
    EXPECT_TRUE(MatchesWildcard("a.txt", "?.txt"));
    EXPECT_FALSE(MatchesWildcard("ab.txt", "?.txt"));
}

TEST(CharacterFiles, ListsFilesFirstThenEachSubdirectory)
{
    test::TestWorkspace ws;
    ws.Write("Out/Alice.TXT", "");
    ws.Write("Out/a.b.txt", "");
    ws.Write("Out/Alice.bak", "");
    ws.Write("Out/Sub/Alice.txt", "");
    ws.Write("Out/Sub/Deeper/Bob.txt", "");
    ws.Write("Out/Zed/Carl.txt", "");
    V names = ListCharacterNames(ws.Path("Out"));
    ASSERT_EQ(names.size(), 5u);
    // The two files of the output directory itself come first.
    V top(names.begin(), names.begin() + 2);
    std::sort(top.begin(), top.end());
    EXPECT_EQ(top, (V{"Alice", "a.b"}));
    // Sub is searched completely (with Deeper) before or after Zed, never interleaved.
    V rest(names.begin() + 2, names.end());
    EXPECT_TRUE(rest == (V{"Alice", "Bob", "Carl"}) || rest == (V{"Carl", "Alice", "Bob"}));

    EXPECT_TRUE(ListCharacterNames("").empty());
    EXPECT_TRUE(ListCharacterNames(ws.Path("Missing")).empty());
}
