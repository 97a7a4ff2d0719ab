/*
 * Carries the two directories between the stored values and the host. Loading copies the stored
 * texts without checking that they exist; applying checks each text first and gives host and store
 * the same result.
 */
#include "settings/DirectoryOptions.h"

#include "host/Directories.h"
#include "settings/SettingsStore.h"
#include "text/FileSystem.h"

namespace hl {

namespace {

std::string ExistingDirectoryOrCurrent(const std::string& text)
{
    return DirectoryExists(text) ? text : CurrentDirectory();
}

void SetStoredValue(SettingsStore& store, const char* name, const std::string& value)
{
    // A name the store does not have is passed over without an error.
    if (StoredValue* item = store.FindStoredValue(name))
        item->Value = value;
}

} // namespace

void LoadStoredDirectories(SettingsStore& store, Directories& dirs)
{
    store.LoadStoredValues();
    if (const StoredValue* item = store.FindStoredValue("ChatLogDirectory"))
        dirs.ChatLogDir = item->Value;
    if (const StoredValue* item = store.FindStoredValue("OutputDirectory"))
        dirs.OutputDir = item->Value;
}

void ApplyDirectoryOptions(const std::string& chatLogText, const std::string& outputText, Directories& dirs,
                           SettingsStore& store)
{
    dirs.ChatLogDir = ExistingDirectoryOrCurrent(chatLogText);
    // Stores the directory chosen above, not the typed text, so a mistyped path never reaches the
    // store.
    SetStoredValue(store, "ChatLogDirectory", dirs.ChatLogDir);
    dirs.OutputDir = ExistingDirectoryOrCurrent(outputText);
    SetStoredValue(store, "OutputDirectory", dirs.OutputDir);
}

} // namespace hl
