// Any bytes as a binary Cool Edit session: a session that reads has a rate and at least one
// track; it converts, with every file found at the session's rate, to a project that the check
// and the model conversion take.
#include "Core/DawTree/DawProjectCheck.h"
#include "Core/Formats/Audition/AuditionConversion.h"
#include "Core/Formats/Audition/CoolEditSession.h"
#include "Core/Conversion/ModelConversion.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto read = tonvik::readCoolEditSession (data, size);
    if (read.session.has_value() == ! read.error.empty())
        std::abort();
    if (! read.session)
        return 0;
    const auto& session = *read.session;
    if (session.sampleRate < 1 || session.tracks.empty())
        std::abort();

    auto conversion = tonvik::convertAudition (session);
    if (! conversion.project)
        std::abort();
    std::vector<tonvik::AuditionAudioResolution> resolutions;
    for (std::size_t i = 0; i < conversion.audioReferences.size(); ++i)
    {
        tonvik::AudioHeader header;
        header.sampleRate = static_cast<std::uint64_t> (session.sampleRate);
        header.channels = 2;
        header.frames = 1 + i;
        resolutions.push_back ({ "/fuzz/wave" + std::to_string (i) + ".wav", header, false });
    }
    if (! tonvik::applyAuditionAudio (conversion.audioReferences, resolutions, *conversion.project, conversion.findings).empty())
        std::abort();
    const auto checked = tonvik::readDawProject (*conversion.project);
    if (checked.project)
        tonvik::toProjectModel (*checked.project, nullptr, { "/fuzz/Session.ses", "audition", "00", 0, 0 });
    return 0;
}
