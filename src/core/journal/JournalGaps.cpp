/*
 * Compares the journal's events with the badge lists and adds to the lists what they lack.
 * FindJournalGaps gathers the badges by list file, then reads each list and keeps the entries it
 * does not contain. BringJournalGapsIntoLists runs that same search under the writer lock, so what
 * it adds rests on the lists as they stand at that moment, not on gaps found earlier.
 */
#include "journal/JournalGaps.h"

#include "host/OutputPane.h"
#include "journal/Journal.h"
#include "text/BadgeList.h"
#include "text/BadgeListFile.h"
#include "text/FileSystem.h"
#include "text/WriterLock.h"

#include <map>

namespace hl {

namespace {

std::string ListPathOf(const std::string& outputDirectory, const std::string& listFile)
{
    return WithTrailingSeparator(outputDirectory) + listFile;
}

// The list of `path`, empty when there is none yet.
BadgeList ReadListOrNone(const std::string& path)
{
    BadgeList list;
    if (FileExists(path))
        ReadBadgeListFile(path, list);
    return list;
}

} // namespace

std::vector<JournalGap> FindJournalGaps(const std::string& outputDirectory)
{
    std::vector<JournalGap> gaps;
    if (!FileExists(JournalPath(outputDirectory)))
        return gaps;
    // The journal's entries of each character, once each (ignoring case, as
    // the lists compare them).
    std::map<std::string, BadgeList> noted;
    {
        // The block closes the journal before the lists are read; only the gathered badges are
        // needed from here on.
        Journal journal(outputDirectory, Journal::Access::Read);
        journal.ForEachEvent([&](const std::string& listFile, std::string_view badge, std::string_view, JournalHow) {
            // Tested before the map is touched, because noted[listFile] creates an entry: a
            // character with only empty badges gets none.
            if (!badge.empty())
                noted[listFile].Add(badge);
        });
    }
    for (const auto& [listFile, badges] : noted) {
        JournalGap gap{ListPathOf(outputDirectory, listFile), {}};
        const BadgeList list = ReadListOrNone(gap.listPath);
        for (const auto& badge : badges.Entries())
            if (!list.Contains(badge))
                gap.badges.push_back(badge);
        // A list that lacks nothing is left out, so the caller neither rewrites it nor reports it.
        if (!gap.badges.empty())
            gaps.push_back(std::move(gap));
    }
    return gaps;
}

size_t GapEntries(const std::vector<JournalGap>& gaps)
{
    size_t entries = 0;
    for (const auto& gap : gaps)
        entries += gap.badges.size();
    return entries;
}

std::string JournalGapsLine(size_t entries)
{
    if (entries == 0)
        return {};
    return "The journal holds " + std::to_string(entries) + (entries == 1 ? " badge" : " badges")
           + " that the characters' lists lack";
}

size_t BringJournalGapsIntoLists(const std::string& outputDirectory, OutputPane& pane, LockWaitNotice* notice)
{
    // Taken before the search and held to the end, so that another program honouring the lock
    // cannot change a list between its reading and its writing.
    WriterLock lock(WriterLock::ForOutputDirectory(outputDirectory), notice);
    size_t added = 0;
    for (const JournalGap& gap : FindJournalGaps(outputDirectory)) {
        const bool exists = FileExists(gap.listPath);
        if (exists) {
            pane.AppendOutputLine("Loading badge list " + gap.listPath);
        } else {
            std::string name = FromFsPath(ToFsPath(gap.listPath).stem());
            pane.AppendOutputLine("Starting badges for " + name);
        }
        // The whole list is read again because a gap carries only the missing entries, and the
        // file is written from this object.
        BadgeList list = ReadListOrNone(gap.listPath);
        for (const auto& badge : gap.badges) {
            if (list.Add(badge)) {
                pane.AppendOutputLine(badge);
                ++added;
            }
        }
        WriteBadgeListFile(gap.listPath, list);
        pane.AppendOutputLine("Saved badges to " + gap.listPath);
    }
    return added;
}

} // namespace hl
