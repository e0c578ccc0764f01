/*
 * Builds the small projects, changes, clips and notes that plan tests feed in, and prints plan
 * records when a comparison fails. The PrintTo functions live in the namespace of their record
 * types because GoogleTest finds them by argument-dependent lookup. The builders for changes,
 * markers and clips take times as text and pass them on unread, so a test can hand in an
 * unreadable one. planProject, addClip and planOf work in that order: a project, its clips, then
 * the plan made from both.
 */
#pragma once

#include "Core/Encoders/Plan/ArrangementPlan.h"

#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace tonvikExport
{
// Readable failure messages for the records the tests compare whole.
inline void PrintTo (const Omitted& o, std::ostream* os)
{
    *os << "{" << o.item << " | " << o.reason << " | " << o.where << "}";
}

inline void PrintTo (const Note& n, std::ostream* os)
{
    *os << "{start " << n.start << ", length " << n.length << ", pitch " << n.pitch << ", velocity " << n.velocity
        << ", channel " << n.channel << ", muted " << n.muted << ", section " << n.section << "}";
}

inline void PrintTo (const MidiSection& s, std::ostream* os)
{
    *os << "{" << s.start << " to " << s.end << ", " << s.name << ", " << s.color << ", muted " << s.muted << "}";
}

inline void PrintTo (const AudioSection& s, std::ostream* os)
{
    *os << "{" << s.start << " to " << s.end << ", sample " << s.sampleStart << " to " << s.sampleEnd << ", " << s.samplePath
        << ", skip " << s.skipReason << ", muted " << s.muted << ", kept " << s.keptPath << "}";
}

inline void PrintTo (const Marker& m, std::ostream* os)
{
    *os << "{" << m.beat << ", " << m.name << "}";
}
} // namespace tonvikExport

namespace tonvik::test
{
// Without a content type the field stays unset, which is not the same as an empty text.
inline Track planTrack (std::string id, std::string name, std::optional<std::string> contentType = std::nullopt)
{
    Track track;
    track.dawId = std::move (id);
    track.name = std::move (name);
    track.contentType = std::move (contentType);
    return track;
}

/** A project at 120 BPM in 4/4 with the given tracks, nothing automated. */
inline Project planProject (std::vector<Track> tracks = { planTrack ("t1", "Bass") })
{
    Project project;
    project.tempo = "120";
    project.timeSigNum = "4";
    project.timeSigDen = "4";
    project.tracks = std::move (tracks);
    return project;
}

inline Channel channelNamed (std::string id, std::optional<std::string> name)
{
    Channel channel;
    channel.dawId = std::move (id);
    channel.name = std::move (name);
    return channel;
}

inline Marker markerAt (std::string time, std::optional<std::string> name)
{
    Marker marker;
    marker.time = std::move (time);
    marker.name = std::move (name);
    return marker;
}

// Leaves form and origin as they are by default; the overload below sets them for jumps and ramps.
inline TempoChange tempoChangeAt (std::string time, std::string bpm)
{
    TempoChange change;
    change.time = std::move (time);
    change.kind = "tempo";
    change.tempo = std::move (bpm);
    return change;
}

/** A tempo change of a form ("jump" or "ramp") whose ramp shape follows the given format. */
inline TempoChange tempoChangeAt (std::string time, std::string bpm, std::string form, std::string origin)
{
    // Goes through the short overload so that kind and tempo are set in one place.
    auto change = tempoChangeAt (std::move (time), std::move (bpm));
    change.form = std::move (form);
    change.origin = std::move (origin);
    return change;
}

// The time may be left out, for a change without a position. The tempo is not set, so such a
// change has a signature and no tempo of its own.
inline TempoChange signatureChangeAt (std::optional<std::string> time, std::int32_t numerator, std::int32_t denominator)
{
    TempoChange change;
    change.time = std::move (time);
    change.kind = "signature";
    change.numerator = numerator;
    change.denominator = denominator;
    return change;
}

// track is matched by dawId, such as t1 from the default project. The name is the same for every
// clip built here, so it cannot tell two of them apart.
inline Clip clipOn (std::string track, std::optional<std::string> time, std::optional<std::string> duration,
                    std::optional<std::string> unit = "beats")
{
    Clip clip;
    clip.trackDawId = std::move (track);
    clip.name = "Riff";
    clip.time = std::move (time);
    clip.duration = std::move (duration);
    clip.timeUnit = std::move (unit);
    return clip;
}

// Time and duration are whole numbers here, unlike the text times of a clip, while the velocity is
// a text.
inline UsedNote usedNote (std::int64_t time, std::int64_t duration, std::int32_t key = 60,
                          std::optional<std::string> vel = "0.8", std::optional<std::int32_t> channel = 0)
{
    UsedNote note;
    note.time = time;
    note.duration = duration;
    note.key = key;
    note.vel = std::move (vel);
    note.channel = channel;
    return note;
}

// Wraps the notes as a computed value. An empty list therefore still says that the clip was
// analysed and has no sounding notes, not that a result is missing.
inline ClipAnalysis soundingNotes (std::vector<UsedNote> notes)
{
    ClipAnalysis analysis;
    analysis.usedNotes = Value<std::vector<UsedNote>>::of (std::move (notes), Origin::computed);
    return analysis;
}

// clips and clipAnalyses grow together, so entry i of one goes with entry i of the other. A clip
// pushed without an analysis would shift the pairs that follow it.
inline void addClip (Project& project, Clip clip, ClipAnalysis analysis = soundingNotes ({}))
{
    project.clips.push_back (std::move (clip));
    project.clipAnalyses.push_back (std::move (analysis));
}

/** The switches of the DAW export run with tempo changes allowed. */
inline tonvikExport::Plan planOf (const Project& project, tonvikExport::PlanSwitches switches = tonvikExport::exportRunSwitches (true))
{
    return tonvikExport::buildArrangementPlan (project, switches);
}

// Keeps the order and any repeats of the omissions, so a test can compare the whole list by reason
// alone.
inline std::vector<std::string> reasonsOf (const tonvikExport::Plan& plan)
{
    std::vector<std::string> reasons;
    for (const auto& omitted : plan.omitted)
        reasons.push_back (omitted.reason);
    return reasons;
}
} // namespace tonvik::test
