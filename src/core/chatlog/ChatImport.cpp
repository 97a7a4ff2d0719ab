#include "chatlog/ChatImport.h"

#include "badgedb/BadgeDatabase.h"
#include "chatlog/ChatLine.h"
#include "host/Directories.h"
#include "host/EngineError.h"
#include "host/OrphanOwnerChooser.h"
#include "host/OutputPane.h"
#include "text/BadgeList.h"
#include "chatlog/ImportedLists.h"
#include "text/FileLineReader.h"
#include "text/FileSystem.h"
#include "text/TextLines.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace hl {

namespace {

// Closes the database when an import ends, normally or by an error.
class ConnectionCloser {
public:
    explicit ConnectionCloser(BadgeDatabase& data) : data_(data) {}
    ~ConnectionCloser() { data_.CloseDatabase(); }

private:
    BadgeDatabase& data_;
};

// The state of one import, from its start to its end.
class ImportRun {
public:
    ImportRun(BadgeDatabase& data, OutputPane& pane, OrphanOwnerChooser& chooser, ImportedLists& lists,
              const Directories& directories, bool carryOver)
        : data_(data), pane_(pane), chooser_(chooser), lists_(lists), outputDir_(directories.OutputDir),
          carryOver_(carryOver)
    {
    }

    // Makes `name` current from the start without a login line.
    void StartWith(const std::string& name)
    {
        current_ = name;
        currentPath_ = BadgeListPath(outputDir_, name);
        const bool found = FileExists(currentPath_);
        badgeList_ = &lists_.Load(currentPath_, /*mustExist=*/false);
        if (found)
            log_.push_back("Loading in file from lastcharacter " + currentPath_ + " : "
                           + std::to_string(badgeList_->Size()));
    }

    void ImportLines(const std::string& fileName)
    {
        FileLineReader lines(fileName);
        std::string_view line;
        // Most lines are chat, which the reader passes over unseen: a login
        // or badge line starts with 'W', 'N' or 'C', a title line ends with '.'.
        while (lines.NextSifted(line, ChatLineSieve)) {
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
            const std::string_view text = ChatText(line);
            if (auto name = LoginName(text))
                Login(*name);
            if (auto key = BadgeKey(text))
                AddBadge(*key);
            else if (auto title = TitleKey(text); title && NameFilter(*title))
                AddBadge(*title);
        }
    }

    void EndOfFile()
    {
        if (!current_)
            return;
        lists_.Save(currentPath_, *badgeList_);
        if (carryOver_)
            log_.push_back("Saved badges to " + currentPath_);
    }

    void OfferOrphans()
    {
        if (orphans_.Empty())
            return;
        const std::string directory = WithTrailingSeparator(outputDir_);
        std::optional<std::string> owner = chooser_.ChooseOrphanOwner(orphans_.Entries(), directory);
        if (owner) {
            log_.push_back("Adding orphaned badges to " + *owner);
            const std::string target = directory + std::string(TrimBlanks(FileNameForm(*owner))) + ".txt";
            // A receiver listed from a subdirectory, or whose name the file
            // name form changes, has no file here yet: it starts empty.
            BadgeList& receiver = lists_.Load(target, /*mustExist=*/false);
            for (const auto& badge : orphans_.Entries())
                receiver.Add(badge);
            lists_.Save(target, receiver);
        } else {
            log_.push_back("Canceled adding orphaned badges.");
        }
        orphans_.Clear();
    }

    void Publish() { pane_.AppendOutputLines(log_); }

    std::string CurrentInFileNameForm() const { return current_ ? FileNameForm(*current_) : std::string(); }

private:
    void Login(std::string_view name)
    {
        if (current_) {
            if (carryOver_)
                log_.push_back("Saving badgelist " + currentPath_);
            lists_.Save(currentPath_, *badgeList_);
        }
        current_ = std::string(name);
        currentPath_ = BadgeListPath(outputDir_, name);
        log_.push_back("Starting badges for " + std::string(name));
        const bool found = FileExists(currentPath_);
        badgeList_ = &lists_.Load(currentPath_, /*mustExist=*/false);
        if (found && carryOver_)
            log_.push_back("Loading badge list " + currentPath_);
    }

    void AddBadge(std::string_view key)
    {
        std::string displayName = data_.LookupDisplayName(key, pane_);
        (current_ ? *badgeList_ : orphans_).Add(displayName);
        log_.emplace_back(key);
    }

    BadgeDatabase& data_;
    OutputPane& pane_;
    OrphanOwnerChooser& chooser_;
    ImportedLists& lists_;
    const std::string outputDir_;
    const bool carryOver_;

    std::optional<std::string> current_;
    std::string currentPath_;
    BadgeList* badgeList_ = nullptr;   // the current character's list, kept in lists_
    BadgeList orphans_;
    std::vector<std::string> log_;
};

} // namespace

ChatImport::ChatImport(BadgeDatabase& data, OutputPane& pane, OrphanOwnerChooser& chooser, const Directories& directories)
    : data_(data), pane_(pane), chooser_(chooser), directories_(directories)
{
}

void ChatImport::ParseChatFile(const std::string& fileName)
{
    pane_.ClearOutput();
    data_.OpenDatabase();
    ConnectionCloser closer(data_);
    ImportRun run(data_, pane_, chooser_, lists_, directories_, /*carryOver=*/false);
    run.ImportLines(fileName);
    run.EndOfFile();
    run.OfferOrphans();
    run.Publish();
}

std::string ChatImport::ParseChatLog(const std::string& fileName, const std::string& hero, bool offerOrphans)
{
    ImportRun run(data_, pane_, chooser_, lists_, directories_, /*carryOver=*/true);
    if (!hero.empty())
        run.StartWith(hero);
    if (!FileExists(fileName))
        return run.CurrentInFileNameForm();
    data_.OpenDatabase();
    ConnectionCloser closer(data_);
    run.ImportLines(fileName);
    run.EndOfFile();
    if (offerOrphans)
        run.OfferOrphans();
    run.Publish();
    return run.CurrentInFileNameForm();
}

} // namespace hl
