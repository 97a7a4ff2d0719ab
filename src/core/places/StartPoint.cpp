/*
 * Cuts the typed text into pieces, insists on exactly three, then reads them in order as X, Y and
 * Z. The first piece that fails ends the parse with `problem` set; on success `problem` is left as
 * it was.
 */
#include "places/StartPoint.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace hl {

std::optional<Point> ParseStartPoint(std::string_view text, std::string& problem)
{
    // Pieces between commas; blanks also separate when no comma does.
    const bool commas = text.find(',') != std::string_view::npos;
    std::vector<std::string_view> pieces;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        // The loop runs one step past the text, where a pretend comma closes the last piece.
        const bool end = i == text.size();
        const char c = end ? ',' : text[i];
        if (c == ',' || (!commas && (c == ' ' || c == '\t'))) {
            std::string_view piece = text.substr(start, i - start);
            while (!piece.empty() && (piece.front() == ' ' || piece.front() == '\t'))
                piece.remove_prefix(1);
            while (!piece.empty() && (piece.back() == ' ' || piece.back() == '\t'))
                piece.remove_suffix(1);
            // With commas an empty piece counts, so "1,,3" has three pieces and fails below as not
            // a number. Without commas, runs of blanks give empty pieces, which are dropped.
            if (commas || !piece.empty())
                pieces.push_back(piece);
            start = i + 1;
        }
    }
    if (pieces.size() != 3) {
        problem = "A start point is X, Y and Z, as /loc shows them: three numbers";
        return std::nullopt;
    }
    double values[3];
    for (size_t i = 0; i < 3; ++i) {
        std::string_view piece = pieces[i];
        // from_chars takes a minus sign but no leading plus.
        if (!piece.empty() && piece.front() == '+')
            piece.remove_prefix(1);
        const auto result = std::from_chars(piece.data(), piece.data() + piece.size(), values[i]);
        // from_chars stops at the first character it cannot use, so "12abc" must be told apart
        // from "12".
        const bool whole = !piece.empty() && result.ptr == piece.data() + piece.size();
        // An overflow such as "1e999" is reported as out of range; "inf" and "nan", which
        // from_chars also reads, go on to the next check.
        if (whole && (result.ec == std::errc::result_out_of_range
                      || (result.ec == std::errc() && std::isfinite(values[i]) && !InGameRange(values[i])))) {
            problem = "\"" + std::string(pieces[i]) + "\" is out of range: a coordinate lies between -100000 and 100000";
            return std::nullopt;
        }
        if (!whole || result.ec != std::errc() || !std::isfinite(values[i])) {
            problem = "\"" + std::string(pieces[i]) + "\" is not a number";
            return std::nullopt;
        }
    }
    return Point{values[0], values[1], values[2]};
}

} // namespace hl
