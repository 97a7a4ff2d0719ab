// honorledger-cli character NAME [--morality M] [--origin O] [--sex S]
// [--server NAME]: what is known of a character (its morality, the world it
// was made in, its sex and its server), kept in the journal beside the
// lists; with options, those facts set first.
#include "commands/Commands.h"

#include "CliSession.h"

#include "journal/CharacterProfile.h"
#include "journal/Journal.h"
#include "journal/JournalCharacters.h"
#include "lists/CharacterFiles.h"
#include "text/BadgeList.h"
#include "text/FileSystem.h"

namespace hl::cli {

namespace {

std::string Joined(const auto& words)
{
    std::string out;
    for (const char* word : words)
        out += std::string(out.empty() ? "" : ", ") + word;
    return out;
}

// The value of an option given, as the store keeps it; a usage error naming
// the values when it is none of them.
std::string Checked(const std::optional<std::string>& given, const char* option,
                    std::optional<std::string> (*parse)(std::string_view), const std::string& values)
{
    if (!given)
        return {};
    if (auto value = parse(*given))
        return *value;
    throw CliUsageError(std::string(option) + " \"" + *given + "\" is none of " + values);
}

} // namespace

void AddCharacterCommand(CLI::App& app, CliSession& session, int& status)
{
    auto* cmd = app.add_subcommand("character", "What is known of a character (morality, origin, sex, server); set it");
    auto name = std::make_shared<std::string>();
    // Each fact's value and whether it was given.
    struct Given {
        std::string value;
        CLI::Option* option = nullptr;
        std::optional<std::string> Value() const
        {
            return option->count() > 0 ? std::optional<std::string>(value) : std::nullopt;
        }
    };
    auto morality = std::make_shared<Given>(), world = std::make_shared<Given>(), sex = std::make_shared<Given>(),
         server = std::make_shared<Given>();
    cmd->add_option("NAME", *name, "The character: its badge list's name, or its name as the game prints it")
        ->required();
    morality->option =
        cmd->add_option("--morality", morality->value, "hero, vigilante, villain, rogue, resistance or loyalist");
    world->option = cmd->add_option("--origin", world->value, "primal or praetorian: the world the character was made in");
    sex->option = cmd->add_option("--sex", sex->value, "M or F");
    server->option = cmd->add_option("--server", server->value, "The game server (" + Joined(Servers) + ")");
    cmd->callback([&session, &status, name, morality, world, sex, server] {
        status = session.Run([&] {
            CharacterProfile change;
            change.morality = Checked(morality->Value(), "--morality", MoralityWord, Joined(Moralities));
            change.world = Checked(world->Value(), "--origin", WorldWord, Joined(Worlds));
            change.sex = Checked(sex->Value(), "--sex", SexLetter, "M, F");
            change.server = Checked(server->Value(), "--server", ServerName, Joined(Servers));

            // The list: one of the output directory's by its name, or the
            // one the journal knows under the name the game prints.
            const std::string& outputDirectory = session.directories.OutputDir;
            const std::vector<JournalCharacter> known = ReadJournalCharacters(outputDirectory);
            std::string listPath, shown;
            const std::string folded = FoldCase(*name);
            for (const CharacterFile& file : ListCharacterFiles(outputDirectory))
                if (FoldCase(file.name) == folded) {
                    listPath = file.path;
                    shown = file.name;
                    break;
                }
            if (listPath.empty())
                for (const JournalCharacter& c : known)
                    if (!c.printedName.empty() && FoldCase(c.printedName) == folded
                        && FileExists(WithTrailingSeparator(outputDirectory) + c.listFile)) {
                        listPath = WithTrailingSeparator(outputDirectory) + c.listFile;
                        shown = c.printedName;
                        break;
                    }
            if (listPath.empty())
                throw CliUsageError("No character \"" + *name + "\" with a badge list in the output directory");

            const bool changing =
                !change.morality.empty() || !change.world.empty() || !change.sex.empty() || !change.server.empty();
            if (changing)
                SaveCharacterProfile(outputDirectory, listPath, change, &session.lockWaitNotice);

            CharacterProfile profile;
            const std::string listFile = JournalListFile(outputDirectory, listPath);
            for (const JournalCharacter& c : changing ? ReadJournalCharacters(outputDirectory) : known)
                if (c.listFile == listFile)
                    profile = ProfileOf(c);
            const auto line = [](const char* what, const std::string& value) {
                return std::string(what) + ": " + (value.empty() ? "not known" : value);
            };
            session.pane.AppendOutputLines({"Character: " + shown, line("Morality", profile.morality),
                                            line("Origin", profile.world), line("Sex", profile.sex),
                                            line("Server", profile.server)});
        });
    });
}

} // namespace hl::cli
