// The chat logs, badge database and settings that the tests of
// honorledger-cli scan start from, and the pane lines of their scan.
#pragma once

#include "support/CliRunner.h"
#include "support/TestWorkspace.h"

#include <gtest/gtest.h>

#include <optional>

using namespace hl::test;
using V = std::vector<std::string>;

namespace hl::test {

// "logs" and "Out" as stored values.
inline constexpr const char* StoredDirectories = "ChatLogDirectory=0006001b\r\nOutputDirectory=2d1901\r\n";

// The scan's keys and the directories; the character the last file started
// with, when given (a key a scan adds after the others).
inline std::string Ini(const std::string& y, const std::string& m, const std::string& d, const std::string& hero,
                const std::string& directories = StoredDirectories,
                const std::optional<std::string>& start = std::nullopt)
{
    // Tests compare the whole settings file with this text, so key order and CR LF matter. The
    // start character is tested for presence, not content: an empty string still writes
    // "starthero=", while nullopt leaves the line out.
    return "[TApplication.Form1]\r\nlastyear=" + y + "\r\nlastmonth=" + m + "\r\nlastday=" + d
           + "\r\nlasthero=" + hero + "\r\n" + directories + (start ? "starthero=" + *start + "\r\n" : "");
}

// The 14 June log is named but its welcome to "Old" is not acted on, as the stored date is the
// 15th. Beta is printed before any character is known and enters no saved list. Rex carries over
// into the next file, so Gamma is saved to him before Dr. Who starts, whose file name loses the
// dot.
inline const V JuneScan = Native(V{"logs/chatlog 2019-06-14.txt",
                                  "logs/chatlog 2019-06-15.txt",
                                  "Beta",
                                  "Starting badges for Rex",
                                  "Alpha",
                                  "Saved badges to Out/Rex.txt",
                                  "logs/Chatlog 2019-06-16.txt",
                                  "Loading in file from lastcharacter Out/Rex.txt : 1",
                                  "Gamma",
                                  "Saving badgelist Out/Rex.txt",
                                  "Starting badges for Dr. Who",
                                  "Alpha",
                                  "Saved badges to Out/Dr Who.txt"});

// Gives each scan test three logs around a stored position of 15 June 2019, with no saved lists
// yet.
class ScanCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Chat lines use the first value and saved lists the second: "Alpha" in a log ends up as
        // "Alpha Medal" in Rex.txt.
        ws.WriteBadgeDatabase({{"Alpha", "Alpha Medal", "History", "", ""},
                               {"Beta", "Beta Medal", "History", "", ""},
                               {"Gamma", "Gamma Medal", "History", "", ""}});
        ws.MakeDirectory("Out");
        ws.Write("logs/chatlog 2019-06-14.txt", CrLf({ChatLine("Welcome to City of Heroes, Old")}));
        ws.Write("logs/chatlog 2019-06-15.txt", CrLf({ChatLine("Congratulations! You earned the Beta badge."),
                                                      ChatLine("Welcome to City of Heroes, Rex"),
                                                      ChatLine("Congratulations! You earned the Alpha badge.")}));
        // The capital C shows that log names match in either case. Selecting a badge as title
        // counts as holding it, which is how Dr. Who gets Alpha.
        ws.Write("logs/Chatlog 2019-06-16.txt", CrLf({ChatLine("Congratulations! You earned the Gamma badge."),
                                                      ChatLine("Now entering the Rogue Isles, Dr. Who"),
                                                      ChatLine("Alpha has been selected as new title.")}));
        // "X" is a last character who appears in no log, so an Out/X.txt would reveal badges
        // credited to the stored name.
        ws.Write("honorledger.ini", Ini("2019", "6", "15", "X"));
    }
    TestWorkspace ws;
};

} // namespace hl::test
