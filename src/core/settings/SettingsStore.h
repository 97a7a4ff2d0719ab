// The settings store: "honorledger.ini" in the current working directory.
// Two stored values (the chat log and output directories, kept in memory and
// written scrambled when the main window closes) and direct settings (the
// scan's keys), each read and written straight to the file. The file is
// re-read for every operation and rewritten whole (atomically) once for each
// action, however many values the action changes.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hl {

inline constexpr const char* SettingsFileName = "honorledger.ini";
inline constexpr const char* SettingsSection = "TApplication.Form1";

// The key strings of the two stored values. Files written by one build must
// be readable by every other: never change them.
inline constexpr const char* ChatLogDirectoryKeyString = "lighthouse";
inline constexpr const char* OutputDirectoryKeyString = "blueprint";

struct StoredValue {
    std::string Name;
    std::string Value;
    std::string KeyString;
};

// Each byte XOR the repeating key, as two lower-case hexadecimal digits.
std::string ScrambleValue(std::string_view text, std::string_view keyString);
// The inverse; a pair that is no hexadecimal number counts as 32, an odd
// final character is dropped.
std::string UnscrambleValue(std::string_view fileText, std::string_view keyString);

class IniImage;

class SettingsStore {
public:
    // StoredValues holds "ChatLogDirectory" then "OutputDirectory", both empty.
    SettingsStore();

    void LoadStoredValues();
    void SaveStoredValues();
    // The first item whose Name equals `name` ignoring case, or nullptr.
    StoredValue* FindStoredValue(std::string_view name);
    std::vector<StoredValue>& StoredValues() { return storedValues_; }

    int ReadIntegerSetting(std::string_view key, int defaultValue) const;
    void WriteIntegerSetting(std::string_view key, int value);
    std::string ReadStringSetting(std::string_view key, std::string_view defaultValue) const;
    void WriteStringSetting(std::string_view key, std::string_view value);

    // Sets several direct settings in one rewrite of the file, in the given
    // order (keys first written here are appended in that order). Used where
    // the keys belong together, so that no crash can leave half of them new.
    void WriteSettings(const std::vector<std::pair<std::string, std::string>>& keysAndValues);

    // A setting of another section than the program's own (a part of the
    // program that keeps its state apart, so that the rest of the file reads
    // as before). Writing a value the file already holds leaves it untouched.
    std::string ReadSectionSetting(std::string_view section, std::string_view key,
                                   std::string_view defaultValue) const;
    void WriteSectionSetting(std::string_view section, std::string_view key, std::string_view value);
    // Several settings of such a section in one rewrite of the file (none
    // when it holds every value already).
    void WriteSectionSettings(std::string_view section,
                              const std::vector<std::pair<std::string, std::string>>& keysAndValues);

    // One change of several settings, of any sections, made by `change` on
    // the file's image and written in one rewrite (under the writer lock,
    // so that no other writer's change between the read and the write is
    // lost): a crash leaves the old file or the new one, never a mix.
    void ChangeSettings(const std::function<void(IniImage&)>& change);
    // The file as it is now (an empty image when there is none).
    IniImage ReadSettingsImage() const;

private:
    std::vector<StoredValue> storedValues_;
};

} // namespace hl
