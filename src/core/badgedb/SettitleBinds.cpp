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
        if (c < '0' || c > '9' || id > 99'999'999)
            throw EngineError("Invalid set-title id \"" + std::string(token) + "\" in the badge database");
        id = id * 10 + (c - '0');
    }
    return id;
}

} // namespace

std::vector<long long> ReadSetTitleIds(BadgeDatabase& data)
{
    std::set<long long> ids;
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

bool IsBindKey(const std::string& key)
{
    if (key.empty())
        return false;
    for (char c : key)
        if (c <= ' ' || c > '~' || c == '"')
            return false;
    return true;
}

std::vector<std::string> SettitleBindLines(const std::vector<long long>& ids, const std::string& key)
{
    if (!IsBindKey(key))
        throw EngineError("\"" + key + "\" is no key for a bind: use a key name such as " + DefaultSettitleBindKey);
    const std::string start = key + " \"nop\"";
    std::vector<std::string> lines;
    std::string line;
    for (long long id : ids) {
        const std::string command = "$$settitle " + std::to_string(id);
        if (!line.empty() && line.size() + command.size() > BindLineLimit) {
            lines.push_back(std::move(line));
            line.clear();
        }
        if (line.empty()) {
            line = start;
            if (line.size() + command.size() > BindLineLimit)
                throw EngineError("The key \"" + key + "\" is too long for a bind line of at most "
                                  + std::to_string(BindLineLimit) + " characters");
        }
        line += command;
    }
    if (!line.empty())
        lines.push_back(std::move(line));
    return lines;
}

} // namespace hl
