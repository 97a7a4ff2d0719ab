// honorledger-cli checklist FILE [--html OUT]: every zone worth a trip for a
// character with its route, the map numbers and the /thumbtack commands to
// copy; as plain text, or with --html as one self-contained page to carry
// on a phone. A character whose morality the journal knows is offered only
// the badges that morality can earn.
#include "commands/Commands.h"

#include "CliSession.h"

#include "badgedb/CharacterReport.h"
#include "journal/CharacterProfile.h"
#include "places/Checklist.h"
#include "places/PlaceCatalog.h"
#include "roster/BadgeReach.h"
#include "roster/Roster.h"
#include "text/BadgeList.h"
#include "text/BadgeListFile.h"
#include "text/FileSystem.h"

#include <chrono>

namespace hl::cli {

void AddChecklistCommand(CLI::App& app, CliSession& session, int& status)
{
    auto* cmd = app.add_subcommand("checklist", "Every zone worth a trip for a character with its route, to carry into the game");
    auto file = std::make_shared<std::string>();
    auto html = std::make_shared<std::string>();
    cmd->add_option("FILE", *file, "The character's badge list file")->required();
    cmd->add_option("--html", *html, "Write the checklist as one HTML page to this file instead of printing it");
    cmd->callback([&session, &status, file, html] {
        status = session.Run([&] {
            PlaceCatalog catalog(session.data);
            const std::string morality = ProfileOfList(session.directories.OutputDir, *file).morality;
            if (!morality.empty())
                catalog = catalog.EarnableBy(BadgeReach(session.data), morality);
            BadgeList held;
            ReadBadgeListFile(*file, held);
            const auto zones = BuildChecklist(catalog, held);
            const std::string name = ReportCaption(*file);
            const std::string date = LocalTimeText(std::chrono::system_clock::now()).substr(0, 10);
            if (html->empty()) {
                session.pane.AppendOutputLines(ChecklistLines(name, date, zones));
                return;
            }
            WriteFileAtomically(*html, ChecklistHtml(name, date, zones));
            session.pane.AppendOutputLines({"Wrote the checklist of " + name + " (" + std::to_string(zones.size())
                                            + " zones) to " + *html});
        });
    });
}

} // namespace hl::cli
