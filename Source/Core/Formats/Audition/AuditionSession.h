#pragma once

#include "Core/Findings/FindingTally.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tonvik
{
/** One point marker of a session: seconds from the session start and its name. */
struct AuditionMarker
{
    double seconds = 0.0;
    std::string name;

    bool operator== (const AuditionMarker&) const = default;
};

/** One effect in a rack of a track or of the whole session. */
struct AuditionEffect
{
    /** Position of the owning track in AuditionSession::tracks; set for a track's own rack. */
    std::optional<std::size_t> trackIndex;

    /** Rack slot, 0 to 15. */
    std::optional<std::uint32_t> slotIndex;

    /** Absent when the file does not say. */
    std::optional<bool> powered;

    /** Never empty in a stored effect. */
    std::string name;

    /** "builtin", "vst3", "au", "unknown" or empty. */
    std::string format;

    /** "builtin:audition:" and the component id, "builtin:cooledit:" and the effect path,
        "au:..." or "vst3:..."; may be empty. */
    std::string pluginId;

    /** The Base64 settings of a "vst3" or "au" effect of the newer session form; else empty. */
    std::string state;

    bool operator== (const AuditionEffect&) const = default;
};

/** One audio clip on a track; positions are sample counts at the session's rate. */
struct AuditionClip
{
    std::optional<std::int64_t> startPoint;
    std::optional<std::int64_t> endPoint;
    std::optional<std::int64_t> sourceInPoint;
    std::optional<std::int64_t> sourceOutPoint;

    /** The id of the AuditionFile it plays; empty when missing. */
    std::string fileId;
    std::string name;

    /** Repeats its source; the binary reader also sets it when repetition cannot be ruled out. */
    bool looped = false;
    bool stretched = false;
    bool muted = false;

    bool operator== (const AuditionClip&) const = default;
};

/** One audio track. */
struct AuditionTrack
{
    std::string id;

    /** The id of the track or bus it plays into; empty when it is routed to no track. */
    std::string output;
    std::optional<std::string> name;

    /** The fader value as written, no unit conversion. */
    std::optional<double> volume;

    /** The balance as written, -100 to 100 when usable. */
    std::optional<double> pan;

    std::vector<AuditionClip> clips;
    std::vector<AuditionEffect> effects;

    bool operator== (const AuditionTrack&) const = default;
};

/** One bus or the master. */
struct AuditionChannel
{
    std::string id;
    std::string name;

    /** "submix" for a bus, "master" for the master. */
    std::string role;
    std::string output;
    std::optional<double> volume;
    std::optional<double> pan;

    /** The effects of its own rack; they carry no track index. */
    std::vector<AuditionEffect> effects;

    bool operator== (const AuditionChannel&) const = default;
};

/** One source audio file of the session, its paths as written (any separator). */
struct AuditionFile
{
    std::string id;
    std::string absolutePath;
    std::string relativePath;

    bool operator== (const AuditionFile&) const = default;
};

/** An Audition multitrack session as both session forms give it. A plain value. */
struct AuditionSession
{
    /** Hertz; above 0 in every read session. Every clip position is a sample count at it. */
    std::int64_t sampleRate = 0;

    std::string application;
    std::string version;

    /** The raw embedded XMP packet of a ".sesx" session, where its markers are. */
    std::string xmpMetadata;

    /** False only when the binary form's cue list is damaged. */
    bool cuesRead = true;

    /** Point markers of the binary form. */
    std::vector<AuditionMarker> markers;

    /** Range cues of the binary form, which are not carried over. */
    std::int64_t rangeCues = 0;

    /** What the binary reader could not read, counted by finding code. */
    FindingTally findings;

    /** The attributes of the time-format element, in document order. */
    std::vector<std::pair<std::string, std::string>> timeFormat;

    std::vector<AuditionTrack> tracks;
    std::vector<AuditionChannel> channels;

    /** Effects of no track's own rack (the binary form's effect list). */
    std::vector<AuditionEffect> effects;

    /** Effect components found in clip racks, which are counted and never kept. */
    std::int64_t clipEffects = 0;

    std::vector<AuditionFile> files;

    bool operator== (const AuditionSession&) const = default;
};

/** A read session, or why there is none. */
struct AuditionRead
{
    std::optional<AuditionSession> session;

    /** Empty with a session; else "not an Audition session" or "Audition session not readable". */
    std::string error;
};

/** The two error texts of both session readers. */
inline constexpr const char* notAuditionSession = "not an Audition session";
inline constexpr const char* auditionNotReadable = "Audition session not readable";
} // namespace tonvik
