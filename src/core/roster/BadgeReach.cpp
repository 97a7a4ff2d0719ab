/*
 * Folds the badge table's rows into one record per display name, holding which moralities can earn
 * it and whether it counts in totals, beside a set of type and name pairs. Both loading
 * constructors pass their rows through Add, and the lookups only read what it merged. A name that
 * was never added gets the permissive answer: every morality, and counted.
 */
#include "roster/BadgeReach.h"

#include "badgedb/BadgeDatabase.h"
#include "journal/CharacterProfile.h"


namespace hl {

MoralityMask MoralityBit(std::string_view morality)
{
    // The position in Moralities is the bit number; MoralityBits numbers its bits the same way, so
    // the two masks can be combined with &.
    for (size_t i = 0; i < Moralities.size(); ++i)
        if (morality == Moralities[i])
            return static_cast<MoralityMask>(1u << i);
    return EveryMorality;
}

MoralityMask MoralityBits(std::string_view words)
{
    // Unlike in MoralityBit, a word that matches no morality adds nothing, so an empty text gives
    // 0, not every bit.
    MoralityMask bits = 0;
    for (size_t start = 0; start < words.size();) {
        size_t end = words.find(' ', start);
        if (end == std::string_view::npos)
            end = words.size();
        const std::string_view word = words.substr(start, end - start);
        for (size_t i = 0; i < Moralities.size(); ++i)
            if (word == Moralities[i])
                bits |= static_cast<MoralityMask>(1u << i);
        start = end + 1;
    }
    return bits;
}

BadgeReach::BadgeReach(BadgeDatabase& data)
{
    data.OpenDatabase();
    Query& query = data.badgeRows;
    query.Close();
    // A database of the first layout, without the columns: every badge for
    // every morality, each counted.
    query.SetStatement("select name from pragma_table_info('badges') where name in ('Moralities', 'InTotals')");
    query.Open();
    // Both columns must exist; a table with just one of them is read like the first layout.
    const bool whole = query.RowCount() == 2;
    query.Close();
    query.SetStatement(whole ? "select DisplayName,Type,Moralities,InTotals from badges"
                             : "select DisplayName,Type,'' as Moralities,1 as InTotals from badges");
    query.Open();
    try {
        for (query.First(); !query.Eof(); query.Next()) {
            const std::string moralities = query.FieldText("Moralities");
            Add({query.FieldText("DisplayName"), query.FieldText("Type"),
                 whole ? moralities : "hero vigilante villain rogue resistance loyalist",
                 query.FieldInteger("InTotals") != 0});
        }
    } catch (...) {
        // The query is the database object's own, so it must not stay open when the error leaves
        // here.
        query.Close();
        throw;
    }
    query.Close();
}

BadgeReach::BadgeReach(const std::vector<ReachRow>& rows)
{
    for (const auto& row : rows)
        Add(row);
}

void BadgeReach::Add(const ReachRow& row)
{
    // Rows sharing a display name are merged: "hero" with InTotals 0 and "villain" with InTotals 1
    // give a counted badge that both can earn.
    Known& known = names_[row.displayName];
    known.moralities |= MoralityBits(row.moralities);
    known.counted = known.counted || row.inTotals;
    typed_.emplace(row.type, row.displayName);
}

MoralityMask BadgeReach::EarnableBy(std::string_view displayName) const
{
    const auto found = names_.find(displayName);
    return found == names_.end() ? EveryMorality : found->second.moralities;
}

bool BadgeReach::Earnable(std::string_view displayName, std::string_view morality) const
{
    return morality.empty() || (EarnableBy(displayName) & MoralityBit(morality)) != 0;
}

bool BadgeReach::Counted(std::string_view displayName) const
{
    const auto found = names_.find(displayName);
    return found == names_.end() || found->second.counted;
}

int BadgeReach::CountOfType(std::string_view type, std::string_view morality) const
{
    int count = 0;
    // The pairs are distinct, so a name repeated within a type adds 1, while a name listed under
    // two types counts in each.
    for (const auto& [t, name] : typed_)
        if (t == type && Counted(name) && Earnable(name, morality))
            ++count;
    return count;
}

} // namespace hl
