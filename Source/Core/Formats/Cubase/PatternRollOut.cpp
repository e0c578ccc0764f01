/*
 * Rolls step sequencer patterns out into parts of plain notes. The drum entry point hands melody
 * trees over; each of the two checks the attribute tree once, then takes the events one by one:
 * placement, pattern, lanes, and finally a loop over the steps that repeats the pattern until the
 * placement is filled. Failure has two levels: an empty optional refuses the whole event, while a
 * single active step that cannot sound only raises the dropped count. The lane structs hold
 * pointers into the attribute tree, so it must stay unchanged while an event is rolled out.
 */
#include "Core/Formats/Cubase/PatternRollOut.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace tonvik::cubase
{
namespace
{
// With the smallest step of 80 ticks this bounds the loop over one lane to 125,000 steps.
constexpr std::int64_t maxPlacementLength = 10000000;
constexpr std::int64_t maxSteps = 4096;
constexpr std::size_t maxMelodyLanes = 128;

/** Every note ends this many ticks before the next step, so that repeated notes stay apart. */
constexpr double noteGap = 2.0;

/** The step length at which the triplet grid cannot be rolled out as drums. */
constexpr int tripletTicks = 80;

// A drum lane after its tests, with shift, swing and offsets in ticks. Both vectors have
// `stepCount` entries, and a null step is silent.
struct Lane
{
    std::vector<const NamedValue*> steps;
    std::vector<double> offsets;
    int pitch = 0;
    bool hasPitch = false;
    int stepTicks = 0;
    std::int64_t stepCount = 0;
    double laneShift = 0.0;
    double swing = 0.0;
    int dropped = 0;
};

// `lengths` holds each note's length in steps, and `covered` marks the slots that lie under
// another step's tie. All three vectors have `stepCount` entries.
struct MelodyLane
{
    std::vector<const NamedValue*> steps;
    std::vector<bool> covered;
    std::vector<std::int64_t> lengths;
    int stepTicks = 0;
    std::int64_t stepCount = 0;
    int dropped = 0;
};

/** A timing offset in ticks: a quarter step per unit of "Offset". NaN for an offset out of
    range, which makes every note that uses it fail later. */
std::optional<double> shift (const NamedValue& node, int t)
{
    if (zeroOrMissing (node, "Offset"))
        return 0.0;
    if (t != 120 && t != 240)
        return std::nullopt;
    const auto offset = real (node.find ("Offset"));
    // An offset of 0.5 gives 15 ticks at a step of 120 and 30 at 240.
    if (offset && *offset >= -1.0 && *offset <= 1.0)
        return t * *offset * 0.25;
    // A NaN instead of an empty optional keeps the lane readable: only the notes that start or end
    // by this offset are dropped, not the whole event.
    return std::numeric_limits<double>::quiet_NaN();
}

/** The delay of every second step, up to a third of a sixteenth. */
std::optional<double> swing (const NamedValue& lane, int t, std::int64_t stepCount)
{
    if (zeroOrMissing (lane, "Swing"))
        return 0.0;
    const auto value = real (lane.find ("Swing"));
    // Swing follows the parity of the running step number. An odd step count would move it to
    // other slots in every second repetition, so it is refused.
    if (t != 120 || stepCount % 2 != 0 || ! value || *value < 0.0 || *value > 1.0)
        return std::nullopt;
    return *value * 120.0 / 3.0;
}

// The order needs times that are not NaN; drumPart drops such notes before they get here. Notes
// equal in both time and key may end up in either order.
void sortNotes (CubasePart& part)
{
    std::sort (part.notes.begin(), part.notes.end(),
               [] (const CubaseNote& a, const CubaseNote& b) { return a.time < b.time || (a.time == b.time && a.key < b.key); });
}

CubasePart partOf (const PatternPlacement& placement)
{
    CubasePart part;
    part.name = std::to_string (placement.patternNumber + 1);
    part.start = static_cast<double> (placement.start);
    part.length = static_cast<double> (placement.length);
    return part;
}

std::optional<Lane> drumLane (const NamedValue& lane, const NamedValue& pattern, const NamedValue& laneMeta)
{
    // A lane without metadata is read against this empty node. It passes the tests but has no
    // pitch, so the lane's active steps are dropped and the event is kept.
    static const NamedValue noMeta;
    const auto* found = sublist (laneMeta, lane.name);
    const auto& meta = found != nullptr ? *found : noMeta;

    Lane read;
    const auto n = integer (lane.find ("NrOfSteps"));
    const auto t = laneTicks (lane, pattern);
    if (! onlyKnown (lane, { "NrOfSteps", "Steps", "StepResolution", "Swing", "Offset" })
        || ! onlyKnown (meta, { "Pitch", "Solo", "Mute", "RandInstr", "NameSrc" }) || ! zeroOrMissing (meta, "Solo")
        || ! zeroOrMissing (meta, "Mute") || ! t || *t == tripletTicks || ! n || *n < 1 || *n > maxSteps)
        return std::nullopt;

    const auto laneShift = shift (lane, *t);
    const auto laneSwing = swing (lane, *t, *n);
    // Tests for absence, not for zero: a shift or swing of 0.0 goes on.
    if (! laneShift || ! laneSwing)
        return std::nullopt;

    read.stepTicks = *t;
    read.stepCount = *n;
    read.laneShift = *laneShift;
    read.swing = *laneSwing;
    // A missing or out-of-range pitch does not refuse the lane; `hasPitch` tells that case apart
    // from the valid pitch 0.
    if (const auto pitch = integer (meta.find ("Pitch")); pitch && *pitch >= 0 && *pitch <= 127)
    {
        read.pitch = static_cast<int> (*pitch);
        read.hasPitch = true;
    }

    read.steps.assign (static_cast<std::size_t> (*n), nullptr);
    read.offsets.assign (static_cast<std::size_t> (*n), 0.0);

    if (const auto* steps = lane.find ("Steps"))
    {
        if (steps->kind != NamedValue::Kind::list)
            return std::nullopt;

        for (const auto& step : steps->children)
        {
            const auto stepShift = shift (step, *t);
            const auto* state = step.find ("State");
            const auto* velocityNode = step.find ("Velocity");
            if (! onlyKnown (step, { "State", "Velocity", "Offset" }) || ! stepShift
                || (state != nullptr && ! (integer (state) == 0 || integer (state) == 1))
                || (velocityNode != nullptr && velocityNode->kind != NamedValue::Kind::real))
                return std::nullopt;

            // The offset is stored before the state is looked at, because an inactive step's
            // offset still takes part in the end of the preceding note.
            const auto k = index (step.name);
            if (k && *k < *n)
                read.offsets[static_cast<std::size_t> (*k)] = *stepShift;

            if (state == nullptr || integer (state) != 1)
                continue;
            // The first active step at an index wins; a second one, or a name that is no index
            // below the step count, is counted as dropped.
            if (! k || *k >= *n || read.steps[static_cast<std::size_t> (*k)] != nullptr)
                ++read.dropped;
            else
                read.steps[static_cast<std::size_t> (*k)] = &step;
        }
    }

    return read;
}

/** The part of one drum event, or none when the event is refused; adds to `dropped` only for
    an event that is rolled out. */
std::optional<CubasePart> drumPart (const NamedValue& event, const NamedValue& patterns, const NamedValue& laneMeta, int& dropped)
{
    const auto placement = patternEvent (event, patterns);
    if (! placement)
        return std::nullopt;

    const auto& pattern = *placement->pattern;
    const auto* lanes = sublist (pattern, "Lanes");
    if (! onlyKnown (pattern, { "Swing", "NrOfSteps", "StepResolution", "Lanes", "AutoLanes" }) || ! emptyOrMissing (pattern, "AutoLanes")
        || lanes == nullptr || lanes->children.empty())
        return std::nullopt;

    std::vector<Lane> read;
    for (const auto& lane : lanes->children)
    {
        auto one = drumLane (lane, pattern, laneMeta);
        if (! one)
            return std::nullopt;
        read.push_back (std::move (*one));
    }

    // Shorter lanes must fit the longest a whole number of times: 16, 8 and 4 steps go together,
    // 16 and 12 do not.
    std::int64_t most = 0;
    for (const auto& lane : read)
        most = std::max (most, lane.stepCount);
    for (const auto& lane : read)
        if (most % lane.stepCount != 0 || lane.stepTicks != read.front().stepTicks)
            return std::nullopt;
    if (placement->length % read.front().stepTicks != 0)
        return std::nullopt;

    auto part = partOf (*placement);
    const auto length = static_cast<double> (placement->length);

    for (const auto& lane : read)
    {
        // Nothing below refuses the event, so `dropped` may be raised from here on.
        dropped += lane.dropped;
        const auto t = static_cast<std::int64_t> (lane.stepTicks);
        const auto n = lane.stepCount;

        for (std::int64_t u = 0; u * t < placement->length; ++u)
        {
            // The slot repeats with the lane's own length: with 8 steps, running step 10 plays
            // slot 2.
            const auto k = static_cast<std::size_t> (u % n);
            const auto* step = lane.steps[k];
            if (step == nullptr)
                continue;

            const auto v = velocity (*step);
            const bool odd = u % 2 != 0;
            // Only odd steps are delayed, so a step ends later if its successor is odd. With 120
            // ticks, a swing of 20 and no offsets, step 0 lasts from 0 to 138 and step 1 from 140
            // to 238.
            const auto swingHere = odd ? lane.swing : 0.0;
            const auto swingNext = odd ? 0.0 : lane.swing;
            const auto here = ((static_cast<double> (u * t)) + lane.laneShift) + lane.offsets[k] + swingHere;
            // The successor of the last slot is slot 0, whose offset then sets the end.
            const auto next = ((lane.laneShift + static_cast<double> ((u + 1) * t)) + lane.offsets[static_cast<std::size_t> ((u + 1) % n)])
                            + swingNext;
            const auto end = std::min (length, next) - noteGap;

            // The finite tests catch a NaN from shift() in this slot or the next. The last test
            // refuses notes without a positive length. Each repetition counts as a drop of its
            // own.
            if (! lane.hasPitch || ! v || ! std::isfinite (here) || ! std::isfinite (next) || ! (std::max (here, 0.0) < end))
            {
                ++dropped;
                continue;
            }

            CubaseNote note;
            // A note shifted before the part starts at 0 and keeps its end, so it gets shorter.
            note.time = std::max (here, 0.0);
            note.length = end - note.time;
            note.key = lane.pitch;
            note.velocity = *v;
            part.notes.push_back (note);
        }
    }

    sortNotes (part);
    return part;
}

/** One pitch per melody lane, lane 0 the highest. */
std::optional<std::vector<int>> pitchTable (const NamedValue& scale, std::size_t laneCount)
{
    std::vector<int> table;

    if (scale.children.empty())
    {
        // Without a scale the lanes are the chromatic octave from middle C down.
        if (laneCount != 13)
            return std::nullopt;
        for (int pitch = 60; pitch >= 48; --pitch)
            table.push_back (pitch);
        return table;
    }

    const auto root = integer (scale.find ("rootKey"));
    const auto lower = integer (scale.find ("lowerKeyRange"));
    const auto mask = integer (scale.find ("mask"));
    // At least one of the low 12 mask bits must be set, or the loop below would never fill the
    // table.
    if (! root || *root < 0 || *root > 11 || ! lower || *lower < 0 || *lower > 127 || ! mask || (*mask & 0xFFF) == 0
        || ! onlyKnown (scale, { "rootKey", "lowerKeyRange", "upperKeyRange", "mask" }) || laneCount < 1 || laneCount > maxMelodyLanes)
        return std::nullopt;

    // Mask bit i stands for the pitch i semitones above the root; adding 12 keeps the remainder
    // from being negative for pitches below the root. With root 0, lower 48 and mask 0x91 (bits 0,
    // 4 and 7), four lanes collect 48, 52, 55 and 60. Pitches may pass 127 here; melodyPart drops
    // their steps.
    for (auto p = *lower; table.size() < laneCount; ++p)
        if ((*mask >> (((p - *root) % 12 + 12) % 12)) & 1)
            table.push_back (static_cast<int> (p));

    // Must run before the reversal, while back() is still the highest pitch.
    if (const auto* upper = scale.find ("upperKeyRange"))
        if (const auto value = integer (upper); ! value || *value < table.back())
            return std::nullopt;

    std::reverse (table.begin(), table.end());
    return table;
}

std::optional<MelodyLane> melodyLane (const NamedValue& lane, const NamedValue& pattern)
{
    MelodyLane read;
    const auto n = integer (lane.find ("NrOfSteps"));
    const auto t = laneTicks (lane, pattern);
    if (! onlyKnown (lane, { "NrOfSteps", "Steps", "StepResolution" }) || ! t || ! n || *n < 1 || *n > maxSteps)
        return std::nullopt;

    read.stepTicks = *t;
    read.stepCount = *n;
    const auto count = static_cast<std::size_t> (*n);
    read.steps.assign (count, nullptr);
    read.covered.assign (count, false);
    read.lengths.assign (count, 1);

    const auto* steps = lane.find ("Steps");
    if (steps == nullptr)
        return read;
    if (steps->kind != NamedValue::Kind::list)
        return std::nullopt;

    for (const auto& step : steps->children)
    {
        const auto* state = step.find ("State");
        const auto* velocityNode = step.find ("Velocity");
        if (! onlyKnown (step, { "State", "Velocity", "Tie" }) || (state != nullptr && ! (integer (state) == 0 || integer (state) == 1))
            || (velocityNode != nullptr && velocityNode->kind != NamedValue::Kind::real))
            return std::nullopt;
        if (state == nullptr || integer (state) != 1)
            continue;

        const auto k = index (step.name);
        const auto* tieNode = step.find ("Tie");
        const auto tie = tieNode == nullptr ? std::optional<std::int64_t> (1) : integer (tieNode);
        // A step without "Tie" lasts one step. A tie is at most the step count, so it cannot cover
        // its own slot.
        if (! k || *k >= *n || read.steps[static_cast<std::size_t> (*k)] != nullptr || ! tie || *tie < 1 || *tie > *n)
        {
            ++read.dropped;
            continue;
        }

        const auto slot = static_cast<std::size_t> (*k);
        read.steps[slot] = &step;
        // With 16 steps, a tie of 4 on slot 14 covers slots 15, 0 and 1.
        read.lengths[slot] = *tie;
        // A tie past the last step carries on over the first steps, in every repetition.
        for (std::int64_t i = 1; i < *tie; ++i)
            read.covered[static_cast<std::size_t> ((*k + i) % *n)] = true;
    }

    return read;
}

std::optional<CubasePart> melodyPart (const NamedValue& event, const NamedValue& patterns, int& dropped)
{
    const auto placement = patternEvent (event, patterns);
    if (! placement)
        return std::nullopt;

    const auto& pattern = *placement->pattern;
    const auto* melLanes = sublist (pattern, "MelLanes");
    const auto* scale = sublist (pattern, "ScaleInfo");
    if (melLanes == nullptr || scale == nullptr)
        return std::nullopt;

    const auto table = pitchTable (*scale, melLanes->children.size());
    if (! table || ! onlyKnown (pattern, { "Swing", "NrOfSteps", "StepResolution", "ScaleInfo", "MelLanes" }))
        return std::nullopt;

    auto part = partOf (*placement);

    for (std::size_t j = 0; j < table->size(); ++j)
    {
        // Lanes are found by their decimal name, not their position, so a gap in the numbering
        // refuses the event.
        const auto* laneNode = sublist (*melLanes, std::to_string (j));
        if (laneNode == nullptr)
            return std::nullopt;
        const auto lane = melodyLane (*laneNode, pattern);
        if (! lane || placement->length % lane->stepTicks != 0)
            return std::nullopt;

        dropped += lane->dropped;
        const auto t = static_cast<std::int64_t> (lane->stepTicks);
        const auto pitch = (*table)[j];

        for (std::int64_t u = 0; u * t < placement->length; ++u)
        {
            const auto k = static_cast<std::size_t> (u % lane->stepCount);
            // A covered slot stays silent in every repetition, the first included, even if it
            // holds an active step, and is not counted as dropped.
            if (lane->steps[k] == nullptr || lane->covered[k])
                continue;

            const auto v = velocity (*lane->steps[k]);
            if (pitch > 127 || ! v)
            {
                ++dropped;
                continue;
            }

            const auto time = u * t;
            // Step 14 with a tie of 4 at 120 ticks would run from 1680 to 2160; a placement of
            // 1920 ticks cuts it there, which leaves a length of 238.
            const auto end = std::min ((lane->lengths[k] + u) * t, placement->length);
            CubaseNote note;
            note.time = static_cast<double> (time);
            // The placement is a whole number of steps, so at least one step of 80 ticks remains
            // and the length stays positive.
            note.length = static_cast<double> (end - time - 2);
            note.key = pitch;
            note.velocity = *v;
            part.notes.push_back (note);
        }
    }

    sortNotes (part);
    return part;
}

DrumPatternResult refuseAll (const std::vector<NamedValue>& events)
{
    DrumPatternResult result;
    result.refused = static_cast<int> (events.size());
    return result;
}
} // namespace

std::optional<PatternPlacement> patternEvent (const NamedValue& event, const NamedValue& patterns)
{
    if (! onlyKnown (event, { "Start", "Length", "priority", "patternNr", "vertical" }))
        return std::nullopt;

    const auto start = ticks (event.find ("Start"));
    const auto length = ticks (event.find ("Length"));
    const auto number = integer (event.find ("patternNr"));
    if (! start || ! length || *length < 1 || *length > maxPlacementLength || ! number || *number < 0
        || ! zeroOrMissing (event, "vertical"))
        return std::nullopt;

    const auto* pattern = sublist (patterns, std::to_string (*number));
    if (pattern == nullptr || ! patternSwingMeasured (*pattern))
        return std::nullopt;
    return PatternPlacement { *start, *length, *number, pattern };
}

DrumPatternResult rollOutDrumPatterns (const NamedValue& attributes, const std::vector<NamedValue>& events)
{
    // Must come before the next test, which refuses an "EditorMode" that is neither zero nor
    // missing.
    if (const auto mode = integer (attributes.find ("EditorMode")); mode == 1 || mode == 2)
        return rollOutMelodyPatterns (attributes, events);
    if (! treeMeasured (attributes) || ! zeroOrMissing (attributes, "EditorMode"))
        return refuseAll (events);

    const auto& laneMeta = *sublist (attributes, "LaneMetaDataList");
    const auto& patterns = *sublist (attributes, "Patterns");
    DrumPatternResult result;

    for (const auto& event : events)
    {
        int dropped = 0;
        if (auto part = drumPart (event, patterns, laneMeta, dropped))
        {
            result.dropped += dropped;
            result.parts.push_back (std::move (*part));
        }
        else
        {
            ++result.refused;
        }
    }

    return result;
}

DrumPatternResult rollOutMelodyPatterns (const NamedValue& attributes, const std::vector<NamedValue>& events)
{
    // treeMeasured demands that the lane metadata list exists; here it must also be empty.
    if (! treeMeasured (attributes) || ! emptyOrMissing (attributes, "LaneMetaDataList"))
        return refuseAll (events);

    const auto& patterns = *sublist (attributes, "Patterns");
    DrumPatternResult result;

    for (const auto& event : events)
    {
        // Drops counted by the lanes before a failing one stay counted.
        if (auto part = melodyPart (event, patterns, result.dropped))
            result.parts.push_back (std::move (*part));
        else
            ++result.refused;
    }

    return result;
}
} // namespace tonvik::cubase
