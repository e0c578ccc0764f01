/*
 * Feeds single clip records, built byte by byte by the writer, to the converter and checks the
 * clip element and the counters that come back. A record that cannot be used gives an element with
 * an empty name, which is how the tests recognise a refusal. Events that are read but not carried
 * over are counted, and flags tell the caller why a clip is special or left out. Times in the
 * records are ticks, 960 to a beat.
 */
#include "Core/Formats/Sonar/SonarClips.h"
#include "Core/Formats/Sonar/SonarWriter.h"
#include "Core/Bytes/NumberText.h"

#include <gtest/gtest.h>

namespace
{
namespace w = tonvik::test::sonar;
using tonvik::sonar::convertClip;

tonvik::SonarClip clipOf (w::Bytes data, bool early = false)
{
    return { std::move (data), 0, 1.0, early };
}

std::string attribute (const tonvik::XmlNode& node, const char* name)
{
    const auto* value = node.findAttribute (name);
    return value != nullptr ? *value : "(none)";
}

// Expected texts go through the same number writer as the output, because a value such as 1/960
// has no short decimal form to write by hand.
std::string beats (double ticks)
{
    return *tonvik::shortestNumberText (ticks / 960, false);
}

// The clip is 3840 ticks long, which is 4 beats. The note at 3839 lasts 5000 ticks but is cut to
// the single tick left, and its velocity of 0 does not turn it into a note end. The note at 3840
// starts exactly at the end and is only counted.
TEST (SonarClips, MidiClipWithItsNotes)
{
    w::MidiClip riff;
    riff.events = { w::note (0, 60, 127, 480, 2), w::note (3839, 62, 0, 5000), w::note (3840, 64, 1, 10),
                    { 10, 0xB0, 7, 100 }, { 20, 0xE0, 0, 64 }, { 30, 0xA0, 60, 1 }, { 40, 0xD0, 9, 0 }, { 50, 0xC0, 0xFF, 0xFF } };
    const auto result = convertClip (clipOf (w::midiRecord (riff)), true);
    ASSERT_EQ (result.clip.name, "Clip");
    EXPECT_TRUE (result.complete);
    EXPECT_FALSE (result.audio);
    EXPECT_EQ (attribute (result.clip, "time"), "0");
    EXPECT_EQ (attribute (result.clip, "duration"), "4");
    EXPECT_EQ (attribute (result.clip, "name"), "Riff");
    const auto& notes = result.clip.children.at (0);
    EXPECT_EQ (attribute (notes, "timeUnit"), "beats");
    ASSERT_EQ (notes.children.size(), 2u);
    EXPECT_EQ (attribute (notes.children[0], "vel"), "1");
    EXPECT_EQ (attribute (notes.children[0], "channel"), "2");
    EXPECT_EQ (attribute (notes.children[0], "key"), "60");
    EXPECT_EQ (attribute (notes.children[1], "time"), beats (3839));
    EXPECT_EQ (attribute (notes.children[1], "duration"), beats (1)) << "cut at the clip's end";
    EXPECT_EQ (result.notesOutside, 1u) << "a note at the clip's end";
    EXPECT_EQ (result.controllers, 1u);
    EXPECT_EQ (result.pitchBends, 1u);
    EXPECT_EQ (result.aftertouch, 2u);
    EXPECT_EQ (result.programChanges, 1u);
}

// The clip starts at tick 960 and its note 480 ticks later. A shift of 480.4 is taken as 480 whole
// ticks: the clip moves to 1440 / 960 = 1.5 beats, and the note moves back to 0 within it. In the
// fourth row the end shift is the start shift plus the length of 3840, so it counts as no change.
TEST (SonarClips, ShiftedStarts)
{
    const struct
    {
        double startShift, endShift;
        bool newerVersion;
        bool shifted;
        const char* time;
        const char* noteTime;
    } cases[] = {
        { 480.4, 0, true, false, "1.5", "0" },     // L = 480 moves clip and notes
        { 480.4, 0, false, true, "", "" },         // older versions cannot carry it
        { 0.3, 0, true, false, "1", "0.5" },       // below a tick is no shift
        { 0.3, 3840.3, true, false, "1", "0.5" },  // an end shift that follows the length
        { -2, 0, true, true, "", "" },             // a negative shift is left out
    };
    for (const auto& c : cases)
    {
        w::MidiClip clip;
        clip.start = 960;
        clip.startShift = c.startShift;
        clip.endShift = c.endShift;
        clip.events = { w::note (480, 60, 100, 100) };
        const auto result = convertClip (clipOf (w::midiRecord (clip)), c.newerVersion);
        EXPECT_EQ (result.shifted, c.shifted) << c.startShift;
        // Where the shift cannot be carried over there are no times to compare, and those rows
        // leave them blank.
        if (c.shifted)
            continue;
        EXPECT_EQ (attribute (result.clip, "time"), c.time) << c.startShift;
        EXPECT_EQ (attribute (result.clip.children.at (0).children.at (0), "time"), c.noteTime) << c.startShift;
    }
}

// Lengths must match exactly: one byte after the last event is enough to refuse a record, and so
// is one byte too few. The records here differ from a usable one in a single respect each, so a
// failure points at one rule.
TEST (SonarClips, RecordsGiveNoClip)
{
    w::MidiClip empty;
    auto exact = w::midiRecord (empty);
    auto longer = exact;
    longer.push_back (0);
    w::MidiClip changed;
    changed.events = { { 0, 0xC0, 5, 0xFF } };
    w::MidiClip unknownStatus;
    unknownStatus.events = { { 0, 0xF0, 0, 0 } };
    auto truncatedAftertouch = w::midiRecord ({ 0, 3840, "", { { 0, 0xD0, 1, 0 } } });
    // Takes one byte off the only event, leaving 9 of the 10 it needs.
    truncatedAftertouch.pop_back();
    auto olderHead = w::midiRecord ({ 0, 3840, "", {}, false });

    EXPECT_EQ (convertClip (clipOf (exact), true).clip.name, "Clip") << "no events, exactly 132 + r bytes";
    EXPECT_TRUE (convertClip (clipOf (exact), true).complete);
    EXPECT_EQ (convertClip (clipOf (longer), true).clip.name, "");
    // The counter keeps its value although no clip comes out, so the program change can still be
    // reported.
    const auto cleared = convertClip (clipOf (w::midiRecord (changed)), true);
    EXPECT_EQ (cleared.clip.name, "");
    EXPECT_EQ (cleared.programChanges, 1u);
    EXPECT_FALSE (cleared.complete);
    EXPECT_EQ (convertClip (clipOf (w::midiRecord (unknownStatus)), true).clip.name, "");
    EXPECT_EQ (convertClip (clipOf (truncatedAftertouch), true).clip.name, "") << "channel aftertouch needs 10 bytes";
    EXPECT_EQ (convertClip (clipOf (olderHead), true).clip.name, "") << "a newer clip needs FF FF FF FF";
    // The same bytes pass once the clip is marked as early, so the head rule depends on that flag
    // and not on the record alone.
    EXPECT_EQ (convertClip (clipOf (olderHead, true), true).clip.name, "Clip");
    EXPECT_EQ (convertClip (clipOf (w::Bytes (37, 0)), true).clip.name, "");

    // An event with status 04 marks the clip as a groove.
    auto groove = w::midiRecord ({ 0, 3840, "", { { 0, 0x04, 0, 0 } } });
    EXPECT_TRUE (convertClip (clipOf (groove), true).groove);
    w::MidiClip early;
    early.start = -960;
    EXPECT_TRUE (convertClip (clipOf (w::midiRecord (early)), true).beforeZero);
}

// The start of 1920 ticks becomes beat 2, and the name attribute is written although it is empty.
// The offset is fetched separately and depends on the version: 26 and 32 give it, 23 gives
// nothing, and so does a record cut to 138 bytes.
TEST (SonarClips, AudioClipsAndTheirOffsets)
{
    const auto record = w::audioRecord ({ 1920, 2.5, 1.25, "TK01" });
    const auto result = convertClip (clipOf (record), true);
    EXPECT_TRUE (result.audio);
    EXPECT_EQ (attribute (result.clip, "time"), "2");
    EXPECT_EQ (attribute (result.clip, "name"), "");
    EXPECT_EQ (tonvik::sonar::audioOffset (clipOf (record), 26), 1.25);
    EXPECT_EQ (tonvik::sonar::audioOffset (clipOf (record), 32), 1.25);
    EXPECT_FALSE (tonvik::sonar::audioOffset (clipOf (record), 23));
    EXPECT_FALSE (tonvik::sonar::audioOffset (clipOf (w::Bytes (record.begin(), record.begin() + 138)), 26));
    // A single tick before the start of the song is enough to set the flag.
    EXPECT_TRUE (convertClip (clipOf (w::audioRecord ({ -1, 2.5, 0.0, "TK01" })), true).beforeZero);
}
} // namespace
