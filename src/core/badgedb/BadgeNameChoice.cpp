/*
 * Picks the one name of a badge that a character sees by ranking the badge's variants. Morality
 * and origin are first reduced to one alignment word; variants restricted to an alignment or sex
 * that the character is not known to have are dropped, and the most specific of the rest wins.
 * When none is left, a fixed ordering of all the variants supplies the default.
 */
#include "badgedb/BadgeNameChoice.h"

#include <string_view>

namespace hl {

namespace {

// Compares whole pieces between slashes, so "hero" is found in "hero/villain" but "her" is not.
bool Lists(std::string_view joined, std::string_view word)
{
    for (size_t start = 0; start <= joined.size();) {
        size_t end = joined.find('/', start);
        if (end == std::string_view::npos)
            end = joined.size();
        if (joined.substr(start, end - start) == word)
            return true;
        start = end + 1;
    }
    return false;
}

// Alignment weighs 2 and sex 1, so scores run from 0 to 3 and a name for one alignment (2) beats a
// name for one sex (1).
int Specificity(const BadgeNameVariant& v) { return (v.alignment.empty() ? 0 : 2) + (v.sex.empty() ? 0 : 1); }

int AlignmentRank(std::string_view alignments)
{
    const std::string_view first = alignments.substr(0, alignments.find('/'));
    return first == "hero" ? 0 : first == "villain" ? 1 : first == "praetorian" ? 2 : -1;
}

int SexRank(std::string_view sexes)
{
    const std::string_view first = sexes.substr(0, sexes.find('/'));
    return first == "M" ? 0 : first == "F" ? 1 : -1;
}

// The order in which the badge's names come from least to most specific.
bool Before(const BadgeNameVariant& a, const BadgeNameVariant& b)
{
    if (Specificity(a) != Specificity(b))
        return Specificity(a) < Specificity(b);
    if (AlignmentRank(a.alignment) != AlignmentRank(b.alignment))
        return AlignmentRank(a.alignment) < AlignmentRank(b.alignment);
    if (SexRank(a.sex) != SexRank(b.sex))
        return SexRank(a.sex) < SexRank(b.sex);
    return a.name < b.name;
}

} // namespace

std::string NameAlignmentOf(const VariantContext& context)
{
    if (context.origin == "praetorian")
        return "praetorian";
    const std::string& m = context.morality;
    if (m == "hero" || m == "vigilante")
        return "hero";
    if (m == "villain" || m == "rogue")
        return "villain";
    if (m == "resistance" || m == "loyalist")
        return "praetorian";
    return {};
}

// The result refers into `names` or to the static empty string, so `names` must outlive every use
// of it.
const std::string& NameSeenBy(const std::vector<BadgeNameVariant>& names, const VariantContext& context)
{
    static const std::string none;
    if (names.empty())
        return none;
    const std::string alignment = NameAlignmentOf(context);
    const bool sexKnown = context.sex == "M" || context.sex == "F";
    const BadgeNameVariant* best = nullptr;
    for (const auto& v : names) {
        if (!v.alignment.empty() && (alignment.empty() || !Lists(v.alignment, alignment)))
            continue;
        if (!v.sex.empty() && (!sexKnown || !Lists(v.sex, context.sex)))
            continue;
        // Strictly greater, so the earlier of two equally specific variants stays chosen.
        if (!best || Specificity(v) > Specificity(*best))
            best = &v;
    }
    if (best)
        return best->name;
    const BadgeNameVariant* first = &names.front();
    for (const auto& v : names)
        if (Before(v, *first))
            first = &v;
    return first->name;
}

} // namespace hl
