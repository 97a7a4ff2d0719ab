/*
 * Picks the character who receives badges that no login line assigns. A preset owner decides
 * alone, without a question; otherwise a terminal user chooses from a numbered list, and input
 * that is no terminal gets no owner. Questions and warnings go to standard error, leaving standard
 * output to the command's result.
 */
#include "TerminalOrphanChooser.h"

#include "lists/CharacterFiles.h"

#include <algorithm>
#include <cstdio>
#include <iostream>

#ifdef _WIN32
#include <io.h>
// The Windows runtime has these two under underscored names; the mapping lets the code below read
// the same on both platforms.
#define isatty _isatty
#define fileno _fileno
#else
#include <unistd.h>
#endif

namespace hl::cli {

std::optional<std::string> TerminalOrphanChooser::ChooseOrphanOwner(const std::vector<std::string>& orphanBadges,
                                                                    const std::string& directory)
{
    const std::vector<std::string> characters = ListCharacterNames(directory);

    // A preset name must match a listed name exactly, letter case included; a mismatch warns and
    // does not fall back to asking.
    if (presetOwner) {
        if (std::find(characters.begin(), characters.end(), *presetOwner) != characters.end())
            return presetOwner;
        std::cerr << "warning: \"" << *presetOwner << "\" has no badge list in \"" << directory
                  << "\"; the orphaned badges are not added" << std::endl;
        return std::nullopt;
    }

    // With piped input nobody can answer, and reading would swallow data or block.
    if (!isatty(fileno(stdin)))
        return std::nullopt;

    std::cerr << "Badges met before the first login line:\n";
    for (const auto& badge : orphanBadges)
        std::cerr << "  " << badge << '\n';
    if (characters.empty()) {
        std::cerr << "No character has a badge list in \"" << directory << "\"; the badges are not added.\n";
        return std::nullopt;
    }
    std::cerr << "Select character to receive badges:\n";
    for (size_t i = 0; i < characters.size(); ++i)
        std::cerr << "  " << (i + 1) << ") " << characters[i] << '\n';
    while (true) {
        std::cerr << "Number (empty to cancel): " << std::flush;
        std::string answer;
        // End of input cancels just as an empty answer does; without this the loop would never
        // end.
        if (!std::getline(std::cin, answer))
            return std::nullopt;
        if (answer.empty())
            return std::nullopt;
        try {
            size_t used = 0;
            unsigned long n = std::stoul(answer, &used);
            // The whole answer must be the number: "2x" parses as 2 but uses one character of two,
            // so it is asked again. The lower bound keeps 0 from wrapping in n - 1. Text that is
            // no number, or one too large, makes stoul throw, which also leads back to the
            // question.
            if (used == answer.size() && n >= 1 && n <= characters.size())
                return characters[n - 1];
        } catch (const std::exception&) {
        }
        std::cerr << "Please answer with a number from 1 to " << characters.size() << ".\n";
    }
}

} // namespace hl::cli
