#pragma once

#include "Core/AudioFiles/AudioHeader.h"
#include "Core/Data/XmlNode.h"

#include <string>

namespace tonvik
{
/** The "Audio" element of a file on disk that a clip plays: its duration in seconds, rate and
    channels from the header, and a "File" marked external. The header's rate must not be 0. */
XmlNode externalAudioElement (const std::string& path, const AudioHeader& header);
} // namespace tonvik
