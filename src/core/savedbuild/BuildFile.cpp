#include "savedbuild/BuildFile.h"

#include "host/RefusedFile.h"

#include "host/EngineError.h"
#include "platform/InputFile.h"
#include "text/FileSystem.h"
#include "text/TextLines.h"

#include <exception>
#include <optional>
#include <string_view>

namespace hl {

namespace {

constexpr std::string_view ProfileLine = "Character Profile:";
constexpr std::string_view BadgesLine = "Badges Earned:";
// No line of a build file comes near this; a longer one ends the reading.
constexpr size_t LongestLine = 64 * 1024;

// The lines of a stream without their CR LF or LF; a line longer than
// LongestLine is an error, so a file with no line breaks is never held whole.
class LineSource {
public:
    explicit LineSource(std::istream& in) : buffer_(*in.rdbuf()) {}

    // False at the end of the stream, or at a line that is too long (TooLong).
    bool Next(std::string& line)
    {
        line.clear();
        int c = buffer_.sbumpc();
        if (c == std::char_traits<char>::eof())
            return false;
        while (c != std::char_traits<char>::eof() && c != '\n') {
            if (line.size() == LongestLine) {
                tooLong_ = true;
                return false;
            }
            line += static_cast<char>(c);
            c = buffer_.sbumpc();
        }
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        return true;
    }

    bool TooLong() const { return tooLong_; }

private:
    std::streambuf& buffer_;
    bool tooLong_ = false;
};

bool IsDigits(std::string_view text)
{
    if (text.empty())
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// The character's name, level, origin and archetype when `line` is
// "NAME: Level N ORIGIN Class_ARCHETYPE"; false when it is not.
bool ReadFirstLine(std::string_view line, BuildFile& file)
{
    const size_t colon = line.find(": ");
    if (colon == std::string_view::npos)
        return false;
    const std::string_view name = TrimBlanks(line.substr(0, colon));
    std::string_view rest = TrimBlanks(line.substr(colon + 2));
    std::string_view words[4];
    for (auto& word : words) {
        const size_t space = rest.find(' ');
        word = rest.substr(0, space);
        rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
    }
    const bool form = words[0] == "Level" && IsDigits(words[1]) && !words[2].empty() && words[3].starts_with("Class_")
                      && words[3].size() > 6 && rest.empty();
    if (name.empty() || !form)
        return false;
    file.name = std::string(name);
    // A level of more digits than any game has is no level known.
    file.level = words[1].size() <= 4 ? std::stoi(std::string(words[1])) : 0;
    file.origin = std::string(words[2]);
    file.archetype = std::string(words[3]);
    return true;
}

bool IsRule(std::string_view line)
{
    line = TrimBlanks(line);
    return !line.empty() && line.find_first_not_of('-') == std::string_view::npos;
}

// Reads a build file from `in` into `file`; returns what is missing from its
// shape, or nothing when it is a build file.
std::optional<std::string> Parse(std::istream& in, BuildFile& file)
{
    LineSource lines(in);
    std::string line;
    const std::string firstLineForm = "its first line is not of the form \"NAME: Level N ORIGIN Class_ARCHETYPE\"";
    const std::string tooLong = "a line of it is longer than " + std::to_string(LongestLine) + " bytes";
    if (!lines.Next(line))
        return lines.TooLong() ? firstLineForm : "it is empty";
    std::string_view first = line;
    if (first.starts_with(ByteOrderMark))
        first.remove_prefix(ByteOrderMark.size());
    if (!ReadFirstLine(first, file))
        return firstLineForm;

    bool more;
    while ((more = lines.Next(line)) && TrimBlanks(line).empty()) {
    }
    if (!more || TrimBlanks(line) != ProfileLine)
        return "no \"Character Profile:\" line follows its first line";

    while ((more = lines.Next(line)) && TrimBlanks(line) != BadgesLine) {
    }
    if (!more)
        return lines.TooLong() ? tooLong : "it has no \"Badges Earned:\" line";
    while ((more = lines.Next(line)) && TrimBlanks(line).empty()) {
    }
    if (!more || !IsRule(line))
        return "no rule line follows its \"Badges Earned:\" line";

    while (lines.Next(line)) {
        const std::string_view id = TrimBlanks(line);
        if (!id.empty())
            file.gameIds.emplace_back(id);
    }
    if (lines.TooLong())
        return tooLong;
    return std::nullopt;
}

} // namespace

std::optional<BuildFile> ReadIfBuildFile(const std::string& path)
{
    try {
        return ReadBuildFile(path);
    } catch (const EngineError&) {
        return std::nullopt;   // no build file, or a read error the chat import reports
    }
}

BuildFile ReadBuildFile(const std::string& path)
{
    if (!RegularFileExists(path))
        throw EngineError("Unable to open file " + QuotedPath(path));
    platform::InputFile in(ToFsPath(path));
    if (!in)
        throw EngineError("Unable to open file " + QuotedPath(path));
    BuildFile file;
    std::optional<std::string> fault;
    try {
        fault = Parse(in, file);
    } catch (const std::exception&) {
        throw EngineError("Unable to open file " + QuotedPath(path));
    }
    if (fault)
        throw RefusedFile(QuotedPath(path) + " is not a build file saved by the game: " + *fault + ".");
    return file;
}

} // namespace hl
