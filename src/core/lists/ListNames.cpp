/*
 * Turns a character's name into the path of its list file by dropping bytes. Different names can
 * meet in one file: "A.B" and "AB" both give "AB.txt".
 */
#include "lists/ListNames.h"

#include "text/FileSystem.h"

namespace hl {

namespace {

bool IsFileNameCharacter(unsigned char c)
{
    switch (c) {
    case 0x21: case 0x22: case 0x23: case 0x24: case 0x25: case 0x26: case 0x27:
    case 0x28: case 0x29: case 0x2A: case 0x2C: case 0x2E: case 0x2F:
    case 0x3A: case 0x3B: case 0x40: case 0x5B: case 0x5D: case 0x5E: case 0x5F: case 0x7C:
        return true;
    default:
        return false;
    }
}

} // namespace

std::string FileNameForm(std::string_view name)
{
    std::string out;
    out.reserve(name.size());
    for (char c : name)
        if (!IsFileNameCharacter(static_cast<unsigned char>(c)))
            out += c;
    return out;
}

std::string BadgeListPath(const std::string& directory, std::string_view name)
{
    std::string path = WithTrailingSeparator(directory);
    // FileNameForm already drops "/" and "." but keeps the backslash, which would act as a
    // separator on Windows; "A\B" becomes "AB.txt".
    for (char c : FileNameForm(name))
        if (c != '\\')
            path += c;
    path += ".txt";
    return path;
}

} // namespace hl
