/*
 * Checks how a list of notes becomes a text and a short hash of what sounds, and how the same kind
 * of list gives a note count and a pitch range. fingerprintText sorts the sounding notes and
 * writes them after the length; fingerprint puts "fa1-" before the fnv1a64 of that text, so the
 * hash depends on every detail of the text. Results carry known, value, reason and origin, and bad
 * input is told apart from a list where nothing sounds. The analyses differ in what they refuse: a
 * negative start stops the fingerprint but not the pitch range.
 */
#include "Core/Analysis/Sound/Fingerprint.h"
#include "Core/Analysis/Notes/NoteCount.h"
#include "Core/Analysis/Notes/PitchRange.h"
#include "Core/Analysis/NoteFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <tuple>

using namespace tonvik;
using tonvik::test::usedNote;

TEST (Fingerprint, WorkedExample)
{
    // usedNote takes start, pitch and duration. The later note comes first here, so the expected
    // text holds only if the notes are sorted.
    const std::vector<UsedNote> notes { usedNote (960, 64, 480), usedNote (0, 60, 960) };
    const auto text = fingerprintText (3840, notes);
    ASSERT_TRUE (text.known);
    EXPECT_EQ (text.value, "L3840;0:60:960;960:64:480");

    const auto print = fingerprint (3840, notes);
    ASSERT_TRUE (print.known);
    EXPECT_EQ (print.value, "fa1-4672d6c8511a896e");
    EXPECT_EQ (print.origin, Origin::computed);
}

TEST (Fingerprint, HashKeepsLeadingZeros)
{
    EXPECT_EQ (fnv1a64 (""), "cbf29ce484222325");
    EXPECT_EQ (fnv1a64 ("a"), "af63dc4c8601ec8c");
    // Sixteen hex digits cover 64 bits at four bits each, so the width must stay 16 when the top
    // bits are zero.
    for (const char* text : { "", "x", "L0;0:0:1" })
        EXPECT_EQ (fnv1a64 (text).size(), 16u);
}

TEST (Fingerprint, OnlyWhatSoundsCounts)
{
    const std::vector<UsedNote> base { usedNote (0, 60, 960), usedNote (960, 64, 480) };
    const auto reference = fingerprint (3840, base).value;

    auto reordered = std::vector<UsedNote> { base[1], base[0] };
    auto withSilent = base;
    withSilent.push_back (usedNote (100, 90, 0));
    auto otherChannel = base;
    otherChannel[0].channel = 9;
    otherChannel[0].vel = "0.3";
    auto doubled = base;
    // A repeated note is kept, not merged: its copy sorts next to the first and both are written.
    doubled.push_back (base[0]);

    EXPECT_EQ (fingerprint (3840, reordered).value, reference);
    EXPECT_EQ (fingerprint (3840, withSilent).value, reference);
    EXPECT_EQ (fingerprint (3840, otherChannel).value, reference);
    EXPECT_NE (fingerprint (3841, base).value, reference);
    EXPECT_EQ (fingerprintText (3840, doubled).value, "L3840;0:60:960;0:60:960;960:64:480");

    // Equal starts sort by pitch, then duration.
    EXPECT_EQ (fingerprintText (0, { usedNote (0, 62, 5), usedNote (0, 60, 9), usedNote (0, 60, 3) }).value,
               "L0;0:60:3;0:60:9;0:62:5");
}

// The text is written digit by digit and hashed block by block; both must give what plain
// decimal writing and hashing the whole text give, at every width and across many blocks.
TEST (Fingerprint, LongListsAndWideNumbersAsPlainDecimals)
{
    constexpr auto largest = std::numeric_limits<std::int64_t>::max();
    // Runs the list as built and then reversed. wide drops back to 1 every 19 notes, so the sort
    // has work to do in both passes.
    for (const bool sorted : { true, false })
    {
        std::vector<UsedNote> notes;
        for (std::int64_t i = 0; i < 400; ++i)
        {
            // Every width of start and duration from 1 to 19 digits, and each key's.
            std::int64_t wide = 1;
            // At i = 18 this gives 10^18, which has 19 digits; one more step would overflow int64.
            for (std::int64_t d = 0; d < i % 19; ++d)
                wide *= 10;
            notes.push_back (usedNote (i * 1000003 + wide - 1, static_cast<std::int32_t> (i % 128), wide + i % 7));
        }
        // Start plus duration would overflow here, so the result must not depend on adding them.
        notes.push_back (usedNote (largest, 127, largest));
        notes.push_back (usedNote (largest - 1, 0, 0));
        if (! sorted)
            std::reverse (notes.begin(), notes.end());

        auto ordered = notes;
        // Notes equal in all three fields write the same text, so an unstable sort cannot change
        // the expected string.
        std::sort (ordered.begin(), ordered.end(), [] (const UsedNote& a, const UsedNote& b)
                   { return std::tie (a.time, a.key, a.duration) < std::tie (b.time, b.key, b.duration); });
        std::string expected = "L" + std::to_string (largest);
        for (const auto& note : ordered)
            if (note.duration > 0)
                expected += ";" + std::to_string (note.time) + ":" + std::to_string (note.key) + ":" + std::to_string (note.duration);

        const auto text = fingerprintText (largest, notes);
        ASSERT_TRUE (text.known) << sorted;
        EXPECT_EQ (text.value, expected) << sorted;
        EXPECT_EQ (fingerprint (largest, notes).value, "fa1-" + fnv1a64 (expected)) << sorted;
    }

    // Around each change of the number of three-digit groups, and groups that are all zeros.
    for (const std::int64_t number : { 999ll, 1000ll, 1001ll, 100100ll, 999999ll, 1000000ll, 1000999ll, 20000000ll,
                                       999999999ll, 1000000000ll, 1000000001ll })
        EXPECT_EQ (fingerprintText (5, { usedNote (number, 100, number) }).value,
                   "L5;" + std::to_string (number) + ":100:" + std::to_string (number)) << number;

    for (const std::int64_t length : { 0ll, 9ll, 10ll, 99ll, 100ll, 999999999999999999ll, 1000000000000000000ll })
        EXPECT_EQ (fingerprintText (length, { usedNote (10, 9, 100) }).value, "L" + std::to_string (length) + ";10:9:100") << length;
}

TEST (Fingerprint, Reasons)
{
    struct Case
    {
        const char* what;
        std::int64_t length;
        std::vector<UsedNote> notes;
        const char* reason;
    };

    // One bad note refuses the whole list, as the pitch 128 row shows with a good note before it.
    // An empty list and a list of silent notes are no error but still have no fingerprint, so they
    // share a reason of their own.
    const Case cases[] = {
        { "negative length", -1, { usedNote (0, 60, 960) }, "fehler" },
        { "negative start", 3840, { usedNote (-1, 60, 960) }, "fehler" },
        { "pitch 128", 3840, { usedNote (0, 60, 960), usedNote (0, 128, 960) }, "fehler" },
        { "negative duration", 3840, { usedNote (0, 60, -1) }, "fehler" },
        { "nothing sounds", 3840, { usedNote (0, 60, 0) }, "keine_noten" },
        { "no notes", 3840, {}, "keine_noten" },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (fingerprintText (c.length, c.notes).reason, c.reason) << c.what;
        EXPECT_EQ (fingerprint (c.length, c.notes).reason, c.reason) << c.what;
        EXPECT_FALSE (fingerprint (c.length, c.notes).known) << c.what;
    }

    EXPECT_EQ (fingerprintText (0, { usedNote (0, 60, 960) }).value, "L0;0:60:960");
}

TEST (NoteCount, CountsSoundingNotes)
{
    // An empty list is a known count of 0, while pitchRange below has no answer for it and gives a
    // reason.
    EXPECT_EQ (noteCount ({}), Value<std::int64_t>::of (0, Origin::computed));
    // Durations 1 and 5 count and 0 does not, giving 2; pitch 200 does not stop the count.
    EXPECT_EQ (noteCount ({ usedNote (0, 60, 1), usedNote (0, 200, 5), usedNote (-9, 60, 0) }).value, 2);
    EXPECT_EQ (noteCount ({ usedNote (0, 60, 1), usedNote (0, 60, -1) }).reason, "fehler");
}

TEST (PitchRange, LowestAndHighestSoundingPitch)
{
    const auto range = pitchRange ({ usedNote (0, 72, 10), usedNote (0, 40, 10), usedNote (0, 90, 0) });
    ASSERT_TRUE (range.known);
    EXPECT_EQ (range.value, (PitchRange { 40, 72 }));
    EXPECT_EQ (range.origin, Origin::computed);

    EXPECT_EQ (pitchRange ({ usedNote (-100, 60, 10) }).value, (PitchRange { 60, 60 })); // start is not checked
    EXPECT_EQ (pitchRange ({ usedNote (0, 60, 0) }).reason, "keine_noten");
    EXPECT_EQ (pitchRange ({}).reason, "keine_noten");
    // A silent note does not widen the range, but its pitch is still checked: 128 is refused even
    // with duration 0.
    EXPECT_EQ (pitchRange ({ usedNote (0, 60, 10), usedNote (0, 128, 0) }).reason, "fehler");
    EXPECT_EQ (pitchRange ({ usedNote (0, 60, -1) }).reason, "fehler");
}
