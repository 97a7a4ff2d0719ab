/*
 * Joins the badge book, a character's list and its journal events into one table of rows. The
 * constructor marks the owned badges first, then condenses the events per badge, then builds the
 * rows: one per book badge in book order, followed by one per unknown entry. Progress,
 * Requirements and RowNamed rely on that order and on the owned marks. The book is held by
 * reference and must outlive this object.
 */
#include "badges/CharacterBadges.h"

#include "badges/BadgeBook.h"
#include "text/BadgeList.h"

#include <map>

namespace hl {

namespace {

// How a badge came, from its journal events: the earliest dated one (a mark
// by hand tells when it was marked, not when it came: it never dates a
// badge), else the word of the undated kinds a player would ask for.
struct Came {
    std::string when;
    bool byHand = false;
    bool imported = false;
};

} // namespace

std::string ProgressText(const SheetRow& row)
{
    if (row.of == 0)
        return {};
    return std::to_string(row.met) + " of " + std::to_string(row.of);
}

// owned_ must be complete before the first row is built, because Progress asks Owns about other
// badges, including ones later in the book.
CharacterBadges::CharacterBadges(const BadgeBook& book, const std::vector<std::string>& entries,
                                 const std::vector<JournalEvent>& events, const VariantContext& who)
    : book_(book), who_(who), owned_(book.Size(), 0)
{
    std::vector<std::string> unknown;
    for (const auto& entry : entries) {
        const int index = book.IndexOfDisplayName(entry);
        if (index >= 0)
            owned_[static_cast<size_t>(index)] = 1;
        else
            unknown.push_back(entry);
    }
    std::unordered_map<std::string, Came> came;
    for (const auto& e : events) {
        Came& c = came[FoldCase(e.badge)];
        // By-hand events are taken out first, so their time never reaches `when`. Of the others
        // the smallest time text wins. An import sets its flag when it gives no earlier date, but
        // that flag counts only if no date is found at all.
        if (e.how == JournalHow::ByHand)
            c.byHand = true;
        else if (!e.when.empty() && (c.when.empty() || e.when < c.when))
            c.when = e.when;
        else if (e.how == JournalHow::Import)
            c.imported = true;
    }
    const auto fill = [&](SheetRow& row) {
        const auto found = came.find(FoldCase(row.entry));
        // A badge that is not in the list shows no date, even when the journal has events for it.
        if (!row.owned || found == came.end())
            return;
        row.when = found->second.when;
        // The first 10 characters of "YYYY-MM-DD HH:MM:SS" are the day. Without a date, a mark by
        // hand takes precedence over an import.
        row.came = !row.when.empty()     ? row.when.substr(0, 10)
                   : found->second.byHand ? std::string(HowText(JournalHow::ByHand))
                   : found->second.imported ? std::string(HowText(JournalHow::Import))
                                            : std::string();
    };
    // With the morality not known the mask holds every bit, so the test below passes for a badge
    // that has any morality bit set.
    const MoralityMask morality = who.morality.empty() ? EveryMorality : MoralityBit(who.morality);
    rows_.reserve(book.Size() + unknown.size());
    for (size_t i = 0; i < book.Size(); ++i) {
        const BookBadge& badge = book[i];
        SheetRow row;
        row.book = static_cast<int>(i);
        row.entry = badge.displayName;
        row.name = NameSeenBy(badge.names, who);
        if (row.name.empty())
            row.name = badge.displayName;
        row.type = badge.type;
        row.owned = owned_[i] != 0;
        row.earnable = (badge.moralities & morality) != 0;
        fill(row);
        Progress(row, badge);
        rows_.push_back(std::move(row));
    }
    for (const auto& entry : unknown) {
        SheetRow row;
        row.entry = entry;
        row.name = entry;
        row.type = UnknownBadgeType;
        row.owned = true;
        fill(row);
        // emplace keeps the first row when two unknown entries differ only in letter case;
        // RowNamed then finds that one, though both have rows.
        unknownRows_.emplace(FoldCase(entry), static_cast<int>(rows_.size()));
        rows_.push_back(std::move(row));
    }
}

bool CharacterBadges::Owns(int book) const
{
    // A failed lookup gives -1, which counts as not owned, so callers need not check the index
    // first.
    return book >= 0 && static_cast<size_t>(book) < owned_.size() && owned_[static_cast<size_t>(book)] != 0;
}

void CharacterBadges::Progress(SheetRow& row, const BookBadge& badge) const
{
    // Progress is shown for the badges that ask for other badges or for
    // plaques: of each way to earn it, the one furthest along.
    std::map<int, std::pair<int, int>> ways;   // alternative -> (met, of)
    bool counted = false;
    for (const auto& r : badge.requirements) {
        if (r.kind == "badge" || r.kind == "monument")
            counted = true;
        auto& [met, of] = ways[r.alternative];
        ++of;
        // An owned badge counts each requirement as met, so it shows "3 of 3" whatever the list
        // holds. For a missing badge only badge requirements can be met; others still add to `of`.
        if (row.owned || (r.kind == "badge" && Owns(book_.IndexOfKey(r.target))))
            ++met;
    }
    // Leaves `of` at 0, which stands for a row without progress.
    if (!counted)
        return;
    // The first way is taken because row.of is still 0. Later ones are compared by
    // cross-multiplying: with 2 of 4 held, 1 of 2 gives 1*4 == 2*2 and replaces it for being
    // shorter. A full tie keeps the lower alternative, as the map is ordered.
    for (const auto& [alternative, way] : ways) {
        // A larger share met; of equal shares, the shorter way.
        if (row.of == 0 || way.first * row.of > row.met * way.second
            || (way.first * row.of == row.met * way.second && way.second < row.of)) {
            row.met = way.first;
            row.of = way.second;
        }
    }
}

std::vector<RequirementView> CharacterBadges::Requirements(size_t row) const
{
    std::vector<RequirementView> views;
    // at() throws std::out_of_range for a row that does not exist.
    const SheetRow& r = rows_.at(row);
    if (r.book < 0)
        return views;
    for (const auto& requirement : book_[static_cast<size_t>(r.book)].requirements) {
        RequirementView view;
        // Points into the book, so the views must not be kept longer than the book.
        view.requirement = &requirement;
        view.name = requirement.text;
        if (requirement.kind == "badge") {
            const int asked = book_.IndexOfKey(requirement.target);
            if (asked >= 0) {
                const std::string& seen = NameSeenBy(book_[static_cast<size_t>(asked)].names, who_);
                if (!seen.empty())
                    view.name = seen;
            }
            // A key that the book lacks gives asked == -1, so the requirement is not met unless
            // the row's own badge is owned.
            view.state = Owns(asked) || r.owned ? RequirementState::Met : RequirementState::NotMet;
        } else {
            view.state = r.owned ? RequirementState::Met : RequirementState::NotKnown;
        }
        views.push_back(std::move(view));
    }
    return views;
}

int CharacterBadges::RowNamed(std::string_view name) const
{
    // The book is asked first, so an unknown entry is looked up only when no badge goes by that
    // name.
    const int index = book_.IndexNamed(name);
    if (index >= 0)
        return index;   // the book's badges are the first rows, in its order
    const auto found = unknownRows_.find(FoldCase(name));
    return found == unknownRows_.end() ? -1 : found->second;
}

} // namespace hl
