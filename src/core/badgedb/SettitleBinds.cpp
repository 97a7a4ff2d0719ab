// Set-title ids from the badge database and the lines of the bind file that selects them.
#include "badgedb/SettitleBinds.h"

#include "badgedb/BadgeDatabase.h"
#include "host/EngineError.h"

#include <set>
#include <string_view>

namespace hl {

namespace {

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

long long ParseId(std::string_view token)
{
    long long id = 0;
    for (char c : token) {
        // The limit is tested before the digit is added, so id is at most 99,999,999 here and at
        // most 999,999,999 afterwards: nine significant digits pass and a tenth throws.
        if (c < '0' || c > '9' || id > 99'999'999)
            throw EngineError("Invalid set-title id \"" + std::string(token) + "\" in the badge database");
        id = id * 10 + (c - '0');
    }
    return id;
}

} // namespace

std::vector<long long> ReadSetTitleIds(BadgeDatabase& data)
{
    // The set sorts the ids and drops repeats. The "distinct" in the statement removes equal whole
    // values only: "160" and "160 161" both arrive, and both hold 160.
    std::set<long long> ids;
    // badgeRows belongs to the database object, so a result it held before this call is lost.
    data.badgeRows.Close();
    data.badgeRows.SetStatement("select distinct SetTitleIds from badges");
    data.badgeRows.Open();
    for (data.badgeRows.First(); !data.badgeRows.Eof(); data.badgeRows.Next()) {
        const std::string value = data.badgeRows.FieldText("SetTitleIds");
        size_t i = 0;
        while (i < value.size()) {
            if (IsBlank(value[i])) {
                ++i;
                continue;
            }
            size_t end = i;
            while (end < value.size() && !IsBlank(value[end]))
                ++end;
            const long long id = ParseId(std::string_view(value).substr(i, end - i));
            if (id != 0)
                ids.insert(id);
            i = end;
        }
    }
    data.badgeRows.Close();
    if (ids.empty())
        throw EngineError("The badge database holds no set-title ids");
    return {ids.begin(), ids.end()};
}

std::vector<std::string> SettitleBindLines(const std::vector<long long>& ids)
{
    std::vector<std::string> lines;
    for (size_t i = 0; i < ids.size(); ++i) {
        // Index 0 starts a line, so lines.back() below has one to extend. With 120 ids, lines
        // start at 0, 50 and 100 and hold 50, 50 and 20 titles; no ids give no lines.
        if (i % TitlesPerBindLine == 0)
            lines.emplace_back("settitle 0");
        lines.back() += "$$settitle " + std::to_string(ids[i]);
    }
    return lines;
}

} // namespace hl
