/*
 * Turns a clip's notes into lists of pitch intervals, onset gaps in beats and chord root steps,
 * and compares two clips by those lists. Feature building drops zero-length notes and puts the
 * rest in time order, because both the neighbour differences and the grouping into bars depend on
 * that order. Melody and chord lists are compared by their longest common subsequence, rhythm
 * lists by correlation. The final score weights these parts, leaving out chords when either list
 * is short and everything but rhythm when either clip is flagged for it.
 */
#include "Core/Analysis/Sound/ClipSimilarity.h"
#include "Core/Data/WorkingList.h"

#include "Core/Music/Bars.h"
#include "Core/Music/Ticks.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

namespace tonvik
{
namespace
{
    // Holds for each list separately, so a clip may have at most 1001 sounding notes.
    constexpr std::size_t maxFeatures = 1000;
    constexpr std::int64_t defaultBarTicks = 4 * ticksPerBeat;

    // Semitones above the root in ascending order, the root itself left out. Only the first `size`
    // entries count; the rest are zero filler.
    struct ChordTemplate
    {
        std::array<int, 3> intervals;
        std::size_t size;
    };

    constexpr ChordTemplate templates[] {
        { { 4, 7 }, 2 }, { { 3, 7 }, 2 }, { { 3, 6 }, 2 }, { { 4, 8 }, 2 }, { { 4, 7, 11 }, 3 }, { { 3, 7, 10 }, 3 },
        { { 4, 7, 10 }, 3 }, { { 3, 6, 10 }, 3 }, { { 3, 6, 9 }, 3 }, { { 4, 7, 9 }, 3 }, { { 3, 7, 9 }, 3 },
        { { 2, 7 }, 2 }, { { 5, 7 }, 2 }, { { 7 }, 1 }, { { 5, 7, 10 }, 3 }, { { 2, 4, 7 }, 3 },
    };

    // Sorted intervals above a root; a template counts when it begins them.
    bool isKnownChord (const int* intervals, std::size_t count)
    {
        for (const auto& t : templates)
            if (t.size <= count && std::equal (t.intervals.begin(), t.intervals.begin() + static_cast<std::ptrdiff_t> (t.size), intervals))
                return true;

        // A third anywhere above the root is enough: 4, 5, 7 passes here although no template
        // begins it. Sets without 3 or 4 depend on the templates alone.
        return std::any_of (intervals, intervals + count, [] (int i) { return i == 3 || i == 4; });
    }

    /** The lowest pitch class of the set (bit n for pitch class n) that a known chord is built on. */
    std::optional<int> rootOf (unsigned pitchClasses)
    {
        // The first match wins, so pitch classes 0, 4 and 9 give root 0 (intervals 4 and 9) and 9
        // is never tried.
        for (int root = 0; root < 12; ++root)
        {
            if ((pitchClasses & (1u << root)) == 0)
                continue;

            // Rotating the set down to the root lists the intervals above it in order.
            std::array<int, 12> intervals {};
            std::size_t count = 0;
            for (int step = 1; step < 12; ++step)
                if ((pitchClasses & (1u << ((root + step) % 12))) != 0)
                    intervals[count++] = step;

            if (isKnownChord (intervals.data(), count))
                return root;
        }
        return std::nullopt;
    }

    /** `notes` in time order, none before tick 0. */
    std::vector<std::int8_t> chordRoots (const std::vector<const UsedNote*>& notes, std::int32_t keyTonic,
                                          const std::optional<std::string>& numerator,
                                          const std::optional<std::string>& denominator)
    {
        const auto bar = barLength (numerator.value_or (""), denominator.value_or (""));
        const auto barTicks = bar.known ? bar.value : defaultBarTicks;

        std::vector<std::int8_t> chords;
        std::optional<int> previous;

        // In time order the notes of one bar follow each other, so a bar's notes are told by its
        // start, found by one division per bar rather than one per note.
        for (std::size_t first = 0; first < notes.size();)
        {
            // Integer division rounds towards zero, which finds the bar's start only because no
            // note lies before tick 0. With bars of 3840 ticks, a note at 5000 belongs to the bar
            // starting at 3840.
            const auto barStart = notes[first]->time / barTicks * barTicks;
            unsigned pitchClasses = 0;
            auto end = first;
            for (; end < notes.size() && notes[end]->time - barStart < barTicks; ++end)
                pitchClasses |= 1u << (notes[end]->key % 12);
            // Must move on before the `continue`s below, or a bar without a chord would be read
            // forever.
            first = end;

            if (std::popcount (pitchClasses) < 2)
                continue;

            const auto root = rootOf (pitchClasses);
            if (! root)
                continue;

            // The first chord is counted from the key's tonic, later ones from the last recognised
            // root, each as 0 to 11 semitones upwards. With tonic 0, roots 0, 5, 7 give 0, 5, 2.
            // The doubled modulo keeps the first step from going negative whatever the tonic.
            const auto step = previous ? (*root - *previous + 12) % 12 : ((*root - keyTonic) % 12 + 12) % 12;
            chords.push_back (static_cast<std::int8_t> (step));
            previous = root;
        }
        return chords;
    }

    // Twice the longest common subsequence over the summed lengths, from 0 to 1. For 2, 2, 1
    // against 2, 1 the common part is 2 long, giving 4 / 5 = 0.8. An empty list gives 0, even
    // against another empty one.
    float lcsSimilarity (const std::vector<std::int8_t>& x, const std::vector<std::int8_t>& y)
    {
        if (x.empty() || y.empty())
            return 0.0f;

        // Two rows are enough, as each cell needs only its left neighbour and the row before.
        // Index 0 stays 0 as the empty prefix.
        std::vector<std::size_t> above (y.size() + 1, 0), row (y.size() + 1, 0);
        for (const auto xi : x)
        {
            for (std::size_t j = 1; j <= y.size(); ++j)
                row[j] = xi == y[j - 1] ? above[j - 1] + 1 : std::max (above[j], row[j - 1]);
            std::swap (above, row);
        }

        // The last swap has moved the finished row into `above`.
        const auto common = static_cast<float> (above[y.size()]);
        return 2.0f * common / static_cast<float> (x.size() + y.size());
    }
} // namespace

Value<SimilarityFeatures> similarityFeatures (const std::vector<UsedNote>& notes,
                                              const std::optional<std::string>& timeSigNumerator,
                                              const std::optional<std::string>& timeSigDenominator,
                                              std::optional<std::int32_t> keyTonic,
                                              bool drums)
{
    // A working list of one thread, kept between clips rather than made for each.
    thread_local std::vector<const UsedNote*> sounding;
    // The list must start empty: entries left from an earlier call would point into that call's
    // notes.
    keepWorkingListSmall (sounding);
    const auto earlier = [] (const UsedNote* a, const UsedNote* b) { return a->time < b->time; };
    // Most clips come in order already, which the gathering tells on the way.
    bool inOrder = true;
    for (const auto& note : notes)
    {
        // One bad note refuses the whole clip, even if its zero length would have dropped it.
        if (note.time < 0 || note.duration < 0 || note.key < 0 || note.key > 127)
            return Value<SimilarityFeatures>::none ("fehler");
        if (note.duration > 0)
        {
            if (inOrder && ! sounding.empty() && earlier (&note, sounding.back()))
                inOrder = false;
            sounding.push_back (&note);
        }
    }

    if (sounding.empty())
        return Value<SimilarityFeatures>::none ("keine_noten");

    // Each list has one entry less than there are notes; refuse before building any.
    if (sounding.size() - 1 > maxFeatures)
        return Value<SimilarityFeatures>::none ("mehr als 1000 Merkmale");

    // Stable, so notes starting together keep their given order, on which the melody intervals
    // depend.
    if (! inOrder)
        std::stable_sort (sounding.begin(), sounding.end(), earlier);

    // Filled by index rather than appended: every note of every clip passes here.
    const auto steps = sounding.size() - 1;
    const UsedNote* const* const order = sounding.data();
    SimilarityFeatures features;
    if (! drums)
    {
        features.melody.resize (steps);
        auto* const melody = features.melody.data();
        for (std::size_t i = 0; i < steps; ++i)
            melody[i] = static_cast<std::int8_t> (std::clamp (order[i + 1]->key - order[i]->key, -127, 127));
    }
    features.rhythm.resize (steps);
    auto* const rhythm = features.rhythm.data();
    for (std::size_t i = 0; i < steps; ++i)
    {
        // Notes starting together give a gap of 0; 480 ticks at 960 per beat give 0.5.
        const auto gap = static_cast<double> (order[i + 1]->time - order[i]->time) / static_cast<double> (ticksPerBeat);
        rhythm[i] = static_cast<float> (gap);
    }

    if (! drums && keyTonic)
        features.chords = chordRoots (sounding, *keyTonic, timeSigNumerator, timeSigDenominator);

    if (features.melody.size() > maxFeatures || features.chords.size() > maxFeatures || features.rhythm.size() > maxFeatures)
        return Value<SimilarityFeatures>::none ("mehr als 1000 Merkmale");

    return Value<SimilarityFeatures>::of (std::move (features), Origin::computed);
}

// Intervals must match exactly, but a transposed clip has the same ones and still scores 1 if it
// has at least two sounding notes.
float compareMelodyIntervals (const std::vector<std::int8_t>& a, const std::vector<std::int8_t>& b)
{
    return lcsSimilarity (a, b);
}

float compareChordDegrees (const std::vector<std::int8_t>& a, const std::vector<std::int8_t>& b)
{
    return lcsSimilarity (a, b);
}

// Correlates the gaps over the shorter length and scales by the ratio of lengths, so extra notes
// lower the result.
float compareRhythmOnsets (const std::vector<float>& x, const std::vector<float>& y)
{
    if (x.empty() || y.empty())
        return 0.0f;

    const auto n = std::min (x.size(), y.size());
    const auto ratio = static_cast<float> (n) / static_cast<float> (std::max (x.size(), y.size()));

    float mx = 0, my = 0;
    for (std::size_t i = 0; i < n; ++i)
    {
        mx += x[i];
        my += y[i];
    }
    mx /= static_cast<float> (n);
    my /= static_cast<float> (n);

    float sxx = 0, syy = 0, sxy = 0;
    for (std::size_t i = 0; i < n; ++i)
    {
        const auto dx = x[i] - mx, dy = y[i] - my;
        sxx += dx * dx;
        syy += dy * dy;
        sxy += dx * dy;
    }

    constexpr float flat = 1e-6f;
    const bool xFlat = sxx < flat, yFlat = syy < flat;
    // Even gaps have no spread to correlate, so the means are compared instead: steady gaps of 1
    // and 0.5 beats at equal length give 0.5.
    if (xFlat && yFlat)
    {
        const auto larger = std::max (std::abs (mx), std::abs (my));
        if (larger < flat)
            return ratio;
        return ratio * std::max (0.0f, 1.0f - std::abs (mx - my) / larger);
    }
    if (xFlat || yFlat)
        return 0.0f;

    const auto c = sxy / std::sqrt (sxx * syy);
    // Maps the correlation from -1..1 to 0..1, with the clamp catching rounding. Lengths 4 and 8
    // with correlation 0.5 give 0.5 * 1.5 / 2 = 0.375.
    return std::clamp (ratio * (c + 1.0f) / 2.0f, 0.0f, 1.0f);
}

float similarityScore (const SimilarityFeatures& a, const SimilarityFeatures& b, bool rhythmOnlyA, bool rhythmOnlyB)
{
    if (similarityRhythmOnly (rhythmOnlyA, rhythmOnlyB))
        return compareRhythmOnsets (a.rhythm, b.rhythm);

    const auto m = lcsSimilarity (a.melody, b.melody);
    const auto r = compareRhythmOnsets (a.rhythm, b.rhythm);
    // Both clips need four chord steps; otherwise the chord weight goes to melody and rhythm, and
    // melody 0.5 with rhythm 1 gives 0.7.
    if (a.chords.size() >= 4 && b.chords.size() >= 4)
        return 0.4f * m + 0.3f * r + 0.3f * lcsSimilarity (a.chords, b.chords);

    return 0.6f * m + 0.4f * r;
}

bool similarityRhythmOnly (bool rhythmOnlyA, bool rhythmOnlyB) noexcept
{
    return rhythmOnlyA || rhythmOnlyB;
}
} // namespace tonvik
