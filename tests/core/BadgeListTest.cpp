// Badge lists: case-blind order and duplicates, first letter case kept,
// order and equality agreeing beyond ASCII and on invalid UTF-8.
#include "support/TestWorkspace.h"
#include "text/BadgeList.h"
#include "text/BadgeListFile.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace hl;
using V = std::vector<std::string>;

TEST(BadgeList, KeepsCaseBlindOrderAndTheFirstOfDuplicates)
{
    BadgeList list;
    EXPECT_TRUE(list.Add("zeta"));
    EXPECT_TRUE(list.Add("Alpha"));
    EXPECT_FALSE(list.Add("ALPHA"));
    EXPECT_TRUE(list.Add("beta"));
    // An empty name is an entry like the others and sorts before them.
    EXPECT_TRUE(list.Add(""));
    EXPECT_EQ(list.Entries(), (V{"", "Alpha", "beta", "zeta"}));
    EXPECT_TRUE(list.Contains("ZETA"));
    // Contains matches the whole name, so a prefix of "zeta" is not found.
    EXPECT_FALSE(list.Contains("zet"));
}

TEST(BadgeList, FoldsCaseBeyondAsciiAndKeepsInvalidBytes)
{
    BadgeList list;
    EXPECT_TRUE(list.Add("\xC3\x89toile"));           // Étoile
    EXPECT_FALSE(list.Add("\xC3\xA9TOILE"));          // éTOILE
    // The literal is split after \x9F because a hex escape would otherwise take the following "e"
    // as one more digit.
    EXPECT_TRUE(list.Add("Stra\xC3\x9F" "e"));        // Straße
    // Sharp s folds to "ss", so both spellings share one key. One-to-one lower-casing would keep
    // them apart.
    EXPECT_FALSE(list.Add("STRASSE"));
    EXPECT_TRUE(list.Add("bad\xFF"));
    EXPECT_TRUE(list.Add("bad\xFE"));                 // other invalid byte: another entry
    EXPECT_FALSE(list.Add("BAD\xFF"));                // ASCII case still folds around it
    EXPECT_EQ(list.Size(), 4u);
    EXPECT_TRUE(list.Contains("\xC3\xA9toile"));
}

TEST(BadgeList, AssignSortsOnceAndAgreesWithAdd)
{
    V raw = {"Zeta", "alpha", "ALPHA", "\xC3\xA9lan", "Elan", "b\xFF", "Beta", "", "elan", "\xC3\x89LAN"};
    BadgeList assigned;
    assigned.Assign(raw);
    BadgeList added;
    for (const auto& e : raw)
        added.Add(e);
    EXPECT_EQ(assigned.Entries(), added.Entries());
    EXPECT_EQ(assigned.Entries().front(), "");
    EXPECT_EQ(std::count(assigned.Entries().begin(), assigned.Entries().end(), "alpha"), 1);
    // Among equal keys Assign must keep the spelling that came first in the input, as Add does, so
    // "alpha" stays and "ALPHA" goes.
    EXPECT_EQ(std::count(assigned.Entries().begin(), assigned.Entries().end(), "ALPHA"), 0);
    // Strictly ascending keys: order and equality agree.
    for (size_t i = 1; i < assigned.Size(); ++i)
        EXPECT_LT(BadgeCompareKey(assigned.Entries()[i - 1]), BadgeCompareKey(assigned.Entries()[i]));
}

TEST(BadgeListFile, ReadsAnyLineBreaksAndWritesSortedWithCrLf)
{
    test::TestWorkspace ws;
    // LF, CR and CR LF each end a line once, so only the doubled CR LF yields an empty name.
    // "beta" counts without a line end.
    ws.Write("Rex.txt", "zeta\nAlpha\rALPHA\r\n\r\nbeta");
    BadgeList list;
    // Reading must replace what the list held, so this entry may not survive.
    list.Add("left over");
    ReadBadgeListFile(ws.Path("Rex.txt"), list);
    EXPECT_EQ(list.Entries(), (V{"", "Alpha", "beta", "zeta"}));
    WriteBadgeListFile(ws.Path("Rex.txt"), list);
    EXPECT_EQ(ws.Read("Rex.txt"), "\r\nAlpha\r\nbeta\r\nzeta\r\n");

    list.Clear();
    // No entries give no bytes, while a list holding just the empty name would give one CR LF.
    WriteBadgeListFile(ws.Path("Empty.txt"), list);
    EXPECT_EQ(ws.Read("Empty.txt"), "");
}
