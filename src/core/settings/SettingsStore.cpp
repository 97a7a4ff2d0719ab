#include "settings/SettingsStore.h"

#include "settings/IniImage.h"
#include "host/EngineError.h"
#include "text/FileSystem.h"
#include "text/WholeNumber.h"
#include "text/WriterLock.h"


namespace hl {

namespace {

// Whether the bytes can be a text file of this store. A file saved as UTF-16
// (by Notepad, say) holds NUL bytes in every line break and in every letter
// of its keys, and so does any other file that is no text: rewriting it from
// what the parser makes of it would turn it into junk. A UTF-16 mark alone,
// without NUL bytes, is no sign of such a file: a text line may begin with
// those bytes once the blanks before them are gone.
bool IsSettingsText(const std::string& bytes) { return bytes.find('\0') == std::string::npos; }

// Reads the settings file into an image; a missing file gives an empty one.
// Reading never creates the file. A file that is not text is refused, and
// so never rewritten.
IniImage OpenSettingsFile()
{
    if (!FileExists(SettingsFileName))
        return IniImage();
    std::string bytes = ReadWholeFile(SettingsFileName);
    if (!IsSettingsText(bytes))
        throw EngineError(std::string("Unable to open file \"") + SettingsFileName
                          + "\": it is no text file of lines (saved as UTF-16, or holding NUL bytes); "
                            "save it as UTF-8 or remove it");
    return IniImage::Parse(bytes);
}

// Holds the settings file's writer lock for one read and rewrite.
WriterLock LockSettingsFile() { return WriterLock(WriterLock::ForSettingsFile(SettingsFileName), nullptr); }

// Replaces the whole settings file by the image.
void RewriteSettingsFile(const IniImage& image)
{
    WriteFileAtomically(SettingsFileName, image.Render());
}

} // namespace

std::string ScrambleValue(std::string_view text, std::string_view keyString)
{
    static constexpr char Digits[] = "0123456789abcdef";
    std::string result;
    result.reserve(text.size() * 2);
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char b = static_cast<unsigned char>(text[i]);
        if (!keyString.empty())
            b ^= static_cast<unsigned char>(keyString[i % keyString.size()]);
        result += Digits[b >> 4];
        result += Digits[b & 0x0F];
    }
    return result;
}

std::string UnscrambleValue(std::string_view fileText, std::string_view keyString)
{
    std::string result;
    const size_t pairs = fileText.size() / 2;
    result.reserve(pairs);
    for (size_t j = 0; j < pairs; ++j) {
        int high = HexDigitValue(fileText[2 * j]);
        int low = HexDigitValue(fileText[2 * j + 1]);
        unsigned char b = (high < 0 || low < 0) ? 32 : static_cast<unsigned char>(high * 16 + low);
        if (!keyString.empty())
            b ^= static_cast<unsigned char>(keyString[j % keyString.size()]);
        result += static_cast<char>(b);
    }
    return result;
}

SettingsStore::SettingsStore()
    : storedValues_{{"ChatLogDirectory", "", ChatLogDirectoryKeyString},
                    {"OutputDirectory", "", OutputDirectoryKeyString}}
{
}

void SettingsStore::LoadStoredValues()
{
    const IniImage image = OpenSettingsFile();
    for (auto& item : storedValues_) {
        const std::string* fileText = image.Find(SettingsSection, item.Name);
        // A missing key leaves the value as it is.
        const std::string text = fileText ? *fileText : ScrambleValue(item.Value, item.KeyString);
        item.Value = UnscrambleValue(text, item.KeyString);
    }
}

void SettingsStore::SaveStoredValues()
{
    WriterLock lock = LockSettingsFile();
    IniImage image = OpenSettingsFile();
    for (const auto& item : storedValues_)
        image.Set(SettingsSection, item.Name, ScrambleValue(item.Value, item.KeyString));
    // Both values in one rewrite: a crash leaves the old pair or the new one.
    RewriteSettingsFile(image);
}

void SettingsStore::ChangeSettings(const std::function<void(IniImage&)>& change)
{
    WriterLock lock = LockSettingsFile();
    IniImage image = OpenSettingsFile();
    change(image);
    RewriteSettingsFile(image);
}

IniImage SettingsStore::ReadSettingsImage() const { return OpenSettingsFile(); }

StoredValue* SettingsStore::FindStoredValue(std::string_view name)
{
    for (auto& item : storedValues_) {
        if (EqualsIgnoringAsciiCase(item.Name, name))
            return &item;
    }
    return nullptr;
}

int SettingsStore::ReadIntegerSetting(std::string_view key, int defaultValue) const
{
    const IniImage image = OpenSettingsFile();
    const std::string* text = image.Find(SettingsSection, key);
    int value = defaultValue;
    if (text && ParseWholeNumber(*text, value))
        return value;
    return defaultValue;
}

void SettingsStore::WriteIntegerSetting(std::string_view key, int value)
{
    WriteStringSetting(key, std::to_string(value));
}

std::string SettingsStore::ReadStringSetting(std::string_view key, std::string_view defaultValue) const
{
    const IniImage image = OpenSettingsFile();
    const std::string* text = image.Find(SettingsSection, key);
    return text ? *text : std::string(defaultValue);
}

void SettingsStore::WriteStringSetting(std::string_view key, std::string_view value)
{
    WriterLock lock = LockSettingsFile();
    IniImage image = OpenSettingsFile();
    image.Set(SettingsSection, key, value);
    RewriteSettingsFile(image);
}

void SettingsStore::WriteSettings(const std::vector<std::pair<std::string, std::string>>& keysAndValues)
{
    WriterLock lock = LockSettingsFile();
    IniImage image = OpenSettingsFile();
    for (const auto& [key, value] : keysAndValues)
        image.Set(SettingsSection, key, value);
    RewriteSettingsFile(image);
}

std::string SettingsStore::ReadSectionSetting(std::string_view section, std::string_view key,
                                              std::string_view defaultValue) const
{
    const IniImage image = OpenSettingsFile();
    const std::string* text = image.Find(section, key);
    return text ? *text : std::string(defaultValue);
}

void SettingsStore::WriteSectionSetting(std::string_view section, std::string_view key, std::string_view value)
{
    WriteSectionSettings(section, {{std::string(key), std::string(value)}});
}

void SettingsStore::WriteSectionSettings(std::string_view section,
                                         const std::vector<std::pair<std::string, std::string>>& keysAndValues)
{
    WriterLock lock = LockSettingsFile();
    IniImage image = OpenSettingsFile();
    bool changed = false;
    for (const auto& [key, value] : keysAndValues) {
        const std::string* old = image.Find(section, key);
        if (old && *old == value)
            continue;
        image.Set(section, key, value);
        changed = true;
    }
    if (changed)
        RewriteSettingsFile(image);
}

} // namespace hl
