/*
 * Decides whether the file found for a clip can be heard, and builds the XML element and the
 * finding that follow from it. placeOneResolvedAudio is the step for one reference: it runs the
 * format's callbacks in a fixed order and hands the file either to `place` or to `silent`. The
 * judgement itself lies in silenceOf, shared by the general header test and a format's own.
 */
#include "Core/AudioFiles/ResolvedAudio.h"

namespace tonvik
{
bool usableAudioHeader (const AudioHeader& header)
{
    return header.frames > 0 && header.sampleRate > 0 && header.channels > 0;
}

namespace
{
template <typename Playable>
AudioSilence silenceOf (const std::string& path, const std::optional<AudioHeader>& header, bool ambiguous, const Playable& playable)
{
    if (ambiguous)
        return AudioSilence::ambiguous;
    if (path.empty())
        return AudioSilence::notFound;
    // The header is tested for presence before `playable` sees it, so `none` also guarantees that
    // there is a header.
    return header && playable (*header) ? AudioSilence::none : AudioSilence::unreadable;
}
} // namespace

AudioSilence audioSilence (const std::string& path, const std::optional<AudioHeader>& header, bool ambiguous)
{
    return silenceOf (path, header, ambiguous, usableAudioHeader);
}

XmlNode audioElement (const std::string& path, const AudioHeader& header, const std::string& duration, bool external)
{
    AttributeList file { { "path", path } };
    // A file inside the container gets no attribute at all, rather than "false".
    if (external)
        file.emplace_back ("external", "true");
    return xmlElement ("Audio",
                       { { "duration", duration },
                         { "sampleRate", std::to_string (header.sampleRate) },
                         { "channels", std::to_string (header.channels) } },
                       { xmlElement ("File", std::move (file)) });
}

void appendSilenceFinding (std::vector<ImportFinding>& findings, const std::string& code, const SilenceCounts& counts, bool keepZeros)
{
    std::int64_t total = 0;
    std::string detail;
    for (const auto& [reason, count] : counts)
    {
        if (count == 0 && ! keepZeros)
            continue;
        total += count;
        // Counts of 2 and 0 read "a: 2", or "a: 2; b: 0" with keepZeros.
        detail += (detail.empty() ? "" : "; ") + reason + ": " + std::to_string (count);
    }
    if (total > 0)
        findings.push_back ({ code, std::move (detail), total });
}

std::string placeOneResolvedAudio (std::size_t reference, const std::string& path, const std::optional<AudioHeader>& header,
                                   bool ambiguous, const ResolvedAudioPlacement& placement)
{
    if (placement.locate)
        if (auto error = placement.locate (reference); ! error.empty())
            return error;
    // Leaves before the judgement, so `silent` is not told of a settled reference either.
    if (placement.settled && placement.settled (reference))
        return {};
    const auto silence = placement.playable ? silenceOf (path, header, ambiguous, placement.playable)
                                            : audioSilence (path, header, ambiguous);
    if (silence != AudioSilence::none)
    {
        // Silence is reported but is not an error, so the pass goes on to the next reference.
        if (placement.silent)
            placement.silent (reference, silence);
        return {};
    }
    // Dereferencing the header is valid here because only AudioSilence::none gets this far.
    return placement.place ? placement.place (reference, path, *header) : std::string();
}
} // namespace tonvik
