#include "chatlog/ChatLine.h"

#include "text/FileSystem.h"
#include "text/TextLines.h"

#include <algorithm>

namespace hl {

std::optional<std::string_view> LoginName(std::string_view text)
{
    if (text.starts_with(WelcomeMarker))
        return TrimBlanks(text.substr(WelcomeMarker.size()));
    if (text.starts_with(EnteringMarker))
        return TrimBlanks(text.substr(EnteringMarker.size()));
    return std::nullopt;
}

std::optional<std::string_view> BadgeKey(std::string_view text)
{
    if (!text.starts_with(BadgeMarker))
        return std::nullopt;
    std::string_view rest = text.substr(BadgeMarker.size());
    if (rest.size() <= 7)
        return std::string_view();
    return TrimBlanks(rest.substr(0, rest.size() - 7));
}

std::optional<std::string_view> TitleKey(std::string_view text)
{
    if (!text.ends_with(TitleMarker))
        return std::nullopt;
    return TrimBlanks(text.substr(0, text.size() - TitleMarker.size()));
}

bool NameFilter(std::string_view name)
{
    return !name.empty() && name != "." && !name.starts_with("Reject ");
}

ChatTextMeaning RecogniseChatText(std::string_view text)
{
    ChatTextMeaning meaning;
    if (text.empty() || text.front() == ChannelMark)
        return meaning;
    meaning.login = LoginName(text);
    meaning.badge = BadgeKey(text);
    if (meaning.badge) {
        // A badge line cut short (a crash's NUL ends it: "...earned the Lob")
        // or with blanks for its key: an empty entry helps no one.
        if (meaning.badge->empty())
            meaning.badge.reset();
    } else {
        if (auto title = TitleKey(text); title && NameFilter(*title)) {
            meaning.badge = title;
            meaning.title = true;
        }
    }
    return meaning;
}

bool MayBeRecognisedLine(std::string_view head, std::string_view tail)
{
    const std::string_view text = ChatText(head);
    if (!text.empty() && text.front() == ChannelMark)
        return false;
    if (LoginName(text) || BadgeKey(text))
        return true;
    if (!tail.ends_with(TitleMarker))
        return false;
    // A title line: the filter rejects its key surely only when the head
    // shows the key beginning with "Reject " and going on after it (blanks
    // alone after "Reject " would be trimmed off: the key "Reject" passes).
    // A head of blanks tells nothing: the key may be ".", empty or any.
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    size_t first = 0;
    while (first < text.size() && blank(text[first]))
        ++first;
    const std::string_view key = text.substr(first);
    if (!key.starts_with("Reject "))
        return true;
    const std::string_view after = key.substr(7);
    return std::all_of(after.begin(), after.end(), blank);
}

bool BeginsWithTimeStamp(std::string_view line)
{
    constexpr std::string_view form = "0000-00-00 00:00:00 ";
    static_assert(form.size() == TimeStampWidth);
    if (line.size() < form.size())
        return false;
    for (size_t i = 0; i < form.size(); ++i) {
        const char c = line[i];
        if (form[i] == '0' ? (c < '0' || c > '9') : c != form[i])
            return false;
    }
    return true;
}

bool LooksLikeChatLog(const std::vector<std::string>& lines)
{
    size_t stamped = 0;
    for (const auto& line : lines)
        stamped += BeginsWithTimeStamp(line) ? 1 : 0;
    return !lines.empty() && stamped * 2 >= lines.size();
}

} // namespace hl
