#include "import/ChatImport.h"

#include "badgedb/BadgeDatabase.h"
#include "badgedb/ConnectionCloser.h"
#include "lists/CharacterFiles.h"
#include "chatlog/ChatLine.h"
#include "lists/ListNames.h"
#include "host/Directories.h"
#include "host/EngineError.h"
#include "host/OrphanOwnerChooser.h"
#include "host/OutputPane.h"
#include "lists/ImportTally.h"
#include "journal/JournalEvent.h"
#include "text/BadgeList.h"
#include "lists/ImportedLists.h"
#include "text/FileLineReader.h"
#include "text/FileSystem.h"
#include "text/TextLines.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace hl {

namespace {

// The state of one import, from its start to its end.
class ImportRun {
public:
    ImportRun(BadgeDatabase& data, OutputPane& pane, OrphanOwnerChooser& chooser, ImportedLists& lists,
              std::optional<WriterLock>& lock, const Directories& directories, bool carryOver, ImportTally* tally,
              JournalRecorder& journal)
        : data_(data), pane_(pane), chooser_(chooser), lists_(lists), lock_(lock), outputDir_(directories.OutputDir),
          carryOver_(carryOver), tally_(tally), journal_(journal)
    {
    }

    // Makes `name` current from the start without a login line.
    void StartWith(const std::string& name)
    {
        current_ = name;
        currentPath_ = BadgeListPath(outputDir_, name);
        const bool found = MakeCurrent(currentPath_);
        if (found)
            log_.push_back("Loading in file from lastcharacter " + currentPath_ + " : "
                           + std::to_string(badgeList_->Size()));
    }

    void ImportLines(const std::string& fileName, FileLineReader& lines, ChatImport::UnendedLastLine unended)
    {
        source_ = FromFsPath(ToFsPath(fileName).filename());
        std::string_view line;
        // Most lines are chat, which the reader passes over unseen: a login
        // or badge line starts with 'W', 'N' or 'C', a title line ends with '.'.
        while (lines.NextSifted(line, ChatLineSieve)) {
            if (unended == ChatImport::UnendedLastLine::Leave && lines.LineUnended())
                break;
            if (lines.LongLine()) {
                // Far longer than any line the game writes: passed over
                // unless it may be a line that counts, which is refused
                // rather than held in memory.
                if (MayBeRecognisedLine(lines.LongLineHead(), lines.LongLineTail()))
                    throw EngineError("Unable to open file \"" + fileName + "\": line "
                                      + std::to_string(lines.LineNumber()) + " is longer than "
                                      + std::to_string(FileLineReader::DefaultLongLine)
                                      + " bytes");
                continue;
            }
            const ChatTextMeaning meaning = RecogniseChatText(ChatText(line));
            if (meaning.login)
                Login(*meaning.login, ChatLineWhen(line));
            if (meaning.badge)
                AddBadge(*meaning.badge, ChatLineWhen(line),
                         meaning.title ? JournalHow::Title : JournalHow::Earned);
        }
    }

    // The current character's list is written when the action saves its
    // lists (the parse saves them here, the scan once all files are read).
    void EndOfFile()
    {
        if (!current_)
            return;
        if (carryOver_)
            log_.push_back("Saved badges to " + currentPath_);
    }

    void OfferOrphans()
    {
        if (orphans_.Empty())
            return;
        const std::string directory = WithTrailingSeparator(outputDir_);
        // The player may leave the chooser open for minutes: the lists are
        // saved and other programs may import meanwhile.
        lists_.SaveChanged();
        if (lock_)
            lock_->Release();
        std::optional<std::string> owner = chooser_.ChooseOrphanOwner(orphans_.Entries(), directory);
        if (owner) {
            log_.push_back("Adding orphaned badges to " + *owner);
            if (lock_)
                lock_->Acquire();
            lists_.BeginAction();
            // Read afresh: another program may have changed it while the
            // chooser was open.
            ImportedLists::ListFile& receiver = lists_.Load(OrphanReceiverPath(directory, *owner));
            lists_.WillSave(receiver);
            for (const auto& badge : orphans_.Entries()) {
                const bool added = receiver.list.Add(badge);
                if (tally_)
                    tally_->Badge(*owner, added);
            }
            // Each orphan keeps the time and kind of the lines it came from.
            for (auto& note : orphanNotes_)
                journal_.NoteEvent(OrphanReceiverPath(directory, *owner), note.badge, note.when, note.how, source_);
            lists_.SaveChanged();
        } else {
            log_.push_back("Canceled adding orphaned badges.");
        }
        orphans_.Clear();
        orphanNotes_.clear();
    }

    void Publish() { pane_.AppendOutputLines(log_); }

    std::string CurrentInFileNameForm() const { return current_ ? FileNameForm(*current_) : std::string(); }

private:
    // Makes the list at `path` the current one, to be written when the
    // action saves its lists. Returns whether its file was found (or is one
    // that this action writes).
    bool MakeCurrent(const std::string& path)
    {
        ImportedLists::ListFile& file = lists_.Load(path, /*mustExist=*/false);
        const bool found = file.found;
        lists_.WillSave(file);
        badgeList_ = &file.list;
        return found;
    }

    void Login(std::string_view name, std::string_view when)
    {
        if (current_ && carryOver_)
            log_.push_back("Saving badgelist " + currentPath_);
        current_ = std::string(name);
        currentPath_ = BadgeListPath(outputDir_, name);
        log_.push_back("Starting badges for " + std::string(name));
        const bool found = MakeCurrent(currentPath_);
        if (found && carryOver_)
            log_.push_back("Loading badge list " + currentPath_);
        journal_.NoteCharacter(currentPath_, {std::string(NameAsPlayerKnowsIt(name)), "", "", 0, std::string(when)});
    }

    void AddBadge(std::string_view key, std::string_view when, JournalHow how)
    {
        bool unknown = false;
        std::string displayName = data_.LookupDisplayName(key, pane_, &unknown);
        if (current_)
            journal_.NoteEvent(currentPath_, displayName, when, how, source_);
        else
            orphanNotes_.push_back({displayName, std::string(when), how});
        const bool added = (current_ ? *badgeList_ : orphans_).Add(displayName);
        // An unknown id counts as such alone; an orphan counts when it finds
        // its owner.
        if (tally_ && unknown)
            tally_->UnknownId();
        else if (tally_ && current_)
            tally_->Badge(*current_, added);
        log_.emplace_back(key);
    }

    BadgeDatabase& data_;
    OutputPane& pane_;
    OrphanOwnerChooser& chooser_;
    ImportedLists& lists_;
    std::optional<WriterLock>& lock_;   // empty when the output directory has none
    const std::string outputDir_;
    const bool carryOver_;
    ImportTally* tally_;
    JournalRecorder& journal_;

    // What the journal is told of an orphan.
    struct OrphanNote {
        std::string badge;
        std::string when;
        JournalHow how;
    };
    std::string source_;   // the name of the file read

    std::optional<std::string> current_;
    std::string currentPath_;
    BadgeList* badgeList_ = nullptr;   // the current character's list, kept in lists_
    BadgeList orphans_;
    std::vector<OrphanNote> orphanNotes_;
    std::vector<std::string> log_;
};

} // namespace

ChatImport::ChatImport(BadgeDatabase& data, OutputPane& pane, OrphanOwnerChooser& chooser, const Directories& directories)
    : data_(data), pane_(pane), chooser_(chooser), directories_(directories), journal_(directories.OutputDir)
{
    journal_.SetPane(&pane_);
    lists_.SetSavedObserver([this](const std::vector<std::string>& paths) { journal_.ListsSaved(paths); });
}

void ChatImport::RunAction(const std::function<void()>& action)
{
    if (actionDepth_ > 0) {
        action();
        return;
    }
    // Ends the action however it ends: the lock is released, and the database
    // closed when an import inside left it open for the next one.
    struct ActionEnd {
        ChatImport& self;
        ~ActionEnd()
        {
            // Notes of lists that could not be saved go with them.
            self.journal_.EndAction();
            if (self.journal_.TakeFailed() && self.tally_)
                self.tally_->JournalNotWritten();
            self.lock_.reset();
            self.actionDepth_ = 0;
            if (self.closeDatabaseAtEnd_)
                self.data_.CloseDatabase();
            self.closeDatabaseAtEnd_ = false;
        }
    };
    lock_.emplace(WriterLock::ForOutputDirectory(directories_.OutputDir), notice_);
    ActionEnd end{*this};
    journal_.SetOutputDirectory(directories_.OutputDir);
    actionDepth_ = 1;
    lists_.BeginAction();
    try {
        action();
    } catch (...) {
        // What was imported before the error is kept; a list that cannot be
        // written either is no news beside the error itself.
        try {
            lists_.SaveChanged();
        } catch (const EngineError&) {
        }
        throw;
    }
    lists_.SaveChanged();
}

void ChatImport::SaveChangedLists() { lists_.SaveChanged(); }

void ChatImport::ParseChatFile(const std::string& fileName)
{
    pane_.ClearOutput();
    RunAction([&] {
        data_.OpenDatabase();
        ConnectionCloser closer(data_);
        ImportRun run(data_, pane_, chooser_, lists_, lock_, directories_, /*carryOver=*/false, tally_, journal_);
        FileLineReader lines(fileName);
        run.ImportLines(fileName, lines, UnendedLastLine::Read);
        run.EndOfFile();
        lists_.SaveChanged();
        run.OfferOrphans();
        run.Publish();
    });
}

std::string ChatImport::ParseChatLog(const std::string& fileName, const std::string& hero, bool offerOrphans,
                                     UnendedLastLine unended)
{
    // A missing file is passed over: nothing is read or written. Inside an
    // action (a scan's files) the open itself tells: the file is looked for
    // only when it cannot be opened, and then opened again where it always
    // was, to fail with the same error.
    const auto passedOver = [&] { return hero.empty() ? std::string() : FileNameForm(hero); };
    const bool joined = actionDepth_ > 0;
    std::optional<FileLineReader> lines;
    if (joined) {
        try {
            lines.emplace(fileName);
        } catch (const EngineError&) {
            if (!FileExists(fileName))
                return passedOver();
        }
    } else if (!FileExists(fileName)) {
        return passedOver();
    }
    std::string current;
    RunAction([&] {
        ImportRun run(data_, pane_, chooser_, lists_, lock_, directories_, /*carryOver=*/true, tally_, journal_);
        if (!hero.empty())
            run.StartWith(hero);
        data_.OpenDatabase();
        // One connection for all the files of an action; a lone import
        // closes it at its end.
        std::optional<ConnectionCloser> closer;
        if (joined)
            closeDatabaseAtEnd_ = true;
        else
            closer.emplace(data_);
        if (!lines)
            lines.emplace(fileName);
        run.ImportLines(fileName, *lines, unended);
        run.EndOfFile();
        if (offerOrphans)
            run.OfferOrphans();
        run.Publish();
        current = run.CurrentInFileNameForm();
    });
    return current;
}

} // namespace hl
