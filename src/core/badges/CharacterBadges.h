// One character's view of every badge: which it owns (its badge list), when
// and how each came (the journal), the name it sees, whether it can earn it,
// and how far along it is with the badges that ask for others. A list entry
// that the database does not know is a row of its own, of type "unknown".
#pragma once

#include "badgedb/VariantContext.h"
#include "journal/JournalEvent.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace hl {

class BadgeBook;
struct BookBadge;
struct BookRequirement;

inline constexpr const char* UnknownBadgeType = "unknown";

struct SheetRow {
    int book = -1;           // the badge in the book; -1 for a list entry it does not know
    std::string entry;       // the list entry: the display name, or the unknown entry itself
    std::string name;        // the name the character sees
    std::string type;
    bool owned = false;
    bool earnable = true;    // the character's morality can earn it (true when not known)
    std::string came;        // "YYYY-MM-DD" of the earliest dated event, else "by hand", "import", ""
    std::string when;        // that event's whole time, "" when undated
    int met = 0;             // requirements met, of `of`
    int of = 0;              // 0: a badge without progress
};

// "N of M", or "" for a row without progress.
std::string ProgressText(const SheetRow& row);

// One requirement of a badge as one character stands with it.
enum class RequirementState { Met, NotMet, NotKnown };
struct RequirementView {
    const BookRequirement* requirement = nullptr;
    std::string name;        // the badge asked for, by the name the character sees; else the requirement's text
    RequirementState state = RequirementState::NotKnown;
};

class CharacterBadges {
public:
    // `entries`: the character's badge list; `events`: its journal events;
    // `who`: what is known of it (an empty morality: every badge earnable).
    CharacterBadges(const BadgeBook& book, const std::vector<std::string>& entries,
                    const std::vector<JournalEvent>& events, const VariantContext& who);

    const std::vector<SheetRow>& Rows() const { return rows_; }
    const BadgeBook& Book() const { return book_; }
    const VariantContext& Who() const { return who_; }

    // Whether the list holds the badge of `book` index.
    bool Owns(int book) const;
    // The requirements of the row's badge, each with its state: a badge asked
    // for is met when the list holds it; everything else is met when the
    // badge itself is owned, and not known otherwise (the chat logs tell
    // nothing of plaques read or missions done).
    std::vector<RequirementView> Requirements(size_t row) const;
    // The row of the badge that `name` names (key, display name, any name,
    // or an unknown entry; letter case ignored); -1 when none.
    int RowNamed(std::string_view name) const;

private:
    void Progress(SheetRow& row, const BookBadge& badge) const;

    const BadgeBook& book_;
    VariantContext who_;
    std::vector<SheetRow> rows_;
    std::vector<char> owned_;   // per book index
    std::unordered_map<std::string, int> unknownRows_;   // FoldCase(entry) -> row
};

} // namespace hl
