// Any bytes go through the Mixcraft read of a scan without the disk: the reader, the conversion,
// answers for every audio reference that differ by reference (found, several, none, a header
// without channels), the audio step, the project check and the model conversion. A read without
// a document holds nothing; every reference names a clip of the tree.
#include "Core/DawTree/DawProjectCheck.h"
#include "Core/Formats/Mixcraft/MixcraftAudio.h"
#include "Core/Formats/Mixcraft/MixcraftConversion.h"
#include "Core/Formats/Mixcraft/MixcraftReader.h"
#include "Core/Conversion/ModelConversion.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto read = tonvik::readMixcraft (data, size);
    if (read.document.has_value() == ! read.error.empty())
        std::abort();
    if (! read.document)
        return 0;

    auto conversion = tonvik::convertMixcraft (*read.document);
    if (! conversion.project)
        std::abort();

    std::vector<tonvik::MixcraftAudioResolution> resolutions;
    for (std::size_t i = 0; i < conversion.audioReferences.size(); ++i)
    {
        tonvik::MixcraftAudioResolution resolution;
        switch (i % 4)
        {
            case 0: resolution = { "/fuzz/" + conversion.audioReferences[i].fileName, tonvik::AudioHeader { "wav", "pcm", 48000 + i, 2, 44100, 16 }, false }; break;
            case 1: resolution.ambiguous = true; break;
            case 2: break;
            default: resolution = { "/fuzz/empty.wav", tonvik::AudioHeader {}, false }; break;
        }
        resolutions.push_back (std::move (resolution));
    }
    if (! tonvik::applyMixcraftAudio (conversion.audioReferences, resolutions, *conversion.project, conversion.findings).empty())
        std::abort();

    const auto checked = tonvik::readDawProject (*conversion.project);
    if (checked.project)
        tonvik::toProjectModel (*checked.project, nullptr, { "/fuzz/Song.mx10", "mixcraft", "00", 0, 0 });
    return 0;
}
