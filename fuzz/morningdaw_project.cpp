// Any bytes go through the MorningDAW read of a scan without the disk: the reader, the
// conversion, the candidate paths of every audio reference, the audio step with answers that
// differ by path, the project check and the model conversion. A conversion without a tree holds
// nothing else; every place of a reference lies in the tree.
#include "Core/DawTree/DawProjectCheck.h"
#include "Core/Formats/MorningDaw/MdAudio.h"
#include "Core/Formats/MorningDaw/MorningDawConversion.h"
#include "Core/Formats/MorningDaw/MorningDawReader.h"
#include "Core/Conversion/ModelConversion.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto read = tonvik::readMorningDaw (reinterpret_cast<const char*> (data), size);
    if (read.document.has_value() == ! read.error.empty())
        std::abort();
    if (! read.document)
        return 0;

    auto conversion = tonvik::convertMorningDaw (*read.document);
    if (conversion.devices.size() != conversion.deviceStates.size())
        std::abort();
    if (! conversion.project)
    {
        if (! conversion.findings.empty() || ! conversion.audio.empty() || ! conversion.devices.empty() || ! conversion.title.empty())
            std::abort();
        return 0;
    }

    const auto* lanes = tonvik::firstInTree (*conversion.project, "Lanes");
    std::vector<tonvik::MdAudioResolution> resolutions;
    for (const auto& reference : conversion.audio)
    {
        for (const auto& location : reference.locations)
            if (lanes == nullptr || location.lane >= lanes->children.size() || location.clip >= lanes->children[location.lane].children.size())
                std::abort();
        const auto candidates = tonvik::mdAssetCandidates (reference.asset, "/fuzz/Songs/", "/fuzz/samples");
        tonvik::MdAudioResolution resolution;
        if (! candidates.empty())
        {
            const auto hash = std::hash<std::string> {} (candidates.back());
            if (hash % 2 == 0)
                resolution = { candidates.back(), tonvik::AudioHeader { "wav", "pcm", hash % 5 == 0 ? 0u : 44100u, 2, 44100, 16 } };
        }
        resolutions.push_back (std::move (resolution));
    }
    if (! tonvik::applyMdAudio (conversion.audio, resolutions, *conversion.project, conversion.findings).empty())
        std::abort();

    const auto checked = tonvik::readDawProject (*conversion.project);
    if (checked.project)
        tonvik::toProjectModel (*checked.project, nullptr, { "/fuzz/Songs/Song.mdproject", "morningdaw", "00", 0, 0 });
    return 0;
}
