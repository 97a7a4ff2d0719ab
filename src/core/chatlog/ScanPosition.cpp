/*
 * Reads and writes scan positions in a settings image, which callers load and save. One
 * directory's position lies in the program's own keys and the others' in entries of the
 * "ScanPositions" section, so the functions first ask with SameFolder whether the directory owns
 * the keys. Reading falls back to 1 January 2000 with no characters when nothing usable is stored,
 * which gives the scan a date it can compare. MoveOwnKeysTo swaps the two kinds of storage when
 * the first directory changes.
 */
#include "chatlog/ScanPosition.h"

#include "chatlog/ChatLogDirectories.h"
#include "host/EngineError.h"
#include "settings/IniImage.h"
#include "settings/SettingsStore.h"
#include "text/FileSystem.h"
#include "text/WholeNumber.h"

#include <vector>

namespace hl {

namespace {

// SetOwnKeys pairs these with its values by index, so the order and the count of five must agree
// in both places.
constexpr const char* OwnKeys[] = {"lastyear", "lastmonth", "lastday", "lasthero", "starthero"};

// A whole number of the text, `fallback` when it is none.
int WholeNumberOr(const std::string* text, int fallback)
{
    int value = fallback;
    if (text && ParseWholeNumber(*text, value))
        return value;
    return fallback;
}

std::string DateText(const LogDate& date)
{
    return std::to_string(date.Year) + "-" + std::to_string(date.Month) + "-" + std::to_string(date.Day);
}

bool IsDate(const LogDate& date)
{
    try {
        CalendarDay(date);
        return true;
    } catch (const EngineError&) {
        return false;
    }
}

// The position the program's own keys hold, as the scan has always read
// them (a key that is no whole number reads as its default), but a date
// that is no date is none.
StoredScanPosition OwnKeysPosition(const IniImage& image, const std::string& directory)
{
    StoredScanPosition stored;
    // A reference into the result, so the reset further down also changes what is returned.
    ScanPosition& position = stored.position;
    // The defaults used for missing keys make 2000-1-1, the same date as a directory with no
    // position.
    position.date.Year = LowSixteenBits(WholeNumberOr(image.Find(SettingsSection, "lastyear"), 2000));
    position.date.Month = LowSixteenBits(WholeNumberOr(image.Find(SettingsSection, "lastmonth"), 1));
    position.date.Day = LowSixteenBits(WholeNumberOr(image.Find(SettingsSection, "lastday"), 1));
    const std::string* hero = image.Find(SettingsSection, "lasthero");
    const std::string* startHero = image.Find(SettingsSection, "starthero");
    position.hero = hero ? *hero : std::string();
    position.startHero = startHero ? *startHero : std::string();
    if (!IsDate(position.date)) {
        // The text is built before the position is reset, since it quotes the date that was
        // refused.
        stored.damage = "The stored scan date " + DateText(position.date) + " is no date: the chat logs of "
                        + QuotedPath(directory) + " are read from the oldest";
        position = ScanPosition{LogDate{2000, 1, 1}, {}, {}};
    }
    return stored;
}

void SetOwnKeys(IniImage& image, const ScanPosition& position)
{
    const std::string values[] = {std::to_string(position.date.Year), std::to_string(position.date.Month),
                                  std::to_string(position.date.Day), position.hero, position.startHero};
    for (size_t i = 0; i < 5; ++i)
        image.Set(SettingsSection, OwnKeys[i], values[i]);
}

// A directory as the key of its entry: "%", "=" and a leading "[" or ";"
// (which the file would read as something else) as "%" and two hexadecimal
// digits.
std::string EntryKey(const std::string& directory)
{
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string key;
    for (size_t i = 0; i < directory.size(); ++i) {
        // Unsigned, so that a byte of 0x80 or more is not negative: it would pass the test for c
        // <= ' ' and give a wrong index into Digits.
        const unsigned char c = static_cast<unsigned char>(directory[i]);
        // Spaces and control characters are encoded too: "C:\My Logs" becomes "C:\My%20Logs".
        // Encoding "%" itself as "%25" keeps a folder name that contains "%20" from being decoded
        // into a space.
        if (c == '%' || c == '=' || c <= ' ' || (i == 0 && (c == '[' || c == ';'))) {
            key += '%';
            key += Digits[c >> 4];
            key += Digits[c & 0x0F];
        } else {
            key += static_cast<char>(c);
        }
    }
    return key;
}

std::string DirectoryOfKey(const std::string& key)
{
    std::string directory;
    for (size_t i = 0; i < key.size(); ++i) {
        // A "%" without two hexadecimal digits after it stays as it is, which lets a hand-written
        // key still name its folder. "%3D" gives 3 * 16 + 13 = 61, the "=".
        if (key[i] == '%' && i + 2 < key.size() && HexDigitValue(key[i + 1]) >= 0
            && HexDigitValue(key[i + 2]) >= 0) {
            directory += static_cast<char>(HexDigitValue(key[i + 1]) * 16 + HexDigitValue(key[i + 2]));
            i += 2;
        } else {
            directory += key[i];
        }
    }
    return directory;
}

std::string EntryValue(const ScanPosition& position)
{
    return std::to_string(position.date.Year) + "," + std::to_string(position.date.Month) + ","
           + std::to_string(position.date.Day) + "," + position.hero + "," + position.startHero;
}

// The entry of `directory` in the section, or nullptr.
IniEntry* EntryOf(IniSection& section, const std::string& directory)
{
    // Keys that start with "ChatLogDirectory" are not read as folders. The decoded key is compared
    // with SameFolder, not as text, and the first match wins.
    for (auto& entry : section.entries)
        if (entry.isKey && !entry.key.starts_with("ChatLogDirectory") && SameFolder(DirectoryOfKey(entry.key), directory))
            return &entry;
    return nullptr;
}

StoredScanPosition EntryPosition(const std::string& value, const std::string& directory)
{
    StoredScanPosition stored;
    // Starting with one field makes the count one more than the commas, so empty names still
    // count: "2024,3,15,," has five fields, the last two empty.
    std::vector<std::string> fields(1);
    for (char c : value) {
        if (c == ',')
            fields.emplace_back();
        else
            fields.back() += c;
    }
    int year = 0, month = 0, day = 0;
    // The year's range is tested before the value is cut to 16 bits; 67560 would otherwise turn
    // into 2024 and pass for a real year.
    if (fields.size() == 5 && ParseWholeNumber(fields[0], year) && ParseWholeNumber(fields[1], month)
        && ParseWholeNumber(fields[2], day) && year > 0 && year <= 9999 && month > 0 && day > 0
        && IsDate(LogDate{LowSixteenBits(year), LowSixteenBits(month), LowSixteenBits(day)})) {
        stored.position = ScanPosition{LogDate{LowSixteenBits(year), LowSixteenBits(month), LowSixteenBits(day)},
                                       fields[3], fields[4]};
        return stored;
    }
    stored.position = ScanPosition{LogDate{2000, 1, 1}, {}, {}};
    stored.damage = "The stored scan position of " + QuotedPath(directory) + " (\"" + value
                    + "\") is damaged: its chat logs are read from the oldest";
    return stored;
}

bool HasOwnKeys(const IniImage& image) { return image.Find(SettingsSection, "lastyear") != nullptr; }

} // namespace

std::string OwnKeysDirectory(const IniImage& image, const std::string& inForce)
{
    // The value is stored scrambled, so it has to be unscrambled before it can be compared with a
    // folder.
    if (const std::string* stored = image.Find(SettingsSection, "ChatLogDirectory"))
        return UnscrambleValue(*stored, ChatLogDirectoryKeyString);
    return inForce;
}

StoredScanPosition FolderScanPosition(const IniImage& image, const std::string& ownKeysDirectory,
                                      const std::string& directory)
{
    if (SameFolder(ownKeysDirectory, directory))
        return OwnKeysPosition(image, directory);
    // EntryOf takes a section that can be changed; the cast is only for the call, and the entry
    // found is just read.
    if (const IniSection* section = image.FindSection(ScanPositionsSection))
        if (const IniEntry* entry = EntryOf(const_cast<IniSection&>(*section), directory))
            return EntryPosition(entry->value, directory);
    // Never scanned: from the oldest chat log, with no character.
    return StoredScanPosition{ScanPosition{LogDate{2000, 1, 1}, {}, {}}, {}};
}

void SetFolderScanPosition(IniImage& image, const std::string& ownKeysDirectory, const std::string& directory,
                           const ScanPosition& position)
{
    if (SameFolder(ownKeysDirectory, directory)) {
        SetOwnKeys(image, position);
        return;
    }
    IniSection& section = image.SectionToChange(ScanPositionsSection);
    // An existing entry keeps its key and gets a new value, so another spelling of the folder does
    // not add a second entry.
    if (IniEntry* entry = EntryOf(section, directory)) {
        entry->value = EntryValue(position);
        return;
    }
    IniEntry entry;
    entry.isKey = true;
    entry.key = EntryKey(directory);
    entry.value = EntryValue(position);
    section.entries.push_back(std::move(entry));
}

// The old position is saved as an entry before SetOwnKeys overwrites the keys that hold it. If the
// keys say 2024-3-15 for A and B has an entry for 2024-2-1, moving from A to B leaves an entry
// 2024-3-15 for A, puts 2024-2-1 in the keys and removes B's entry.
void MoveOwnKeysTo(IniImage& image, const std::string& before, const std::string& after)
{
    // Keys of no known folder (no chat log directory was stored yet) are
    // taken to be the first folder's, as they always were.
    if (before.empty() || SameFolder(before, after))
        return;
    // What the keys hold now is the position of `before` (when they hold one).
    if (HasOwnKeys(image))
        SetFolderScanPosition(image, {}, before, OwnKeysPosition(image, before).position);
    StoredScanPosition next{ScanPosition{LogDate{2000, 1, 1}, {}, {}}, {}};
    if (static_cast<const IniImage&>(image).FindSection(ScanPositionsSection)) {
        IniSection& section = image.SectionToChange(ScanPositionsSection);
        if (IniEntry* entry = EntryOf(section, after)) {
            // The value is copied out first, because erasing makes the entry pointer invalid. The
            // entry goes because the keys now hold this folder's position, and a second copy would
            // become outdated.
            next = EntryPosition(entry->value, after);
            section.entries.erase(section.entries.begin() + (entry - section.entries.data()));
        }
    }
    // Existing keys are overwritten even with the default, or `after` would take over the position
    // of `before`. With no keys and nothing found, none are written.
    if (HasOwnKeys(image) || !next.position.hero.empty() || !(next.position.date == LogDate{2000, 1, 1}))
        SetOwnKeys(image, next.position);
}

std::string FileStartHero(const ScanPosition& stored, const LogDate& fileDate, bool readLast, std::string carried)
{
    // The comparison throws when either date is no calendar day. Positions read by
    // FolderScanPosition have passed that test or been reset, so there the file's date is the one
    // that can fail.
    if (stored.date == fileDate)
        return readLast ? stored.startHero : std::string();
    return carried;
}

} // namespace hl
