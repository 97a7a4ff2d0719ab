// The characters the orphan selector lists: *.txt at any depth, case ignored,
// extension cut at the last dot, files before subdirectories.
#include "lists/CharacterFiles.h"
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

TEST(CharacterFiles, ListsFilesFirstThenEachSubdirectoryCaseBlindAlphabetical)
{
    test::TestWorkspace ws;
    ws.Write("Out/Alice.TXT", "");
    ws.Write("Out/a.b.txt", "");
    ws.Write("Out/Alice.bak", "");
    ws.Write("Out/Sub/Alice.txt", "");
    ws.Write("Out/Sub/Deeper/Bob.txt", "");
    ws.Write("Out/Zed/Carl.txt", "");
    ws.Write("Out/amy/Dora.txt", "");
    // Files first, then each subdirectory searched whole before the next.
    EXPECT_EQ(ListCharacterNames(ws.Path("Out")), (V{"a.b", "Alice", "Dora", "Alice", "Bob", "Carl"}));

    EXPECT_TRUE(ListCharacterNames("").empty());
    EXPECT_TRUE(ListCharacterNames(ws.Path("Missing")).empty());
}

// By file name, letter case not counting (letters compared as capitals, so
// "_" comes after them), whatever order the files were made in; names equal
// but for case keep a fixed order.
TEST(CharacterFiles, NamesInCaseBlindOrder)
{
    test::TestWorkspace ws;
    for (const char* name : {"zoe", "Night Owl", "Bob", "night Hawk", "alice", "bob two", "Zack", "_x"})
        ws.Write(std::string("Out/") + name + ".txt", "");
#ifdef _WIN32
    // Names equal but for case are one file here.
    EXPECT_EQ(ListCharacterNames(ws.Path("Out")),
              (V{"alice", "bob two", "Bob", "night Hawk", "Night Owl", "Zack", "zoe", "_x"}));
#else
    ws.Write("Out/Night owl.txt", "");
    EXPECT_EQ(ListCharacterNames(ws.Path("Out")),
              (V{"alice", "bob two", "Bob", "night Hawk", "Night Owl", "Night owl", "Zack", "zoe", "_x"}));
#endif
}
