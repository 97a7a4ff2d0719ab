// honorledger-cli badge NAME [LIST]: a badge's card as text (by key, display
// name or any of its names, letter case ignored); with LIST, as that
// character stands with it, and which other characters have it or need it.
#include "commands/Commands.h"

#include "CliSession.h"

#include "badges/BadgeBook.h"
#include "badges/BadgeCardText.h"
#include "badges/CharacterBadges.h"
#include "badges/CharacterRecord.h"
#include "lists/CharacterFiles.h"
#include "text/BadgeList.h"
#include "text/BadgeListFile.h"
#include "text/FileSystem.h"

#include <filesystem>
#include <optional>

namespace hl::cli {

void AddBadgeCommand(CLI::App& app, CliSession& session, int& status)
{
    auto* cmd = app.add_subcommand("badge", "A badge's card: names, texts, requirements, places, who has it");
    auto name = std::make_shared<std::string>();
    auto list = std::make_shared<std::string>();
    cmd->add_option("NAME", *name, "The badge: its key, display name or any of its names")->required();
    cmd->add_option("LIST", *list, "A character's badge list file: the card as it stands with the badge");
    cmd->callback([&session, &status, name, list] {
        status = session.Run([&] {
            const BadgeBook book(session.data);
            int index = book.IndexNamed(*name);
            if (index < 0) {
                // A part of a name that names one badge alone will do.
                const std::vector<int> like = book.IndexesNamedLike(*name);
                if (like.size() == 1) {
                    index = like.front();
                } else if (like.empty()) {
                    throw CliUsageError("No badge \"" + *name + "\" in the badge database");
                } else {
                    std::string some;
                    for (size_t i = 0; i < like.size() && i < 5; ++i)
                        some += (i ? "; " : "") + book[static_cast<size_t>(like[i])].displayName;
                    throw CliUsageError(std::to_string(like.size()) + " badges are named like \"" + *name
                                        + "\": " + some + (like.size() > 5 ? "; ..." : ""));
                }
            }
            std::optional<CharacterBadges> badges;
            if (!list->empty()) {
                const CharacterRecord record = ReadCharacterRecord(session.directories.OutputDir, *list);
                badges.emplace(book, record.entries, record.events, record.who);
            }
            // The characters of the output directory, the one shown left out.
            std::vector<OtherCharacter> others;
            const std::string& displayName = book[static_cast<size_t>(index)].displayName;
            for (const CharacterFile& file : ListCharacterFiles(session.directories.OutputDir)) {
                std::error_code error;
                if (!list->empty() && std::filesystem::equivalent(ToFsPath(file.path), ToFsPath(*list), error))
                    continue;
                BadgeList other;
                try {
                    ReadBadgeListFile(file.path, other);
                } catch (const std::exception&) {
                    continue;
                }
                others.push_back({file.name, other.Contains(displayName)});
            }
            session.pane.AppendOutputLines(BadgeCardLines(book, index, badges ? &*badges : nullptr, others));
        });
    });
}

} // namespace hl::cli
