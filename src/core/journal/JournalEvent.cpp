/*
 * Converts the kind of an event to its stored word and back, and cuts the time stamp off a chat
 * log line.
 */
#include "journal/JournalEvent.h"

#include "chatlog/ChatLine.h"

namespace hl {

std::string_view HowText(JournalHow how)
{
    switch (how) {
    case JournalHow::Earned: return "earned";
    case JournalHow::Title: return "title";
    case JournalHow::BuildExport: return "build export";
    case JournalHow::Import: return "import";
    case JournalHow::ByHand: return "by hand";
    }
    // Reached only by a value outside the enumeration, as each enumerator returns above.
    return "earned";
}

std::optional<JournalHow> HowFromText(std::string_view text)
{
    // The kinds are listed by hand: one missing here would be written by HowText but read back as
    // nothing. The match is exact, letter case included.
    for (JournalHow how : {JournalHow::Earned, JournalHow::Title, JournalHow::BuildExport, JournalHow::Import,
                           JournalHow::ByHand})
        if (HowText(how) == text)
            return how;
    return std::nullopt;
}

std::string_view ChatLineWhen(std::string_view line)
{
    // The time stamp column: "YYYY-MM-DD HH:MM:SS" and a blank.
    return BeginsWithTimeStamp(line) ? line.substr(0, TimeStampWidth - 1) : std::string_view();
}

} // namespace hl
