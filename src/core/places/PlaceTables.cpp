/*
 * Turns a list of zones or a finished route into lines for reading and into table rows for a
 * spreadsheet. Both forms write a route's numbers through the same two number functions, so they
 * show the same digits; the lines then pass through a padding step that aligns the columns, which
 * the tables skip. Rows keep the order they are given in, as nothing here sorts. Stops on a route
 * must have coordinates, since their points are read directly; stops without them belong in the
 * route's unplaced list.
 */
#include "places/PlaceTables.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace hl {

namespace {

// Zero takes the plural: "0 stops", "1 stop", "2 stops".
std::string Counted(int count, const char* one, const char* many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string PointText(const Point& p)
{
    return CoordinateText(p.x) + ", " + CoordinateText(p.y) + ", " + CoordinateText(p.z);
}

// The rows with every column but the last padded to its widest cell;
// numbers (columns in `right`) to the right.
std::vector<std::string> Padded(const std::vector<std::vector<std::string>>& rows, const std::vector<bool>& right)
{
    // The first pass finds the widths, which must be complete before any line is built. Rows may
    // differ in length, so the list grows when a longer row turns up. Widths count bytes, not
    // characters.
    std::vector<size_t> widths;
    for (const auto& row : rows)
        for (size_t i = 0; i < row.size(); ++i) {
            if (widths.size() <= i)
                widths.push_back(0);
            widths[i] = std::max(widths[i], row[i].size());
        }
    std::vector<std::string> lines;
    for (const auto& row : rows) {
        std::string line;
        for (size_t i = 0; i < row.size(); ++i) {
            if (i)
                line += "  ";
            // Never negative, as the width is the largest size found in this column. With cells
            // "9" and "12" the width is 2, so "9" gets one space: before it in a right column,
            // after it otherwise.
            const size_t pad = widths[i] - row[i].size();
            const bool last = i + 1 == row.size();
            // A `right` shorter than the row is allowed; columns past its end go to the left.
            if (i < right.size() && right[i])
                line += std::string(pad, ' ') + row[i];
            else
                line += row[i] + (last ? std::string() : std::string(pad, ' '));
        }
        // Empty cells at the end of a row leave padding and separators behind, which are cut here.
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        lines.push_back(std::move(line));
    }
    return lines;
}

std::string JoinedZones(const std::vector<std::string>& zones)
{
    std::string joined;
    for (const auto& zone : zones)
        joined += (joined.empty() ? "" : ", ") + zone;
    return joined;
}

} // namespace

// Gives 12 as "12", -0.0 as "0" and 12.5 as "12.5".
std::string CoordinateText(double value)
{
    // The limit keeps the conversion to long long within its range, and the finite test comes
    // first because infinity equals its own truncation. Whole numbers from 10^15 up go to
    // to_chars, which may write an exponent.
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15)
        return std::to_string(static_cast<long long>(value));
    // The shortest form of any double ("-2.2250738585072014e-308", "inf") fits.
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return result.ec == std::errc() ? std::string(buffer.data(), result.ptr) : std::string("?");
}

std::string DistanceText(double value)
{
    // One decimal below 10^15 (at most 16 digits, a point and one more);
    // past that, or not a number, as a coordinate is written.
    if (!std::isfinite(value) || std::fabs(value) >= 1e15)
        return CoordinateText(value);
    std::array<char, 32> buffer{};
    // Fixed format with one decimal, so 12 becomes "12.0" and 12.34 becomes "12.3", and a column
    // of distances lines up at the point.
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, 1);
    return result.ec == std::errc() ? std::string(buffer.data(), result.ptr) : CoordinateText(value);
}

std::string LengthText(double units)
{
    std::string text = DistanceText(units) + " game units";
    // The same limit as in DistanceText: past it, or for a value that is not finite, llround might
    // have no valid result, so the yards are left out. For 1234.5 units the quotient is 411.5, and
    // llround rounds halves away from zero, giving 412.
    if (std::isfinite(units) && std::fabs(units) < 1e15)
        text += " (" + std::to_string(std::llround(units / UnitsPerYard)) + " yards)";
    return text;
}

std::vector<std::string> TripZoneLines(const std::string& character, const std::vector<TripZone>& zones)
{
    if (zones.empty())
        return {"No zone worth a trip for " + character + ": no missing Exploration badge or plaque has a place."};
    // The heading promises an order that this function does not make: the caller must pass the
    // zones already sorted by Total().
    std::vector<std::string> lines{"Zones worth a trip for " + character
                                   + ", most requirements to meet first (a requirement met at any one of"
                                     " several places counts once):"};
    std::vector<std::vector<std::string>> rows;
    for (const auto& zone : zones)
        rows.push_back({std::to_string(zone.Total()), zone.zone,
                        "(" + Counted(zone.exploration, "Exploration requirement", "Exploration requirements") + ", "
                            + Counted(zone.plaques, "plaque", "plaques") + ", of "
                            + Counted(zone.badges, "badge", "badges") + ")"});
    // The total is to the right so that its digits line up; the indent is added after padding and
    // so does not count in the widths.
    for (auto& line : Padded(rows, {true, false, false}))
        lines.push_back("  " + line);
    return lines;
}

// Keeps the header when there are no zones, so the table still has its columns. Each row must
// follow the header's order, with the total last and not first as in the lines.
CsvTable TripZoneTable(const std::vector<TripZone>& zones)
{
    CsvTable table;
    table.header = {"Zone", "Exploration requirements", "Plaques", "Badges", "Requirements"};
    for (const auto& zone : zones)
        table.rows.push_back({zone.zone, std::to_string(zone.exploration), std::to_string(zone.plaques),
                              std::to_string(zone.badges), std::to_string(zone.Total())});
    return table;
}

// The second number is the remainder, 19 - 8 = 11 in the header's example, so `here` must be a
// part of `total`, and `zones` should name the zones other than this one.
std::string ElsewhereText(const Elsewhere& badge)
{
    return badge.name + ": " + std::to_string(badge.here) + " of " + std::to_string(badge.total) + " places here; "
           + std::to_string(badge.total - badge.here) + " in " + JoinedZones(badge.zones);
}

std::vector<std::string> RouteLines(const ZoneRoute& route)
{
    std::string head = route.zone + ": " + Counted(static_cast<int>(route.route.size()), "stop", "stops");
    if (route.from)
        head += " from " + PointText(*route.from);
    head += ", " + LengthText(route.Length()) + ", ";
    head += route.exact ? "the shortest way"
                        : "a short way, maybe not the shortest (too many stops to try every order)";
    std::vector<std::string> lines{head};
    // With neither placed nor unplaced stops this single line replaces the heading built above,
    // and the requirements in other zones are not listed. A route with just unplaced stops goes
    // on, with "0 stops" in its heading.
    if (route.route.empty() && route.unplaced.empty())
        return {route.zone + ": nothing missing here"};
    if (!route.route.empty()) {
        // The column names are padded as a row of their own, so a column is never narrower than
        // its name.
        std::vector<std::vector<std::string>> rows{
            {"Stop", "Name", "Type", "Map", "X", "Y", "Z", "Distance", "Total"}};
        std::vector<size_t> withText;
        for (size_t i = 0; i < route.route.size(); ++i) {
            const RouteStop& r = route.route[i];
            const Point& at = *r.stop.place.at;
            rows.push_back({std::to_string(i + 1), r.stop.name, r.stop.place.kind, r.stop.place.number,
                            CoordinateText(at.x), CoordinateText(at.y), CoordinateText(at.z),
                            DistanceText(r.distance), DistanceText(r.total)});
        }
        const auto padded = Padded(rows, {true, false, false, true, true, true, true, true, true});
        for (size_t i = 0; i < padded.size(); ++i) {
            lines.push_back("  " + padded[i]);
            // Row 0 holds the column names, so padded row i belongs to stop i - 1. The text is
            // added after padding, as a long one inside the table would widen a column for every
            // stop.
            if (i > 0 && !route.route[i - 1].stop.place.text.empty())
                lines.push_back("      " + route.route[i - 1].stop.place.text);
        }
    }
    if (!route.unplaced.empty()) {
        lines.push_back("Without coordinates:");
        for (const auto& stop : route.unplaced)
            lines.push_back("  " + stop.name + " (" + stop.place.kind + ")"
                            + (stop.place.text.empty() ? std::string() : ": " + stop.place.text));
    }
    if (!route.elsewhere.empty()) {
        lines.push_back("Requirements in other zones:");
        for (const auto& badge : route.elsewhere)
            lines.push_back("  " + ElsewhereText(badge));
    }
    return lines;
}

CsvTable RouteTable(const ZoneRoute& route)
{
    CsvTable table;
    table.header = {"Stop", "Name", "Type", "Map", "X", "Y", "Z", "Distance", "Total"};
    for (size_t i = 0; i < route.route.size(); ++i) {
        const RouteStop& r = route.route[i];
        const Point& at = *r.stop.place.at;
        table.rows.push_back({std::to_string(i + 1), r.stop.name, r.stop.place.kind, r.stop.place.number,
                              CoordinateText(at.x), CoordinateText(at.y), CoordinateText(at.z),
                              DistanceText(r.distance), DistanceText(r.total)});
    }
    // Nine cells like the header, so the columns stay aligned: the stop number, the coordinates
    // and both distances are blank, while name, type and map label are kept.
    for (const auto& stop : route.unplaced)
        table.rows.push_back({"", stop.name, stop.place.kind, stop.place.number, "", "", "", "", ""});
    return table;
}

} // namespace hl
