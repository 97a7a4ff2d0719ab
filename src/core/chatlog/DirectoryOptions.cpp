/*
 * Moves the directory choices between the dialog's texts, the host's Directories, the stored
 * values of SettingsStore and the settings file. Loading goes from the file to the host, applying
 * changes memory only, and SaveDirectorySettings writes the result. A caller has to keep the old
 * first directory before applying, because applying overwrites it and saving needs it to move the
 * scan positions. The message functions at the end change nothing and return an empty text when
 * there is nothing to report.
 */
#include "chatlog/DirectoryOptions.h"

#include "chatlog/ChatLogDirectories.h"
#include "chatlog/ChatLogFiles.h"
#include "chatlog/ScanPosition.h"
#include "host/Directories.h"
#include "host/EngineError.h"
#include "settings/IniImage.h"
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
    // A name the store does not hold is passed over: no new stored value is created.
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
    // The further directories are not stored values, so they are taken from the settings image
    // instead.
    dirs.MoreChatLogDirs = StoredMoreChatLogDirs(store.ReadSettingsImage());
}

void ApplyDirectoryOptions(const std::string& chatLogText, const std::string& outputText, Directories& dirs,
                           SettingsStore& store)
{
    dirs.ChatLogDir = ExistingDirectoryOrCurrent(chatLogText);
    SetStoredValue(store, "ChatLogDirectory", dirs.ChatLogDir);
    dirs.OutputDir = ExistingDirectoryOrCurrent(outputText);
    SetStoredValue(store, "OutputDirectory", dirs.OutputDir);
}

void ApplyDirectoryOptions(const std::vector<std::string>& chatLogTexts, const std::string& outputText,
                           Directories& dirs, SettingsStore& store)
{
    // An empty list counts as one empty text, which makes the first directory the current one.
    ApplyDirectoryOptions(chatLogTexts.empty() ? std::string() : chatLogTexts.front(), outputText, dirs, store);
    dirs.MoreChatLogDirs.clear();
    if (chatLogTexts.size() > 1) {
        // The first directory heads the list, so a later text that spells the same folder is
        // dropped as its duplicate. The copy below then skips that head, leaving only the further
        // directories.
        Directories listed{dirs.ChatLogDir, {}, {chatLogTexts.begin() + 1, chatLogTexts.end()}};
        const std::vector<std::string> all = ChatLogDirectoriesOf(listed);
        dirs.MoreChatLogDirs.assign(all.begin() + 1, all.end());
    }
}

void SaveDirectorySettings(SettingsStore& store, const Directories& dirs, const std::string& chatLogDirBefore)
{
    store.ChangeSettings([&](IniImage& image) {
        // This has to be read before the loop below puts the new "ChatLogDirectory" into the
        // image. Afterwards the image would name the new folder as owner of the old scan position,
        // and the move would do nothing.
        const std::string before = OwnKeysDirectory(image, chatLogDirBefore);
        MoveOwnKeysTo(image, before, dirs.ChatLogDir);
        for (const auto& item : store.StoredValues())
            image.Set(SettingsSection, item.Name, ScrambleValue(item.Value, item.KeyString));
        SetStoredMoreChatLogDirs(image, dirs.MoreChatLogDirs);
    });
}

bool NamesMissingDirectory(const std::string& text) { return !text.empty() && !DirectoryExists(text); }

std::string MissingDirectoryLine(const std::string& chatLogText, const std::string& outputText)
{
    const bool chatLogMissing = NamesMissingDirectory(chatLogText);
    const bool outputMissing = NamesMissingDirectory(outputText);
    if (chatLogMissing && outputMissing)
        return "The chat log directory \"" + chatLogText + "\" and the output directory \"" + outputText
               + "\" do not exist.";
    if (chatLogMissing)
        return "The chat log directory \"" + chatLogText + "\" does not exist.";
    if (outputMissing)
        return "The output directory \"" + outputText + "\" does not exist.";
    return {};
}

std::string NoChatLogsWarning(const std::string& chatLogDir)
{
    // Only an EngineError becomes a warning; another kind of exception passes on to the caller.
    try {
        if (!ListChatLogs(chatLogDir).empty())
            return {};
    } catch (const EngineError&) {
        return "The chat log directory \"" + chatLogDir + "\" cannot be read.";
    }
    return "The chat log directory \"" + chatLogDir + "\" holds no " + ChatLogMask + " file.";
}

} // namespace hl
