// Any bytes go through the ACID read of a scan without the disk: the reader, the conversion,
// answers for the audio references that differ by reference (found, in the archive, none, a
// header without frames), the audio step, the project check and the model conversion. Every
// reference names a clip of the tree, so the audio step never refuses them.
#include "Core/DawTree/DawProjectCheck.h"
#include "Core/Formats/Acid/AcidAudio.h"
#include "Core/Formats/Acid/AcidConversion.h"
#include "Core/Formats/Acid/AcidReader.h"
#include "Core/Conversion/ModelConversion.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto read = tonvik::readAcid (data, size);
    if (read.document.has_value() == ! read.error.empty())
        std::abort();
    if (! read.document)
        return 0;

    auto conversion = tonvik::convertAcid (*read.document);
    if (! conversion.project)
        std::abort();

    std::vector<tonvik::AcidAudioResolution> resolutions;
    for (std::size_t i = 0; i < conversion.audio.size(); ++i)
    {
        tonvik::AcidAudioResolution resolution;
        switch (i % 4)
        {
            case 0: resolution = { "/fuzz/" + std::to_string (i) + ".wav", tonvik::AudioHeader { "wav", "pcm", 48000 + i, 2, 44100, 16 }, false }; break;
            case 1: resolution = { "Beat.wav", tonvik::AudioHeader { "wav", "pcm", 100, 1, 22050, 16 }, true }; break;
            case 2: break;
            default: resolution = { "/fuzz/empty.wav", tonvik::AudioHeader {}, false }; break;
        }
        resolutions.push_back (std::move (resolution));
    }
    if (! tonvik::applyAcidAudio (conversion.audio, resolutions, *conversion.project, conversion.findings).empty())
        std::abort();

    const auto checked = tonvik::readDawProject (*conversion.project);
    if (checked.project)
        tonvik::toProjectModel (*checked.project, nullptr, { "/fuzz/Song.acd", "acid", "00", 0, 0 });
    return 0;
}
