/*
 * Checks how placed patterns become parts with notes, without any archive bytes. Small builders
 * put together lanes and patterns, and rollOut and rollOutMelody wrap them in an attribute tree
 * with one placement, in editor mode 0 for drums and 2 for melodies. Results tell two kinds of
 * loss apart: a refused placement gives no part, while dropped notes are missing from a part that
 * still exists.
 */
#include "Core/Formats/Cubase/PatternRollOut.h"

#include "NamedValueTrees.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik::cubase;
using namespace tonvik::test::cubase;

// The fields of a note that these tests compare. Equality is exact, so expected times have to be
// met to the last bit.
struct NoteAt
{
    double time;
    double length;
    int key;
    int velocity;

    bool operator== (const NoteAt&) const = default;
};

std::vector<NoteAt> notesOf (const tonvik::CubasePart& part)
{
    std::vector<NoteAt> notes;
    for (const auto& n : part.notes)
        notes.push_back ({ n.time, n.length, n.key, n.velocity });
    return notes;
}

/** A drum lane of `steps` sixteenths with the given active steps. */
NamedValue drumLane (const std::string& name, std::int64_t steps, std::vector<NamedValue> active, std::vector<NamedValue> more = {})
{
    // `more` holds settings of the lane such as Swing or Offset; they come before the steps.
    more.push_back (integerValue ("NrOfSteps", steps));
    more.push_back (listValue ("Steps", std::move (active)));
    return listValue (name, std::move (more));
}

NamedValue drumPattern (std::vector<NamedValue> lanes)
{
    // Named "0" because the placements below ask for pattern number 0.
    return listValue ("0", { integerValue ("StepResolution", 3), listValue ("Lanes", std::move (lanes)) });
}

// Lane settings such as pitch and mute live outside the pattern and are matched by lane name, so
// `lane` must equal the name given to drumLane.
NamedValue pitchOf (const std::string& lane, std::int64_t pitch, std::vector<NamedValue> more = {})
{
    more.push_back (integerValue ("Pitch", pitch));
    return listValue (lane, std::move (more));
}

std::vector<NamedValue> fourOnTheFloor()
{
    std::vector<NamedValue> steps;
    for (int s : { 0, 4, 8, 12 })
        steps.push_back (activeStep (s));
    return steps;
}

DrumPatternResult rollOut (NamedValue pattern, std::vector<NamedValue> meta, double length = 1920.0)
{
    std::vector<NamedValue> events;
    // Starts at 3840 and not at 0, to show that the start goes to the part and note times count
    // from there.
    events.push_back (placement (0, length, 3840.0));
    return rollOutDrumPatterns (attributeTree ({ std::move (pattern) }, std::move (meta)), events);
}

TEST (CubasePatternRollOut, DrumLanes)
{
    const auto plain = rollOut (drumPattern ({ drumLane ("1", 16, fourOnTheFloor()) }), { pitchOf ("1", 36) });
    ASSERT_EQ (plain.parts.size(), 1u);
    EXPECT_EQ (plain.refused, 0);
    EXPECT_EQ (plain.dropped, 0);
    EXPECT_EQ (plain.parts[0].name, "1");
    EXPECT_EQ (plain.parts[0].start, 3840.0);
    EXPECT_EQ (plain.parts[0].length, 1920.0);
    // Steps are 120 ticks apart, so step 4 lies at 480. Notes end 2 ticks before the next step,
    // hence 118.
    EXPECT_EQ (notesOf (plain.parts[0]), (std::vector<NoteAt> { { 0, 118, 36, 127 }, { 480, 118, 36, 127 }, { 960, 118, 36, 127 }, { 1440, 118, 36, 127 } }));

    const auto swung = rollOut (drumPattern ({ drumLane ("1", 16, { activeStep (0), activeStep (1) }, { realValue ("Swing", 0.5) }) }),
                                { pitchOf ("1", 36) });
    ASSERT_EQ (swung.parts.size(), 1u);
    // Swing moves the second step of the pair from 120 to 140. The first note grows to 140 - 2 =
    // 138, and the second ends 2 ticks before the unmoved step at 240, so it keeps 98.
    EXPECT_EQ (notesOf (swung.parts[0]), (std::vector<NoteAt> { { 0, 138, 36, 127 }, { 140, 98, 36, 127 } }));

    const auto shifted = rollOut (drumPattern ({ drumLane ("1", 16, { activeStep (0) }, { realValue ("Offset", 0.2) }) }), { pitchOf ("1", 36) });
    ASSERT_EQ (shifted.parts.size(), 1u);
    EXPECT_EQ (shifted.parts[0].notes[0].time, 6.0);

    // Lanes of 16 and 8 steps: the short lane repeats; notes at one time come out by key.
    const auto two = rollOut (drumPattern ({ drumLane ("1", 16, { activeStep (0) }), drumLane ("2", 8, { activeStep (0) }) }),
                              { pitchOf ("1", 38), pitchOf ("2", 36) });
    ASSERT_EQ (two.parts.size(), 1u);
    EXPECT_EQ (notesOf (two.parts[0]), (std::vector<NoteAt> { { 0, 118, 36, 127 }, { 0, 118, 38, 127 }, { 960, 118, 36, 127 } }));
}

TEST (CubasePatternRollOut, WhatDrumPatternsRefuseAndDrop)
{
    // The last two numbers are the expected refused placements and dropped notes. Doubts about the
    // pattern as a whole, such as its length, mutes or solos, refuse the placement; a bad value
    // that concerns single notes drops those notes.
    const struct
    {
        const char* what;
        NamedValue pattern;
        std::vector<NamedValue> meta;
        double length;
        int refused;
        int dropped;
    } cases[] {
        { "offset out of range", drumPattern ({ drumLane ("1", 16, fourOnTheFloor(), { realValue ("Offset", 1.5) }) }), { pitchOf ("1", 36) }, 1920, 0, 4 },
        { "length off the grid", drumPattern ({ drumLane ("1", 16, fourOnTheFloor()) }), { pitchOf ("1", 36) }, 1900, 1, 0 },
        { "12 does not divide 16", drumPattern ({ drumLane ("1", 16, {}), drumLane ("2", 12, {}) }), { pitchOf ("1", 36), pitchOf ("2", 38) }, 1920, 1, 0 },
        { "muted lane", drumPattern ({ drumLane ("1", 16, fourOnTheFloor()) }), { pitchOf ("1", 36, { integerValue ("Mute", 1) }) }, 1920, 1, 0 },
        { "solo lane", drumPattern ({ drumLane ("1", 16, fourOnTheFloor()) }), { pitchOf ("1", 36, { integerValue ("Solo", 1) }) }, 1920, 1, 0 },
        { "pitch out of range", drumPattern ({ drumLane ("1", 16, fourOnTheFloor()) }), { pitchOf ("1", 200) }, 1920, 0, 4 },
        { "silent velocity", drumPattern ({ drumLane ("1", 16, { activeStep (0, { realValue ("Velocity", 0.0) }) }) }), { pitchOf ("1", 36) }, 1920, 0, 1 },
        { "step twice", drumPattern ({ drumLane ("1", 16, { activeStep (3), activeStep (3) }) }), { pitchOf ("1", 36) }, 1920, 0, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto result = rollOut (c.pattern, c.meta, c.length);
        EXPECT_EQ (result.refused, c.refused);
        EXPECT_EQ (result.dropped, c.dropped);
        // A part is made even when all its notes were dropped.
        EXPECT_EQ (result.parts.size(), c.refused == 0 ? 1u : 0u);
    }

    std::vector<NamedValue> events;
    events.push_back (placement (0, 1920));
    // Calls the function directly because the helper cannot set the editor mode; mode 3 is
    // refused.
    EXPECT_EQ (rollOutDrumPatterns (attributeTree ({ drumPattern ({}) }, {}, 3), events).refused, 1);
}

NamedValue melodyLane (std::int64_t steps, std::vector<NamedValue> active)
{
    return listValue ("", { integerValue ("NrOfSteps", steps), listValue ("Steps", std::move (active)) });
}

NamedValue melodyPattern (std::vector<NamedValue> scale, std::vector<NamedValue> lanes)
{
    // Melody lanes are numbered by their place in the list, which is why melodyLane leaves the
    // name empty.
    for (std::size_t i = 0; i < lanes.size(); ++i)
        lanes[i].name = std::to_string (i);
    return listValue ("0", { integerValue ("StepResolution", 3), listValue ("ScaleInfo", std::move (scale)),
                             listValue ("MelLanes", std::move (lanes)) });
}

DrumPatternResult rollOutMelody (NamedValue pattern)
{
    std::vector<NamedValue> events;
    events.push_back (placement (0, 1920));
    return rollOutDrumPatterns (attributeTree ({ std::move (pattern) }, {}, 2), events);
}

TEST (CubasePatternRollOut, MelodyLanesFollowTheirScale)
{
    // The mask has one bit per semitone above the root: 0x0AB5 has bits 0, 2, 4, 5, 7, 9 and 11
    // set, which from key 60 up gives 60, 62, 64, 65, 67, 69 and 71.
    const std::vector<NamedValue> cMajor { integerValue ("rootKey", 0), integerValue ("lowerKeyRange", 60), integerValue ("mask", 0x0AB5) };
    std::vector<NamedValue> lanes;
    for (int i = 0; i < 7; ++i)
        lanes.push_back (melodyLane (16, { activeStep (i) }));
    const auto scale = rollOutMelody (melodyPattern (cMajor, lanes));
    ASSERT_EQ (scale.parts.size(), 1u) << scale.refused;
    std::vector<int> keys;
    for (const auto& note : scale.parts[0].notes)
        keys.push_back (note.key);
    // The first lane is the highest: the last one takes the lowest key of the range.
    EXPECT_EQ (keys, (std::vector<int> { 71, 69, 67, 65, 64, 62, 60 }));

    auto narrow = cMajor;
    // With 70 as the upper limit key 71 falls away, leaving six scale keys for seven lanes.
    narrow.push_back (integerValue ("upperKeyRange", 70));
    EXPECT_EQ (rollOutMelody (melodyPattern (narrow, lanes)).refused, 1);

    // Without scale settings there must be 13 lanes, one per semitone from 60 down to 48; with 12
    // the placement is refused.
    std::vector<NamedValue> chromatic (13, melodyLane (16, {}));
    chromatic[0] = melodyLane (16, { activeStep (0) });
    chromatic[12] = melodyLane (16, { activeStep (1) });
    const auto plain = rollOutMelody (melodyPattern ({}, chromatic));
    ASSERT_EQ (plain.parts.size(), 1u);
    EXPECT_EQ (notesOf (plain.parts[0]), (std::vector<NoteAt> { { 0, 118, 60, 127 }, { 120, 118, 48, 127 } }));
    chromatic.pop_back();
    EXPECT_EQ (rollOutMelody (melodyPattern ({}, chromatic)).refused, 1);

    const auto tied = rollOutMelody (melodyPattern (cMajor, { melodyLane (16, { activeStep (0, { integerValue ("Tie", 3) }), activeStep (1) }) }));
    ASSERT_EQ (tied.parts.size(), 1u);
    EXPECT_EQ (tied.dropped, 0);
    // A tie of 3 makes one note of three steps, 3 * 120 - 2 = 358. The active step 1 lies under it
    // and gives no note of its own, yet does not count as dropped.
    EXPECT_EQ (notesOf (tied.parts[0]), (std::vector<NoteAt> { { 0, 358, 60, 127 } }));

    // A tie over 17 steps does not fit into a lane of 16, so the note is dropped.
    const auto tooLong = rollOutMelody (melodyPattern (cMajor, { melodyLane (16, { activeStep (0, { integerValue ("Tie", 17) }) }) }));
    EXPECT_EQ (tooLong.dropped, 1);
}
} // namespace
