/*
 * Moves badge lists between memory and disk; lines may be unsorted or repeated, because Assign
 * sorts them and drops duplicates.
 */
#include "text/BadgeListFile.h"

#include "text/FileSystem.h"
#include "text/TextLines.h"

namespace hl {

void ReadBadgeListFile(const std::string& path, BadgeList& list)
{
    list.Assign(SplitLines(ReadWholeFile(path)));
}

void WriteBadgeListFile(const std::string& path, const BadgeList& list)
{
    WriteFileAtomically(path, JoinWithCrLf(list.Entries()));
}

} // namespace hl
