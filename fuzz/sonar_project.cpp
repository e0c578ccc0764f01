// Any bytes go through the Sonar read of a scan without the disk: the reader, the conversion,
// answers for every audio reference that differ by reference (found, several, none, a header
// without frames), the audio step, the project check and the model conversion. A read without
// a document holds nothing; every device has its blob; every reference names a clip of the tree.
#include "Core/DawTree/DawProjectCheck.h"
#include "Core/Formats/Sonar/SonarAudio.h"
#include "Core/Formats/Sonar/SonarConversion.h"
#include "Core/Formats/Sonar/SonarReader.h"
#include "Core/Conversion/ModelConversion.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto read = tonvik::readSonar (data, size);
    if (read.document.has_value() == ! read.error.empty())
        std::abort();
    if (! read.document)
        return 0;
    if (read.document->devices.size() != read.document->deviceBlobs.size())
        std::abort();

    auto conversion = tonvik::convertSonar (*read.document);
    if (! conversion.project)
        std::abort();

    std::vector<tonvik::SonarAudioResolution> resolutions;
    for (std::size_t i = 0; i < conversion.audio.size(); ++i)
    {
        tonvik::SonarAudioResolution resolution;
        switch (i % 4)
        {
            case 0: resolution = { "/fuzz/Audio/" + conversion.audio[i].path, tonvik::AudioHeader { "wav", "pcm", 48000 + i, 2, 44100, 16 } }; break;
            case 1: resolution = { "", tonvik::AudioHeader {} }; break;
            case 2: break;
            default: resolution = { "/fuzz/empty.wav", tonvik::AudioHeader {} }; break;
        }
        resolutions.push_back (std::move (resolution));
    }
    if (! tonvik::applySonarAudio (conversion.audio, resolutions, *conversion.project, conversion.findings).empty())
        std::abort();

    const auto checked = tonvik::readDawProject (*conversion.project);
    if (checked.project)
        tonvik::toProjectModel (*checked.project, nullptr, { "/fuzz/Song.cwp", "sonar", "00", 0, 0 });
    return 0;
}
