/*
 * Builds an "Audio" element from a path and an audio header, with a nested "File" marked external.
 */
#include "Core/Audio/ExternalAudio.h"

#include "Core/Bytes/NumberText.h"

namespace tonvik
{
XmlNode externalAudioElement (const std::string& path, const AudioHeader& header)
{
    // Both counts become double before dividing, so fractions survive: 66150 frames at 44100 give
    // 1.5.
    const auto seconds = static_cast<double> (header.frames) / static_cast<double> (header.sampleRate);
    return xmlElement ("Audio",
                       { { "duration", numberAttributeText (seconds) },
                         { "sampleRate", std::to_string (header.sampleRate) },
                         { "channels", std::to_string (header.channels) } },
                       { xmlElement ("File", { { "path", path }, { "external", "true" } }) });
}
} // namespace tonvik
