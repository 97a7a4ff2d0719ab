#include "journal/JournalFill.h"

#include "badgedb/BadgeDatabase.h"
#include "badgedb/ConnectionCloser.h"
#include "chatlog/ChatLine.h"
#include "chatlog/ChatLogDirectories.h"
#include "chatlog/ChatLogFiles.h"
#include "host/CancelRequest.h"
#include "host/Directories.h"
#include "host/LinesPane.h"
#include "journal/JournalRecorder.h"
#include "lists/ListNames.h"
#include "text/FileLineReader.h"
#include "text/FileSystem.h"
#include "text/WriterLock.h"

#include <chrono>
#include <optional>

namespace hl {

namespace {

// How long the notes of the files read wait before they go into the
// journal: few commits (each one waits for the disk), little lost to a kill,
// and the lock left to the other programs most of the time.
constexpr auto WriteEvery = std::chrono::seconds(5);

} // namespace

JournalFill::JournalFill(BadgeDatabase& data, const Directories& directories) : data_(data), directories_(directories)
{
}

FillOutcome JournalFill::Fill(const ScanProgressCallback& progress, CancelRequest* cancel)
{
    FillOutcome outcome;
    const std::string outputDir = directories_.OutputDir;
    // Every chat log directory (a game account each), one after the other:
    // a character is followed only within its own account's logs.
    std::vector<std::vector<ChatLogFile>> folders;
    std::vector<ChatLogFile> files;
    for (const auto& chatLogDir : ChatLogDirectoriesOf(directories_)) {
        if (!DirectoryExists(chatLogDir))
            continue;
        outcome.directoryFound = true;
        folders.push_back(ListChatLogs(chatLogDir));
        files.insert(files.end(), folders.back().begin(), folders.back().end());
    }
    if (!outcome.directoryFound)
        return outcome;

    ScanProgress state = ScanProgress::Before(files);
    if (progress)
        progress(state);

    data_.OpenDatabase();
    ConnectionCloser closer(data_);
    LinesPane unknownIds;   // an id the database lacks is written as it stands, as the imports do
    JournalRecorder journal(outputDir);
    const auto write = [&] {
        if (!journal.HasNotes())
            return;
        WriterLock lock(WriterLock::ForOutputDirectory(outputDir), notice_);
        outcome.eventsAdded += journal.WriteAll();
    };

    std::optional<std::string> current;   // the character as the login line named it
    std::string currentPath;
    auto lastWrite = std::chrono::steady_clock::now();
    for (const auto& folder : folders) {
        current.reset();
        for (const ChatLogFile& file : folder) {
            const std::string source = FromFsPath(ToFsPath(file.path).filename());
            FileLineReader lines(file.path);
            std::string_view line;
            while (lines.NextSifted(line, ChatLineSieve)) {
                // Far longer than any line the game writes: nothing to learn.
                if (lines.LongLine())
                    continue;
                const ChatTextMeaning meaning = RecogniseChatText(ChatText(line));
                const std::string_view when = ChatLineWhen(line);
                if (meaning.login) {
                    current = std::string(*meaning.login);
                    currentPath = BadgeListPath(outputDir, *current);
                    journal.NoteCharacter(currentPath,
                                          {std::string(NameAsPlayerKnowsIt(*current)), "", "", 0, std::string(when)});
                }
                // Only dated lines of a known character: an orphan's owner
                // was the player's choice, made when it was imported.
                if (meaning.badge && current && !when.empty()) {
                    const std::string displayName = data_.LookupDisplayName(*meaning.badge, unknownIds);
                    journal.NoteEvent(currentPath, displayName, when,
                                      meaning.title ? JournalHow::Title : JournalHow::Earned, source);
                    ++outcome.events;
                }
            }
            unknownIds.ClearOutput();
            ++outcome.filesRead;
            ++state.filesDone;
            state.bytesDone += file.size;
            if (std::chrono::steady_clock::now() - lastWrite >= WriteEvery) {
                write();
                lastWrite = std::chrono::steady_clock::now();
            }
            if (progress)
                progress(state);
            if (cancel != nullptr && state.filesDone < files.size() && cancel->CancelRequested()) {
                outcome.cancelled = true;
                break;
            }
        }
        if (outcome.cancelled)
            break;
    }
    write();
    return outcome;
}

} // namespace hl
