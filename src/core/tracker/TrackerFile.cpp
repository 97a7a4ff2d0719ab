#include "tracker/TrackerFile.h"

#include "host/EngineError.h"
#include "text/FileSystem.h"
#include "text/TextLines.h"
#include "tracker/Gzip.h"
#include "tracker/TrackerText.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <ctime>

namespace hl {

namespace {

using Json = nlohmann::json;

constexpr std::string_view VersionOneStart = "BADGER|";

// A broken file: the reason, in words that follow "it".
struct Fault {
    std::string reason;
};

bool IsWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view WithoutLeadingSpace(std::string_view text)
{
    if (text.starts_with(ByteOrderMark))
        text.remove_prefix(ByteOrderMark.size());
    while (!text.empty() && IsWhiteSpace(text.front()))
        text.remove_prefix(1);
    return text;
}

std::string Trimmed(std::string text)
{
    return std::string(TrimBlanks(text));
}

// Reads the characters of a tracker export's JSON as the parser meets them
// (no document is built, and the badges keep the file's order): in a
// version 2 file the envelope's "format", "type" and "payload"; in a
// version 1 file the one character that the whole object is.
class CharacterReader {
public:
    explicit CharacterReader(bool versionOne) : versionOne_(versionOne) {}

    using Json = nlohmann::json;

    bool null() { return Scalar(); }
    bool boolean(bool value)
    {
        if (!stack_.empty() && stack_.back().ctx == Ctx::BadgeValue && stack_.back().key == "owned" && value
            && !badgeOwned_) {
            badgeOwned_ = true;
            current_.owned.push_back(badgeKey_);
        }
        return Scalar();
    }
    bool number_integer(Json::number_integer_t) { return Scalar(); }
    bool number_unsigned(Json::number_unsigned_t) { return Scalar(); }
    bool number_float(Json::number_float_t, const std::string&) { return Scalar(); }
    bool binary(Json::binary_t&) { return Scalar(); }
    bool string(std::string& value)
    {
        if (stack_.empty())
            return Scalar();
        Level& level = stack_.back();
        if (level.ctx == Ctx::Top) {
            if (level.key == "format")
                format_ = std::move(value);
            else if (level.key == "type")
                type_ = std::move(value);
        } else if (level.ctx == Ctx::Character) {
            if (std::string* field = CharacterField(level.key))
                *field = std::move(value);
        }
        return Scalar();
    }
    bool key(std::string& key)
    {
        stack_.back().key = std::move(key);
        return true;
    }
    bool start_object(std::size_t) { return Start(true); }
    bool end_object()
    {
        if (stack_.back().ctx == Ctx::Character) {
            current_.name = Trimmed(std::move(current_.name));
            if (versionOne_)
                single_ = std::move(current_);
            else if (current_.name.empty())
                ++file_.withoutName;
            else
                file_.characters.push_back(std::move(current_));
            current_ = TrackerCharacter();
        }
        stack_.pop_back();
        return true;
    }
    bool start_array(std::size_t) { return Start(false); }
    bool end_array()
    {
        stack_.pop_back();
        return true;
    }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&)
    {
        errorAt_ = position;
        return false;
    }

    size_t ErrorAt() const { return errorAt_; }
    bool RootIsObject() const { return rootIsObject_; }
    const std::string& Format() const { return format_; }
    const std::string& Type() const { return type_; }
    bool PayloadIsArray() const { return payloadIsArray_; }
    TrackerFile& File() { return file_; }
    TrackerCharacter& Single() { return single_; }

private:
    enum class Ctx { Top, Payload, Character, Badges, BadgeValue, Other };
    struct Level {
        Ctx ctx;
        std::string key;   // the key of the value being read, in an object
    };

    std::string* CharacterField(const std::string& key)
    {
        if (key == "name")
            return &current_.name;
        if (key == "server")
            return &current_.server;
        if (key == "origin")
            return &current_.origin;
        if (key == "morality")
            return &current_.morality;
        if (key == "archetypeKey")
            return &current_.archetypeKey;
        if (key == "sex")
            return &current_.sex;
        return nullptr;
    }

    // A value that is no object or array.
    bool Scalar()
    {
        if (!stack_.empty() && stack_.back().ctx == Ctx::Payload)
            ++file_.withoutName;   // a character that is no object
        return true;
    }

    bool Start(bool object)
    {
        Ctx ctx = Ctx::Other;
        if (stack_.empty()) {
            rootIsObject_ = object;
            if (object)
                ctx = versionOne_ ? Ctx::Character : Ctx::Top;
        } else {
            const Level& parent = stack_.back();
            switch (parent.ctx) {
            case Ctx::Top:
                if (parent.key == "payload" && !object)
                    ctx = Ctx::Payload;
                break;
            case Ctx::Payload:
                if (object)
                    ctx = Ctx::Character;
                else
                    ++file_.withoutName;
                break;
            case Ctx::Character:
                if (parent.key == "badges" && object)
                    ctx = Ctx::Badges;
                break;
            case Ctx::Badges:
                if (object) {
                    ctx = Ctx::BadgeValue;
                    badgeKey_ = parent.key;
                    badgeOwned_ = false;
                }
                break;
            case Ctx::BadgeValue:
            case Ctx::Other:
                break;
            }
            if (parent.ctx == Ctx::Top && parent.key == "payload")
                payloadIsArray_ = !object;
        }
        stack_.push_back({ctx, {}});
        return true;
    }

    bool versionOne_;
    std::vector<Level> stack_;
    size_t errorAt_ = 0;
    bool rootIsObject_ = false;
    std::string format_;
    std::string type_;
    bool payloadIsArray_ = false;
    TrackerFile file_;
    TrackerCharacter current_;
    TrackerCharacter single_;
    std::string badgeKey_;
    bool badgeOwned_ = false;
};

// Reads `text` as JSON into `reader`.
void ReadJson(std::string_view text, CharacterReader& reader)
{
    const bool parsed = Json::sax_parse(text.data(), text.data() + text.size(), &reader);
    if (!parsed)
        throw Fault{"its JSON is invalid at byte " + std::to_string(reader.ErrorAt())};
    if (!reader.RootIsObject())
        throw Fault{"its JSON is no object"};
}

TrackerFile ParseVersionTwo(std::string_view text)
{
    CharacterReader reader(false);
    ReadJson(text, reader);
    if (reader.Format() != "badger-export")
        throw Fault{"its format is \"" + reader.Format() + "\", not \"badger-export\""};
    if (reader.Type() != "character")
        throw Fault{"its type is \"" + reader.Type() + "\", not \"character\""};
    if (!reader.PayloadIsArray())
        throw Fault{"its payload is not a list of characters"};
    return std::move(reader.File());
}

TrackerFile ParseVersionOne(std::string_view text)
{
    // BADGER|homecoming|SERVER|NAME|||BASE64
    while (!text.empty() && IsWhiteSpace(text.back()))
        text.remove_suffix(1);
    std::vector<std::string_view> fields;
    for (size_t start = 0;;) {
        const size_t bar = text.find('|', start);
        fields.push_back(text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
        if (bar == std::string_view::npos)
            break;
        start = bar + 1;
    }
    if (fields.size() != 7)
        throw Fault{"its BADGER line has " + std::to_string(fields.size()) + " fields, not 7"};
    const auto bytes = DecodeBase64(fields[6]);
    if (!bytes)
        throw Fault{"its base64 text is broken"};
    const auto gzip = CodePointsAsBytes(*bytes);
    if (!gzip || !StartsWithGzipMagic(*gzip))
        throw Fault{"its base64 text holds no gzip stream"};
    std::string json;
    try {
        json = Gunzip(*gzip);
    } catch (const EngineError& e) {
        throw Fault{e.what()};
    }
    CharacterReader reader(true);
    ReadJson(json, reader);
    TrackerCharacter character = std::move(reader.Single());
    if (character.name.empty())
        character.name = Trimmed(DecodeUrlText(fields[3]));
    if (character.server.empty())
        character.server = DecodeUrlText(fields[2]);
    TrackerFile file;
    if (character.name.empty())
        ++file.withoutName;
    else
        file.characters.push_back(std::move(character));
    return file;
}

TrackerFile Parse(std::string_view bytes)
{
    if (StartsWithGzipMagic(bytes)) {
        std::string json;
        try {
            json = Gunzip(bytes);
        } catch (const EngineError& e) {
            throw Fault{e.what()};
        }
        const std::string_view text = WithoutLeadingSpace(json);
        if (!text.starts_with('{'))
            throw Fault{"its gzip stream holds no JSON object"};
        return ParseVersionTwo(text);
    }
    const std::string_view text = WithoutLeadingSpace(bytes);
    if (text.starts_with(VersionOneStart))
        return ParseVersionOne(text);
    if (!text.starts_with('{'))
        throw Fault{"it is neither JSON, nor gzip, nor a BADGER line"};
    return ParseVersionTwo(text);
}

// `text` as a JSON string; bytes that are no UTF-8 become U+FFFD.
void AppendJsonString(std::string& out, std::string_view text)
{
    bool plain = true;
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u >= 0x80 || c == '"' || c == '\\') {
            plain = false;
            break;
        }
    }
    if (plain) {
        out += '"';
        out += text;
        out += '"';
        return;
    }
    out += Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
}

void AppendField(std::string& out, const char* field, const std::string& value)
{
    if (value.empty())
        return;
    out += ",\"";
    out += field;
    out += "\":";
    AppendJsonString(out, value);
}

} // namespace

bool LooksLikeTrackerFile(std::string_view head)
{
    if (StartsWithGzipMagic(head))
        return true;
    const std::string_view text = WithoutLeadingSpace(head);
    return text.starts_with('{') || text.starts_with(VersionOneStart);
}

TrackerFile ParseTrackerFile(std::string_view bytes, const std::string& path)
{
    try {
        return Parse(bytes);
    } catch (const Fault& fault) {
        throw EngineError(QuotedPath(path) + " is not a character export of Badger: " + fault.reason + ".");
    } catch (const Json::exception&) {
        throw EngineError(QuotedPath(path) + " is not a character export of Badger: its JSON is not as Badger writes it.");
    }
}

TrackerFile ReadTrackerFile(const std::string& path)
{
    return ParseTrackerFile(ReadWholeFile(path), path);
}

TrackerExportWriter::TrackerExportWriter(const std::string& createdAt)
{
    text_ = "{\"format\":\"badger-export\",\"version\":1,\"createdAt\":";
    AppendJsonString(text_, createdAt);
    text_ += ",\"type\":\"character\",\"payload\":[";
}

void TrackerExportWriter::StartCharacter(const TrackerCharacter& fields)
{
    if (!firstCharacter_)
        text_ += ',';
    firstCharacter_ = false;
    text_ += "{\"name\":";
    AppendJsonString(text_, fields.name);
    AppendField(text_, "server", fields.server);
    AppendField(text_, "origin", fields.origin);
    AppendField(text_, "morality", fields.morality);
    AppendField(text_, "archetypeKey", fields.archetypeKey);
    AppendField(text_, "sex", fields.sex);
    text_ += ",\"badges\":{";
    firstBadge_ = true;
}

std::string TrackerExportWriter::OwnedEntry(std::string_view key)
{
    std::string entry;
    AppendJsonString(entry, key);
    entry += ":{\"owned\":true}";
    return entry;
}

void TrackerExportWriter::AddOwnedEntry(std::string_view entry)
{
    if (!firstBadge_)
        text_ += ',';
    firstBadge_ = false;
    text_ += entry;
}

void TrackerExportWriter::EndCharacter()
{
    text_ += "}}";
}

std::string TrackerExportWriter::Finish()
{
    text_ += "]}\n";
    return std::move(text_);
}

std::string TrackerTimeNow()
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
#ifdef _WIN32
    gmtime_s(&utc, &seconds);
#else
    gmtime_r(&seconds, &utc);
#endif
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
    return text;
}

} // namespace hl
