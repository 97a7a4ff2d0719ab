// Chat log dates: taken from the last fourteen characters of a path, checked
// as calendar days, compared with the left date converted first.
#include "chatlog/LogDate.h"
#include "host/EngineError.h"

#include <gtest/gtest.h>

#include <functional>

using namespace hl;

namespace {

// Gives the message of the EngineError the action throws, or "no error" when it returns, so a
// single string comparison covers success and failure. An exception of another type passes
// through.
std::string ErrorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const EngineError& e) {
        return e.what();
    }
    return "no error";
}

// Each part is cut to its low sixteen bits, so D(2019, -1, 5) holds month 65535, just as the path
// piece "-1" does.
LogDate D(int y, int m, int d) { return {LowSixteenBits(y), LowSixteenBits(m), LowSixteenBits(d)}; }

} // namespace

TEST(LogDateFromPath, PiecesAtFixedPlacesFromTheEnd)
{
    struct Case {
        std::string path;
        int year, month, day;
    };
    // The last fourteen characters split as year at offsets 0 to 3, month at 5 and 6, day at 8 and
    // 9. What stands at offsets 4 and 7 is not checked, so "2020x12y31" passes, and zeros pass
    // because no calendar check happens here.
    const Case cases[] = {
        {"/logs/chatlog 2019-06-15.txt", 2019, 6, 15},
        {"/logs/chatlog_2019_06_15.txt", 2019, 6, 15},
        {"/logs/CHATLOG 2020x12y31.TXT", 2020, 12, 31},
        {"2019-06-15.txt", 2019, 6, 15},                 // exactly fourteen characters
        {"/logs/chatlog 2019--1-05.txt", 2019, 65535, 5},   // low 16 bits of -1
        {"/logs/chatlog 0000-00-00.txt", 0, 0, 0},
    };
    for (const auto& c : cases) {
        LogDate date = LogDateFromPath(c.path);
        EXPECT_EQ(date.Year, c.year) << c.path;
        EXPECT_EQ(date.Month, c.month) << c.path;
        EXPECT_EQ(date.Day, c.day) << c.path;
    }
}

TEST(LogDateFromPath, APieceThatIsNoIntegerNamesThePiece)
{
    // The year is read first: "/logs/chatlog.txt" ends in "gs/chatlog.txt", so "gs/c" is reported.
    // In a shorter path the places before its start are missing: thirteen characters leave "x/c",
    // five leave nothing.
    const std::pair<std::string, std::string> cases[] = {
        {"/logs/chatlog.txt", "\"gs/c\" is an invalid integer"},
        {"/logs/chatlog-old.txt", "\"hatl\" is an invalid integer"},
        {"/logs/chatlog 2019-AB-15.txt", "\"AB\" is an invalid integer"},
        {"/logs/chatlog 2019-06-1 .txt", "\"1 \" is an invalid integer"},
        {"/logs/chatlog +019-06-15.txt", "\"+019\" is an invalid integer"},
        {"x/chatlog.txt", "\"x/c\" is an invalid integer"},   // shorter than fourteen characters
        {"a.txt", "\"\" is an invalid integer"},
    };
    for (const auto& [path, message] : cases)
        EXPECT_EQ(ErrorOf([&] { LogDateFromPath(path); }), message) << path;
}

TEST(LogDate, CalendarDaysAndTheirLimits)
{
    // 2000 is a leap year and 1900 is not, as centuries must divide by 400. Year 10000 fits in
    // sixteen bits, so it is the 1 to 9999 range that refuses it.
    const std::pair<LogDate, bool> cases[] = {
        {D(2019, 6, 15), true},  {D(2020, 2, 29), true},  {D(2000, 2, 29), true},  {D(1900, 2, 29), false},
        {D(2019, 2, 29), false}, {D(2019, 2, 30), false}, {D(2019, 4, 31), false}, {D(2019, 12, 31), true},
        {D(1, 1, 1), true},      {D(9999, 12, 31), true}, {D(0, 1, 1), false},     {D(10000, 1, 1), false},
        {D(2019, 0, 1), false},  {D(2019, 13, 1), false}, {D(2019, 1, 0), false},  {D(2019, -1, 5), false},
    };
    for (const auto& [date, valid] : cases) {
        // The message is built from the stored fields, without leading zeros.
        std::string expected = valid ? "no error"
                                     : std::to_string(date.Year) + "-" + std::to_string(date.Month) + "-"
                                           + std::to_string(date.Day) + " is not a valid date specification";
        EXPECT_EQ(ErrorOf([&] { CalendarDay(date); }), expected);
    }
    // Written out in full, because the loop above builds its expected text from the same fields it
    // tests.
    EXPECT_EQ(ErrorOf([] { CalendarDay(D(2019, 2, 30)); }), "2019-2-30 is not a valid date specification");
    EXPECT_EQ(ErrorOf([] { CalendarDay(D(2019, -1, 5)); }), "2019-65535-5 is not a valid date specification");
    // Day numbers must run on without gaps: from February 28 to March 1 is one day in 2019 and two
    // in 2020.
    EXPECT_EQ(CalendarDay(D(2019, 3, 1)) - CalendarDay(D(2019, 2, 28)), 1);
    EXPECT_EQ(CalendarDay(D(2020, 3, 1)) - CalendarDay(D(2020, 2, 28)), 2);
    EXPECT_EQ(CalendarDay(D(2020, 1, 1)) - CalendarDay(D(2019, 12, 31)), 1);
    EXPECT_EQ(CalendarDay(D(2001, 1, 1)) - CalendarDay(D(2000, 1, 1)), 366);
}

TEST(LogDate, ComparisonsConvertTheLeftDateFirst)
{
    EXPECT_TRUE(D(2019, 6, 15) == D(2019, 6, 15));
    EXPECT_FALSE(D(2019, 6, 15) == D(2019, 6, 16));
    EXPECT_TRUE(D(2019, 6, 15) <= D(2019, 6, 15));
    EXPECT_TRUE(D(2019, 6, 15) <= D(2019, 6, 16));
    EXPECT_TRUE(D(2018, 12, 31) <= D(2019, 1, 1));
    EXPECT_FALSE(D(2019, 6, 16) <= D(2019, 6, 15));
    EXPECT_FALSE(D(2020, 1, 1) <= D(2019, 12, 31));

    // Both dates are invalid here, and the message names the left one. With a valid left date, the
    // last check reaches the right one.
    EXPECT_EQ(ErrorOf([] { (void)(D(2019, 13, 1) == D(2019, 2, 30)); }), "2019-13-1 is not a valid date specification");
    EXPECT_EQ(ErrorOf([] { (void)(D(2019, 13, 1) <= D(2019, 2, 30)); }), "2019-13-1 is not a valid date specification");
    EXPECT_EQ(ErrorOf([] { (void)(D(2019, 1, 1) <= D(2019, 2, 30)); }), "2019-2-30 is not a valid date specification");
}
