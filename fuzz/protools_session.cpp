// Any bytes go through the Pro Tools read of a scan without the disk: the reader, the conversion,
// answers for the audio references that differ by reference (a fitting file, none, a header
// without frames, a file of another rate), the audio step, the project check and the model
// conversion. Every reference names a clip of the tree, so the audio step never refuses them.
#include "Core/DawTree/DawProjectCheck.h"
#include "Core/Formats/ProTools/ProToolsAudio.h"
#include "Core/Formats/ProTools/ProToolsConversion.h"
#include "Core/Formats/ProTools/ProToolsReader.h"
#include "Core/Conversion/ModelConversion.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto read = tonvik::readProTools (data, size);
    if (read.document.has_value() == ! read.error.empty())
        std::abort();
    if (! read.document)
        return 0;

    auto conversion = tonvik::convertProTools (*read.document);
    if (! conversion.project || ! conversion.error.empty())
        std::abort();

    std::vector<tonvik::ProToolsAudioResolution> resolutions;
    for (std::size_t i = 0; i < conversion.audio.size(); ++i)
    {
        tonvik::ProToolsAudioResolution resolution;
        switch (i % 4)
        {
            case 0: resolution = { "/fuzz/" + std::to_string (i) + ".wav", tonvik::AudioHeader { "wav", "pcm", 1u << 30, 2, 44100, 24 } }; break;
            case 1: break;
            case 2: resolution = { "/fuzz/empty.wav", tonvik::AudioHeader {} }; break;
            default: resolution = { "/fuzz/other.wav", tonvik::AudioHeader { "wav", "pcm", 100, 1, 48000, 16 } }; break;
        }
        resolutions.push_back (std::move (resolution));
    }
    const auto& document = *read.document;
    if (! tonvik::applyProToolsAudio (conversion.audio, resolutions, document.audioFiles, document.sampleRate, *conversion.project,
                                      conversion.findings)
              .empty())
        std::abort();

    const auto checked = tonvik::readDawProject (*conversion.project);
    if (checked.project)
        tonvik::toProjectModel (*checked.project, nullptr, { "/fuzz/Song.ptx", "protools", "00", 0, 0 });
    return 0;
}
