/*
 * Builds the trip checklist of a character and renders it as plain text or as an HTML page.
 * BuildChecklist gathers the zones, each with its trip, route and the requirements met elsewhere;
 * ChecklistLines and ChecklistHtml only read that result, so both show the same zones in the same
 * order. Both take the waypoint commands from ThumbtackCommand, and all variable text in the page
 * passes through Html.
 */
#include "places/Checklist.h"

#include "places/PlaceTables.h"
#include "text/BadgeList.h"

namespace hl {

namespace {

// Works byte by byte on the input, so the "&" of a replacement is not escaped again: a<b & c
// becomes a&lt;b &amp; c. Single quotes stay as they are, which suits element text, the one place
// the page uses it.
std::string Html(const std::string& text)
{
    std::string out;
    for (char c : text)
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    return out;
}

// Zero takes the plural, as in "0 zones".
std::string Counted(size_t count, const char* one, const char* many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

} // namespace

std::vector<ChecklistZone> BuildChecklist(const PlaceCatalog& catalog, const BadgeList& held)
{
    std::vector<ChecklistZone> zones;
    for (auto& trip : ZonesWorthATrip(catalog, held)) {
        // Without a starting point the route is free to begin at any stop.
        ZoneRoute route = RouteThrough(trip.zone, ZoneStops(catalog, held, trip.zone), std::nullopt);
        // RouteThrough is given only this zone's stops, so the requirements elsewhere are looked
        // up separately. This and the route need trip.zone, so the trip may be moved only after
        // both.
        route.elsewhere = RequirementsElsewhere(catalog, held, trip.zone);
        zones.push_back({std::move(trip), std::move(route)});
    }
    return zones;
}

std::string ThumbtackCommand(const Point& at)
{
    return "/thumbtack " + CoordinateText(at.x) + " " + CoordinateText(at.y) + " " + CoordinateText(at.z);
}

std::vector<std::string> ChecklistLines(const std::string& character, const std::string& date,
                                        const std::vector<ChecklistZone>& zones)
{
    std::vector<std::string> lines{"Checklist for " + character + ", " + date + ": "
                                   + Counted(zones.size(), "zone", "zones") + " worth a trip"};
    for (const auto& zone : zones) {
        lines.push_back("");
        for (auto& line : RouteLines(zone.route))
            lines.push_back(std::move(line));
        // A zone whose stops all lack a place on the route gets no "Waypoints:" heading.
        if (!zone.route.route.empty()) {
            lines.push_back("Waypoints:");
            // Numbers start at 1 and follow the route: the first stop, i = 0, is shown as 1.
            for (size_t i = 0; i < zone.route.route.size(); ++i)
                lines.push_back("  " + std::to_string(i + 1) + "  " + ThumbtackCommand(*zone.route.route[i].stop.place.at));
        }
    }
    return lines;
}

std::string ChecklistHtml(const std::string& character, const std::string& date,
                          const std::vector<ChecklistZone>& zones)
{
    // The page declares UTF-8 while Html passes other bytes through unchanged, so the texts must
    // already be UTF-8 to show correctly. In the style, user-select:all lets one tap select a
    // whole command, and word-break lets a long one wrap on a narrow screen.
    std::string html =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
        "<title>Checklist for " + Html(character) + "</title>\n"
        "<style>\n"
        "body{font-family:sans-serif;margin:0 auto;padding:8px;max-width:480px;line-height:1.35;color:#111;background:#fff}\n"
        "h1{font-size:1.3em;margin:.2em 0}h2{font-size:1.1em;margin:1.2em 0 .3em;border-bottom:1px solid #999}\n"
        "ol{padding-left:1.6em;margin:.3em 0}li{margin:.45em 0}\n"
        ".what{color:#444;font-size:.9em}.map{font-weight:bold}\n"
        "code{font-size:.95em;background:#eee;padding:1px 3px;user-select:all;word-break:break-all}\n"
        ".note{color:#444;font-size:.9em;margin:.3em 0}\n"
        "</style>\n</head>\n<body>\n";
    html += "<h1>Checklist for " + Html(character) + "</h1>\n<p class=\"note\">" + Html(date) + " &middot; "
            + Counted(zones.size(), "zone", "zones") + " worth a trip, most requirements first</p>\n";
    // Nothing here sorts: "most requirements first" in the heading above holds only if the caller
    // keeps the zones in that order.
    for (const auto& zone : zones) {
        const ZoneRoute& route = zone.route;
        html += "<h2>" + Html(zone.trip.zone) + " (" + Counted(static_cast<size_t>(zone.trip.Total()), "requirement", "requirements")
                + ")</h2>\n";
        // Only the first of the route's text lines is used, as a summary; the stops follow as
        // markup. RouteLines must therefore give at least one line.
        html += "<p class=\"note\">" + Html(RouteLines(route).front()) + "</p>\n";
        if (!route.route.empty()) {
            // An ordered list lets the browser number the stops from 1, matching the numbers in
            // the plain text.
            html += "<ol>\n";
            for (const auto& step : route.route) {
                const Place& place = step.stop.place;
                html += "<li><b>" + Html(step.stop.name) + "</b> <span class=\"what\">" + Html(place.kind);
                if (!place.number.empty())
                    html += ", map <span class=\"map\">" + Html(place.number) + "</span>";
                html += "</span><br><code>" + Html(ThumbtackCommand(*place.at)) + "</code>";
                if (!place.text.empty())
                    html += "<br><span class=\"what\">" + Html(place.text) + "</span>";
                html += "</li>\n";
            }
            html += "</ol>\n";
        }
        // These stops have no thumbtack command to show, so they go in an unnumbered list outside
        // the route.
        if (!route.unplaced.empty()) {
            html += "<p class=\"note\">Without coordinates:</p>\n<ul>\n";
            for (const auto& stop : route.unplaced)
                html += "<li>" + Html(stop.name) + " <span class=\"what\">" + Html(stop.place.kind)
                        + (stop.place.text.empty() ? "" : ": " + Html(stop.place.text)) + "</span></li>\n";
            html += "</ul>\n";
        }
        for (const auto& badge : route.elsewhere)
            html += "<p class=\"note\">" + Html(ElsewhereText(badge)) + "</p>\n";
    }
    html += "</body>\n</html>\n";
    return html;
}

} // namespace hl
