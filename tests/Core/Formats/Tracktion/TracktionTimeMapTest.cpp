/*
 * Checks the map that turns seconds into beats and beats into quarter notes, and its use on notes
 * given in seconds. A map is built from the tempo points and signatures of an edit and consists of
 * sections, each with a constant tempo and denominator; if either list is unusable, the map is not
 * ready, has no sections and converts nothing. The tests build edits with editWith, hand them to
 * makeTracktionTimeMap and compare the sections and the converted values.
 */
#include "Core/Formats/Tracktion/TracktionTimeMap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using namespace tonvik;

// Sets only the two lists the map is made from and leaves the rest of the edit at its defaults;
// tests add clips or a version where they need them.
TracktionEdit editWith (std::vector<TracktionPoint> tempos, std::vector<TracktionSignature> signatures)
{
    TracktionEdit edit;
    edit.tempos = std::move (tempos);
    edit.signatures = std::move (signatures);
    return edit;
}

// Beat, numerator, denominator.
const TracktionSignature fourFour { 0, 4, 4 };
// Beat, tempo and curve. The curve may be missing because no point follows; before another point
// that would make the list invalid.
const TracktionPoint steady { 0, 120, std::nullopt };

TEST (TracktionTimeMap, SecondsToBeatsToQuarters)
{
    const auto plain = makeTracktionTimeMap (editWith ({ steady }, { fourFour }));
    ASSERT_TRUE (plain.ready);
    // A section holds its start in beats, in seconds and in quarters, then its tempo and
    // denominator.
    EXPECT_EQ (plain.sections, (std::vector<TracktionTimeSection> { { 0, 0, 0, 120, 4 } }));
    EXPECT_EQ (plain.secondsToBeats (1.5), 3.0);
    EXPECT_EQ (plain.beatsToQuarters (3), 3.0);
    EXPECT_EQ (plain.denominatorAt (100), 4);
    EXPECT_EQ (plain.secondsToBeats (-0.0), 0.0);
    // Negative, NaN and infinite positions give no value, whereas the negative zero above counts
    // as 0.
    for (const double refused : { -0.5, std::nan (""), std::numeric_limits<double>::infinity() })
    {
        EXPECT_FALSE (plain.secondsToBeats (refused)) << refused;
        EXPECT_FALSE (plain.beatsToQuarters (refused)) << refused;
        EXPECT_FALSE (plain.denominatorAt (refused)) << refused;
    }

    // The tempo counts quarters whatever the meter: 120 per minute is 2 quarters a second, hence 4
    // eighths.
    const auto eighths = makeTracktionTimeMap (editWith ({ steady }, { { 0, 6, 8 } }));
    EXPECT_EQ (eighths.secondsToBeats (1), 4.0) << "a beat is an eighth under 6/8";
    EXPECT_EQ (eighths.beatsToQuarters (4), 2.0);

    // A curve of 1 holds the tempo until the next point. The first 8 beats take 4 seconds; at
    // second 6 the remaining 2 seconds at 60 add 2 beats, which gives 10.
    const auto slower = makeTracktionTimeMap (editWith ({ { 0, 120, 1.0 }, { 8, 60, std::nullopt } }, { fourFour }));
    ASSERT_EQ (slower.sections.size(), 2u);
    EXPECT_EQ (slower.sections[1], (TracktionTimeSection { 8, 4, 8, 60, 4 }));
    EXPECT_EQ (slower.secondsToBeats (6), 10.0);

    // The new meter starts at beat 16, which is 8 seconds and 16 quarters in. Beat 20 lies 4
    // eighths further, so it is quarter 18. The signature's own beat already belongs to the new
    // section.
    const auto changing = makeTracktionTimeMap (editWith ({ steady }, { fourFour, { 16, 6, 8 } }));
    ASSERT_EQ (changing.sections.size(), 2u);
    EXPECT_EQ (changing.sections[1], (TracktionTimeSection { 16, 8, 16, 120, 8 }));
    EXPECT_EQ (changing.beatsToQuarters (20), 18.0);
    EXPECT_EQ (changing.denominatorAt (15.9), 4);
    EXPECT_EQ (changing.denominatorAt (16), 8);

    // A curve of -1 is a step as well. The changes fall at beats 0 and 0.5 only, so there are two
    // sections.
    EXPECT_EQ (makeTracktionTimeMap (editWith ({ { 0, 120, -1.0 }, { 0.5, 90, 0.0 } }, { fourFour, { 0.5, 3, 4 } })).sections.size(), 2u)
        << "a tempo point and a signature at one beat make one section; the last point needs no step";
}

TEST (TracktionTimeMap, RampsAndBadListsLeaveTheMapNotReady)
{
    const auto nan = std::nan ("");
    // Each row spoils one list and keeps the other valid, so the two flags show which of them was
    // refused, and one bad list is enough to leave the map not ready.
    const struct
    {
        const char* what;
        std::vector<TracktionPoint> tempos;
        std::vector<TracktionSignature> signatures;
        bool temposValid, signaturesValid;
    } cases[] = {
        { "a ramp", { { 0, 120, 0.0 }, { 8, 90, std::nullopt } }, { fourFour }, false, true },
        { "no curve before another point", { { 0, 120, std::nullopt }, { 8, 90, std::nullopt } }, { fourFour }, false, true },
        { "the first point at beat 1", { { 1, 120, std::nullopt } }, { fourFour }, false, true },
        { "a tempo of 0", { { 0, 0, std::nullopt } }, { fourFour }, false, true },
        { "a tempo without bpm", { { 0, nan, std::nullopt } }, { fourFour }, false, true },
        { "no tempo points", {}, { fourFour }, false, true },
        { "denominator 3", { steady }, { { 0, 4, 3 } }, true, false },
        { "denominator 64", { steady }, { { 0, 4, 64 } }, true, false },
        { "a missing denominator", { steady }, { { 0, 4, -1 } }, true, false },
        { "numerator 0", { steady }, { { 0, 0, 4 } }, true, false },
        { "no signatures", { steady }, {}, true, false },
        { "a signature without a beat", { steady }, { fourFour, { nan, 3, 4 } }, true, false },
        { "two signatures at one beat", { steady }, { fourFour, { 0, 3, 4 } }, true, false },
    };
    for (const auto& c : cases)
    {
        const auto map = makeTracktionTimeMap (editWith (c.tempos, c.signatures));
        EXPECT_EQ (map.temposValid, c.temposValid) << c.what;
        EXPECT_EQ (map.signaturesValid, c.signaturesValid) << c.what;
        EXPECT_FALSE (map.ready) << c.what;
        EXPECT_TRUE (map.sections.empty()) << c.what;
        EXPECT_FALSE (map.secondsToBeats (1)) << c.what;
    }
}

TEST (TracktionTimeMap, OfSeveralTemposAtOneBeatTheLastInTheEditPlays)
{
    // The ramp at beat 0 is replaced, so it asks no step of the point after it.
    const auto map = makeTracktionTimeMap (editWith ({ { 8, 60, std::nullopt }, { 0, 120, 0.0 }, { 8, 90, std::nullopt }, { 0, 150, 1.0 } },
                                                     { fourFour }));
    ASSERT_TRUE (map.ready);
    // One point was replaced at beat 0 and one at beat 8.
    EXPECT_EQ (map.temposReplaced, 2u);
    // The points were given out of order and come out sorted by beat. Eight beats at 150 take 8 *
    // 60 / 150 = 3.2 seconds.
    EXPECT_EQ (map.sections, (std::vector<TracktionTimeSection> { { 0, 0, 0, 150, 4 }, { 8, 3.2, 8, 90, 4 } }));
    EXPECT_EQ (tracktionTempoCourse ({ { 0, 120, 1.0 }, { 0, 90, std::nullopt } }),
               (std::vector<TracktionPoint> { { 0, 90, std::nullopt } }));

    const auto unreadable = makeTracktionTimeMap (editWith ({ { 0, 120, 1.0 }, { 0, 120, 1.0 }, { 0, 0, std::nullopt } }, { fourFour }));
    EXPECT_FALSE (unreadable.temposValid) << "the last tempo at a beat decides, also when it is unusable";
    EXPECT_EQ (unreadable.temposReplaced, 0u) << "nothing is said to be replaced in a map that is not read";
}

TEST (TracktionTimeMap, NotesInSecondsGetBeats)
{
    auto edit = editWith ({ steady }, { fourFour });
    TracktionClip clip;
    constexpr auto unread = tracktionUnread;
    // Seconds only; a beat beside them; neither; a time given but unreadable.
    clip.notes = { { 60, unread, 1.5, 0.5, 100, false, true, false }, { 60, 2, 9, 0.5, 100, true, true, false },
                   { 60, unread, unread, 0.5, 100, false, false, false }, { 60, unread, unread, 0.5, 100, false, true, false } };
    edit.clips = { clip };
    // The copy is converted so that clip.notes stays as the reference for the notes that must not
    // change.
    auto converted = edit;
    tracktionNotesFromSeconds (converted, makeTracktionTimeMap (edit));
    const auto& notes = converted.clips[0].notes;
    // Two beats a second turn 1.5 seconds into beat 3 and the length of 0.5 seconds into 1 beat.
    // The note then counts as having a beat.
    EXPECT_EQ (notes[0].beat, 3.0);
    EXPECT_TRUE (notes[0].beatGiven);
    EXPECT_EQ (notes[0].length, 1.0);
    EXPECT_EQ (notes[1], clip.notes[1]) << "a note with a beat keeps its length";
    // The unchanged notes hold unread numbers, so comparing notes must treat two unread values as
    // equal, which a plain comparison of NaN does not.
    EXPECT_EQ (notes[2], clip.notes[2]);
    EXPECT_EQ (notes[3], clip.notes[3]);

    // The second edit has two tempo points with the same tempo, and still its notes are left
    // alone: one point and a quarter denominator are what the conversion above worked with.
    for (auto other : { editWith ({ steady }, { { 0, 6, 8 } }), editWith ({ { 0, 120, 1.0 }, { 4, 120, std::nullopt } }, { fourFour }) })
    {
        other.clips = { clip };
        tracktionNotesFromSeconds (other, makeTracktionTimeMap (other));
        EXPECT_EQ (other.clips[0].notes, clip.notes);
    }
}

TEST (TracktionTimeMap, OlderVersionsAreCheckedOnlyUnderQuarterDenominators)
{
    // The version is found behind a product name too. Under a denominator of 8, versions 7.0.2 and
    // 10.1.5 are unchecked, while 11.2.4 and 12 are not; a text without a usable version number
    // does not count as old.
    const struct
    {
        const char* version;
        std::int32_t denominator;
        bool unchecked;
    } cases[] = {
        { "product 7.0.2", 8, true }, { "product 7.0.2", 4, false }, { "Waveform 10.1.5", 8, true }, { "11.2.4", 8, false },
        { "product 12", 8, false },   { "", 8, false },              { "Unknown", 8, false },        { "v1e999", 8, false },
    };
    for (const auto& c : cases)
    {
        auto edit = editWith ({ steady }, { { 0, 6, c.denominator } });
        edit.appVersion = c.version;
        EXPECT_EQ (tracktionDenominatorsUnchecked (edit), c.unchecked) << c.version << " " << c.denominator;
    }
}
} // namespace
