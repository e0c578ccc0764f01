/*
 * Takes the extension from the name alone: "Song.XRNS" gives "xrns", and "song." gives an empty
 * string.
 */
#include "Scan/Road/FileExtension.h"

namespace ProjectScan
{
std::string lowerExtension (const juce::File& file)
{
    const auto name = file.getFileName();
    const auto dot = name.lastIndexOfChar ('.');
    if (dot < 0)
        return {};
    return name.substring (dot + 1).toLowerCase().toStdString();
}
} // namespace ProjectScan
