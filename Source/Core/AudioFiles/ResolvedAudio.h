#pragma once

#include "Core/AudioFiles/AudioHeader.h"
#include "Core/Data/XmlNode.h"
#include "Core/Findings/ImportFinding.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tonvik
{
/** A header a clip can play from: it has frames, a rate and channels. */
bool usableAudioHeader (const AudioHeader& header);

/** Why the file found for a clip's audio leaves the clip silent; `none` when it can play. */
enum class AudioSilence
{
    none,
    /** Several files answered and none was taken. */
    ambiguous,
    /** No file was found. */
    notFound,
    /** The file's header is absent or not usable. */
    unreadable
};

/** The judgement of a file found at `path` (empty: none) with `header`; `ambiguous` for a
    search that ended with several candidates, which outranks the rest. */
AudioSilence audioSilence (const std::string& path, const std::optional<AudioHeader>& header, bool ambiguous = false);

/** The "Audio" element of a file a clip plays, with its "File" and a duration text of the
    caller's writing; `external` marks a file outside the project's own container. */
XmlNode audioElement (const std::string& path, const AudioHeader& header, const std::string& duration, bool external = true);

/** The reasons silent clips were counted under, in the order the finding names them. */
using SilenceCounts = std::vector<std::pair<std::string, std::int64_t>>;

/** Appends one finding of `code` whose detail is "reason: count" joined by "; " and whose
    count is their sum; nothing when the sum is 0. Reasons counted 0 are left out of the
    detail unless `keepZeros`. */
void appendSilenceFinding (std::vector<ImportFinding>& findings, const std::string& code, const SilenceCounts& counts,
                           bool keepZeros = false);

/** One format's part of placing its resolved audio on the clips of a converted tree; every
    function may be empty. */
struct ResolvedAudioPlacement
{
    /** Returned, with nothing changed, when references and resolutions differ in number. */
    std::string listsDiffer;

    /** Asked first for every reference; a text ends the pass with that error. */
    std::function<std::string (std::size_t reference)> locate;

    /** Asked next; true when the format has settled this reference by its own rules, so that
        its file is not judged. */
    std::function<bool (std::size_t reference)> settled;

    /** The format's own test of a header a clip can play from, where its rules differ from
        usableAudioHeader. */
    std::function<bool (const AudioHeader& header)> playable;

    /** Puts the audio of a file that can play on the reference's clips; a text ends the pass
        with that error. */
    std::function<std::string (std::size_t reference, const std::string& path, const AudioHeader& header)> place;

    /** Told of every reference whose file leaves its clips silent, and why. */
    std::function<void (std::size_t reference, AudioSilence silence)> silent;
};

/** The step of one reference of placeResolvedAudio. */
std::string placeOneResolvedAudio (std::size_t reference, const std::string& path, const std::optional<AudioHeader>& header,
                                   bool ambiguous, const ResolvedAudioPlacement& placement);

/** Judges the file of each resolution (anything with `path`, `header` and perhaps
    `ambiguous`) and hands it to the format's placement, reference by reference in order.
    Returns `placement.listsDiffer` when there are not `references` resolutions, the first
    error a step returns, or the empty text. */
template <typename Resolution>
std::string placeResolvedAudio (std::size_t references, const std::vector<Resolution>& resolutions, const ResolvedAudioPlacement& placement)
{
    if (references != resolutions.size())
        return placement.listsDiffer;
    for (std::size_t i = 0; i < references; ++i)
    {
        const auto& resolution = resolutions[i];
        bool ambiguous = false;
        if constexpr (requires { resolution.ambiguous; })
            ambiguous = resolution.ambiguous;
        if (auto error = placeOneResolvedAudio (i, resolution.path, resolution.header, ambiguous, placement); ! error.empty())
            return error;
    }
    return {};
}
} // namespace tonvik
