/*
 * Builds an automation clip for the tempo out of a template project. buildFlTempoClip finds the
 * template's automation channel and link event, has buildPoints rewrite the points, then copies
 * the channel under its new number and makes a playlist item for it. flTempoFits answers
 * beforehand, from the project alone, whether the tempo course suits such a clip. Both paths share
 * the ramp split, readPoint and flTempoInRange, so a changed limit or rule for points has to hold
 * for both.
 */
#include "Core/Encoders/FlStudio/FlStudioTempoClip.h"

#include "Core/Encoders/Plan/ArrangementPlan.h"
#include "Core/Encoders/FlStudio/FlStudioLimits.h"
#include "Core/Encoders/FlStudio/FlStudioPlaylist.h"
#include "Core/Encoders/FlStudio/FlStudioWriteResult.h"
#include "Core/Encoders/Plan/ModelReading.h"
#include "Core/Encoders/Plan/TempoPoints.h"
#include "Core/Formats/FlStudio/FlEventKinds.h"
#include "Core/Bytes/LittleEndian.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace tonvikExport
{
namespace
{
using enum tonvik::flstudio::FlEventKind;

using enum tonvik::flstudio::FlChannelType;
// The u32 point count follows these 17 bytes, which puts the first point at byte 21.
constexpr std::size_t keptHead = 17;
constexpr std::size_t pointsStart = 21;
constexpr std::size_t pointSize = 24;
constexpr std::size_t linkSize = 20;
// The link's byte 8 is the parameter it moves at its destination (bytes 10 and 11); at the
// project's destination parameter 0 is the master volume and 5 the tempo.
constexpr std::uint8_t tempoParameter = 5;

constexpr const char* item = "Tempo changes";
constexpr const char* unwritable = "Tempo change cannot be written to FL Studio";
constexpr const char* outOfRange = "Tempo changes outside 60 to 180 BPM cannot be written to FL Studio";

// A tempo point at its absolute beat; buildPoints turns beats into distances when it writes them.
// `ramp` describes the segment that leaves this point, not the one that arrives.
struct Point
{
    double beat = 0;
    double bpm = 0;
    bool ramp = false;
};

/** The split's point `i`, whose numbers the split has read. */
bool readPoint (const TempoRampSplitResult& split, std::size_t i, double& beat, double& bpm)
{
    const auto& change = split.point (i);
    const auto time = split.beats[i];
    const auto tempo = split.tempos[i];
    // The outputs are set only on success. A form other than "ramp" or "jump" fails the point, and
    // with it the whole clip.
    if (! time || ! tempo || ! change.form || *time < 0 || (*change.form != "ramp" && *change.form != "jump"))
        return false;
    beat = *time;
    bpm = *tempo;
    return true;
}

bool isTempo (const tonvik::TempoChange& change)
{
    return change.kind.has_value() && *change.kind == "tempo";
}

// Returns false so that a failing check can record its reason and leave in one statement.
bool fail (std::vector<Omitted>& omitted, const char* reason)
{
    omit (omitted, item, reason);
    return false;
}

/** Rewrites the copied event 234 with the plan's tempo points; false, with the reason in
    `omitted`, when they cannot be written. */
bool buildPoints (const Plan& plan, int ticksPerQuarter, FlEvent& event, std::uint32_t& lastTick, std::vector<Omitted>& omitted)
{
    // The split is asked for ramps that are straight lines over beats; a single problem in it
    // gives up the clip rather than dropping one point.
    const auto split = tempoPointsForTarget (plan.tempoChanges, plan.baseTempo, TempoRampTarget::linearInBeats);
    if (! split.problems.empty())
        return fail (omitted, unwritable);

    // The base tempo is the first point, so the list is never empty and back() below is valid.
    std::vector<Point> points { { 0, plan.baseTempo, false } };
    for (std::size_t i = 0; i < split.size(); ++i)
    {
        const auto& change = split.point (i);
        if (! isTempo (change))
            continue;
        double beat = 0, bpm = 0;
        // A negative tempo counts as unwritable, while 200 BPM passes here and is refused as out
        // of range below.
        if (! readPoint (split, i, beat, bpm) || bpm < 0)
            return fail (omitted, unwritable);
        if (! flTempoInRange (bpm))
            return fail (omitted, outOfRange);
        // The base tempo again at beat 0 adds no point, but a ramp that starts there still
        // shapes the first segment.
        if (beat == 0 && points.size() == 1 && bpm == plan.baseTempo)
        {
            points[0].ramp = *change.form == "ramp";
            continue;
        }
        // Equal beats are allowed: a change at beat 0 to another tempo becomes a second point at
        // distance 0. Only a step backwards fails, since it would give a negative distance.
        if (beat < points.back().beat)
            return fail (omitted, unwritable);
        points.push_back ({ beat, bpm, *change.form == "ramp" });
    }

    // The caller has checked that the payload has at least 21 bytes, which this copy and the read
    // of the old count depend on. `old` refers to the event itself, so the new payload is built
    // apart and moved in at the end; a failure leaves the event unchanged.
    const auto& old = event.payload;
    std::vector<std::uint8_t> payload (old.begin(), old.begin() + keptHead);
    tonvik::put32 (payload, static_cast<std::uint32_t> (points.size()));
    for (std::size_t p = 0; p < points.size(); ++p)
    {
        std::uint32_t tick = 0;
        if (! flBeatsToTicks (points[p].beat, ticksPerQuarter, tick))
            return fail (omitted, unwritable);
        lastTick = std::max (lastTick, tick);
        const double delta = p == 0 ? 0.0 : points[p].beat - points[p - 1].beat;
        tonvik::appendU64 (payload, std::bit_cast<std::uint64_t> (delta));
        // 150 BPM is stored as (150 - 60) / 120 = 0.75.
        tonvik::appendU64 (payload, std::bit_cast<std::uint64_t> ((points[p].bpm - flTempoClipMinBpm) / 120.0));
        tonvik::put32 (payload, 0);
        // The shape is stored with the point that ends the segment, so it depends on the previous
        // point: a ramp leaving point 1 gives point 2 the shape 0.
        payload.push_back (p == 0 || ! points[p - 1].ramp ? 2 : 0);
        put16 (payload, 0);
        payload.push_back (p == 0 ? 0 : 2);
    }
    // Skips the template's own points by its old count: with 2 points the kept tail starts at 21 +
    // 48 = 69. The 64-bit product keeps a huge count from wrapping round to a small offset.
    const auto behind = pointsStart + pointSize * static_cast<std::uint64_t> (tonvik::readLe32 (old.data() + keptHead));
    if (behind < old.size())
        payload.insert (payload.end(), old.begin() + static_cast<std::ptrdiff_t> (behind), old.end());

    event.payload = std::move (payload);
    event.sizeBytes.clear();
    return true;
}

/** The first channel block whose first event 21 is the one-byte automation type. */
std::vector<FlEvent> automationBlock (const std::vector<FlEvent>& events)
{
    // Only the first type event of a channel decides; if it is another type, the search moves on
    // to the next channel. No match gives an empty block, which the caller treats as an unusable
    // template.
    for (const auto& span : flChannelSpans (events))
        for (auto i = span.begin + 1; i < span.end; ++i)
        {
            if (events[i].id != channelTypeEvent)
                continue;
            if (events[i].payload.size() == 1 && events[i].payload[0] == automationChannelType)
                return { events.begin() + static_cast<std::ptrdiff_t> (span.begin),
                         events.begin() + static_cast<std::ptrdiff_t> (span.end) };
            break;
        }
    return {};
}

std::vector<std::uint8_t> playlistRecord (int channel, int row, std::uint32_t length)
{
    FlPlaylistItem record;
    record.item = static_cast<std::uint32_t> (channel);
    record.length = length;
    record.row = row;
    // Both words hold the bits of the float -1, 0xBF800000, not the integer -1.
    record.word24 = record.word28 = std::bit_cast<std::uint32_t> (-1.0f);
    return encodeFlPlaylistItem (record);
}
} // namespace

bool flTempoInRange (double bpm)
{
    return std::isfinite (bpm) && bpm >= flTempoClipMinBpm && bpm <= flTempoClipMaxBpm;
}

FlTempoClipBuild buildFlTempoClip (const Plan& plan, const std::vector<std::uint8_t>& tempoTemplate, int ticksPerQuarter,
                                   int channel, int row, std::uint32_t barTicks, std::vector<Omitted>& omitted)
{
    // Nothing is put into `build` until every check has passed, so each early return gives `built`
    // false, no events and channel -1.
    FlTempoClipBuild build;
    if (! plan.tempoAutomated)
        return build;
    if (row >= flPlaylistRows)
    {
        omit (omitted, item, "Track index cannot be represented in FL Studio");
        return build;
    }
    // The base tempo becomes the first point, so it must be in range even when a change at beat 0
    // replaces it at once.
    if (! flTempoInRange (plan.baseTempo))
    {
        omit (omitted, item, outOfRange);
        return build;
    }

    const auto split = splitFlEvents (tempoTemplate);
    // A template that cannot be split gives an empty block, so the check below covers that case
    // too.
    const auto block = split.error.empty() ? automationBlock (split.events) : std::vector<FlEvent> {};
    const auto points = std::find_if (block.begin(), block.end(), [] (const FlEvent& e) { return e.id == automationPoints; });
    // The link is searched for in the whole template, not just in the channel block. The exact
    // size guarantees that bytes 2, 3 and 8 exist when they are set below.
    const auto link = std::find_if (split.events.begin(), split.events.end(),
                                    [] (const FlEvent& e) { return e.id == automationLink && e.payload.size() == linkSize; });
    if (points == block.end() || points->payload.size() < pointsStart || link == split.events.end())
    {
        omit (omitted, item, unwritable);
        return build;
    }

    auto rewritten = *points;
    std::uint32_t lastTick = 0;
    if (! buildPoints (plan, ticksPerQuarter, rewritten, lastTick, omitted))
        return build;

    // The search in the copy has no test for a miss: `block` is known to hold the points event,
    // and makeFlChannelBlock has to keep it.
    build.events = makeFlChannelBlock (block, channel, "Tempo");
    *std::find_if (build.events.begin(), build.events.end(), [] (const FlEvent& e) { return e.id == automationPoints; }) = std::move (rewritten);
    build.link = *link;
    // The channel number goes in low byte first: channel 300 (0x012C) gives 0x2C here and 0x01 in
    // byte 3.
    build.link.payload[2] = static_cast<std::uint8_t> (channel);
    build.link.payload[3] = static_cast<std::uint8_t> (channel >> 8);
    build.link.payload[8] = tempoParameter;
    build.channel = channel;
    // With a bar of 384 ticks and the last point at tick 96 the clip is 384 long; with the last
    // point at 960 it is 960 long.
    build.playlist = playlistRecord (channel, row, std::max (barTicks, lastTick));
    build.built = true;
    return build;
}

bool flTempoFits (const tonvik::Project& project)
{
    if (! project.tempoAutomated)
        return true;
    if (! project.tempo.has_value())
        return false;
    const auto base = numberOf (project.tempo);
    // The clip needs a playlist row of its own, so a project with as many tracks as there are rows
    // does not fit.
    if (! tempoChangesKnown (project) || ! base || ! flTempoInRange (*base) || project.tracks.size() >= static_cast<std::size_t> (flPlaylistRows))
        return false;
    const auto split = tempoPointsForTarget (project.tempoChanges, *base, TempoRampTarget::linearInBeats);
    if (! split.problems.empty())
        return false;
    double previous = 0;
    for (std::size_t i = 0; i < split.size(); ++i)
    {
        if (! isTempo (split.point (i)))
            continue;
        double beat = 0, bpm = 0;
        // These are the point rules of buildPoints without its reasons; `previous` starts at 0 as
        // the first point there does.
        if (! readPoint (split, i, beat, bpm) || ! flTempoInRange (bpm) || beat < previous)
            return false;
        previous = beat;
    }
    return true;
}
} // namespace tonvikExport
