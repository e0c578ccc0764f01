/*
 * Converts one track's audio events or note parts into Clip elements. convertTrackClips hands them
 * to eventClip or partClip, which have three outcomes: a clip, no clip with a counter raised, or
 * no clip with an error text that ends the conversion. ClipCounters and VelocityTexts come from
 * the caller, so they can go on growing from track to track. SongTempoStages serves the events
 * whose length is in seconds; its secondsAt and beatsAt need at least one stage, which `usable`
 * guarantees.
 */
#include "Core/Formats/StudioOne/StudioOneClips.h"

#include "Core/Bytes/NumberText.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>

namespace tonvik::studioone_internal
{
namespace
{
// Note starts are stored as doubles in beats; a note a hair before the window still belongs to it.
constexpr double windowTolerance = 0.000000001;

std::optional<std::string> timeText (double value)
{
    return shortestNumberText (value, true);
}

/** The curve's value at `x` in straight lines between its points, held beyond its ends. */
double valueAt (const std::vector<StudioOneCurvePoint>& points, double x)
{
    // The points must be in order of time and there must be at least one, since an empty list
    // would make begin() equal end() and be read from.
    const auto after = std::find_if (points.begin(), points.end(), [x] (const StudioOneCurvePoint& p) { return p.time >= x; });
    if (after == points.begin())
        return after->value;
    if (after == points.end())
        return points.back().value;
    const auto& a = *(after - 1);
    const auto& b = *after;
    // Here a.time < x <= b.time, so the divisor is never zero. With points (0, 0.2) and (4, 0.6),
    // x = 1 gives 0.4 * 1 / 4 + 0.2 = 0.3.
    return (b.value - a.value) * (x - a.time) / (b.time - a.time) + a.value;
}

// Cuts the curve to the part's window and shifts it so that the window starts at 0. With offset 4,
// length 8 and points (2, 0) and (6, 1), it writes (0, 0.5) for the value reached at the window's
// start, then (2, 1).
std::optional<XmlNode> curvePoints (const StudioOneCurve& curve, const StudioOnePart& part, ClipCounters& counters)
{
    std::vector<StudioOneCurvePoint> kept;
    for (const auto& point : curve.points)
    {
        // Values outside 0 to 1 are dropped before any interpolation, so they cannot bend the line
        // between their neighbours. They are counted even where they lie outside the window.
        if (! std::isfinite (point.value) || point.value < 0 || point.value > 1)
            ++counters.curveValuesOutside;
        else
            kept.push_back (point);
    }
    if (kept.empty())
        return std::nullopt;

    const auto w = part.offset;
    const auto e = w + part.length;
    std::vector<StudioOneCurvePoint> written;
    // A point exactly at the window's start is written by the loop below, so adding one here would
    // double it. When the curve begins after the window's start, no point is made up for the gap.
    const bool pointAtStart = std::any_of (kept.begin(), kept.end(), [w] (const StudioOneCurvePoint& p) { return p.time == w; });
    if (! pointAtStart && w > kept.front().time)
        written.push_back ({ 0.0, valueAt (kept, w) });
    for (const auto& point : kept)
        if (point.time >= w && point.time < e)
            written.push_back ({ point.time - w, point.value });
    // The loop stops short of the window's end, so a curve that reaches or passes it gets a
    // closing point there with the value it has at that time.
    if (kept.back().time >= e)
        written.push_back ({ part.length, valueAt (kept, e) });

    XmlNode points = xmlElement ("Points");
    AttributeList target { { "expression", curve.expression }, { "channel", "0" } };
    if (curve.controller >= 0)
        target.push_back ({ "controller", std::to_string (curve.controller) });
    points.children.push_back (xmlElement ("Target", std::move (target)));
    for (const auto& point : written)
    {
        const auto time = timeText (point.time);
        const auto value = shortestNumberText (point.value, false);
        if (time && value)
            points.children.push_back (xmlElement ("RealPoint", { { "time", *time }, { "value", *value }, { "interpolation", "linear" } }));
    }
    // Target is always the first child, so fewer than two children means that no point was
    // written.
    if (points.children.size() < 2)
        return std::nullopt;
    return points;
}

/** The part as a note clip; nothing when it makes none. Sets `error` on a value without text. */
std::optional<XmlNode> partClip (const StudioOnePart& part, ClipCounters& counters, VelocityTexts& velocities, std::string& error)
{
    // These checks return at once, so a part is counted under the first reason that applies and
    // not under several.
    if (part.noteFileMissing)
        return ++counters.noteFileMissing, std::nullopt;
    if (part.lengthMissing)
        return ++counters.partWithoutLength, std::nullopt;
    if (part.timeNotMusical)
        return ++counters.timeUnclear, std::nullopt;

    auto records = std::make_shared<NoteRecords>();
    records->order = { NoteField::time, NoteField::duration, NoteField::channel, NoteField::key, NoteField::vel, NoteField::rel };
    records->notes.reserve (part.notes.size());
    for (const auto& note : part.notes)
    {
        // The tolerance shifts both edges alike: with offset 4 and length 4, notes from just under
        // 4 to just under 8 belong to the part. A note a hair before 8 is thus left to a window
        // that starts at 8 instead of sounding in both. This check comes before the others, so
        // muted or too high notes outside the window are not counted.
        if (note.start < part.offset - windowTolerance || note.start >= part.length + part.offset - windowTolerance)
            continue;
        if (note.mute)
        {
            ++counters.mutedNotes;
            continue;
        }
        // The part's transposition is added before the range check: pitch 120 with transpose 12
        // gives 132, which is counted and left out. The sum is taken in 64 bits so that it cannot
        // overflow.
        const auto key = static_cast<std::int64_t> (part.transpose) + note.pitch;
        if (key < 0 || key > 127)
        {
            ++counters.pitchOutside;
            continue;
        }
        // Every finite number has a text with the exponent form allowed; a velocity needs one without.
        const auto time = std::max (0.0, note.start - part.offset);
        // This view holds only until the next call of text, so it is handed to the records within
        // the same pass.
        const auto velocity = velocities.text (note.velocity);
        if (! std::isfinite (time) || ! std::isfinite (note.length) || ! velocity)
        {
            error = "Note value cannot be written";
            return std::nullopt;
        }
        auto& record = records->notes.emplace_back();
        record.setNumber (NoteField::time, time);
        // The length is written in full, even for a note that sounds on past the end of the part.
        record.setNumber (NoteField::duration, note.length);
        record.setWhole (NoteField::channel, 0);
        record.setWhole (NoteField::key, key);
        records->setText (record, NoteField::vel, *velocity);
    }
    // This also catches a part whose notes were all muted, out of range or outside the window. Its
    // curves are dropped with it, before they are looked at.
    if (records->notes.empty())
        return ++counters.partWithoutNotes, std::nullopt;
    XmlNode notes = xmlElement ("Notes");
    notes.noteRecords.list = std::move (records);

    const auto time = timeText (part.start);
    const auto duration = timeText (part.length);
    if (! time || ! duration)
    {
        error = "Part time cannot be written";
        return std::nullopt;
    }
    AttributeList attributes { { "time", *time }, { "duration", *duration } };
    if (! part.name.empty())
        attributes.push_back ({ "name", part.name });
    if (part.mute)
        attributes.push_back ({ "enable", "false" });
    XmlNode clip = xmlElement ("Clip", std::move (attributes));

    std::vector<XmlNode> curves;
    for (const auto& curve : part.curves)
        if (auto points = curvePoints (curve, part, counters))
            curves.push_back (std::move (*points));
    // Notes stand directly in the clip when they are alone; Lanes wraps them only when there are
    // curves to set beside them.
    if (curves.empty())
        clip.children.push_back (std::move (notes));
    else
    {
        XmlNode lanes = xmlElement ("Lanes");
        lanes.children.push_back (std::move (notes));
        for (auto& points : curves)
            lanes.children.push_back (std::move (points));
        clip.children.push_back (std::move (lanes));
    }
    return clip;
}

/** The event as an audio clip without audio; nothing when its time cannot be placed. */
std::optional<XmlNode> eventClip (const StudioOneAudioEvent& event, const SongTempoStages& tempo, ClipCounters& counters,
                                  std::string& error)
{
    std::optional<std::string> time, duration, playStart;
    std::string unit;
    if (event.timeFormat == "2")
    {
        unit = "beats";
        time = timeText (event.start);
        duration = timeText (event.length);
        if (event.offset != 0)
            playStart = timeText (event.offset);
    }
    else if (event.timeFormat == "0" && tempo.usable)
    {
        unit = "seconds";
        // The start is in beats but the length in seconds, so the end is found in seconds and
        // turned back into beats. At a constant 0.5 seconds per beat, start 4 and length 3 give 2
        // + 3 = 5 seconds, which is beat 10, so the duration is 6 beats. Going through the end
        // also covers a tempo change inside the event.
        const auto end = tempo.beatsAt (tempo.secondsAt (event.start) + event.length);
        time = timeText (event.start);
        duration = timeText (end - event.start);
    }
    else
        return ++counters.timeUnclear, std::nullopt;
    // playStart is not part of this check; without a text it is simply left out.
    if (! time || ! duration)
    {
        error = "Audio event time cannot be written";
        return std::nullopt;
    }
    AttributeList attributes { { "time", *time }, { "duration", *duration }, { "contentTimeUnit", unit } };
    if (playStart)
        attributes.push_back ({ "playStart", *playStart });
    if (! event.name.empty())
        attributes.push_back ({ "name", event.name });
    if (event.mute)
        attributes.push_back ({ "enable", "false" });
    return xmlElement ("Clip", std::move (attributes));
}
} // namespace

SongTempoStages::SongTempoStages (const StudioOneDocument& document)
{
    // With a tempo problem the stages stay empty and `usable` stays false, so events timed in
    // seconds are counted as unclear.
    if (! document.tempoProblem.empty())
        return;
    usable = ! document.tempoPoints.empty();
    for (const auto& point : document.tempoPoints)
    {
        // One point that is not constant makes the whole map unusable, even for events that lie
        // before it.
        usable = usable && point.constant;
        if (stages.empty())
            stages.push_back ({ point.start, 0.0, point.tempo });
        else
        {
            const auto& before = stages.back();
            // Each stage starts at the seconds that the stages before it add up to, so the points
            // must come in order of start. With 0.5 seconds per beat from beat 0 and 0.6 from beat
            // 8, the second stage starts at 0 + 0.5 * 8 = 4 seconds.
            stages.push_back ({ point.start, before.seconds + before.secondsPerBeat * (point.start - before.start), point.tempo });
        }
    }
}

double SongTempoStages::secondsAt (double beats) const
{
    // The last stage that starts at or before the position applies; a position before the first
    // stage is reckoned back with the first stage's tempo. With the stages 0.5 from beat 0 and 0.6
    // from beat 8, beat 10 gives 2 * 0.6 + 4 = 5.2 seconds.
    auto stage = stages.begin();
    for (auto at = stages.begin(); at != stages.end(); ++at)
        if (at->start <= beats)
            stage = at;
    return (beats - stage->start) * stage->secondsPerBeat + stage->seconds;
}

// The inverse of secondsAt, with the stage chosen by its seconds: 5.2 seconds falls in the stage
// that starts at 4 seconds and beat 8, so it gives 1.2 / 0.6 + 8 = 10 beats.
double SongTempoStages::beatsAt (double seconds) const
{
    auto stage = stages.begin();
    for (auto at = stages.begin(); at != stages.end(); ++at)
        if (at->seconds <= seconds)
            stage = at;
    return (seconds - stage->seconds) / stage->secondsPerBeat + stage->start;
}

std::optional<std::string_view> VelocityTexts::text (double velocity)
{
    // Bounded, so that a song of ever new velocities keeps no more than this many texts.
    constexpr std::size_t mostKept = 4096;
    // The bit pattern serves as key because NaN never equals itself as a double and would be
    // entered anew at each call.
    const auto bits = std::bit_cast<std::uint64_t> (velocity);
    auto found = made.find (bits);
    if (found == made.end())
    {
        // Once the map is full, a new velocity goes into the single slot `unkept`, which the next
        // such call overwrites. Velocities already in the map are still answered from there.
        if (made.size() >= mostKept)
        {
            unkept = shortestNumberText (velocity, false);
            return unkept ? std::optional<std::string_view> (*unkept) : std::nullopt;
        }
        // A velocity without a text is stored as well, so the failed attempt is not repeated.
        found = made.emplace (bits, shortestNumberText (velocity, false)).first;
    }
    return found->second ? std::optional<std::string_view> (*found->second) : std::nullopt;
}

std::string convertTrackClips (const StudioOneTrack& track, std::size_t trackIndex, std::size_t clipsIndex, const SongTempoStages& tempo,
                               ClipCounters& counters, VelocityTexts& velocities, std::vector<XmlNode>& clips,
                               std::vector<StudioOneAudioReference>& references)
{
    std::string error;
    if (track.audio)
    {
        for (std::size_t i = 0; i < track.audioEvents.size(); ++i)
        {
            auto clip = eventClip (track.audioEvents[i], tempo, counters, error);
            // An empty result alone does not tell a skipped event from a failed one; only the
            // error text does.
            if (! error.empty())
                return error;
            if (! clip)
                continue;
            // clips.size() is the index the clip gets in the next line, so the reference must be
            // added first. Clip and event indexes drift apart once an event is skipped: if event 0
            // makes no clip, event 1 becomes clip 0.
            references.push_back ({ clipsIndex, clips.size(), trackIndex, i });
            clips.push_back (std::move (*clip));
        }
        return {};
    }
    for (const auto& part : track.parts)
    {
        auto clip = partClip (part, counters, velocities, error);
        if (! error.empty())
            return error;
        if (clip)
            clips.push_back (std::move (*clip));
    }
    return {};
}
} // namespace tonvik::studioone_internal
