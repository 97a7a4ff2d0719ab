// The date of a chat log file and of the previous scan: three unsigned 16-bit
// fields, compared as calendar days, and taken from the end of a chat log
// file's path ("...YYYY?MM?DD.txt").
#pragma once

#include <cstdint>
#include <string_view>

namespace hl {

struct LogDate {
    std::uint16_t Year = 0;
    std::uint16_t Month = 0;
    std::uint16_t Day = 0;
};

// Stores an integer into a field as its low 16 bits.
constexpr std::uint16_t LowSixteenBits(int value) { return static_cast<std::uint16_t>(value & 0xFFFF); }

// The calendar day of a date, counted in days from 1 January 1 (day 0).
// Accepts Year 1 to 9999, Month 1 to 12 and Day 1 to the length of that
// month; anything else throws EngineError
// "Y-M-D is not a valid date specification" (plain decimals).
std::int32_t CalendarDay(const LogDate& date);

// Both name the same calendar day. The left date is converted first, so an
// error names it when both are invalid.
bool operator==(const LogDate& left, const LogDate& right);
// The left day is the same as or earlier than the right day; converts the
// left date first, as above.
bool operator<=(const LogDate& left, const LogDate& right);

// The date of a chat log file: of a path of length L (characters numbered
// from 1), the year is characters L-13 to L-10, the month L-8 to L-7 and the
// day L-5 to L-4, each converted as a whole decimal integer, year first.
// A piece that is no integer throws EngineError "\"PIECE\" is an invalid integer".
LogDate LogDateFromPath(std::string_view path);

} // namespace hl
