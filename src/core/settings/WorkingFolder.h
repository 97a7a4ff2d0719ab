// Which folder the programs work in. A working folder that holds
// default.sqlite is used as it is: the badge database, honorledger.ini and
// (by default) the badge lists are there. An installed program started
// elsewhere (from the desktop's menu, in the home folder, or a terminal in
// any folder) works in a folder of the user's own instead,
// $XDG_DATA_HOME/honorledger (by default ~/.local/share/honorledger): made on
// first start, with a copy of the database installed with the program, which
// is brought up to date when the installed one is newer. A program run from
// its build folder has no installed database and keeps to its working
// folder; so does the Windows program.
#pragma once

#include <optional>
#include <string>

namespace hl {

inline constexpr const char* BadgeDatabaseFileName = "default.sqlite";
// Where a replaced copy of the database is kept.
inline constexpr const char* OldBadgeDatabaseFileName = "default.sqlite.old";

// What the environment says about where a user's files go.
struct UserFolderEnvironment {
    std::optional<std::string> xdgDataHome;   // XDG_DATA_HOME
    std::optional<std::string> home;          // HOME
};
UserFolderEnvironment ReadUserFolderEnvironment();

// $XDG_DATA_HOME/honorledger when XDG_DATA_HOME is an absolute path, else
// $HOME/.local/share/honorledger. Throws EngineError when neither is set.
std::string PerUserFolder(const UserFolderEnvironment& env);

// The folder chosen to work in.
struct WorkingFolder {
    // The per-user folder, or "" for the working folder as it is.
    std::string folder;
    // With a per-user folder: the installed database its copy comes from.
    std::string installedDatabase;
    bool PerUser() const { return !folder.empty(); }
};

// The rule: the working folder `currentFolder` when it holds default.sqlite
// or when there is no installed database (`installedDatabase` empty or
// missing), else the per-user folder.
WorkingFolder ChooseWorkingFolder(const std::string& currentFolder, const std::string& installedDatabase,
                                  const UserFolderEnvironment& env);

// What became of the per-user folder's database.
enum class DatabaseCopy {
    None,          // the working folder as it is: nothing done
    Made,          // there was none: the installed one copied there
    Refreshed,     // an older copy replaced, kept as default.sqlite.old
    Same,          // the copy is the installed one
    KeptChanged,   // changed after the installed one was made: left as it is
};

// Makes the per-user folder when missing and brings its database up to date:
// copied when missing; when it differs from the installed one and was last
// changed before it, replaced (the copy kept as default.sqlite.old); a copy
// changed since (by the player) is never overwritten. Nothing is done for the
// working folder as it is. Throws EngineError naming the folder when it
// cannot be made (nothing else is touched then), or naming the file when the
// copy cannot be made.
DatabaseCopy PrepareWorkingFolder(const WorkingFolder& choice);

// The database installed with the running program:
// PREFIX/share/honorledger/default.sqlite beside PREFIX/bin; "" when the
// program has none (run from its build folder) and on Windows.
std::string InstalledDatabase();

// The choice for this process: its working folder, the database installed
// with it and its environment.
WorkingFolder ChooseWorkingFolder();
// The programs' start: prepares the chosen folder (PrepareWorkingFolder) and
// makes a per-user folder the process's working folder. Throws EngineError
// as PrepareWorkingFolder does.
void EnterWorkingFolder(const WorkingFolder& choice);

// The rule as the programs' help and manual pages tell it.
inline constexpr const char* WorkingFolderRule =
    "Works in the current directory when it holds default.sqlite, the badge database: honorledger.ini "
    "(the settings) is there too, and the badge lists by default. Otherwise the installed program works "
    "in the per-user folder $XDG_DATA_HOME/honorledger (by default ~/.local/share/honorledger), made on "
    "first start with a copy of the badge database installed with the program; the copy is replaced when "
    "the installed one is newer (the replaced copy kept as default.sqlite.old), never when it was changed "
    "after that.";

} // namespace hl
