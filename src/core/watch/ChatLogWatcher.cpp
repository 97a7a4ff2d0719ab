#include "watch/ChatLogWatcher.h"

#include "import/ChatImport.h"
#include "chatlog/ChatLine.h"
#include "chatlog/ChatLogFiles.h"
#include "chatlog/ScanPosition.h"
#include "host/EngineError.h"
#include "host/LinesPane.h"
#include "host/OrphanOwnerChooser.h"
#include "host/WatchHost.h"
#include "settings/IniImage.h"
#include "settings/SettingsStore.h"
#include "text/BadgeList.h"
#include "text/FileSystem.h"
#include "journal/Journal.h"
#include "text/WriterLock.h"

namespace hl {

namespace {

// The catch-up imports as the scan does, which never offers orphans.
class NoOrphanOffers : public OrphanOwnerChooser {
public:
    std::optional<std::string> ChooseOrphanOwner(const std::vector<std::string>&, const std::string&) override
    {
        return std::nullopt;
    }
};

// Where the problem of a missing chat log directory lies (no list's path
// can be empty).
const std::string ChatLogDirectoryPlace;

bool SameFields(const LogDate& a, const LogDate& b)
{
    return a.Year == b.Year && a.Month == b.Month && a.Day == b.Day;
}

} // namespace

ChatLogWatcher::ChatLogWatcher(const Directories& directories, SettingsStore& settings, BadgeDatabase& data,
                               WatchHost& host, const std::optional<std::string>& folder)
    : directories_(directories), folder_(folder.value_or(directories.ChatLogDir)), settings_(settings), data_(data),
      host_(host), live_(directories.OutputDir, data), problems_(host)
{
}

ScanPosition ChatLogWatcher::ReadFolderPosition() const
{
    const IniImage image = settings_.ReadSettingsImage();
    return FolderScanPosition(image, OwnKeysDirectory(image, directories_.ChatLogDir), folder_).position;
}

void ChatLogWatcher::WriteFolderPosition(const ScanPosition& position)
{
    settings_.ChangeSettings([&](IniImage& image) {
        SetFolderScanPosition(image, OwnKeysDirectory(image, directories_.ChatLogDir), folder_, position);
    });
}

ChatLogWatcher::~ChatLogWatcher() = default;

std::vector<ChatLogWatcher::ChatLogName> ChatLogWatcher::ListDatedChatLogs() const
{
    std::vector<ChatLogFile> listed;
    try {
        listed = ListChatLogs(folder_);
    } catch (const EngineError&) {
        return {};   // a directory briefly missing is looked at again later
    }
    std::vector<ChatLogName> files;
    for (auto& log : listed) {
        ChatLogName file;
        file.path = std::move(log.path);
        file.sortKey = std::move(log.sortKey);
        // The game names its logs by date; a file without one is not followed.
        try {
            file.date = LogDateFromPath(file.path);
            CalendarDay(file.date);
        } catch (const EngineError&) {
            continue;
        }
        files.push_back(std::move(file));
    }
    return files;
}

void ChatLogWatcher::Start()
{
    TakeNewLines(true);
}

void ChatLogWatcher::CatchUp(const std::vector<ChatLogName>& files)
{
    const ScanPosition stored = ReadFolderPosition();
    std::string hero = stored.hero;
    // The file the scan or watcher before read last starts again as it
    // started then (a character carried over midnight included).
    size_t readLast = files.size();
    for (size_t i = 0; i < files.size(); ++i)
        if (SameFields(files[i].date, stored.date))
            readLast = i;
    LinesPane scratch;
    NoOrphanOffers noOffers;
    ChatImport import(data_, scratch, noOffers, directories_);
    import.SetLockWaitNotice(notice_);
    for (size_t i = 0; i + 1 < files.size(); ++i) {
        const ChatLogName& file = files[i];
        hero = FileStartHero(stored, file.date, i == readLast, std::move(hero));
        if (stored.date <= file.date) {
            hero = import.ParseChatLog(file.path, hero, /*offerOrphans=*/false);
            host_.WatchLine("Read in " + file.path, WatchLineKind::Notice);
        }
    }
    const ChatLogName& newest = files.back();
    // The newest file is read from its start as the scan would: with the
    // carried character when it is newer than the stored date, as it was
    // started before when it is of that date, else from no character.
    if (stored.date <= newest.date)
        hero = FileStartHero(stored, newest.date, files.size() - 1 == readLast, std::move(hero));
    else
        hero.clear();
    Follow(newest, hero);
}

void ChatLogWatcher::Follow(const ChatLogName& file, const std::string& hero)
{
    followed_.emplace(Followed{file, ChatLogTail(file.path, ChatLineSieve), hero});
    live_.StartWith(hero);
    live_.SetSourceFile(file.path);
    // Said once for a file, also when a failed wake-up follows it again.
    if (announcedFile_ == file.path)
        return;
    announcedFile_ = file.path;
    host_.WatchLine("Watching " + file.path, WatchLineKind::Following);
}

void ChatLogWatcher::TakeNewLines(bool lookForNewFiles)
{
    std::unique_lock<std::mutex> turn;
    if (turns_)
        turn = std::unique_lock<std::mutex>(*turns_);
    // Nothing of a wake-up counts as taken unless all of it was saved.
    const std::optional<Followed> followedBefore = followed_;
    const LiveImport liveBefore = live_;
    try {
        if (lookForNewFiles || !followed_) {
            directoryMissing_ = !DirectoryExists(folder_);
            if (directoryMissing_) {
                const std::string shown = QuotedPath(folder_);
                if (folder_.empty())
                    problems_.Raise(ChatLogDirectoryPlace, "No chat log directory is set");
                else
                    problems_.Raise(ChatLogDirectoryPlace, "The chat log directory " + shown + " is missing",
                                    "The chat log directory " + shown + " is back");
                ReportStatus();
                return;
            }
            problems_.Clear(ChatLogDirectoryPlace);
            const std::vector<ChatLogName> files = ListDatedChatLogs();
            if (!followed_) {
                if (files.empty()) {
                    ReportStatus();
                    return;
                }
                CatchUp(files);
            } else {
                std::vector<ChatLogName> newer;
                for (const auto& file : files)
                    if (file.sortKey > followed_->name.sortKey)
                        newer.push_back(file);
                if (!newer.empty()) {
                    // A new day or a new game session: the old file is
                    // finished. A last line without its line break stays
                    // out: the game never finished it.
                    ReadFollowed();
                    for (size_t i = 0; i < newer.size(); ++i) {
                        Follow(newer[i], live_.CurrentInFileNameForm());
                        if (i + 1 < newer.size())
                            ReadFollowed();
                    }
                }
            }
        }
        ReadFollowed();
        StoreScanPosition();
    } catch (...) {
        followed_ = followedBefore;
        live_ = liveBefore;
        throw;
    }
    ReportStatus();
}

void ChatLogWatcher::ReadFollowed()
{
    ChatLogTail::Reading reading = followed_->tail.ReadAppended();
    if (!reading.restarted && reading.lines.empty() && !live_.Pending())
        return;
    // One writer at a time: the lists of this batch are read, changed and
    // written under the output directory's lock, as an import's are.
    WriterLock lock(WriterLock::ForOutputDirectory(directories_.OutputDir), notice_);
    if (reading.restarted) {
        // Shrunk or replaced: read again from the start, with the character
        // the file started with. Badges already in a list stay there once.
        live_.StartWith(followed_->startHero);
        host_.WatchLine("Reading " + followed_->name.path + " again from its start", WatchLineKind::Notice);
    }
    for (const auto& line : reading.lines)
        live_.TakeLine(line);
    if (live_.Pending())
        Report(live_.Save());
}

void ChatLogWatcher::Report(const LiveImport::Saved& saved)
{
    for (const auto& line : saved.report)
        host_.WatchLine(line.text, line.kind);
    for (const auto& [path, message] : saved.held)
        problems_.Raise(path, message + ": its new badges are kept and tried again",
                        "The kept badges are saved to " + QuotedPath(path));
    for (const auto& path : saved.released)
        problems_.Clear(path);
    // The journal's problem is said once, until it is written again (its
    // path is no list's).
    const std::string journalPlace = JournalPath(directories_.OutputDir);
    if (!saved.journalProblem.empty())
        problems_.Raise(journalPlace, "Journal not written: " + saved.journalProblem, "The journal is written again");
    else
        problems_.Clear(journalPlace);
}

void ChatLogWatcher::StoreScanPosition()
{
    if (!followed_)
        return;
    const LogDate& date = followed_->name.date;
    const std::string hero = live_.CurrentInFileNameForm();
    const std::string& startHero = followed_->startHero;
    // A name holding a NUL byte cannot be stored (the settings file would be
    // no text any more): the keys stay where they were, so a later scan reads
    // from there again.
    if (HoldsNul(hero))
        return;
    // Most wake-ups bring chat and no change of day or character: the file
    // is not even read then.
    if (storedPosition_ && SameFields(storedPosition_->date, date) && storedPosition_->hero == hero
        && storedPosition_->startHero == startHero)
        return;
    const ScanPosition stored = ReadFolderPosition();
    // No character (none logged in yet) never makes the settings forget one.
    const std::string heroToStore = hero.empty() ? stored.hero : hero;
    if (!SameFields(stored.date, date) || stored.hero != heroToStore || stored.startHero != startHero)
        WriteFolderPosition({date, heroToStore, startHero});
    storedPosition_ = ScanPosition{date, hero, startHero};
}

std::string ChatLogWatcher::WatchedFile() const { return followed_ ? followed_->name.path : std::string(); }

std::string ChatLogWatcher::CurrentCharacter() const
{
    return std::string(NameAsPlayerKnowsIt(live_.Current().value_or(std::string())));
}

void ChatLogWatcher::ReportStatus()
{
    // While the directory is missing no file is named: it may not come back.
    std::pair<std::string, std::string> status(directoryMissing_ ? std::string() : WatchedFile(),
                                               CurrentCharacter());
    if (reportedStatus_ == status)
        return;
    reportedStatus_ = status;
    host_.WatchStatus(status.first, status.second);
}

void ChatLogWatcher::GiveAwayOrphans(OrphanOwnerChooser& chooser)
{
    if (live_.Orphans().Empty())
        return;
    // The player may take minutes to choose: no lock is held meanwhile.
    const std::optional<std::string> owner =
        chooser.ChooseOrphanOwner(live_.Orphans().Entries(), WithTrailingSeparator(directories_.OutputDir));
    WriterLock lock(WriterLock::ForOutputDirectory(directories_.OutputDir), notice_);
    host_.WatchLine(live_.GiveOrphansTo(owner), WatchLineKind::Notice);
}

} // namespace hl
