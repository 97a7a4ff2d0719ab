// Text files: the three line breaks, the last line, and the atomic write that
// leaves the old file alone when the new one cannot be written.
#include "host/EngineError.h"
#include "support/PlatformFiles.h"
#include "support/TestWorkspace.h"
#include "text/FileSystem.h"
#include "text/FileLineReader.h"
#include "text/TextLines.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <random>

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
    // In a chat log a NUL ends a line as a line break does; a run of them
    // leaves empty lines (nothing to an import).
    using namespace std::string_literals;
    EXPECT_EQ(SplitChatLines("a\0b\nc"s), (V{"a", "b", "c"}));
    EXPECT_EQ(SplitChatLines("a\0\0\0b"s), (V{"a", "", "", "b"}));
    EXPECT_EQ(SplitChatLines("a\r\n\0b\0"s), (V{"a", "", "b"}));
    EXPECT_EQ(SplitChatLines("a\r\0\nb"s), (V{"a", "", "", "b"}));
    EXPECT_EQ(SplitChatLines("\0"s), (V{""}));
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

namespace {

// Bytes in which line breaks are common: runs of text, zero and high bytes,
// and every kind of break, CR LF pairs that may fall apart at a block edge
// among them.
std::string GeneratedText(std::mt19937& random, size_t pieces)
{
    static const char* const breaks[] = {"\r\n", "\n", "\r", "\r\r\n", "\n\r", "\r\n\r\n"};
    std::string text;
    for (size_t i = 0; i < pieces; ++i) {
        for (size_t n = random() % 150; n > 0; --n) {
            const unsigned r = random() % 40;
            text += r == 0 ? '\0' : r == 1 ? '\xE9' : static_cast<char>('a' + r % 26);
        }
        if (random() % 8 != 0)
            text += breaks[random() % 6];
    }
    return text;
}

} // namespace

TEST(FileLineReader, GivesTheLinesOfWholeFileSplittingForEveryBlockSize)
{
    test::TestWorkspace ws;
    std::mt19937 random(11);
    for (int file = 0; file < 40; ++file) {
        const std::string text = GeneratedText(random, 1 + random() % 60);
        ws.Write("log.txt", text);
        const std::vector<std::string> expected = SplitChatLines(text);
        // Only a last line that no break ends is unended.
        const bool lastUnended = !text.empty() && text.back() != '\r' && text.back() != '\n' && text.back() != '\0';
        // Blocks of one byte up to more than the file; a break that is cut
        // off at a block's end (a CR whose LF comes with the next block)
        // happens with each of them.
        for (size_t block : {size_t(1), size_t(2), size_t(3), size_t(7), size_t(63), size_t(64), size_t(65),
                             size_t(100), size_t(128), size_t(129), size_t(1000), size_t(1) << 20}) {
            FileLineReader reader(ws.Path("log.txt"), FileLineReader::DefaultLongLine, block);
            std::vector<std::string> lines;
            std::string_view line;
            while (reader.Next(line)) {
                ASSERT_FALSE(reader.LongLine());
                lines.emplace_back(line);
                ASSERT_EQ(reader.LineUnended(), lastUnended && lines.size() == expected.size())
                    << "file " << file << ", block " << block << ", line " << lines.size();
            }
            ASSERT_EQ(lines, expected) << "file " << file << ", block " << block;
        }
    }
}

TEST(FileLineReader, PassesOverLongLinesForEveryBlockSize)
{
    test::TestWorkspace ws;
    std::mt19937 random(12);
    const size_t limit = 2 * FileLineReader::LongLineEdge;
    for (int file = 0; file < 30; ++file) {
        const std::string text = GeneratedText(random, 1 + random() % 40);
        ws.Write("log.txt", text);
        const std::vector<std::string> expected = SplitChatLines(text);
        for (size_t block : {size_t(1), size_t(5), size_t(64), size_t(127), size_t(129), size_t(4096)}) {
            FileLineReader reader(ws.Path("log.txt"), limit, block);
            size_t n = 0;
            std::string_view line;
            while (reader.Next(line)) {
                ASSERT_LT(n, expected.size());
                const std::string& want = expected[n++];
                ASSERT_EQ(reader.LongLine(), want.size() > limit) << "file " << file << ", block " << block;
                if (!reader.LongLine()) {
                    ASSERT_EQ(line, want) << "file " << file << ", block " << block << ", line " << n;
                    continue;
                }
                EXPECT_EQ(reader.LongLineLength(), want.size());
                EXPECT_EQ(reader.LongLineHead(), want.substr(0, FileLineReader::LongLineEdge));
                EXPECT_EQ(reader.LongLineTail(), want.substr(want.size() - FileLineReader::LongLineEdge));
            }
            EXPECT_EQ(n, expected.size()) << "file " << file << ", block " << block;
        }
    }
}

TEST(TextLines, MarksEveryLineEndWithEachKindOfInstructions)
{
    std::mt19937 random(13);
    std::string bytes(4096 + 64, '\0');
    for (char& c : bytes) {
        const unsigned r = random() % 8;
        c = r == 0 ? '\r' : r == 1 ? '\n' : static_cast<char>(random());
    }
    int kinds = 0;
    for (auto instructions : {VectorInstructions::None, VectorInstructions::Sse2, VectorInstructions::Avx2}) {
        std::uint64_t probe = 0;
        if (!MarkChatLineEndsWith(instructions, bytes.data(), 0, &probe))
            continue;   // not in this build or on this processor
        ++kinds;
        // Every length up to a few words, at many alignments.
        for (size_t offset = 0; offset < 64; offset += 9) {
            for (size_t size = 0; size <= 300; ++size) {
                std::vector<std::uint64_t> bits((size + 63) / 64 + 1, ~std::uint64_t(0));
                ASSERT_TRUE(MarkChatLineEndsWith(instructions, bytes.data() + offset, size, bits.data()));
                for (size_t i = 0; i < (size + 63) / 64 * 64; ++i) {
                    const char* data = bytes.data() + offset;
                    const bool isEnd = i < size
                                       && (data[i] == '\r' || data[i] == '\0'
                                           || (data[i] == '\n' && (i == 0 || data[i - 1] != '\r')));
                    ASSERT_EQ((bits[i / 64] >> (i % 64)) & 1, isEnd ? 1u : 0u)
                        << "kind " << int(instructions) << ", size " << size << ", byte " << i;
                }
                ASSERT_EQ(bits[(size + 63) / 64], ~std::uint64_t(0)) << "wrote past the last word";
            }
        }
    }
#if defined(__x86_64__) || defined(_M_X64)
    EXPECT_GE(kinds, 2);   // the plain loop and SSE2 at least
#else
    EXPECT_GE(kinds, 1);
#endif
    // What the reader uses is one of them.
    std::vector<std::uint64_t> bits(2), plain(2);
    MarkChatLineEnds(bytes.data(), 100, bits.data());
    MarkChatLineEndsWith(VectorInstructions::None, bytes.data(), 100, plain.data());
    EXPECT_EQ(bits, plain);
}

TEST(FileLineReader, SiftedLinesAreTheWholeFileLinesThatMayPassWithTheirNumbers)
{
    test::TestWorkspace ws;
    std::mt19937 random(14);
    const LineSieve sieve{5, {'W', 'N', 'C'}, '.'};
    for (int file = 0; file < 40; ++file) {
        // Lines around the sieve's column, some passing by their first test
        // byte, some by their last byte, some long.
        std::string text;
        static const char* const breaks[] = {"\r\n", "\n", "\r", "\n\r"};
        for (size_t n = 1 + random() % 80; n > 0; --n) {
            std::string line(random() % 9, 'x');
            if (random() % 3 == 0)
                line += "WNCx"[random() % 4];
            if (random() % 3 == 0)
                line += std::string(random() % 300, 'y');
            if (random() % 3 == 0)
                line += '.';
            text += line;
            if (n > 1 || random() % 2 == 0)
                text += breaks[random() % 4];
            // What a crash leaves: NULs, often more than a word of them.
            if (random() % 6 == 0)
                text += std::string(random() % 300, '\0');
        }
        ws.Write("log.txt", text);
        std::vector<std::pair<std::uint64_t, std::string>> expected;
        std::uint64_t number = 0;
        for (const std::string& line : SplitChatLines(text))
            if (++number, sieve.MayPass(line.data(), line.size()) || line.size() > 200)
                expected.emplace_back(number, line.size() > 200 ? "(long)" : line);
        for (size_t block : {size_t(1), size_t(2), size_t(63), size_t(64), size_t(65), size_t(300), size_t(1) << 16}) {
            FileLineReader reader(ws.Path("log.txt"), 200, block);
            std::vector<std::pair<std::uint64_t, std::string>> lines;
            std::string_view line;
            while (reader.NextSifted(line, sieve))
                lines.emplace_back(reader.LineNumber(), reader.LongLine() ? "(long)" : std::string(line));
            ASSERT_EQ(lines, expected) << "file " << file << ", block " << block;
        }
    }
}
