#include "badgedb/EntryTypes.h"

#include "badgedb/Query.h"

namespace hl {

namespace {

// Whether `DisplayName = ?` compares bytes: the database is UTF-8 (a bound
// value is not converted), every display name is text (no affinity turns
// the bound value into a number), and no display name equals another text
// by the column's collation (NOCASE equals it in other case, RTRIM with a
// space added).
bool ComparesBytes(Query& query)
{
    query.SetStatement("pragma encoding");
    query.Open();
    const bool utf8 = query.FieldText("encoding") == "UTF-8";
    query.Close();
    if (!utf8)
        return false;
    query.SetStatement(
        "select exists(select 1 from badges where typeof(DisplayName) <> 'text'"
        " or DisplayName = DisplayName || ' '"
        " or (DisplayName = upper(DisplayName) and cast(DisplayName as blob) <> cast(upper(DisplayName) as blob))"
        " or (DisplayName = lower(DisplayName) and cast(DisplayName as blob) <> cast(lower(DisplayName) as blob)))"
        " as Other");
    query.Open();
    const bool other = query.FieldInteger("Other") != 0;
    query.Close();
    return !other;
}

} // namespace

std::optional<std::string> LookupEntryType(Query& query, const std::string& entry)
{
    query.SetStatement("select Type from badges where DisplayName = ?", {entry});
    query.Open();
    std::optional<std::string> type;
    if (query.RowCount() != 0)
        type = query.FieldText("Type");
    query.Close();
    return type;
}

EntryTypes::EntryTypes(Query& query) : query_(query)
{
    if (!ComparesBytes(query_))
        return;
    query_.SetStatement("select DisplayName, Type from badges");
    query_.Open();
    for (query_.First(); !query_.Eof(); query_.Next()) {
        std::string type = query_.FieldText("Type");
        const auto [found, added] = types_.try_emplace(query_.FieldText("DisplayName"), type);
        if (!added && found->second != type)
            found->second.reset();
    }
    query_.Close();
    inMemory_ = true;
}

std::optional<std::string> EntryTypes::Find(const std::string& entry)
{
    if (inMemory_) {
        const auto found = types_.find(entry);
        if (found == types_.end())
            return std::nullopt;
        if (found->second)
            return found->second;
    }
    return LookupEntryType(query_, entry);
}

} // namespace hl
