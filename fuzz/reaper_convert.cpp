// Any bytes that read as a REAPER project convert without crashing: a conversion fails with its
// error and at most the tempo finding, or gives a project whose audio references all lead to
// their clips; the tree with made-up audio files then goes through the check and the model.
#include "Core/DawTree/DawProjectCheck.h"
#include "Core/Formats/Reaper/ReaperConversion.h"
#include "Core/Conversion/ModelConversion.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto read = tonvik::reaper::read (std::string_view (reinterpret_cast<const char*> (data), size));
    if (! read.document)
        return 0;

    auto conversion = tonvik::reaper::convert (*read.document, "/fuzz/Project");
    if (! conversion.error.empty())
    {
        if (conversion.project || conversion.findings.size() > 1)
            std::abort();
        return 0;
    }
    if (! conversion.project || conversion.project->name != "Project" || conversion.project->children.size() != 4)
        std::abort();

    // Every file the references name exists; some headers are unusable.
    std::vector<tonvik::reaper::AudioResolution> resolutions;
    for (const auto& reference : conversion.audio)
    {
        tonvik::reaper::AudioResolution resolution;
        if (! reference.candidates.empty())
            resolution.path = reference.candidates.front();
        if (size % 7 != 0)
            resolution.header = tonvik::AudioHeader { "wav", "pcm", size % 3 == 0 ? 0u : 44100u, 2, 44100u, 16 };
        resolutions.push_back (std::move (resolution));
    }
    if (! tonvik::reaper::applyAudio (conversion.audio, resolutions, *conversion.project, conversion.findings).empty())
        std::abort();

    const auto checked = tonvik::readDawProject (*conversion.project);
    if (checked.project)
        tonvik::toProjectModel (*checked.project, nullptr, { "/fuzz/Project/Song.rpp", "reaper", "00", 0, 0 });
    return 0;
}
