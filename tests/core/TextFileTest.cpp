// Text files: the three line breaks, the last line, and the atomic write that
// leaves the old file alone when the new one cannot be written.
#include "host/EngineError.h"
#include "support/PlatformFiles.h"
#include "support/TestWorkspace.h"
#include "text/FileSystem.h"
#include "text/FileLineReader.h"
#include "text/TextLines.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace hl;

TEST(TextLines, SplitsAtCrLfLoneLfAndLoneCr)
{
    using V = std::vector<std::string>;
    EXPECT_EQ(SplitLines(""), V{});
    EXPECT_EQ(SplitLines("\r\n"), V{""});
    EXPECT_EQ(SplitLines("a"), V{"a"});
    EXPECT_EQ(SplitLines("a\r\n"), V{"a"});
    EXPECT_EQ(SplitLines("a\r\nb\nc\rd"), (V{"a", "b", "c", "d"}));
    EXPECT_EQ(SplitLines("a\n\r"), (V{"a", ""}));
    EXPECT_EQ(SplitLines("a\r\r\nb\n\n"), (V{"a", "", "b", ""}));
    EXPECT_EQ(SplitLines("\xEF\xBB\xBFx\r\n"), V{"\xEF\xBB\xBFx"});
    EXPECT_EQ(SplitLines(std::string("a\0b\nc", 5)), (V{std::string("a\0b", 3), "c"}));
}

TEST(TextLines, JoinPutsCrLfAfterEveryLineAndTrimRemovesControlBytes)
{
    EXPECT_EQ(JoinWithCrLf({}), "");
    EXPECT_EQ(JoinWithCrLf({"", "a"}), "\r\na\r\n");
    EXPECT_EQ(TrimBlanks("\t\x01 a b \x1f\r"), "a b");
    EXPECT_EQ(TrimBlanks("   "), "");
}

TEST(FileSystem, AtomicWriteReplacesWholeOrNotAtAll)
{
    test::TestWorkspace ws;
    WriteFileAtomically(ws.Path("list.txt"), "old\r\n");
    WriteFileAtomically(ws.Path("list.txt"), "new\r\n");
    EXPECT_EQ(ws.Read("list.txt"), "new\r\n");

    try {
        WriteFileAtomically(ws.Path("missing/list.txt"), "x");
        FAIL() << "no error";
    } catch (const EngineError& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to create file \"" + ws.Path("missing/list.txt") + "\"");
    }

    if (test::DenyWritingInto(ws.Root())) {
        EXPECT_THROW(WriteFileAtomically(ws.Path("list.txt"), "lost"), EngineError);
        test::AllowWritingInto(ws.Root());
        EXPECT_EQ(ws.Read("list.txt"), "new\r\n");
    }
    // No temporary file is left behind.
    size_t files = 0;
    for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator(ws.Root()))
        ++files;
    EXPECT_EQ(files, 1u);
}

TEST(FileSystem, ReadingAMissingFileOrADirectoryNamesThePath)
{
    test::TestWorkspace ws;
    ws.MakeDirectory("dir");
    for (const std::string name : {"nothing.txt", "dir"}) {
        try {
            ReadWholeFile(ws.Path(name));
            FAIL() << "no error for " << name;
        } catch (const EngineError& e) {
            EXPECT_EQ(std::string(e.what()), "Unable to open file \"" + ws.Path(name) + "\"");
        }
    }
    EXPECT_FALSE(FileExists(ws.Path("dir")));
    EXPECT_TRUE(DirectoryExists(ws.Path("dir")));
    EXPECT_FALSE(DirectoryExists(""));
}

TEST(FileLineReader, GivesTheSameLinesAsSplittingTheWholeFile)
{
    test::TestWorkspace ws;
    const size_t chunk = 512 * 1024;
    // Line breaks straddling the reader's buffer edges, a line longer than
    // the buffer, lone CRs and LFs, and a last line without a break.
    std::string content(chunk - 1, 'a');
    content += "\r\nb\rc\n";
    content += std::string(chunk * 3 + 7, 'x');
    content += "\r";
    content += std::string(chunk - content.size() % chunk - 1, 'y');
    content += "\r\n\r\n\n\rlast";
    for (const std::string& text : {content, content + "\r\n", std::string(), std::string("\r")}) {
        ws.Write("log.txt", text);
        FileLineReader reader(ws.Path("log.txt"));
        std::vector<std::string> lines;
        std::string_view line;
        while (reader.Next(line))
            lines.emplace_back(line);
        EXPECT_EQ(lines, SplitLines(text));
    }
    EXPECT_THROW(FileLineReader(ws.Path("none.txt")), EngineError);
}
