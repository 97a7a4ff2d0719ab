// honorledger-badgedb-convert BUNDLE.json OUT.sqlite [ICONS]: builds Honor
// Ledger's badge database from a content bundle, with the badge icons of the
// folder ICONS (the package's badge image folder) when given. Prints the counts (badges, rows,
// badges with a game id, game ids, badges per type word, and per type word
// how many have a how-to text and a place, the place rows of each kind) on standard output, the bundle's
// oddities as warnings on standard error; an error gives status 1, a usage error 2.
#include "BadgeIcons.h"
#include "BadgeTableWriter.h"
#include "BundleConversion.h"
#include "PlaceRows.h"

#include "platform/CommandLine.h"
#include "host/EngineError.h"
#include "text/FileSystem.h"

#include <algorithm>
#include <iostream>
#include <set>
#include <string>

int main(int argc, char** argv)
{
    using namespace hl::convert;
    hl::platform::UseByteStandardStreams();
    const std::vector<std::string> args = hl::platform::CommandLineArguments(argc, argv);
    const std::string usage = "usage: honorledger-badgedb-convert BUNDLE.json OUT.sqlite [ICONS]";
    if (args.size() == 2 && (args[1] == "--help" || args[1] == "-h")) {
        std::cout << usage << "\n";
        return 0;
    }
    if (args.size() != 3 && args.size() != 4) {
        std::cerr << usage << std::endl;
        return 2;
    }
    try {
        Conversion conversion = ConvertBundleText(hl::ReadWholeFile(args[1]));
        if (args.size() == 4 && !hl::DirectoryExists(args[3]))
            throw hl::EngineError("The icon folder \"" + args[3] + "\" does not exist");
        const std::vector<IconRow> icons = ReadIcons(args.size() == 4 ? args[3] : std::string(), conversion);
        WriteBadgeTable(args[2], conversion, icons);
        for (const auto& warning : conversion.warnings)
            std::cerr << "warning: " << warning << "\n";
        std::cout << "badges: " << conversion.badgeCount << "\n";
        std::cout << "rows: " << conversion.rows.size() << "\n";
        std::cout << "badges with a game id: " << conversion.badgesWithGameId << "\n";
        std::cout << "game ids: " << conversion.gameIds.size() << "\n";
        for (const auto& [word, count] : conversion.badgesPerType)
            std::cout << word << ": " << count << "\n";
        std::cout << "badges with a how-to text / with a place, per type:\n";
        for (const auto& f : conversion.figuresPerType)
            std::cout << "how-to/place " << f.type << ": " << f.withHowTo << "/" << f.withPlace << "\n";
        {
            std::set<std::string> keys, withIcon, leftOut;
            for (const auto& r : conversion.rows) {
                keys.insert(r.BundleKey);
                if (!r.Icon.empty())
                    withIcon.insert(r.BundleKey);
                if (r.InTotals == 0)
                    leftOut.insert(r.BundleKey);
            }
            std::cout << "badges left out of the totals: " << leftOut.size() << "\n";
            std::cout << "badges with an icon: " << withIcon.size() << " of " << keys.size() << "\n";
            std::cout << "icons: " << icons.size() << "\n";
        }
        std::cout << "requirement rows (a row per place or step): " << conversion.requirements.size() << "\n";
        std::cout << "place rows (a row per name of a badge and place): " << conversion.places.size() << "\n";
        for (const char* kind : PlaceKinds)
            std::cout << "place rows of kind " << kind << ": "
                      << std::count_if(conversion.places.begin(), conversion.places.end(),
                                       [&](const PlaceRow& p) { return p.Kind == kind; })
                      << "\n";
    } catch (const std::exception& e) {
        std::cerr << e.what() << std::endl;
        return 1;
    }
    return 0;
}
