/*
 * Checks how a clip's notes become melody steps, rhythm gaps and chord root steps, how two such
 * sets are scored against each other, and how the lists are written to text and read back. The
 * extraction tests build notes through small helpers and compare whole result lists, while the
 * scoring tests fill in the features by hand, so a fault in extraction cannot disturb them. Tables
 * of named cases carry the edge cases, and the name is printed on failure. No state passes from
 * one test to the next.
 */
#include "Core/Analysis/Sound/ClipSimilarity.h"
#include "Core/Analysis/Sound/SimilarityTexts.h"
#include "Core/Analysis/NoteFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tonvik;
using tonvik::test::melodyOf;
using tonvik::test::usedNote;

namespace
{
    // Ticks per beat. Rhythm gaps are expected in beats, so two starts 960 ticks apart give 1.0.
    constexpr std::int64_t beat = 960;
    using Steps = std::vector<std::int8_t>;

    // One bar per chord, all notes at the bar's start.
    std::vector<UsedNote> barsOf (const std::vector<std::vector<std::int32_t>>& chords, std::int64_t barTicks = 4 * beat)
    {
        std::vector<UsedNote> notes;
        // The index alone sets the start, so with 4-beat bars the chords start at 0, 3840 and
        // 7680. An empty inner list would leave its bar silent and still move the next chord on.
        for (std::size_t i = 0; i < chords.size(); ++i)
            for (auto p : chords[i])
                notes.push_back (usedNote (static_cast<std::int64_t> (i) * barTicks, p, beat));
        return notes;
    }

    Value<SimilarityFeatures> features (const std::vector<UsedNote>& notes, std::optional<std::int32_t> tonic = std::nullopt,
                                        bool drums = false, std::optional<std::string> num = std::nullopt,
                                        std::optional<std::string> den = std::nullopt)
    {
        // The wrapper takes the tonic and drum flag ahead of the signature, so the order changes
        // here. With no signature given, the chord cases below count in 4-beat bars.
        return similarityFeatures (notes, num, den, tonic, drums);
    }
} // namespace

TEST (ClipSimilarity, StepsAndGapsInStartOrder)
{
    // Given out of time order on purpose. The last note has length 0 and is dropped, otherwise a
    // fourth step of 127 would follow the -67.
    const auto f = features ({ usedNote (beat, 67, 100), usedNote (0, 60, 100), usedNote (0, 64, 100),
                               usedNote (2 * beat, 0, 50), usedNote (3 * beat, 127, 0) });
    ASSERT_TRUE (f.known) << f.reason;
    EXPECT_EQ (f.origin, Origin::computed);
    // 60 and 64 start together and keep their given order.
    EXPECT_EQ (f.value.melody, (Steps { 4, 3, -67 }));
    EXPECT_EQ (f.value.rhythm, (std::vector<float> { 0.0f, 1.0f, 1.0f }));
    EXPECT_TRUE (f.value.chords.empty()); // no key

    // One note has nothing to step from, so every list stays empty, yet the result still counts as
    // known.
    const auto single = features ({ usedNote (0, 60, 1) }, 0);
    ASSERT_TRUE (single.known);
    EXPECT_EQ (single.value, SimilarityFeatures {});

    // The tonic is passed so that only the drum flag can be what empties the chords. Four hits
    // leave three gaps.
    const auto drums = features (melodyOf ({ 36, 38, 42, 38 }, beat), 0, true);
    EXPECT_TRUE (drums.value.melody.empty());
    EXPECT_TRUE (drums.value.chords.empty());
    EXPECT_EQ (drums.value.rhythm.size(), 3u);

    // The widest step between valid pitches, which still fits in the int8_t of a step.
    EXPECT_EQ (features ({ usedNote (0, 0, 10), usedNote (10, 127, 10) }).value.melody, (Steps { 127 }));
}

TEST (ClipSimilarity, ChordRootsBarByBar)
{
    struct Case
    {
        const char* what;
        std::vector<UsedNote> notes;
        std::int32_t tonic;
        std::optional<std::string> numerator, denominator;
        // Each entry is the upward distance, modulo 12, from the previous root, and the first is
        // measured from the tonic. With tonic A (9), C gives 0 - 9 = 3, F then gives 5 - 0 = 5,
        // and G gives 7 - 5 = 2. Bars without a root are passed over and do not reset the chain.
        Steps chords;
    };

    // The same bars with the notes in reverse, to show that chords follow start time and not list
    // order.
    auto listedBackwards = barsOf ({ { 60, 64, 67 }, { 65, 69, 72 }, { 67, 71, 74 } });
    std::reverse (listedBackwards.begin(), listedBackwards.end());

    const Case cases[] = {
        { "roots C, F, G in A", barsOf ({ { 60, 64, 67 }, { 65, 69, 72 }, { 67, 71, 74 } }), 9, {}, {}, { 3, 5, 2 } },
        { "notes listed against time", listedBackwards, 9, {}, {}, { 3, 5, 2 } },
        { "C and D alone have no root", barsOf ({ { 60, 62 }, { 65, 69 } }), 0, {}, {}, { 5 } },
        { "a minor third is enough", barsOf ({ { 62, 65 } }), 0, {}, {}, { 2 } },
        { "single notes are skipped", barsOf ({ { 60 }, { 67, 71 } }), 0, {}, {}, { 7 } },
        { "the lowest root that fits wins", barsOf ({ { 64, 67, 72 } }), 0, {}, {}, { 0 } }, // E-G-C is C
        { "3/4 bars", barsOf ({ { 60, 64 }, { 67, 71 } }, 3 * beat), 0, "3", "4", { 0, 7 } },
        // Without a time signature both chords fall in one 4-beat bar: C-E-G-B has the root C.
        { "3/4 notes in 4/4 bars", barsOf ({ { 60, 64 }, { 67, 71 } }, 3 * beat), 0, {}, {}, { 0 } },
        { "unreadable signature", barsOf ({ { 60, 64 }, { 67, 71 } }, 3 * beat), 0, "3.5", "4", { 0 } },
        // A bar holds what starts from its first tick to its last, wherever its first note lies.
        { "notes inside bars and at their edges",
          { usedNote (1000, 60, 10), usedNote (4 * beat - 1, 64, 10), usedNote (4 * beat, 67, 10), usedNote (8 * beat - 1, 71, 10),
            usedNote (8 * beat + 2000, 62, 10), usedNote (8 * beat + 2020, 65, 10) },
          0, {}, {}, { 0, 7, 7 } },
    };

    for (const auto& c : cases)
    {
        const auto f = features (c.notes, c.tonic, false, c.numerator, c.denominator);
        ASSERT_TRUE (f.known) << c.what << ": " << f.reason;
        EXPECT_EQ (f.value.chords, c.chords) << c.what;
    }
}

TEST (ClipSimilarity, Reasons)
{
    std::vector<UsedNote> many;
    // 1002 notes make 1001 steps, one above the limit of 1000. Dropping one note lands exactly on
    // the limit, which is still accepted.
    for (std::int64_t i = 0; i < 1002; ++i)
        many.push_back (usedNote (i * 10, 60, 5));
    auto justEnough = many;
    justEnough.pop_back();

    // One bad note rejects the whole clip, even beside a good one: here a pitch above 127, then a
    // negative start and a negative length.
    EXPECT_EQ (features ({ usedNote (0, 60, 10), usedNote (0, 128, 10) }).reason, "fehler");
    EXPECT_EQ (features ({ usedNote (0, 60, 0), usedNote (-1, 60, 10) }).reason, "fehler");
    EXPECT_EQ (features ({ usedNote (0, 60, -1) }).reason, "fehler");
    // Length 0 is not an error, but such notes are dropped, and a clip left with none reports the
    // same reason as an empty one.
    EXPECT_EQ (features ({ usedNote (0, 60, 0) }).reason, "keine_noten");
    EXPECT_EQ (features ({}).reason, "keine_noten");
    EXPECT_EQ (features (many).reason, "mehr als 1000 Merkmale");
    EXPECT_EQ (features (many, std::nullopt, true).reason, "mehr als 1000 Merkmale"); // rhythm counts for drums
    EXPECT_TRUE (features (justEnough).known);
}

TEST (ClipSimilarity, Scores)
{
    SimilarityFeatures a;
    a.melody = { 2, 2, -1, 3 };
    a.rhythm = { 1.0f, 0.5f, 0.5f, 1.0f };
    a.chords = { 0, 5, 2, 5 };

    EXPECT_FLOAT_EQ (similarityScore (a, a, false, false), 1.0f);

    auto b = a;
    b.melody = { 2, 2, 5, 3 };      // LCS 3 of 4
    b.chords = { 0, 5, 2 };         // fewer than four: chords left out
    EXPECT_FLOAT_EQ (compareMelodyIntervals (a.melody, b.melody), 0.75f);
    // Without chords the weights are 0.6 for melody and 0.4 for rhythm, here 0.45 + 0.4 = 0.85.
    EXPECT_FLOAT_EQ (similarityScore (a, b, false, false), 0.6f * 0.75f + 0.4f * 1.0f);

    auto c = a;
    c.chords = { 0, 7, 2, 5 };      // LCS 3 of 4
    // With at least four chord steps on both sides, melody weighs 0.4 and rhythm and chords 0.3
    // each, here 0.925.
    EXPECT_FLOAT_EQ (similarityScore (a, c, false, false), 0.4f + 0.3f + 0.3f * 0.75f);

    b.rhythm = { 0.5f, 1.0f, 1.0f, 0.5f };  // the rhythm inverted: correlation -1
    // A single drum clip is enough to compare by rhythm alone. Correlation -1 maps to 0, and the
    // melody match of 0.75 must not lift the score.
    EXPECT_FLOAT_EQ (similarityScore (a, b, true, false), 0.0f);
    EXPECT_TRUE (similarityRhythmOnly (false, true));
    EXPECT_FALSE (similarityRhythmOnly (false, false));

    EXPECT_FLOAT_EQ (compareChordDegrees ({}, a.chords), 0.0f);
}

TEST (ClipSimilarity, RhythmComparison)
{
    struct Case
    {
        const char* what;
        std::vector<float> x, y;
        float score;
    };

    // Constant lists have no spread to correlate, so they get fixed scores: 0.5 when both are
    // constant, whatever their means, and 0 when only one is. Scaling every gap alike leaves the
    // correlation at 1, so tempo does not matter.
    const Case cases[] = {
        { "both constant, equal means", { 0.5f, 0.5f }, { 0.5f, 0.5f, 0.5f, 0.5f }, 0.5f },
        { "both constant, means apart", { 1.0f, 1.0f }, { 0.5f, 0.5f }, 0.5f },
        { "both all zero", { 0.0f }, { 0.0f, 0.0f }, 0.5f },
        { "one constant", { 1.0f, 1.0f, 1.0f }, { 1.0f, 0.5f, 1.0f }, 0.0f },
        { "same shape, other tempo", { 1.0f, 0.5f, 1.0f }, { 2.0f, 1.0f, 2.0f }, 1.0f },
        { "empty", {}, { 1.0f }, 0.0f },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (compareRhythmOnsets (c.x, c.y), c.score, 1e-6f) << c.what;
}

TEST (SimilarityTexts, RoundTripAndDamage)
{
    EXPECT_EQ (encodeIntervals ({ 3, -2, 0, 127, -128 }), "3,-2,0,127,-128");
    EXPECT_EQ (encodeIntervals ({}), "");
    EXPECT_EQ (decodeIntervals ("3,-2,0,127,-128"), (Steps { 3, -2, 0, 127, -128 }));
    // Unreadable entries are skipped and the rest keep their order, so damaged text yields a
    // shorter list instead of failing.
    EXPECT_EQ (decodeIntervals ("3,-2,,x,5"), (Steps { 3, -2, 5 }));
    // Values out of range are not clamped to 127 or -128, and a 4 behind a plus sign or a space
    // does not come out as 4.
    EXPECT_EQ (decodeIntervals ("128,-129,99999999999999999999,+4, 4,-"), (Steps { 0 }));
    EXPECT_EQ (decodeIntervals (""), Steps {});
    EXPECT_EQ (decodeIntervals (","), Steps {});

    const std::vector<float> rhythm { 0.0f, 0.25f, 1.0f / 3.0f, 1.0e-7f, 4.5f };
    const auto text = encodeRhythm (rhythm);
    // One third shows the float's own value in double digits, which reads back to the same float.
    // Tiny values do not survive: 1.0e-7 is written as zeros.
    EXPECT_EQ (text, "0,0.25,0.3333333432674408,0.000000,4.5");
    EXPECT_EQ (encodeRhythm ({}), "");
    // Repeated values, and neighbours equal as numbers but not in their bits, read as each alone.
    const std::vector<float> repeats { 0.5f, 0.5f, 0.5f, -0.0f, 0.0f, 0.0f, -0.0f, 1.0f / 3.0f, 1.0f / 3.0f };
    // Single-value calls have no neighbour, so their joined texts are what the whole list must
    // give. Treating -0.0 and 0.0 as a repeat because they compare equal could copy the wrong
    // text.
    std::string alone;
    for (const auto value : repeats)
        alone += (alone.empty() ? "" : ",") + encodeRhythm ({ value });
    EXPECT_EQ (encodeRhythm (repeats), alone);
    EXPECT_EQ (decodeRhythm ("0,0.25,0.3333333432674408,4.5"), (std::vector<float> { 0.0f, 0.25f, 1.0f / 3.0f, 4.5f }));
    // Infinity and 1e300, which exceeds the float range, are skipped like unreadable entries.
    EXPECT_EQ (decodeRhythm ("1,,x,INF,1e300,2"), (std::vector<float> { 1.0f, 2.0f }));
    EXPECT_EQ (decodeRhythm (""), std::vector<float> {});
}
