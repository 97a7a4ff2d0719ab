/*
 * Derives single facts from a badge's JSON object, such as its moralities, release date and web
 * links, and chooses among variants of a text by the viewer's alignment and sex. The functions
 * keep no state between calls and can be called in any order. A morality, release date or totals
 * flag that is present but malformed throws EngineError, while links and icon addresses that do
 * not fit are left out of the result.
 */
#include "BadgeFacts.h"

#include "host/EngineError.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <set>

using nlohmann::json;

namespace hl::convert {

namespace {

// An empty or unlisted alignment ranks -1 and so sorts ahead of hero.
int AlignmentRank(std::string_view alignment)
{
    if (alignment == "hero")
        return 0;
    if (alignment == "villain")
        return 1;
    if (alignment == "praetorian")
        return 2;
    return -1;
}

int SexRank(std::string_view sex) { return sex == "M" ? 0 : sex == "F" ? 1 : -1; }

// Alignment weighs more than sex, so the four combinations score 0 to 3 and a variant with only an
// alignment (2) outranks one with only a sex (1).
int Specificity(const Variant& v) { return (v.alignment.empty() ? 0 : 2) + (v.sex.empty() ? 0 : 1); }

// The canonical order of variants: least specific first, then by alignment, then by sex.
bool CanonicallyBefore(const Variant& a, const Variant& b)
{
    if (Specificity(a) != Specificity(b))
        return Specificity(a) < Specificity(b);
    if (AlignmentRank(a.alignment) != AlignmentRank(b.alignment))
        return AlignmentRank(a.alignment) < AlignmentRank(b.alignment);
    if (SexRank(a.sex) != SexRank(b.sex))
        return SexRank(a.sex) < SexRank(b.sex);
    return a.value < b.value;
}

} // namespace

// Each given word expands to a set of basic moralities, and their union is written with single
// blanks between. Overlaps collapse: "heroic" with "primal" gives hero, vigilante, villain and
// rogue once each. A missing or null field counts as "all", but an empty list yields an empty
// text.
std::string MoralitiesOf(const json& badge)
{
    static const std::map<std::string, std::set<std::string>, std::less<>> words = {
        {"hero", {"hero"}},
        {"vigilante", {"vigilante"}},
        {"villain", {"villain"}},
        {"rogue", {"rogue"}},
        {"resistance", {"resistance"}},
        {"loyalist", {"loyalist"}},
        {"primal", {"hero", "vigilante", "villain", "rogue"}},
        {"praetorian", {"resistance", "loyalist"}},
        {"heroic", {"hero", "vigilante"}},
        {"villainous", {"villain", "rogue"}},
        {"paragon-city-access", {"hero", "vigilante", "rogue"}},
        {"rogue-isles-access", {"villain", "rogue", "vigilante"}},
        {"all", {"hero", "vigilante", "villain", "rogue", "resistance", "loyalist"}},
    };
    std::vector<std::string> given;
    auto it = badge.find("morality");
    if (it == badge.end() || it->is_null())
        given = {"all"};
    else if (it->is_string())
        given = {it->get<std::string>()};
    else if (it->is_array()) {
        for (const json& word : *it) {
            if (!word.is_string())
                throw EngineError("a morality " + word.dump() + " is not a text");
            given.push_back(word.get<std::string>());
        }
    } else
        throw EngineError("the morality " + it->dump() + " is neither a text nor a list");
    std::set<std::string> earned;
    for (const auto& word : given) {
        auto w = words.find(word);
        if (w == words.end())
            throw EngineError("the morality \"" + word + "\" is none the badge table knows");
        earned.insert(w->second.begin(), w->second.end());
    }
    std::string out;
    // Walking Moralities instead of the set fixes the output order; the set would give
    // alphabetical order, with loyalist before rogue.
    for (const char* m : Moralities)
        if (earned.count(m)) {
            if (!out.empty())
                out += ' ';
            out += m;
        }
    return out;
}

std::string ReleaseDate(const json& badge)
{
    const std::string date = StringField(badge, "releaseDate");
    if (date.empty())
        return date;
    // Yields -1 at the first character that is not a digit. It does not check the length, so it
    // may run only once shaped holds.
    auto digits = [&](size_t from, size_t n) {
        int value = 0;
        for (size_t i = from; i < from + n; ++i) {
            if (date[i] < '0' || date[i] > '9')
                return -1;
            value = value * 10 + (date[i] - '0');
        }
        return value;
    };
    const bool shaped = date.size() == 10 && date[4] == '-' && date[7] == '-';
    const int year = shaped ? digits(0, 4) : -1, month = shaped ? digits(5, 2) : -1, day = shaped ? digits(8, 2) : -1;
    static const int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month range is tested before days[month - 1] is read. The table allows 29 days in
    // February, so the last clause settles leap years: 2000-02-29 passes, 1900-02-29 and
    // 2023-02-29 throw.
    if (year < 0 || month < 1 || month > 12 || day < 1 || day > days[month - 1]
        || (month == 2 && day == 29 && (year % 4 != 0 || (year % 100 == 0 && year % 400 != 0))))
        throw EngineError("the release date \"" + date + "\" is no date of the form YYYY-MM-DD");
    return date;
}

// The result inverts the field: true gives 0, while false, null or a missing field gives 1.
int InTotals(const json& badge)
{
    auto it = badge.find("ignoreInTotals");
    if (it == badge.end() || it->is_null())
        return 1;
    if (!it->is_boolean())
        throw EngineError("field \"ignoreInTotals\" is not true or false");
    return it->get<bool>() ? 0 : 1;
}

std::string WebLinks(const json& badge)
{
    std::string out;
    auto it = badge.find("links");
    if (it == badge.end() || !it->is_array())
        return out;
    for (const json& link : *it) {
        if (!link.is_object())
            continue;
        const std::string href = TextMember(link, "href");
        if (href.rfind("https://", 0) != 0 && href.rfind("http://", 0) != 0)
            continue;
        if (!out.empty())
            out += '\n';
        out += href;
    }
    return out;
}

// The result points into the caller's vector and is valid only while that stays unchanged. With
// variants for everyone, for F and for praetorian, a praetorian F gets the praetorian one, as the
// search runs from the most specific down.
const Variant* VariantSeenBy(const std::vector<Variant>& variants, std::string_view alignment, std::string_view sex)
{
    if (variants.empty())
        return nullptr;
    std::vector<const Variant*> sorted;
    for (const auto& v : variants)
        sorted.push_back(&v);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Variant* a, const Variant* b) { return CanonicallyBefore(*a, *b); });
    for (auto v = sorted.rbegin(); v != sorted.rend(); ++v)
        if (((*v)->alignment.empty() || (*v)->alignment == alignment) && ((*v)->sex.empty() || (*v)->sex == sex))
            return *v;
    // When no variant fits, the first in canonical order stands in, so only an empty list gives
    // null.
    return sorted.front();
}

std::string IconPath(std::string_view url)
{
    static constexpr std::string_view site = "https://n15g.github.io/coh-content-db-homecoming/images/badges/";
    if (url.substr(0, site.size()) != site || url.size() == site.size())
        return {};
    const std::string_view path = url.substr(site.size());
    if (path.find("..") != std::string_view::npos || path.find('\\') != std::string_view::npos)
        return {};
    return std::string(path);
}

} // namespace hl::convert
