/*
 * Computes the duration in seconds from an audio header, 66150 frames at 44100 giving 1.5, and has
 * audioElement build the element.
 */
#include "Core/AudioFiles/ExternalAudio.h"

#include "Core/AudioFiles/ResolvedAudio.h"
#include "Core/Bytes/NumberText.h"

namespace tonvik
{
XmlNode externalAudioElement (const std::string& path, const AudioHeader& header)
{
    const auto seconds = static_cast<double> (header.frames) / static_cast<double> (header.sampleRate);
    return audioElement (path, header, numberAttributeText (seconds));
}
} // namespace tonvik
