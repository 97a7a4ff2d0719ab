// Fuzz target: the settings file parser and the scrambling. An arbitrary
// file is read through the settings store, which then writes the stored
// values, an integer and a text. Checks that unscrambling undoes scrambling,
// that every other section, every comment and the lines before the first
// section come back unchanged, that only the written keys of the settings
// section change, and that each value written reads back.
#include "FuzzSupport.h"

#include "host/EngineError.h"
#include "settings/IniImage.h"
#include "settings/SettingsStore.h"
#include "text/FileSystem.h"
#include "text/TextLines.h"

#include <functional>
#include <set>

namespace hl::fuzz {

namespace {

bool SameEntries(const std::vector<IniEntry>& a, const std::vector<IniEntry>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].isKey != b[i].isKey || a[i].key != b[i].key || a[i].value != b[i].value || a[i].text != b[i].text)
            return false;
    }
    return true;
}

void CheckScrambling(std::string_view text)
{
    for (const char* keyString : {ChatLogDirectoryKeyString, OutputDirectoryKeyString}) {
        const std::string scrambled = ScrambleValue(text, keyString);
        FUZZ_CHECK(scrambled.size() == 2 * text.size());
        FUZZ_CHECK(scrambled.find_first_not_of("0123456789abcdef") == std::string::npos);
        FUZZ_CHECK(UnscrambleValue(scrambled, keyString) == text);
        // Any text unscrambles, to half its length.
        FUZZ_CHECK(UnscrambleValue(text, keyString).size() == text.size() / 2);
    }
}

} // namespace

void CheckSettings(std::string_view input)
{
    CheckScrambling(input);

    EnterScratch("settings");
    WriteFileAtomically(SettingsFileName, input);
    const IniImage before = IniImage::Parse(input);

    // A file that is no text (UTF-16, NUL bytes) is refused by reads and
    // writes alike, and left as it was.
    if (input.find('\0') != std::string_view::npos) {
        const std::vector<std::function<void(SettingsStore&)>> operations = {
            [](SettingsStore& s) { s.LoadStoredValues(); },
            [](SettingsStore& s) { (void)s.ReadIntegerSetting("lastyear", 2000); },
            [](SettingsStore& s) { s.WriteStringSetting("lasthero", "Rex"); },
            [](SettingsStore& s) { s.SaveStoredValues(); },
        };
        for (const auto& operation : operations) {
            SettingsStore refusing;
            bool refused = false;
            try {
                operation(refusing);
            } catch (const EngineError& e) {
                refused = std::string_view(e.what()).starts_with("Unable to open file \"honorledger.ini\": ");
            }
            FUZZ_CHECK(refused);
            FUZZ_CHECK(ReadWholeFile(SettingsFileName) == input);
        }
        return;
    }

    // Reading any text file gives values or defaults, never an error.
    SettingsStore store;
    store.LoadStoredValues();
    (void)store.ReadIntegerSetting("lastyear", 2000);
    (void)store.ReadStringSetting("lasthero", "");

    // Values to write, made from the input: any bytes for the scrambled
    // directories; for the hero, a first line as the scan stores it.
    const size_t half = input.size() / 2;
    store.StoredValues()[0].Value = std::string(input.substr(0, half));
    store.StoredValues()[1].Value = std::string(input.substr(half));
    LineSplitter lines(input);
    std::string_view hero;
    lines.Next(hero);
    const int year = static_cast<int>(std::hash<std::string_view>{}(input));

    store.SaveStoredValues();
    store.WriteIntegerSetting("lastyear", year);
    store.WriteStringSetting("lasthero", hero);

    const std::string written = ReadWholeFile(SettingsFileName);
    const IniImage after = IniImage::Parse(written);
    // Written again as read, unless a value written had blanks at an end
    // (they are not part of a value read).
    if (TrimBlanks(hero) == hero)
        FUZZ_CHECK(after.Render() == written);
    FUZZ_CHECK(after.HasByteOrderMark() == before.HasByteOrderMark());
    FUZZ_CHECK(after.LeadingLines() == before.LeadingLines());

    // Section by section: the first settings section may only gain the
    // written keys or have their values replaced; every other stays as it was.
    const std::set<std::string> writtenKeys = {"chatlogdirectory", "outputdirectory", "lastyear", "lasthero"};
    auto lower = [](std::string s) {
        for (char& c : s)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        return s;
    };
    bool settingsSeen = false;
    size_t s = 0;
    for (; s < before.Sections().size(); ++s) {
        const IniSection& old = before.Sections()[s];
        FUZZ_CHECK(s < after.Sections().size());
        const IniSection& now = after.Sections()[s];
        FUZZ_CHECK(now.name == old.name);
        if (settingsSeen || !EqualsIgnoringAsciiCase(old.name, SettingsSection)) {
            FUZZ_CHECK(SameEntries(old.entries, now.entries));
            continue;
        }
        settingsSeen = true;
        FUZZ_CHECK(now.entries.size() >= old.entries.size());
        std::set<std::string> replaced;
        for (size_t e = 0; e < now.entries.size(); ++e) {
            const IniEntry& entry = now.entries[e];
            const bool writtenKey = entry.isKey && writtenKeys.count(lower(entry.key))
                                    && replaced.insert(lower(entry.key)).second;
            if (e < old.entries.size()) {
                FUZZ_CHECK(entry.isKey == old.entries[e].isKey && entry.key == old.entries[e].key);
                FUZZ_CHECK(entry.text == old.entries[e].text);
                FUZZ_CHECK(writtenKey || entry.value == old.entries[e].value);
            } else {
                FUZZ_CHECK(writtenKey);   // appended: only the keys written
            }
        }
    }
    FUZZ_CHECK(after.Sections().size() == s + (settingsSeen ? 0 : 1));

    // Each value reads back.
    SettingsStore reader;
    reader.LoadStoredValues();
    FUZZ_CHECK(reader.StoredValues()[0].Value == store.StoredValues()[0].Value);
    FUZZ_CHECK(reader.StoredValues()[1].Value == store.StoredValues()[1].Value);
    FUZZ_CHECK(reader.ReadIntegerSetting("lastyear", year == 0 ? 1 : 0) == year);
    FUZZ_CHECK(reader.ReadStringSetting("lasthero", "") == TrimBlanks(hero));
}

} // namespace hl::fuzz

HONORLEDGER_FUZZ_TARGET(hl::fuzz::CheckSettings)
