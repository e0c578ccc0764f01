/*
 * Turns a clip's notes into labels by fixed thresholds. judge runs measure once, which orders the
 * sounding notes and sweeps their starts and ends into a Metrics; the tests after that read only
 * the Metrics, not the notes. Drum tests come first, because a drum verdict rules out the other
 * labels, while the remaining labels are tested independently and may occur together. Working
 * lists and parsed velocity texts are kept per thread, so calls on different threads share none of
 * that state.
 */
#include "Core/Analysis/Notes/NoteJudge.h"
#include "Core/Data/WorkingList.h"

#include "Core/Analysis/Names/TextKeyedMap.h"

#include "Core/Music/MidiValues.h"
#include "Core/Music/Ticks.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>
#include <map>
#include <set>

namespace tonvik::noteJudge
{
namespace
{
    // Held as a double so that dividing ticks by it keeps fractions: 480 ticks at 960 per beat
    // give 0.5, where integer division would give 0.
    constexpr double beatTicks = static_cast<double> (ticksPerBeat);

    // A note list from outside may hold any numbers: an end beyond the 64-bit range saturates.
    std::int64_t endOf (std::int64_t start, std::int64_t duration) noexcept
    {
        // Saturating upwards is right only for positive durations, which is what measure passes
        // after dropping the others. With a start 10 below the maximum and a duration of 100, the
        // end is the maximum itself.
        std::int64_t end = 0;
        return __builtin_add_overflow (start, duration, &end) ? std::numeric_limits<std::int64_t>::max() : end;
    }

    // The remainder of a negative number is negative in C++, so 12 is added before the second
    // remainder: -1 gives -1, then 11, then 11. The result can therefore index a table of twelve
    // for any pitch.
    std::int32_t pitchClassOf (std::int32_t pitch) noexcept { return ((pitch % 12) + 12) % 12; }

    // Compares the population standard deviation with the limit, strictly: 90 and 110 have mean
    // 100 and squares summing to 200, so the deviation is 10 and passes a limit of 15. Fewer than
    // two velocities deviate by 0 and pass any positive limit; unreadable velocities fail.
    bool evenVelocities (const Metrics& m, double limit)
    {
        if (! m.velocities)
            return false;

        const auto& v = *m.velocities;
        double deviation = 0;
        if (v.size() >= 2)
        {
            double mean = 0;
            for (auto x : v)
                mean += x;
            mean /= static_cast<double> (v.size());

            double squares = 0;
            for (auto x : v)
                squares += (x - mean) * (x - mean);
            deviation = std::sqrt (squares / static_cast<double> (v.size()));
        }
        return limit > deviation;
    }

    /** How many different keys `key` makes of `values`, and how many of those `marked` names.
        A clip's pitches and steps lie in a small range, told apart in a table; anything wider
        is sorted. */
    struct Distinct
    {
        std::size_t count = 0;
        std::size_t marked = 0;
    };

    template <typename Key>
    Distinct distinctOf (const std::vector<std::int32_t>& values, Key key, std::initializer_list<std::int64_t> marked = {})
    {
        // Pitches of 0 to 127 and the steps between them (-127 to 127) fit this table. One key
        // outside it sends the whole list to the sorting path, so both paths must count alike.
        constexpr std::int64_t low = -255, high = 255;
        // A byte a value rather than a bit: a bit is tested and set in several steps.
        std::array<std::uint8_t, high - low + 1> seen {};
        Distinct distinct;
        bool narrow = true;
        for (const auto value : values)
        {
            const std::int64_t k = key (value);
            if (k < low || k > high)
            {
                narrow = false;
                break;
            }
            const auto bit = static_cast<std::size_t> (k - low);
            // Adds 1 the first time a key is seen and 0 afterwards without a branch, which works
            // only while the table holds nothing but 0 and 1.
            distinct.count += 1u - seen[bit];
            seen[bit] = 1;
        }

        if (narrow)
        {
            // The bounds are tested before the index is formed, so a marked key outside the table
            // counts as not present rather than reading past it.
            for (const auto m : marked)
                distinct.marked += (m >= low && m <= high && seen[static_cast<std::size_t> (m - low)] != 0) ? 1 : 0;
            return distinct;
        }

        // Starts over from all values, since the table loop stopped partway; its partial count is
        // overwritten below. Keys are 64 bits wide, so nothing is lost for values the table cannot
        // hold.
        std::vector<std::int64_t> keys;
        keys.reserve (values.size());
        for (const auto value : values)
            keys.push_back (key (value));
        std::sort (keys.begin(), keys.end());
        keys.erase (std::unique (keys.begin(), keys.end()), keys.end());
        distinct.count = keys.size();
        for (const auto m : marked)
            distinct.marked += std::binary_search (keys.begin(), keys.end(), m) ? 1 : 0;
        return distinct;
    }

    // Objects rather than functions, so that distinctOf is made for each and calls neither.
    constexpr auto asItIs = [] (std::int32_t value) noexcept { return static_cast<std::int64_t> (value); };
    // Widened before the absolute value is taken, because the size of the smallest 32-bit number
    // does not fit in 32 bits.
    constexpr auto sizeOf = [] (std::int32_t value) noexcept { return std::abs (static_cast<std::int64_t> (value)); };

    /** The number of distinct pitches, counted when first asked: the drum and melody tests
        both ask, and most clips reach neither. */
    class DistinctPitches
    {
    public:
        // Keeps a reference, so the metrics must outlive this object, and their pitches must not
        // change after the first call, whose count is kept.
        explicit DistinctPitches (const Metrics& metrics) : m (metrics) {}

        std::size_t operator()()
        {
            if (! counted)
            {
                count = distinctOf (m.pitches, asItIs).count;
                counted = true;
            }
            return count;
        }

    private:
        const Metrics& m;
        bool counted = false;
        std::size_t count = 0;
    };

    std::optional<std::int32_t> knownMidi (const Value<std::int32_t>& midi)
    {
        return midi.known ? std::optional (midi.value) : std::nullopt;
    }

    /** Most velocity texts kept per thread; past it the memory starts afresh. */
    constexpr std::size_t maxRememberedVelocities = 4096;

    /** The MIDI velocities of a clip's notes, in turn. The MIDI velocity depends on the number
        alone, which number forms give without a text; a velocity text is parsed once per thread,
        as a project's notes share a few of them. */
    class MidiVelocities
    {
    public:
        std::optional<std::int32_t> operator() (const std::optional<NoteValue>& velocity)
        {
            if (! velocity)
                return knownMidi (noteVelocityToMidi (velocity));

            if (velocity->form() == NoteValueForm::text)
                return ofText (velocity);

            // A clip's notes mostly repeat one velocity as stored, which settles it without its number.
            // Values alike byte for byte are always the same as stored, which settles most without a call.
            if (lastStored && (std::memcmp (&*velocity, &*lastStored, sizeof (NoteValue)) == 0 || velocity->sameStored (*lastStored)))
                return lastMidi;
            lastStored = *velocity;

            const auto number = velocity->number();
            // The outer optional tells whether any number has been read yet, the inner one whether
            // the velocity had a number at all. A value stored differently but with the same
            // number reuses lastMidi without another conversion.
            if (! lastNumber || number != *lastNumber)
            {
                lastNumber = number;
                lastMidi = knownMidi (noteVelocityToMidi (velocity));
            }
            return lastMidi;
        }

    private:
        static std::optional<std::int32_t> ofText (const std::optional<NoteValue>& velocity)
        {
            using Memory = TextKeyedMap<std::optional<std::int32_t>>;
            thread_local Memory memory;

            const auto text = velocity->keptText();
            // An unreadable text is remembered too, as an empty optional, so finding an entry does
            // not mean the velocity is known.
            if (const auto known = memory.find (text); known != memory.end())
                return known->second;

            // Emptying before the insertion keeps the map at 4096 entries or fewer. Results are
            // handed out by value, so clearing leaves earlier ones intact.
            if (memory.size() >= maxRememberedVelocities)
                memory.clear();
            return memory.emplace (std::string (text), knownMidi (noteVelocityToMidi (velocity))).first->second;
        }

        /** The last velocity of a number form, its number and its MIDI velocity. */
        std::optional<NoteValue> lastStored;
        std::optional<std::optional<double>> lastNumber;
        std::optional<std::int32_t> lastMidi;
    };

    // These divide without a check. The callers below get here only with a count above 0, and test
    // soundingBeats before they ask for polyphony.
    double averagePitch (const Metrics& m) { return m.pitchSum / m.count; }
    double averageBeats (const Metrics& m) { return m.beatSum / m.count; }
    // Subtracted in 64 bits, so extreme pitches cannot overflow.
    std::int64_t range (const Metrics& m) { return static_cast<std::int64_t> (m.highest) - m.lowest; }
    double polyphony (const Metrics& m) { return m.voiceBeats / m.soundingBeats; }

    // Drum-like pitches that no major scale explains, or that a groove explains.
    bool drumsByPitches (const Metrics& m, DistinctPitches& distinctPitches)
    {
        const auto n = m.count;
        if (n < 8)
            return false;

        const auto distinct = distinctPitches();
        if (distinct < 3 || distinct > 10)
            return false;

        std::int32_t inDrumRange = 0;
        unsigned groups = 0;
        std::array<std::int32_t, 12> perPitchClass {};
        for (auto pitch : m.pitches)
        {
            if (pitch >= 35 && pitch <= 59)
                ++inDrumRange;
            // One bit per drum group, so the number of set bits is the number of different groups.
            // Kick, snare and hi-hat set bits 1, 2 and 3 and just reach the three needed below.
            if (const auto part = drumLayoutPart (pitch))
                groups |= 1u << part->group;
            ++perPitchClass[static_cast<std::size_t> (pitchClassOf (pitch))];
        }

        if (static_cast<double> (inDrumRange) / n < 0.7 || std::popcount (groups) < 3)
            return false;

        constexpr std::array<std::int32_t, 7> majorDegrees { 0, 2, 4, 5, 7, 9, 11 };
        double bestShare = 0;
        // Tries each of the twelve major scales and keeps the best share of notes that fit. With
        // 18 of 20 notes in the best scale the share is 0.9 and the clip counts as drums; with 19
        // it is 0.95, and only a groove still makes it drums.
        for (std::int32_t tonic = 0; tonic < 12; ++tonic)
        {
            std::int32_t inScale = 0;
            for (auto degree : majorDegrees)
                inScale += perPitchClass[static_cast<std::size_t> ((tonic + degree) % 12)];
            bestShare = std::max (bestShare, static_cast<double> (inScale) / n);
        }

        return bestShare <= 0.92 || textbookBeat (m);
    }

    bool lineTest (const Metrics& m)
    {
        if (range (m) < 19)
            return false;
        if (m.soundingBeats > 0 && polyphony (m) >= 2.0)
            return false;

        const auto k = m.intervals.size();
        if (k < 4)
            return false;

        // Repeated pitches count neither as rising nor as falling but still belong to the total.
        // Of 4 steps, 3 must go the same way, as 0.6 times 4 is 2.4; otherwise the variety of step
        // sizes has to carry the line.
        const auto rising = std::count_if (m.intervals.begin(), m.intervals.end(), [] (auto i) { return i > 0; });
        const auto falling = std::count_if (m.intervals.begin(), m.intervals.end(), [] (auto i) { return i < 0; });
        const auto mostly = 0.6 * static_cast<double> (k);
        if (! (rising > mostly || falling > mostly || intervalVariety (m.intervals)))
            return false;

        return m.highest >= 73 || averagePitch (m) > 55;
    }

    bool tuneTest (const Metrics& m)
    {
        // Allows more overlap than lineTest (below 2.5 voices rather than 2.0) and asks for no
        // minimum range, but needs 8 notes and half of the highest possible score.
        return tuneScore (m) >= 2.0
            && (m.soundingBeats <= 0 || polyphony (m) < 2.5)
            && m.count >= 8
            && (averagePitch (m) > 50 || m.highest >= 68);
    }
} // namespace

std::optional<DrumPart> drumLayoutPart (std::int32_t pitch) noexcept
{
    switch (pitch)
    {
        // The part names are string literals, so the pointer in the result stays valid for the
        // whole run.
        case 35: case 36:
            return DrumPart { "kick", 1 };
        case 37: case 38: case 39: case 40:
            return DrumPart { "snare", 2 };
        case 42: case 44: case 46:
            return DrumPart { "hihat", 3 };
        case 41: case 43: case 45: case 47: case 48: case 50:
            return DrumPart { "tom", 4 };
        case 49: case 51: case 52: case 53: case 55: case 57: case 59:
            return DrumPart { "cymbal", 5 };
        case 54: case 56: case 58:
            return DrumPart { "perc", 6 };
        default:
            break;
    }
    if (pitch >= 60 && pitch <= 81)
        return DrumPart { "perc", 6 };
    return std::nullopt;
}

Metrics measure (const std::vector<UsedNote>& notes)
{
    // Working lists of one thread, kept between clips rather than made for each.
    thread_local std::vector<const UsedNote*> sounding;
    thread_local std::vector<std::int64_t> ends;
    // The gathering below appends and checks order against the last entry, so sounding has to
    // start out empty. Its pointers lead into the caller's notes and mean nothing after this call.
    keepWorkingListSmall (sounding);
    keepWorkingListSmall (ends);

    const auto earlier = [] (const UsedNote* a, const UsedNote* b)
    {
        return a->time != b->time ? a->time < b->time : a->key < b->key;
    };
    // Most clips come in order already, which the gathering tells on the way.
    bool inOrder = true;
    for (const auto& note : notes)
    {
        if (note.duration <= 0)
            continue;
        // Comparing neighbours is enough, as a list whose every neighbouring pair is in order is
        // sorted throughout. Notes with equal time and pitch do not break the order, and the
        // stable sort keeps them as given.
        if (inOrder && ! sounding.empty() && earlier (&note, sounding.back()))
            inOrder = false;
        sounding.push_back (&note);
    }
    if (! inOrder)
        std::stable_sort (sounding.begin(), sounding.end(), earlier);

    Metrics m;
    const auto n = sounding.size();
    // Must come before the sizing below, where n - 1 would wrap around for 0, and before the reads
    // of the first and last entries. The velocities are present but empty, since no note has an
    // unreadable one.
    if (n == 0)
    {
        m.velocities.emplace();
        return m;
    }

    // Filled by index and summed in locals: appending and summing through the result made the
    // compiler store every figure back for each note. The sums run in the same order as ever.
    m.pitches.resize (n);
    m.onsets.resize (n);
    m.intervals.resize (n - 1);
    ends.resize (n);
    std::vector<std::int32_t> velocities (n);
    auto* const pitches = m.pitches.data();
    auto* const onsets = m.onsets.data();
    auto* const intervals = m.intervals.data();
    auto* const endTicks = ends.data();

    double pitchSum = 0, beatSum = 0, longestBeats = 0;
    std::int32_t lowest = 127, highest = 0;
    bool allDrumChannel = true, velocitiesKnown = true, endsInOrder = true;
    const UsedNote* const* const order = sounding.data();
    MidiVelocities velocityOf;
    const NoteValue* lastVelocity = nullptr;
    std::int32_t lastMidi = 0;
    for (std::size_t i = 0; i < n; ++i)
    {
        const auto& note = *order[i];
        const auto key = note.key;
        const auto beats = static_cast<double> (note.duration) / beatTicks;
        pitchSum += key;
        beatSum += beats;
        longestBeats = std::max (longestBeats, beats);
        lowest = std::min (lowest, key);
        highest = std::max (highest, key);
        if (i > 0)
            intervals[i - 1] = static_cast<std::int32_t> (static_cast<std::int64_t> (key) - pitches[i - 1]);
        pitches[i] = key;
        onsets[i] = { note.time, key };
        allDrumChannel = allDrumChannel && note.channel && *note.channel == 9;

        // Ends go before starts at the same tick, so back-to-back notes never overlap.
        endTicks[i] = endOf (note.time, note.duration);
        // One note that ends before its predecessor, such as a short note under a held one, is
        // enough to require sorting the ends later.
        endsInOrder = endsInOrder && (i == 0 || endTicks[i - 1] <= endTicks[i]);

        // After the first unreadable velocity no more are read, and the partly filled list is
        // dropped rather than put into the result.
        if (velocitiesKnown)
        {
            // Alike byte for byte with the last velocity read, so the same as stored.
            if (note.vel && lastVelocity != nullptr && std::memcmp (&*note.vel, lastVelocity, sizeof (NoteValue)) == 0)
                velocities[i] = lastMidi;
            else if (const auto v = velocityOf (note.vel))
            {
                velocities[i] = *v;
                lastVelocity = note.vel ? &*note.vel : nullptr;
                lastMidi = *v;
            }
            else
                velocitiesKnown = false;
        }
    }

    m.count = static_cast<std::int32_t> (n);
    m.pitchSum = pitchSum;
    m.beatSum = beatSum;
    m.longestBeats = longestBeats;
    m.lowest = lowest;
    m.highest = highest;
    m.allDrumChannel = allDrumChannel;
    if (velocitiesKnown)
        m.velocities = std::move (velocities);

    // The starts come in order; only the ends need sorting, and notes of one voice end in the
    // order they start.
    if (! endsInOrder)
        std::sort (ends.begin(), ends.end());

    double voiceBeats = 0, soundingBeats = 0, chordBeats = 0, silentBeats = 0;
    int voices = 0;
    auto previous = std::min (ends.front(), sounding.front()->time);
    // Accounts for the time since the previous event with the voices sounding during it, and only
    // then applies the change; the other way round, each stretch would get the wrong number of
    // voices.
    const auto pass = [&] (std::int64_t time, int change)
    {
        const auto dt = (static_cast<double> (time) - static_cast<double> (previous)) / beatTicks;
        if (voices >= 1)
        {
            voiceBeats += voices * dt;
            soundingBeats += dt;
            if (voices >= 2)
                chordBeats += dt;
        }
        else
        {
            silentBeats += dt;
        }
        voices += change;
        previous = time;
    };

    std::size_t start = 0;
    // Merges starts and ends in time order. Notes at 0 to 960 and 480 to 1440 give half a beat
    // alone, half together and half alone: voiceBeats 2.0, soundingBeats 1.5, chordBeats 0.5, so
    // polyphony is about 1.33. The strict comparison lets an end pass before a start at the same
    // tick.
    for (const auto end : ends)
    {
        for (; start < n && sounding[start]->time < end; ++start)
            pass (sounding[start]->time, 1);
        pass (end, -1);
    }

    const auto last = std::max (ends.back(), sounding.back()->time);
    // Starts are left over only when they are not before the last end, which takes a note starting
    // at the largest tick, whose end saturates to its own start.
    for (; start < n; ++start)
        pass (sounding[start]->time, 1);

    m.voiceBeats = voiceBeats;
    m.soundingBeats = soundingBeats;
    m.chordBeats = chordBeats;
    m.silentBeats = silentBeats;
    m.spanBeats = (static_cast<double> (last) - static_cast<double> (sounding.front()->time)) / beatTicks;
    return m;
}

bool intervalVariety (const std::vector<std::int32_t>& intervals)
{
    if (intervals.size() < 4)
        return false;

    // A step down counts like the same step up. Steps 2, -2, 3, 5, 7 have the sizes 2, 3, 5 and 7,
    // of which only 7 is common, so three others remain and it passes; 1, 2, 7, 12 leaves two and
    // fails.
    const auto sizes = distinctOf (intervals, sizeOf, { 0, 7, 12 });
    const auto distinct = static_cast<std::int64_t> (sizes.count);
    const auto common = static_cast<std::int64_t> (sizes.marked);
    return distinct >= 4 && distinct - common >= 3;
}

bool textbookBeat (const Metrics& m)
{
    struct Slot
    {
        std::set<std::int32_t> pitches;
        unsigned roles = 0;
    };

    // Rounds a start to the nearest multiple of 120 ticks, so slightly uneven hits share a slot:
    // 60 and 179 both give slot 1. Near the top of the range the 60 is left out, as adding it
    // would overflow.
    const auto slotOf = [] (std::int64_t start) { return start > std::numeric_limits<std::int64_t>::max() - 60 ? start / 120 : (start + 60) / 120; };

    std::map<std::int64_t, Slot> slots;
    unsigned overall = 0;
    std::int64_t roleNotes = 0;
    for (const auto& [start, pitch] : m.onsets)
    {
        auto& slot = slots[slotOf (start)];
        slot.pitches.insert (pitch);

        unsigned bit = 0;
        if (pitch == 35 || pitch == 36)
            bit = 1;
        else if (pitch >= 37 && pitch <= 40)
            bit = 2;
        else if (pitch == 42 || pitch == 44 || pitch == 46)
            bit = 4;

        if (bit != 0)
        {
            slot.roles |= bit;
            overall |= bit;
            ++roleNotes;
        }
    }

    // The value 7 means that kick, snare and hi-hat bits all occurred. Shares are compared as
    // integer products, free of rounding: of 10 notes, 8 with a role pass (40 against 40) and 7
    // fail (35 against 40).
    if (overall != 7 || 5 * roleNotes < 4 * static_cast<std::int64_t> (m.count))
        return false;

    // Counts notes, not slots, and a slot is layered only by two different pitches, as the set
    // ignores a pitch struck twice. The lookup adds no slots, because the same starts created them
    // above.
    std::int64_t layered = 0;
    for (const auto& [start, pitch] : m.onsets)
        if (slots[slotOf (start)].pitches.size() >= 2)
            ++layered;
    if (5 * layered < m.count)
        return false;

    std::int64_t allThree = 0, withRoles = 0;
    for (const auto& [index, slot] : slots)
    {
        if (slot.roles == 7)
            ++allThree;
        if (slot.roles != 0)
            ++withRoles;
    }
    // With 8 slots holding a role, 3 that hit all three pass (6 against 8) and 4 fail. Slots
    // without any role are left out of the comparison.
    return 2 * allThree < withRoles;
}

double tuneScore (const Metrics& m)
{
    if (m.count == 0)
        return 0;

    // measure gives the onsets in time order, so the slots come sorted and are counted as they
    // change; only onsets in any other order are sorted.
    auto earliest = m.onsets.front().first, latest = earliest;
    std::size_t slotCount = 0;
    bool inOrder = true;
    std::int64_t previousSlot = 0;
    for (const auto& [start, pitch] : m.onsets)
    {
        // Slots are 480 ticks, half a beat, cut off rather than rounded, unlike those of
        // textbookBeat.
        const auto slot = start / 480;
        if (slotCount > 0 && slot < previousSlot)
        {
            inOrder = false;
            break;
        }
        slotCount += (slotCount == 0 || slot != previousSlot) ? 1 : 0;
        previousSlot = slot;
        earliest = std::min (earliest, start);
        latest = std::max (latest, start);
    }

    if (! inOrder)
    {
        std::vector<std::int64_t> slots;
        slots.reserve (m.onsets.size());
        // The first loop may have stopped before the true earliest or latest start, so both are
        // found anew along with the slot count.
        earliest = m.onsets.front().first;
        latest = earliest;
        for (const auto& [start, pitch] : m.onsets)
        {
            slots.push_back (start / 480);
            earliest = std::min (earliest, start);
            latest = std::max (latest, start);
        }
        std::sort (slots.begin(), slots.end());
        slotCount = static_cast<std::size_t> (std::unique (slots.begin(), slots.end()) - slots.begin());
    }

    const auto n = static_cast<double> (m.count);
    const auto perSlot = n / static_cast<double> (slotCount);

    auto onsetSpan = (static_cast<double> (latest) - static_cast<double> (earliest)) / beatTicks;
    // Notes that all start together are treated as spread over two beats, which also avoids a
    // division by zero; any other span counts as at least one beat. A four-note chord thus has
    // density 2, not an infinite one.
    if (onsetSpan <= 0)
        onsetSpan = 2.0;
    onsetSpan = std::max (onsetSpan, 1.0);
    const auto density = n / onsetSpan;

    const auto pitch = averagePitch (m);
    const auto steps = distinctOf (m.intervals, asItIs).count;

    double score = 0;
    // A C major scale from 60 to 72 in half-beat steps scores 3.3: 8 notes over 3.5 beats give
    // about 2.3 per beat (1.0), the average pitch is 66.25 (1.0), each slot holds one note (1.0),
    // and the steps have just two values, 1 and 2 (0.3).
    score += (density >= 1 && density <= 4) ? 1.0 : (density >= 0.5 && density <= 6) ? 0.5 : 0.0;
    score += (pitch >= 48 && pitch <= 84) ? 1.0 : (pitch >= 36 && pitch <= 96) ? 0.3 : 0.0;
    score += perSlot <= 1.5 ? 1.0 : perSlot <= 2.5 ? 0.4 : 0.1;
    score += steps >= 6 ? 1.0 : steps >= 4 ? 0.6 : steps >= 2 ? 0.3 : 0.0;
    return score;
}

NoteVerdict judge (const std::vector<UsedNote>& notes)
{
    NoteVerdict verdict;
    const auto m = measure (notes);
    const auto n = m.count;
    if (n == 0)
        return verdict;

    DistinctPitches distinctPitches (m);
    // When every sounding note is on the drum channel, the pitches are not examined, so even a
    // single note can be drums. The pitch test needs at least 8 notes.
    verdict.drums = m.allDrumChannel || drumsByPitches (m, distinctPitches);
    if (verdict.drums)
        verdict.labels.emplace_back ("drums");

    if (n < 2)
        return verdict;

    if (! verdict.drums && averagePitch (m) < 48 && range (m) < 24 && averageBeats (m) > 0.2
        && evenVelocities (m, 25))
        verdict.labels.emplace_back ("bass");

    if (verdict.drums)
        return verdict;

    // Two four-note chords of 8 beats each fill 16 beats: chord share 1.0 and 0.5 notes per beat,
    // so even velocities and a range of 7 make a pad. The same clip also earns "chords" below. The
    // span is checked before it divides.
    if (n >= 8 && averageBeats (m) > 3.0 && m.spanBeats > 0 && m.chordBeats / m.spanBeats > 0.7
        && evenVelocities (m, 15) && range (m) >= 7 && n / m.spanBeats < 1)
        verdict.labels.emplace_back ("pad");

    if (n >= 9 && averageBeats (m) < 0.2 && m.longestBeats < 1.0 && m.spanBeats > 0
        && m.silentBeats / m.spanBeats > 0.6 && intervalVariety (m.intervals))
        verdict.labels.emplace_back ("pluck");

    // A two-note alternation can score well as a tune, so three distinct pitches are required.
    // They are asked for last, which spares the counting when neither test passes.
    if ((lineTest (m) || tuneTest (m)) && distinctPitches() >= 3)
        verdict.labels.emplace_back ("melody");

    if (m.soundingBeats > 0 && polyphony (m) >= 2.5 && n >= 3 && m.spanBeats >= 0.5
        && m.chordBeats / m.spanBeats > 0.3)
        verdict.labels.emplace_back ("chords");

    return verdict;
}
} // namespace tonvik::noteJudge
