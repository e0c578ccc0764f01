#pragma once

#include <juce_core/juce_core.h>

#include <string>

namespace ProjectScan
{
/** The part of the file's name after its last ".", in lower case; empty for a name without a
    dot. "song.als.bak" gives "bak". */
std::string lowerExtension (const juce::File& file);
} // namespace ProjectScan
