// Fuzz target: a badge list file of arbitrary bytes, read, written and read
// again. Checks that the list read is sorted without case-blind repeats and
// holds every line of the file, that adding the lines one by one gives the
// same list, that writing it gives exactly its entries with CR LF, and that
// reading that back gives the same list and writing it again the same bytes.
#include "FuzzSupport.h"

#include "text/BadgeList.h"
#include "text/BadgeListFile.h"
#include "text/FileSystem.h"
#include "text/TextLines.h"

namespace hl::fuzz {

void CheckBadgeList(std::string_view input)
{
    EnterScratch("badgelist");
    WriteFileAtomically("read.txt", input);

    BadgeList list;
    ReadBadgeListFile("read.txt", list);
    const std::vector<std::string> lines = SplitLines(input);
    FUZZ_CHECK(list.Size() <= lines.size());
    for (size_t i = 1; i < list.Size(); ++i)
        FUZZ_CHECK(BadgeCompareKey(list.Entries()[i - 1]) < BadgeCompareKey(list.Entries()[i]));

    BadgeList added;
    for (const std::string& line : lines) {
        FUZZ_CHECK(list.Contains(line));
        added.Add(line);
    }
    FUZZ_CHECK(added.Entries() == list.Entries());
    for (const std::string& entry : list.Entries())
        FUZZ_CHECK(!added.Add(entry));

    WriteBadgeListFile("written.txt", list);
    const std::string written = ReadWholeFile("written.txt");
    FUZZ_CHECK(written == JoinWithCrLf(list.Entries()));

    BadgeList again;
    ReadBadgeListFile("written.txt", again);
    FUZZ_CHECK(again.Entries() == list.Entries());
    WriteBadgeListFile("written.txt", again);
    FUZZ_CHECK(ReadWholeFile("written.txt") == written);
}

} // namespace hl::fuzz

HONORLEDGER_FUZZ_TARGET(hl::fuzz::CheckBadgeList)
