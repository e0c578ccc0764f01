#pragma once

#include "Core/Music/Clip.h"
#include "Core/Music/Value.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tonvik
{
/** How sure the sample position of an audio section is. */
enum class AudioCertainty : std::int32_t
{
    /** Taken directly from the content, or between two warp markers. */
    exact = 0,

    /** Extrapolated beyond the outer warp markers, or the whole sample stretched over the clip. */
    estimated = 1,

    /** Fewer than two warp markers: which part of the sample sounds is not known. */
    unknown = 2,
};

/** One span of a clip's own timeline and the span of its sample that sounds there. */
struct AudioSection
{
    /** Seconds from the clip's start. */
    double timelineStart = 0.0;
    double timelineEnd = 0.0;

    /** Seconds in the sample; 0 to 0 for `unknown` sections. */
    double sourceStart = 0.0;
    double sourceEnd = 0.0;

    AudioCertainty certainty = AudioCertainty::exact;

    /** Empty, or why the sample position is unknown. */
    std::string remark;

    bool operator== (const AudioSection&) const = default;
};

/** What an audio clip really plays. */
struct AudioUse
{
    /** The clip's length in seconds. */
    double length = 0.0;

    /** In timeline order of the clip's passes; empty when the clip plays nothing (disabled). */
    std::vector<AudioSection> sections;

    bool operator== (const AudioUse&) const = default;
};

/** Most loop passes and sections one clip may give; a tiny loop in a long clip would
    otherwise fill memory. */
inline constexpr std::size_t maxAudioPasses = 100000;
inline constexpr std::size_t maxAudioSections = 1000000;

/** Maps an audio clip of the model onto its sample: the clip's length in seconds and which
    span of the sample sounds at which span of its timeline, marked as computed. A shape that
    cannot be mapped safely gives no value and a reason starting "nicht_unterstuetzt: "
    (not handled), "fehler: " (damaged values) or "unbekannt: " (information missing).

    `tempo` is the project's tempo text in beats per minute; it is read only when beats and
    seconds must be converted, which an automated tempo refuses. */
Value<AudioUse> audioAsUsed (const Clip& clip, const std::optional<std::string>& tempo, bool tempoAutomated);
} // namespace tonvik
