// honorledger-cli history [CHARACTER] [--csv]: when each badge came, from the
// journal beside the lists: one row per event, sorted by time, undated rows
// last. history --fill: the journal filled from every chat log of the chat
// log directory (no list and no scan key written); Ctrl+C stops it after
// the file under way, keeping what it recorded.
#include "commands/Commands.h"

#include "CliSession.h"
#include "TerminalProgress.h"

#include "host/CancelRequest.h"
#include "journal/JournalCharacters.h"
#include "journal/JournalFill.h"
#include "journal/JournalGaps.h"
#include "journal/JournalHistory.h"
#include "text/Csv.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <memory>

namespace hl::cli {

namespace {

// Registers the history command, which either prints the journal's badge events as a table or CSV,
// fills the journal from chat logs, or brings journal badges into the lists. The callback picks
// one of these and returns before the next. For the fill, an InterruptCancel routes SIGINT and
// SIGTERM to a handler that only sets this flag, and the fill asks for it through CancelRequest.
// The flag is file-wide because a signal handler receives no object to work on.
std::atomic<bool> fillStopRequested{false};

// A handler may interrupt the program at any point, so it does no more than set the flag; printing
// or allocating here would not be signal safe. Both signals mean the same, so the number is
// ignored.
extern "C" void RequestFillStop(int) { fillStopRequested.store(true); }

// Holds the signal handlers for its own lifetime. Use one at a time: a second would clear the
// shared flag and lose a stop already requested.
class InterruptCancel : public CancelRequest {
public:
    InterruptCancel()
    {
        // Cleared before the handlers go in, so that a Ctrl+C arriving just after them is not
        // wiped out.
        fillStopRequested.store(false);
        previousInt_ = std::signal(SIGINT, RequestFillStop);
        previousTerm_ = std::signal(SIGTERM, RequestFillStop);
    }
    ~InterruptCancel()
    {
        // Puts back what was there before, so that Ctrl+C after a fill acts as it did earlier.
        std::signal(SIGINT, previousInt_);
        std::signal(SIGTERM, previousTerm_);
    }
    // A copy would restore the old handlers when it died, while the original still counted on its
    // own.
    InterruptCancel(const InterruptCancel&) = delete;
    InterruptCancel& operator=(const InterruptCancel&) = delete;
    bool CancelRequested() override { return fillStopRequested.load(); }

private:
    void (*previousInt_)(int) = nullptr;
    void (*previousTerm_)(int) = nullptr;
};

// The rows as a table with columns padded to their widest cell.
std::vector<std::string> HistoryLines(const CsvTable& table)
{
    // One width for each header cell; a row must not have more cells than the header, or the
    // indexing below runs past the end.
    std::vector<size_t> widths(table.header.size(), 0);
    const auto measure = [&](const std::vector<std::string>& cells) {
        for (size_t i = 0; i < cells.size(); ++i)
            widths[i] = std::max(widths[i], cells[i].size());
    };
    measure(table.header);
    for (const auto& row : table.rows)
        measure(row);
    const auto line = [&](const std::vector<std::string>& cells) {
        std::string text;
        for (size_t i = 0; i < cells.size(); ++i) {
            if (i)
                text += "  ";
            text += cells[i];
            // The last cell gets no padding, so lines carry no trailing blanks. With a widest cell
            // of 10, a 4-character one gets 6 blanks, and after the 2 separating blanks the next
            // column starts at offset 12 on each line.
            if (i + 1 < cells.size())
                text += std::string(widths[i] - cells[i].size(), ' ');
        }
        return text;
    };
    std::vector<std::string> lines{line(table.header)};
    for (const auto& row : table.rows)
        lines.push_back(line(row));
    return lines;
}

} // namespace

void AddHistoryCommand(CLI::App& app, CliSession& session, int& status)
{
    auto* cmd = app.add_subcommand("history", "When each badge came, from the journal beside the badge lists");
    struct Options {
        std::string character;
        bool csv = false;
        bool fill = false;
        bool toLists = false;
    };
    // Shared with the callback, which runs after this function has returned; CLI11 writes the
    // parsed values into the same object.
    auto options = std::make_shared<Options>();
    cmd->add_option("CHARACTER", options->character, "Only this character (its list's name or its name in the game)");
    cmd->add_flag("--csv", options->csv, "Print the history as CSV (Character,Date,Badge,Type,How)");
    cmd->add_flag("--fill", options->fill, "Fill the journal from every chat log of every chat log directory");
    cmd->add_flag("--to-lists", options->toLists,
                  "Bring the badges of the journal that their characters' lists lack into the lists");
    cmd->callback([&session, &status, options] {
        status = session.Run([&] {
            const std::string& character = options->character;
            const bool csv = options->csv;
            if (options->toLists) {
                // Options that do not go together are refused before anything is written.
                if (!character.empty() || csv || options->fill)
                    throw CliUsageError("history --to-lists takes no character, no --csv and no --fill");
                BringJournalGapsIntoLists(session.directories.OutputDir, session.pane, &session.lockWaitNotice);
                return;
            }
            if (options->fill) {
                if (!character.empty() || csv)
                    throw CliUsageError("history --fill takes no character and no --csv");
                JournalFill filler(session.data, session.directories);
                filler.SetLockWaitNotice(&session.lockWaitNotice);
                TerminalProgress progress("Filling the journal");
                // Created before the fill starts and kept until this branch returns.
                InterruptCancel cancel;
                const FillOutcome outcome = filler.Fill(progress.Callback(), &cancel);
                // A missing directory is reported as a plain line and not thrown as a usage error.
                if (!outcome.directoryFound) {
                    session.pane.AppendOutputLine("No chat log directory: nothing to fill from");
                    return;
                }
                session.pane.AppendOutputLine("Read " + std::to_string(outcome.filesRead) + " chat logs: "
                                              + std::to_string(outcome.events) + " dated badge and title lines, "
                                              + std::to_string(outcome.eventsAdded) + " new to the journal");
                // Printed after the counts, which a cancelled fill still reports.
                if (outcome.cancelled)
                    session.pane.AppendOutputLine("Fill cancelled");
                const std::string gapsLine = JournalGapsLine(GapEntries(FindJournalGaps(session.directories.OutputDir)));
                if (!gapsLine.empty())
                    session.pane.AppendOutputLine(gapsLine + ": history --to-lists brings them in");
                return;
            }
            // Left empty when no character is named, so that the history is not narrowed to one
            // list.
            std::optional<std::string> listFile;
            if (!character.empty()) {
                listFile = FindJournalCharacter(ReadJournalCharacters(session.directories.OutputDir), character);
                if (!listFile)
                    throw CliUsageError("No character \"" + character + "\" in the journal");
            }
            const CsvTable table = HistoryTable(ReadHistory(session.data, session.directories.OutputDir, listFile));
            if (csv)
                session.rawOutput = CsvText(table);
            else
                session.pane.AppendOutputLines(HistoryLines(table));
        });
    });
}

} // namespace hl::cli
