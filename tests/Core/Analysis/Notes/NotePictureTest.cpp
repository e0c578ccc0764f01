/*
 * Checks the small picture drawn from a clip's notes, in which positions and sizes are fractions
 * of the picture and y is counted from the top. usedNoteThumbnail takes notes in ticks and a clip
 * length; noteThumbnail takes notes whose fields are text in beats and finds the length itself.
 * Notes that cannot be drawn are counted or left out, and a picture with none left is refused with
 * a reason.
 */
#include "Core/Analysis/Notes/NotePicture.h"
#include "Core/Analysis/NoteFixtures.h"

#include <gtest/gtest.h>

using namespace tonvik;
using tonvik::test::usedNote;

namespace
{
    // Fields stay text as given, so the tests can pass values that do not parse.
    Note modelNote (std::string time, std::string duration, std::string key,
                    std::optional<std::string> vel = std::nullopt)
    {
        Note n;
        n.time = std::move (time);
        n.duration = std::move (duration);
        n.key = std::move (key);
        n.vel = std::move (vel);
        return n;
    }
} // namespace

TEST (NotePicture, NarrowRangesAreCentredInTwelveRows)
{
    const auto picture = usedNoteThumbnail ({ usedNote (960, 60, 960, 0, "1") }, 3840);
    ASSERT_TRUE (picture.known);
    ASSERT_EQ (picture.value.notes.size(), 1u);

    const auto& n = picture.value.notes[0];
    EXPECT_DOUBLE_EQ (n.x, 0.25);
    // One pitch in twelve rows leaves eleven free, half of them above it: (12 - 1) / 2 = 5.5 rows.
    EXPECT_DOUBLE_EQ (n.y, 5.5 / 12);
    EXPECT_DOUBLE_EQ (n.width, 0.25);
    EXPECT_DOUBLE_EQ (n.height, 1.0 / 12);
    EXPECT_EQ (n.velocity, 127);
    EXPECT_TRUE (n.hasVelocity);
    EXPECT_EQ (picture.value.lengthTicks, 3840);
    EXPECT_EQ (picture.value.lowestPitch, 60);
    EXPECT_EQ (picture.value.highestPitch, 60);
}

TEST (NotePicture, WideRangesFillTheHeight)
{
    const auto picture = usedNoteThumbnail ({ usedNote (0, 36, 10), usedNote (0, 84, 10) }, 1000);
    ASSERT_TRUE (picture.known);
    const auto& notes = picture.value.notes;
    ASSERT_EQ (notes.size(), 2u);
    // Pitches 36 to 84 need 84 - 36 + 1 = 49 rows; the lowest lies in the last, 48 rows down.
    EXPECT_DOUBLE_EQ (notes[0].y, 48.0 / 49);
    EXPECT_DOUBLE_EQ (notes[1].y, 0.0);
    EXPECT_DOUBLE_EQ (notes[0].height, 1.0 / 49);
    EXPECT_FALSE (notes[0].hasVelocity);
    EXPECT_EQ (notes[0].velocity, 0);
}

TEST (NotePicture, WidthsAreCutAndKeptVisible)
{
    const auto picture = usedNoteThumbnail ({ usedNote (0, 60, 1),           // 1 tick of 10000
                                              usedNote (9000, 62, 5000),     // runs past the end
                                              usedNote (10000, 64, 100),     // starts at the end
                                              usedNote (0, 61, 0),           // silent
                                              usedNote (-1, 61, 10) },       // unreadable
                                            10000);
    ASSERT_TRUE (picture.known);
    const auto& p = picture.value;
    ASSERT_EQ (p.notes.size(), 2u);
    // One tick in 10000 would be 0.0001 wide, so it is raised to the least width of 0.008. The
    // second note is cut at the end: (10000 - 9000) / 10000 = 0.1.
    EXPECT_DOUBLE_EQ (p.notes[0].width, 0.008);
    EXPECT_DOUBLE_EQ (p.notes[1].x, 0.9);
    EXPECT_DOUBLE_EQ (p.notes[1].width, 0.1);
    EXPECT_EQ (p.highestPitch, 62); // the note left out does not widen the range
    // The note starting at the clip's end is left out without being counted as silent or
    // unreadable.
    EXPECT_EQ (p.silentNotes, 1);
    EXPECT_EQ (p.unreadableNotes, 1);
}

TEST (NotePicture, Reasons)
{
    struct Case
    {
        const char* what;
        std::vector<UsedNote> notes;
        std::int64_t length;
        const char* reason;
    };

    // The length is checked first. "keine klingende Note" needs silent notes and nothing else; one
    // unreadable note, or an empty list, changes the reason.
    const Case cases[] = {
        { "no length", { usedNote (0, 60, 10) }, 0, "keine positive Cliplaenge" },
        { "only silent", { usedNote (0, 60, 0), usedNote (5, 62, 0) }, 100, "keine klingende Note" },
        { "silent and unreadable", { usedNote (0, 60, 0), usedNote (0, 128, 10) }, 100, "keine lesbare Note" },
        { "all after the end", { usedNote (100, 60, 10) }, 100, "keine lesbare Note" },
        { "empty", {}, 100, "keine lesbare Note" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (usedNoteThumbnail (c.notes, c.length).reason, c.reason) << c.what;
}

TEST (NotePicture, ModelNotesSpanToTheLastEnd)
{
    const auto picture = noteThumbnail ({ modelNote ("0", "1", "60", "0.5"),
                                          modelNote ("3", "1", "67"),
                                          modelNote ("1", "0", "62"),      // silent
                                          modelNote ("x", "1", "62"),      // unreadable time
                                          modelNote ("1", "1", "60.0"),    // pitch not a whole number text
                                          modelNote ("1", "1", "128"),
                                          modelNote ("-1", "1", "60") });
    ASSERT_TRUE (picture.known);
    const auto& p = picture.value;
    // The last sounding note starts at beat 3 and lasts one beat, so the length is 4 beats at 960
    // ticks.
    EXPECT_EQ (p.lengthTicks, 4 * 960);
    ASSERT_EQ (p.notes.size(), 2u);
    EXPECT_DOUBLE_EQ (p.notes[1].x, 0.75);
    EXPECT_DOUBLE_EQ (p.notes[1].width, 0.25);
    // 0.5 * 127 = 63.5, rounded up.
    EXPECT_EQ (p.notes[0].velocity, 64);
    EXPECT_EQ (p.silentNotes, 1);
    EXPECT_EQ (p.unreadableNotes, 4);
    // 60 to 67 is 8 pitches: two rows of margin either side.
    EXPECT_DOUBLE_EQ (p.notes[1].y, 2.0 / 12);

    EXPECT_EQ (noteThumbnail ({ modelNote ("0", "0", "60") }).reason, "keine klingende Note");
    EXPECT_EQ (noteThumbnail ({ modelNote ("0", "0", "60"), modelNote ("0", "1", "") }).reason, "keine lesbare Note");
    EXPECT_EQ (noteThumbnail ({}).reason, "keine lesbare Note");
}
