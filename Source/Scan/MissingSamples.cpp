/*
 * Judges and cuts path texts by their characters alone, without asking the disk.
 */
#include "Scan/MissingSamples.h"

namespace ProjectScan
{
bool foreignAbsolutePath (const std::string& text)
{
    // Guards the three index reads below: "C:" is refused, "C:/" is the shortest match.
    if (text.size() < 3)
        return false;
    const auto first = text[0];
    const bool letter = (first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z');
    return letter && text[1] == ':' && (text[2] == '/' || text[2] == '\\');
}

std::string fileNameOfText (const std::string& path)
{
    const auto cut = path.find_last_of ("/\\");
    return cut == std::string::npos ? path : path.substr (cut + 1);
}
} // namespace ProjectScan
