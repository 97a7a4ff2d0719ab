/*
 * Decides whether the process stays in its current folder or moves to a per-user one, and keeps a
 * copy of the database in the latter. Choosing only looks at the environment and the file system;
 * folders are made, files copied and the directory changed when the choice is entered. A
 * WorkingFolder with an empty folder means "stay here", and the later steps then do nothing.
 */
#include "settings/WorkingFolder.h"

#include "host/EngineError.h"
#include "text/FileSystem.h"

#include <cstdlib>

#ifndef _WIN32
#include "platform/ProgramFile.h"
#endif

namespace hl {

namespace {

std::optional<std::string> Environment(const char* name)
{
    if (const char* value = std::getenv(name))
        return std::string(value);
    return std::nullopt;
}

std::string Joined(const std::string& directory, const std::string& name)
{
    return WithTrailingSeparator(directory) + name;
}

bool IsAbsolute(const std::string& path) { return !path.empty() && ToFsPath(path).is_absolute(); }

} // namespace

UserFolderEnvironment ReadUserFolderEnvironment()
{
    return {Environment("XDG_DATA_HOME"), Environment("HOME")};
}

std::string PerUserFolder(const UserFolderEnvironment& env)
{
    // As the XDG base directory rules have it: a relative XDG_DATA_HOME is ignored.
    if (env.xdgDataHome && IsAbsolute(*env.xdgDataHome))
        return Joined(*env.xdgDataHome, "honorledger");
    // An empty HOME counts as unset. With HOME=/home/ann the result is
    // /home/ann/.local/share/honorledger.
    if (env.home && !env.home->empty())
        return Joined(Joined(Joined(*env.home, ".local"), "share"), "honorledger");
    throw EngineError("No folder for Honor Ledger's files: neither XDG_DATA_HOME nor HOME is set");
}

WorkingFolder ChooseWorkingFolder(const std::string& currentFolder, const std::string& installedDatabase,
                                  const UserFolderEnvironment& env)
{
    // A program without an installed database does not even look.
    if (!RegularFileExists(installedDatabase) || FileExists(Joined(currentFolder, BadgeDatabaseFileName)))
        return {};
    // Reached only when a per-user folder is needed, so missing variables raise no error while the
    // current folder will do.
    return {PerUserFolder(env), installedDatabase};
}

DatabaseCopy PrepareWorkingFolder(const WorkingFolder& choice)
{
    if (!choice.PerUser())
        return DatabaseCopy::None;
    MakeDirectories(choice.folder);
    const std::string copy = Joined(choice.folder, BadgeDatabaseFileName);
    if (!FileExists(copy)) {
        CopyFileAtomically(choice.installedDatabase, copy);
        return DatabaseCopy::Made;
    }
    // Content is compared before age, so a copy that differs only in its time stamp is reported as
    // Same and not replaced.
    if (SameFileContent(copy, choice.installedDatabase))
        return DatabaseCopy::Same;
    if (!ChangedBefore(copy, choice.installedDatabase))
        return DatabaseCopy::KeptChanged;
    // The order matters: the present copy is put aside before the installed database takes its
    // place, so stopping between the two steps leaves that copy still in use.
    CopyFileAtomically(copy, Joined(choice.folder, OldBadgeDatabaseFileName));
    CopyFileAtomically(choice.installedDatabase, copy);
    return DatabaseCopy::Refreshed;
}

std::string InstalledDatabase()
{
#ifdef _WIN32
    return {};
#else
    const std::filesystem::path program = platform::RunningProgramFile();
    if (program.empty())
        return {};
    // Joined to the program's own folder, not the current one; lexically_normal resolves ".."
    // steps as text, without following symbolic links.
    const std::filesystem::path database =
        (program.parent_path() / HONORLEDGER_DATA_FROM_PROGRAM / BadgeDatabaseFileName).lexically_normal();
    return RegularFileExists(FromFsPath(database)) ? FromFsPath(database) : std::string();
#endif
}

WorkingFolder ChooseWorkingFolder()
{
    return ChooseWorkingFolder(CurrentDirectory(), InstalledDatabase(), ReadUserFolderEnvironment());
}

void EnterWorkingFolder(const WorkingFolder& choice)
{
    // Must come before the directory change: it makes the folder to be entered, and if it throws,
    // the process is still where it started.
    PrepareWorkingFolder(choice);
    if (choice.PerUser())
        EnterDirectory(choice.folder);
}

} // namespace hl
