// The form of a text that the badge search compares: letter case folded and
// accents dropped ("Écharpe" and "echarpe" match). Valid UTF-8 is decoded
// for the fold; bytes that are not valid UTF-8 stay as they are.
#pragma once

#include <string>
#include <string_view>

namespace hl {

std::string SearchFold(std::string_view text);

// Whether `folded` (a SearchFold result) holds `needle` (another one);
// an empty needle is found everywhere.
bool FoldedContains(std::string_view folded, std::string_view needle);

} // namespace hl
