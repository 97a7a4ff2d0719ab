#include "tracker/TrackerExport.h"

#include "badgedb/BadgeDatabase.h"
#include "badgedb/ConnectionCloser.h"
#include "host/Directories.h"
#include "host/EngineError.h"
#include "host/OutputPane.h"
#include "lists/ImportTally.h"
#include "text/BadgeList.h"
#include "text/FileSystem.h"
#include "text/TextLines.h"
#include "tracker/ExportedCharacters.h"
#include "tracker/Gzip.h"
#include "tracker/TrackerBadges.h"
#include "tracker/TrackerFile.h"
#include "tracker/TrackerText.h"

#include <algorithm>

namespace hl {

namespace {

bool EndsWithGz(const std::string& fileName)
{
    if (fileName.size() < 3)
        return false;
    const std::string end = FoldCase(fileName.substr(fileName.size() - 3));
    return end == ".gz";
}

// The tracker's origin of a character: only its own two words pass; a build
// save file's origin ("Natural", "Science", ...) is none of them.
std::string TrackerOrigin(const std::string& origin)
{
    const std::string folded = FoldCase(origin);
    return folded == "primal" || folded == "praetorian" ? folded : std::string();
}

// The characters named in `names` (all when empty), each once, in the order
// the lists are listed.
std::vector<ExportedCharacter> Chosen(std::vector<ExportedCharacter> all, const std::vector<std::string>& names)
{
    if (names.empty())
        return all;
    std::vector<bool> taken(all.size(), false);
    for (const auto& name : names) {
        const std::string folded = FoldCase(name);
        bool found = false;
        for (size_t i = 0; i < all.size(); ++i) {
            if (FoldCase(all[i].listName) == folded || FoldCase(all[i].printedName) == folded) {
                taken[i] = true;
                found = true;
            }
        }
        if (!found)
            throw EngineError("No badge list of a character \"" + name + "\" in the output directory");
    }
    std::vector<ExportedCharacter> chosen;
    for (size_t i = 0; i < all.size(); ++i)
        if (taken[i])
            chosen.push_back(std::move(all[i]));
    return chosen;
}

} // namespace

TrackerExport::TrackerExport(BadgeDatabase& data, OutputPane& pane, const Directories& directories)
    : data_(data), pane_(pane), directories_(directories)
{
}

TrackerExport::Result TrackerExport::ExportFile(const std::string& fileName, const std::vector<std::string>& characters)
{
    pane_.ClearOutput();
    return Write(fileName, Chosen(CharactersForExport(directories_.OutputDir), characters));
}

TrackerExport::Result TrackerExport::ExportListFiles(const std::string& fileName,
                                                     const std::vector<std::string>& listPaths)
{
    pane_.ClearOutput();
    std::vector<ExportedCharacter> all = CharactersForExport(directories_.OutputDir);
    if (listPaths.empty())
        return Write(fileName, all);
    std::vector<ExportedCharacter> chosen;
    for (auto& character : all)
        if (std::find(listPaths.begin(), listPaths.end(), character.path) != listPaths.end())
            chosen.push_back(std::move(character));
    if (chosen.size() < listPaths.size())
        for (const auto& path : listPaths)
            if (std::none_of(chosen.begin(), chosen.end(), [&](const auto& c) { return c.path == path; }))
                throw EngineError("No badge list " + QuotedPath(path) + " in the output directory");
    return Write(fileName, chosen);
}

TrackerExport::Result TrackerExport::Write(const std::string& fileName, const std::vector<ExportedCharacter>& chosen)
{
    if (chosen.empty())
        throw EngineError("No badge list in the output directory to export");
    if (IsNoRegularFile(fileName))
        throw EngineError("Unable to create file " + QuotedPath(fileName) + ": it is no regular file");

    data_.OpenDatabase();
    ConnectionCloser closer(data_);
    const TrackerBadges badges(data_);

    Result result;
    std::vector<std::string> log;
    TrackerExportWriter writer(TrackerTimeNow());
    std::string content;
    // Each key once per character, however many entries give it: the
    // number of the character that last had it.
    std::vector<size_t> lastHolder(badges.KeyCount(), 0);
    // Each key's JSON, made when first met.
    std::vector<std::string> entries(badges.KeyCount());
    for (const ExportedCharacter& character : chosen) {
        ReadWholeFile(character.path, content);
        TrackerCharacter fields;
        // A name in the game's old coding goes out as what it shows.
        fields.name = IsValidUtf8(character.printedName) ? character.printedName
                                                          : Windows1252AsUtf8(character.printedName);
        fields.archetypeKey = TrackerArchetypeKey(character.archetype);
        // What the journal knows of the character, never a guess.
        fields.origin = character.world.empty() ? TrackerOrigin(character.origin) : character.world;
        fields.morality = character.morality;
        fields.sex = character.sex;
        fields.server = character.server;
        writer.StartCharacter(fields);
        const size_t holder = result.characters + 1;
        size_t ownedKeys = 0;
        size_t withoutKey = 0;
        LineSplitter lines(content);
        std::string_view line;
        while (lines.Next(line)) {
            const std::string_view entry = TrimBlanks(line);
            if (entry.empty())
                continue;
            const int key = badges.KeyIndexOf(entry);
            if (key < 0) {
                ++withoutKey;
                log.push_back(fields.name + ": no badge key for \"" + std::string(entry) + "\"");
                continue;
            }
            if (lastHolder[static_cast<size_t>(key)] != holder) {
                lastHolder[static_cast<size_t>(key)] = holder;
                std::string& owned = entries[static_cast<size_t>(key)];
                if (owned.empty())
                    owned = TrackerExportWriter::OwnedEntry(badges.Key(key));
                writer.AddOwnedEntry(owned);
                ++ownedKeys;
            }
        }
        writer.EndCharacter();
        log.push_back(fields.name + ": " + CountOf(ownedKeys, "badge", "badges") + ", "
                      + CountOf(withoutKey, "entry", "entries") + " without a badge key");
        ++result.characters;
        // The file is one string: room for every character, guessed from
        // the first, is made once, rather than the text copied into fresh
        // memory at every doubling of a string of megabytes.
        if (result.characters == 1)
            writer.Reserve(writer.Size() + writer.Size() * chosen.size() * 5 / 4);
        result.badges += ownedKeys;
        result.withoutKey += withoutKey;
    }
    const std::string text = writer.Finish();
    // What an export killed in the middle of its write left beside the file.
    RemoveTemporaryFilesOfEndedWriters(FromFsPath(ToFsPath(fileName).parent_path()));
    if (EndsWithGz(fileName))
        WriteFileAtomically(fileName, Gzip(text));
    else
        WriteFileAtomically(fileName, text);
    log.push_back("Exported " + CountOf(result.characters, "character", "characters") + " with "
                  + CountOf(result.badges, "badge", "badges") + " to " + QuotedPath(fileName) + "; "
                  + CountOf(result.withoutKey, "entry", "entries") + " without a badge key");
    pane_.AppendOutputLines(log);
    return result;
}

} // namespace hl
