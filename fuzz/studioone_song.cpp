// Any bytes as a Studio One song: a song that reads keeps its references in range and converts
// to a project whose head is in place or fails with one of the conversion's texts; a file given
// to every audio reference is written without an error, and the check and the model conversion
// take the result without crashing.
#include "Core/DawTree/DawProjectCheck.h"
#include "Core/Formats/StudioOne/StudioOneAudio.h"
#include "Core/Formats/StudioOne/StudioOneConversion.h"
#include "Core/Formats/StudioOne/StudioOneReader.h"
#include "Core/Conversion/ModelConversion.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto read = tonvik::readStudioOne (data, size);
    if (read.document.has_value() == ! read.error.empty())
        std::abort();
    if (! read.document)
        return 0;
    const auto& document = *read.document;
    if (document.devices.size() != document.devicePresetPaths.size())
        std::abort();
    for (const auto& folder : document.folders)
        if (folder.parentFolder < -1 || folder.parentFolder >= static_cast<std::int32_t> (document.folders.size()))
            std::abort();
    for (const auto& track : document.tracks)
        for (const auto& event : track.audioEvents)
            if (event.audioClipIndex && *event.audioClipIndex >= document.audioClips.size())
                std::abort();

    auto conversion = tonvik::convertStudioOne (document);
    if (! conversion.project)
    {
        if (conversion.error.empty() || ! conversion.audioReferences.empty())
            std::abort();
        return 0;
    }
    if (conversion.project->children.size() < 3 || conversion.project->children.front().name != "Application")
        std::abort();
    std::vector<tonvik::StudioOneAudioResolution> resolutions (conversion.audioReferences.size());
    for (auto& resolution : resolutions)
        resolution = { "/fuzz/audio.wav", tonvik::AudioHeader { "wav", "pcm", 44100, 2, 44100, 16 } };
    if (! tonvik::applyStudioOneAudio (conversion.audioReferences, resolutions, document, *conversion.project, conversion.findings).empty())
        std::abort();
    const auto checked = tonvik::readDawProject (*conversion.project);
    if (checked.project)
        tonvik::toProjectModel (*checked.project, nullptr, { "/fuzz/Song.song", "studioone", "00", 0, 0 });
    return 0;
}
