// Any bytes as an Audition session in XML form: a session that reads converts to a project whose
// head is in place, with one device per effect and references whose locations lie in the tree;
// the audio is applied with every file missing, and the check and the model conversion take
// the result without crashing.
#include "Core/DawTree/DawProjectCheck.h"
#include "Core/Formats/Audition/AuditionConversion.h"
#include "Core/Formats/Audition/AuditionSessionReader.h"
#include "Core/Conversion/ModelConversion.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto read = tonvik::readAuditionSession (data, size);
    if (read.session.has_value() == ! read.error.empty())
        std::abort();
    if (! read.session)
        return 0;
    auto conversion = tonvik::convertAudition (*read.session);
    if (! conversion.project || conversion.project->children.size() < 3 || conversion.project->children.front().name != "Application")
        std::abort();
    std::size_t effects = read.session->effects.size();
    for (const auto& track : read.session->tracks)
        effects += track.effects.size();
    for (const auto& channel : read.session->channels)
        effects += channel.effects.size();
    if (conversion.devices.size() != effects)
        std::abort();
    for (const auto& reference : conversion.audioReferences)
        if (reference.useCount != static_cast<std::int64_t> (reference.locations.size()))
            std::abort();

    std::vector<tonvik::AuditionAudioResolution> resolutions (conversion.audioReferences.size());
    if (! tonvik::applyAuditionAudio (conversion.audioReferences, resolutions, *conversion.project, conversion.findings).empty())
        std::abort();
    const auto checked = tonvik::readDawProject (*conversion.project);
    if (checked.project)
        tonvik::toProjectModel (*checked.project, nullptr, { "/fuzz/Session.sesx", "audition", "00", 0, 0 });
    return 0;
}
