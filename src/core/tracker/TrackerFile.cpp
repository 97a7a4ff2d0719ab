#include "tracker/TrackerFile.h"

#include "host/RefusedFile.h"

#include "host/EngineError.h"
#include "text/FileSystem.h"
#include "text/TextLines.h"
#include "tracker/FileContent.h"
#include "tracker/Gzip.h"
#include "tracker/TrackerText.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <cstdio>
#include <ctime>
#include <istream>
#include <streambuf>

namespace hl {

namespace {

using Json = nlohmann::json;

constexpr std::string_view VersionOneStart = "BADGER|";

// How deep the JSON may nest: a real export nests five deep.
constexpr size_t MaxDepth = 64;
// The most bytes of one JSON string that reach the parser (the rest is
// passed over), and the most characters of one number: a name or key is
// never near either, and no input makes the parser hold more.
constexpr size_t MaxStringBytes = 4096;
constexpr size_t MaxNumberChars = 4096;
// The most bytes of a version 1 line, and of the JSON it packs: it holds
// one character (some 100 KB at most), and is read whole.
constexpr size_t MaxLineBytes = size_t(16) * 1024 * 1024;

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
            auto found = keys_->find(badgeKey_);
            if (found == keys_->end())
                found = keys_->insert(badgeKey_).first;
            current_.owned.push_back(*found);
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
            current_.owned.shrink_to_fit();   // kept for the whole file
            if (versionOne_)
                single_ = std::move(current_);
            else if (current_.name.empty())
                Nameless();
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
    bool TooDeep() const { return tooDeep_; }
    bool RootIsObject() const { return rootIsObject_; }
    const std::string& Format() const { return format_; }
    const std::string& Type() const { return type_; }
    bool PayloadIsArray() const { return payloadIsArray_; }
    TrackerFile& File()
    {
        file_.keys = keys_;
        return file_;
    }
    TrackerCharacter& Single() { return single_; }
    const std::shared_ptr<std::unordered_set<std::string>>& Keys() const { return keys_; }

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

    // The character at place_ has no name.
    void Nameless()
    {
        ++file_.withoutName;
        file_.namelessAt.push_back(place_);
    }

    // A value that is no object or array.
    bool Scalar()
    {
        if (!stack_.empty() && stack_.back().ctx == Ctx::Payload) {
            ++place_;
            Nameless();   // a character that is no object
        }
        return true;
    }

    bool Start(bool object)
    {
        // Refused before the parser holds more: it keeps a bit a level.
        if (stack_.size() >= MaxDepth) {
            tooDeep_ = true;
            return false;
        }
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
                ++place_;
                if (object)
                    ctx = Ctx::Character;
                else
                    Nameless();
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
    bool tooDeep_ = false;
    size_t place_ = 0;   // of the character being read, in the payload (1 for the first)
    std::shared_ptr<std::unordered_set<std::string>> keys_ = std::make_shared<std::unordered_set<std::string>>();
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

// The JSON of a file's content as the parser reads it, a piece at a time:
// a string's bytes past MaxStringBytes are passed over (at a place where
// the bytes kept end a whole character and no escape), a run of white space
// between tokens reaches it as one blank, and a number longer than
// MaxNumberChars ends the input, so that no token (nor the parser's copy of
// the text since the last token, kept for its error messages) makes it hold
// more than a few kilobytes whatever the input's size.
class JsonInput : public std::streambuf {
public:
    explicit JsonInput(FileContent& content) : content_(&content) {}
    explicit JsonInput(std::string_view text) : text_(text) {}

    bool NumberTooLong() const { return numberTooLong_; }
    // Where the parser's `position` (how many bytes it has read) lies in
    // the content: the bytes passed over before it counted.
    size_t ContentPosition(size_t position) const
    {
        if (position <= chunkStart_ || drops_.empty())
            return position + droppedBeforeChunk_;
        // The drops before the last byte read.
        const size_t last = position - 1 - chunkStart_;
        auto after = std::upper_bound(drops_.begin(), drops_.end(), last,
                                      [](size_t index, const auto& drop) { return index < drop.first; });
        const size_t dropped = after == drops_.begin() ? 0 : std::prev(after)->second;
        return position + droppedBeforeChunk_ + dropped;
    }
    // A read or gzip fault met on the way, in words that follow "it".
    const std::optional<std::string>& ReadFault() const { return readFault_; }

protected:
    int_type underflow() override
    {
        if (gptr() < egptr())
            return traits_type::to_int_type(*gptr());
        if (numberTooLong_ || readFault_)
            return traits_type::eof();
        size_t got = 0;
        while (got == 0) {
            size_t raw = 0;
            if (content_) {
                try {
                    raw = content_->Read(buffer_, sizeof buffer_);
                } catch (const EngineError& e) {
                    readFault_ = e.what();
                    return traits_type::eof();
                }
            } else {
                raw = std::min(text_.size(), sizeof buffer_);
                std::copy_n(text_.data(), raw, buffer_);
                text_.remove_prefix(raw);
            }
            if (raw == 0)
                return traits_type::eof();
            chunkStart_ += chunkKept_;
            droppedBeforeChunk_ = passedOver_;
            drops_.clear();
            got = Filter(raw);
            chunkKept_ = got;
            if (numberTooLong_)
                return traits_type::eof();
        }
        setg(buffer_, buffer_, buffer_ + got);
        return traits_type::to_int_type(*gptr());
    }

private:
    // Filters the `size` bytes of the buffer in place; returns how many stay.
    size_t Filter(size_t size)
    {
        size_t kept = 0;
        for (size_t i = 0; i < size; ++i) {
            const char c = buffer_[i];
            const auto u = static_cast<unsigned char>(c);
            if (!inString_) {
                // A run of white space is one blank to the parser, which
                // would otherwise keep the whole run as the next token's text.
                const bool blank = c == ' ' || c == '\t' || c == '\r' || c == '\n';
                if (blank && lastBlank_) {
                    // The whole run at once.
                    size_t end = i + 1;
                    while (end < size
                           && (buffer_[end] == ' ' || buffer_[end] == '\t' || buffer_[end] == '\r' || buffer_[end] == '\n'))
                        ++end;
                    PassOver(kept, end - i);
                    i = end - 1;
                    continue;
                }
                lastBlank_ = blank;
                if (c == '"') {
                    inString_ = true;
                    stringBytes_ = 0;
                    escape_ = 0;
                    passingOver_ = false;
                    numberChars_ = 0;
                } else if ((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E') {
                    if (++numberChars_ > MaxNumberChars) {
                        numberTooLong_ = true;
                        return kept;
                    }
                } else {
                    numberChars_ = 0;
                }
                buffer_[kept++] = c;
                continue;
            }
            // In a string.
            if (escape_ > 0) {
                if (escape_ == 1 && c == 'u')
                    escape_ = 5;
                --escape_;
            } else if (c == '\\') {
                escape_ = 1;
            } else if (c == '"') {
                inString_ = false;
                buffer_[kept++] = c;
                continue;
            } else if (!passingOver_ && stringBytes_ >= MaxStringBytes && (u < 0x80 || u >= 0xC0)) {
                passingOver_ = true;
            }
            if (passingOver_) {
                PassOver(kept, 1);
                continue;
            }
            ++stringBytes_;
            buffer_[kept++] = c;
        }
        return kept;
    }

    // `count` bytes passed over before the kept byte `kept` of the buffer.
    void PassOver(size_t kept, size_t count)
    {
        passedOver_ += count;
        if (drops_.empty() || drops_.back().first != kept)
            drops_.emplace_back(kept, drops_.empty() ? 0 : drops_.back().second);
        drops_.back().second += count;
    }

    FileContent* content_ = nullptr;
    std::string_view text_;
    // For positions: the kept bytes before this buffer and in it, the bytes
    // passed over before it, and in it (kept index, passed over so far).
    size_t chunkStart_ = 0;
    size_t chunkKept_ = 0;
    size_t droppedBeforeChunk_ = 0;
    std::vector<std::pair<size_t, size_t>> drops_;
    char buffer_[64 * 1024];
    bool inString_ = false;
    bool lastBlank_ = false;
    bool passingOver_ = false;
    int escape_ = 0;            // bytes of an escape still to come
    size_t stringBytes_ = 0;    // of the string being read, kept
    size_t numberChars_ = 0;
    size_t passedOver_ = 0;
    bool numberTooLong_ = false;
    std::optional<std::string> readFault_;
};

// Reads the JSON of `input` into `reader`.
void ReadJson(JsonInput& input, CharacterReader& reader)
{
    std::istream stream(&input);
    const bool parsed = Json::sax_parse(stream, &reader);
    if (input.ReadFault())
        throw Fault{*input.ReadFault()};
    if (input.NumberTooLong())
        throw Fault{"its JSON holds a number of more than " + std::to_string(MaxNumberChars) + " characters"};
    if (reader.TooDeep())
        throw Fault{"its JSON nests deeper than " + std::to_string(MaxDepth) + " levels"};
    if (!parsed)
        throw Fault{"its JSON is invalid at byte " + std::to_string(input.ContentPosition(reader.ErrorAt()))};
    if (!reader.RootIsObject())
        throw Fault{"its JSON is no object"};
}

void ReadJson(std::string_view text, CharacterReader& reader)
{
    JsonInput input(text);
    ReadJson(input, reader);
}

TrackerFile ParseVersionTwo(JsonInput& input)
{
    CharacterReader reader(false);
    ReadJson(input, reader);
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
        json = Gunzip(*gzip, MaxLineBytes);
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
    file.keys = reader.Keys();
    if (character.name.empty()) {
        ++file.withoutName;
        file.namelessAt.push_back(1);
    } else {
        file.characters.push_back(std::move(character));
    }
    return file;
}

TrackerFile Parse(FileContent& content)
{
    const std::string_view head = WithoutLeadingSpace(content.Head());
    if (head.starts_with(VersionOneStart)) {
        std::string line;
        char piece[64 * 1024];
        for (;;) {
            const size_t got = content.Read(piece, sizeof piece);
            if (got == 0)
                break;
            if (line.size() + got > MaxLineBytes)
                throw Fault{"its BADGER line is longer than " + std::to_string(MaxLineBytes / (1024 * 1024)) + " MB"};
            line.append(piece, got);
        }
        return ParseVersionOne(WithoutLeadingSpace(line));
    }
    if (!head.starts_with('{') && !head.starts_with('['))
        throw Fault{content.Gzipped() ? "its gzip stream holds no JSON, nor a BADGER line"
                                      : "it is neither JSON, nor gzip, nor a BADGER line"};
    JsonInput input(content);
    return ParseVersionTwo(input);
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
    const std::string_view text = WithoutLeadingSpace(head);
    return text.starts_with('{') || text.starts_with('[') || text.starts_with(VersionOneStart);
}

TrackerFile ReadTrackerFile(const std::string& path)
{
    FileContent content(path);
    try {
        return Parse(content);
    } catch (const EngineError& e) {
        // A gzip stream broken within its first bytes.
        throw RefusedFile(QuotedPath(path) + " is not a character export of Badger: " + e.what() + ".");
    } catch (const Fault& fault) {
        throw RefusedFile(QuotedPath(path) + " is not a character export of Badger: " + fault.reason + ".");
    } catch (const Json::exception&) {
        throw RefusedFile(QuotedPath(path) + " is not a character export of Badger: its JSON is not as Badger writes it.");
    }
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
