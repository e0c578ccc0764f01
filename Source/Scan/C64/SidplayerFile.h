#pragma once

#include "Scan/Road/ProjectFile.h"

#include <optional>

namespace ProjectScan
{
/** Reads a Sidplayer song (".mus"). A ".str" of the same name beside it, letter case aside,
    holds voices 4 to 6 of a stereo song: it is joined when its timing agrees with the song's,
    and the checksum, time and size then cover both files. */
FileResult readSidplayerFile (const juce::File& file, tonvik::XmlNode* convertedTree = nullptr);

/** The one ".str" beside a ".mus" song that a read may join; none when there is none or more
    than one, or when the file is no ".mus". */
std::optional<juce::File> sidplayerStereoFile (const juce::File& song);
} // namespace ProjectScan
