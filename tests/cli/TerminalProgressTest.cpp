// honorledger-cli scan shows its progress line on a terminal only (a
// pseudo-terminal here, which only POSIX systems have).
#include "cli/ScanCommandFixture.h"

TEST_F(ScanCommandTest, AProgressLineOnATerminalOnly)
{
    CliResult r = RunCliWithTerminalStderr({"scan"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.outLines(), JuneScan);
    EXPECT_NE(r.err.find("Scanning chat logs: 3/3 files"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.substr(r.err.size() - 4), "\r\033[K");   // erased at the end
}
