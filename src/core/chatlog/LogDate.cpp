/*
 * Turns the end of a chat log path into a date and compares dates by their day number.
 * LogDateFromPath checks only that the pieces are integers; whether they form a real date is found
 * out when CalendarDay runs, which both comparisons call. Code that compares dates must therefore
 * expect an EngineError.
 */
#include "chatlog/LogDate.h"

#include "host/EngineError.h"
#include "text/WholeNumber.h"

#include <string>

namespace hl {

namespace {

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must be 1 to 12, as it indexes the table; CalendarDay tests the month before it calls
// this.
int DaysInMonth(int year, int month)
{
    static constexpr int Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : Days[month - 1];
}

// Characters `first` to `first + length - 1` of `path`, numbered from 1;
// positions before the first character are left out.
std::string_view Piece(std::string_view path, std::ptrdiff_t first, std::ptrdiff_t length)
{
    // A short path can put the start before character 1. With length 12 the year piece runs from
    // -1 to 2 and is cut to characters 1 and 2; with length 10 it ends at 0 and is empty.
    std::ptrdiff_t last = first + length - 1;
    if (first < 1)
        first = 1;
    if (last < first)
        return {};
    return path.substr(static_cast<size_t>(first - 1), static_cast<size_t>(last - first + 1));
}

// A piece converted as a whole decimal integer (an optional minus sign, then
// digits, in the 32-bit signed range).
int PieceToInt(std::string_view text)
{
    int value = 0;
    if (!ParseWholeNumber(text, value))
        throw EngineError("\"" + std::string(text) + "\" is an invalid integer");
    return value;
}

} // namespace

std::int32_t CalendarDay(const LogDate& date)
{
    const int year = date.Year, month = date.Month, day = date.Day;
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        throw EngineError(std::to_string(year) + "-" + std::to_string(month) + "-" + std::to_string(day)
                          + " is not a valid date specification");
    // Counts the days of the full years before this one. For 1 March 2024, y is 2023: 738395 + 505
    // - 20 + 5 = 738885, then 60 for January and February, giving day 738945.
    const int y = year - 1;
    std::int32_t days = y * 365 + y / 4 - y / 100 + y / 400;
    for (int m = 1; m < month; ++m)
        days += DaysInMonth(year, m);
    return days + day - 1;
}

bool operator==(const LogDate& left, const LogDate& right)
{
    // C++ leaves the order of the operands of == open, so the left date is converted in a
    // statement of its own.
    const std::int32_t l = CalendarDay(left);
    return l == CalendarDay(right);
}

bool operator<=(const LogDate& left, const LogDate& right)
{
    const std::int32_t l = CalendarDay(left);
    return l <= CalendarDay(right);
}

LogDate LogDateFromPath(std::string_view path)
{
    const auto length = static_cast<std::ptrdiff_t>(path.size());
    LogDate date;
    date.Year = LowSixteenBits(PieceToInt(Piece(path, length - 13, 4)));
    date.Month = LowSixteenBits(PieceToInt(Piece(path, length - 8, 2)));
    date.Day = LowSixteenBits(PieceToInt(Piece(path, length - 5, 2)));
    return date;
}

} // namespace hl
