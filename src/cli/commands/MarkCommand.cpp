// honorledger-cli mark LIST BADGE... and unmark LIST BADGE...: badges added
// to a character's list by hand, or taken out of it (a badge by key, display
// name or any of its names, letter case ignored; unmark also takes a list
// entry the database does not know). One write of the list, each mark
// noted in the journal with how "by hand". A name that names nothing: status
// 2 and nothing written.
#include "commands/Commands.h"

#include "CliSession.h"

#include "badges/BadgeBook.h"
#include "badges/CharacterBadges.h"
#include "badges/CharacterRecord.h"
#include "badges/HandMarks.h"

namespace hl::cli {

namespace {

void AddMarking(CLI::App& app, CliSession& session, int& status, bool mark)
{
    auto* cmd = app.add_subcommand(mark ? "mark" : "unmark",
                                   mark ? "Add badges to a character's list by hand"
                                        : "Take badges out of a character's list");
    auto list = std::make_shared<std::string>();
    auto names = std::make_shared<std::vector<std::string>>();
    cmd->add_option("LIST", *list, "The character's badge list file")->required();
    cmd->add_option("BADGE", *names, "Badges: a key, display name or any of their names")->required();
    cmd->callback([&session, &status, list, names, mark] {
        status = session.Run([&] {
            const BadgeBook book(session.data);
            const std::string& outputDirectory = session.directories.OutputDir;
            const CharacterRecord record = ReadCharacterRecord(outputDirectory, *list);
            const CharacterBadges badges(book, record.entries, record.events, record.who);
            std::vector<std::string> entries;
            for (const auto& name : *names) {
                const int row = mark ? book.IndexNamed(name) : badges.RowNamed(name);
                if (row < 0)
                    throw CliUsageError("No badge \"" + name + "\" in the badge database");
                entries.push_back(badges.Rows()[static_cast<size_t>(row)].entry);
            }
            HandMarks marks(outputDirectory, &session.lockWaitNotice);
            const MarkResult result = mark ? marks.Mark(*list, entries, LocalTimeNow()) : marks.Unmark(*list, entries);
            std::vector<std::string> lines;
            for (const auto& entry : result.entries)
                lines.push_back((mark ? "Marked by hand: " : "Unmarked: ") + entry);
            if (result.entries.empty())
                lines.push_back(mark ? "Nothing to mark: the list holds every one" : "Nothing to unmark: the list holds none");
            if (!result.journalProblem.empty())
                lines.push_back("Journal not written: " + result.journalProblem);
            session.pane.AppendOutputLines(lines);
        });
    });
}

} // namespace

void AddMarkCommand(CLI::App& app, CliSession& session, int& status) { AddMarking(app, session, status, true); }

void AddUnmarkCommand(CLI::App& app, CliSession& session, int& status) { AddMarking(app, session, status, false); }

} // namespace hl::cli
