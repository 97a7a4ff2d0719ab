// Windows only: file names cross into the system as UTF-16, and a chat log
// being read stays open to the game, which goes on writing it.
#include "host/EngineError.h"
#include "support/TestWorkspace.h"
#include "text/FileLineReader.h"
#include "text/FileSystem.h"

#include <gtest/gtest.h>

#include <windows.h>

using namespace hl;

TEST(WindowsFileNames, Utf8NamesReachTheSystemAsUtf16AndComeBackWhole)
{
    test::TestWorkspace ws;
    // "Jörg ☆.txt": two and three byte sequences.
    const std::string name = "J\xc3\xb6rg \xe2\x98\x86.txt";
    WriteFileAtomically(ws.Path(name), "Alpha\r\n");
    EXPECT_EQ(ReadWholeFile(ws.Path(name)), "Alpha\r\n");
    // The system holds the UTF-16 name.
    const std::wstring wide = ws.Root().wstring() + L"\\J\u00f6rg \u2606.txt";
    EXPECT_NE(GetFileAttributesW(wide.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(FromFsPath(ToFsPath(ws.Path(name))), ws.Path(name));
}

TEST(WindowsFileNames, ANameThatIsNotUtf8IsRefusedWithTheReason)
{
    test::TestWorkspace ws;
    for (const std::string bad : {"Dr\xff.txt", "Dr\xc3.txt", "\xed\xa0\x80.txt"}) {
        try {
            ReadWholeFile(bad);
            ADD_FAILURE() << "no error";
        } catch (const EngineError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "The file name \"" + bad + "\" cannot be used on Windows: it is not UTF-8 text");
        }
    }
    // A UTF-16 name with an unpaired surrogate (another program's) is named
    // as well as it can be.
    try {
        FromFsPath(std::filesystem::path(L"Dr \xd800.txt"));
        ADD_FAILURE() << "no error";
    } catch (const EngineError& e) {
        EXPECT_EQ(std::string(e.what()), "The file name \"Dr \xef\xbf\xbd.txt\" cannot be used: it is not valid UTF-16 text");
    }
}

TEST(WindowsFileNames, PathsUseTheBackslashAndAcceptTheSlash)
{
    EXPECT_EQ(WithTrailingSeparator("C:\\Out"), "C:\\Out\\");
    EXPECT_EQ(WithTrailingSeparator("C:/Out/"), "C:/Out/");
    EXPECT_TRUE(IsPathSeparator('/'));
    EXPECT_TRUE(IsPathSeparator('\\'));
}

TEST(WindowsChatLog, TheGameKeepsWritingAndRenamingALogThatIsBeingRead)
{
    test::TestWorkspace ws;
    ws.Write("chatlog.txt", "line 1\r\nline 2\r\n");
    const std::wstring path = ToFsPath(ws.Path("chatlog.txt")).wstring();
    FileLineReader reader(ws.Path("chatlog.txt"));
    std::string_view line;
    ASSERT_TRUE(reader.Next(line));
    EXPECT_EQ(line, "line 1");

    // The game opens its log to append, sharing reading only with others.
    HANDLE game = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(game, INVALID_HANDLE_VALUE) << "the game cannot open its log: error " << GetLastError();
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(game, "line 3\r\n", 8, &written, nullptr));
    EXPECT_EQ(written, 8u);
    CloseHandle(game);
    // It may also rename it, as when it starts the next day's log.
    const std::wstring renamed = path + L".old";
    EXPECT_TRUE(MoveFileExW(path.c_str(), renamed.c_str(), 0)) << "error " << GetLastError();

    // The reader goes on with the bytes that were there when it opened the file.
    ASSERT_TRUE(reader.Next(line));
    EXPECT_EQ(line, "line 2");
    EXPECT_FALSE(reader.Next(line));
}
