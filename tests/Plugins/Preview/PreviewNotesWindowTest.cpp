// The phrase a sound preview plays, and its MIDI file.
#include "Plugins/HostingSupport.h"

#include "Plugins/Preview/PreviewNotesMidi.h"
#include "Plugins/Preview/PreviewNotesWindow.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

namespace tonvik
{
namespace
{
using namespace tonvik::test;

// The fields are text, so a test can hand in malformed values such as the key "12x". `vel` may be
// left out altogether, which is not the same as a velocity of zero.
Note note (std::string time, std::string duration, std::string key = "60", std::optional<std::string> vel = "0.5")
{
    Note n;
    n.time = std::move (time);
    n.duration = std::move (duration);
    n.key = std::move (key);
    n.vel = std::move (vel);
    return n;
}

TEST (PreviewNotesWindow, TheDemoPhraseFillsEightBarsAt120)
{
    // At 120 BPM a beat lasts 0.5 s, so eight bars of four beats are 16 s. The phrase fits
    // exactly, and neither flag may be set.
    const auto phrase = demoPhrase();
    ASSERT_EQ (phrase.size(), 44u);
    EXPECT_EQ (*phrase[0].vel, "0.8188976377952756");
    const auto window = previewNotesWindow (phrase, "120", "4", "4", std::nullopt, "beats");
    EXPECT_EQ (window.notes.size(), 44u);
    EXPECT_EQ (window.beatNotes.size(), 44u);
    EXPECT_DOUBLE_EQ (window.lengthSeconds, 16);
    EXPECT_FALSE (window.truncated);
    EXPECT_FALSE (window.cutAtEightBars);
}

TEST (PreviewNotesWindow, LimitsStartsAndLengths)
{
    // `limit` is the longest window allowed, `length` the one chosen. `cut` is set only when the
    // eight bars did the cutting, while `truncated` covers every reason for losing part of the
    // notes.
    struct Case
    {
        const char* what;
        std::vector<Note> notes;
        std::string tempo;
        std::optional<double> loop;
        std::string unit;
        double limit, length, firstStart;
        std::size_t kept;
        bool truncated, cut;
    };
    // The limit is 32 beats of 60 / tempo seconds, but at most 40 s: 16 s at 120, 32 s at 60, and
    // 40 s in place of 48 at 40. Without a loop the length is rounded up to whole bars, so one
    // beat at 120 gives 2 s. The note at beat 37 lies in the bar from beat 36, so it starts one
    // beat, or 0.5 s, into the window.
    const std::vector<Case> cases {
        { "empty", {}, "120", {}, "beats", 16, 0, 0, 0, false, false },
        { "60 BPM: 8 bars in 32 s", { note ("0", "40") }, "60", {}, "beats", 32, 32, 0, 1, true, true },
        { "40 BPM: 40 s at most, never cut at 8 bars", { note ("0", "40") }, "40", {}, "beats", 40, 40, 0, 1, true, false },
        { "first note at beat 37: the window starts at beat 36", { note ("37", "1") }, "120", {}, "beats", 16, 2, 0.5, 1, false, false },
        { "tempo 0 falls back to 120", { note ("0", "1") }, "0", {}, "beats", 16, 2, 0, 1, false, false },
        { "tempo abc falls back to 120", { note ("0", "1") }, "abc", {}, "beats", 16, 2, 0, 1, false, false },
        { "a loop of 0.01 beats is ignored", { note ("0", "1") }, "120", 0.01, "beats", 16, 2, 0, 1, false, false },
        { "a loop of 2 seconds", { note ("0", "1") }, "120", 2.0, "seconds", 16, 2, 0, 1, false, false },
        { "a note crossing the end is cut", { note ("0", "1"), note ("0.5", "8") }, "120", 1.0, "beats", 16, 0.5, 0, 2, true, false },
        { "bad keys and no velocity are dropped", { note ("0", "1", "12x"), note ("0", "1", "60", std::nullopt), note ("0", "0"), note ("-1", "1") },
          "120", {}, "beats", 16, 0, 0, 0, false, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto window = previewNotesWindow (c.notes, c.tempo, "4", "4", c.loop, c.unit);
        EXPECT_DOUBLE_EQ (window.limitSeconds, c.limit);
        EXPECT_NEAR (window.lengthSeconds, c.length, 1e-9);
        ASSERT_EQ (window.notes.size(), c.kept);
        EXPECT_EQ (window.truncated, c.truncated);
        EXPECT_EQ (window.cutAtEightBars, c.cut);
        // A window without notes has no first start to compare.
        if (c.kept > 0)
        {
            EXPECT_NEAR (window.notes[0].start, c.firstStart, 1e-9);
        }
    }

    // The loop of one beat ends at 0.5 s and the second note starts at beat 0.5, which is 0.25 s.
    // Of its eight beats only the remaining 0.25 s are kept.
    const auto crossing = previewNotesWindow ({ note ("0", "1"), note ("0.5", "8") }, "120", "4", "4", 1.0, "beats");
    EXPECT_NEAR (crossing.notes[1].length, 0.25, 1e-9) << "it ends exactly at the window's end";
}

TEST (PreviewNotesWindow, KeepsInputOrderOnTiesAndAtMost2000Notes)
{
    // Keys 64 and 62 both start at beat 1 and stay in the order they came in; sorting by key as
    // well would swap them. `beatNotes` runs parallel to `notes`, so one index must mean the same
    // note in both.
    const auto tied = previewNotesWindow ({ note ("1", "1", "64"), note ("0", "1", "50"), note ("1", "1", "62") }, "120", "4", "4",
                                          std::nullopt, "beats");
    ASSERT_EQ (tied.notes.size(), 3u);
    EXPECT_EQ (tied.notes[0].note, 50);
    EXPECT_EQ (tied.notes[1].note, 64);
    EXPECT_EQ (tied.notes[2].note, 62);
    EXPECT_EQ (tied.beatNotes[1].key, "64");

    // All 2001 notes lie in the first beat, so only the limit on their number can apply. That sets
    // `truncated` but not the flag for the eight bars.
    std::vector<Note> many (2001, note ("0", "1"));
    const auto window = previewNotesWindow (many, "120", "4", "4", std::nullopt, "beats");
    EXPECT_EQ (window.notes.size(), 2000u);
    EXPECT_TRUE (window.truncated);
    EXPECT_FALSE (window.cutAtEightBars);
}

TEST (PreviewNotesMidi, WritesType1At960TicksWithTheTempo)
{
    const auto folder = freshJuceFolder ("midi");
    const auto file = folder.getChildFile ("phrase.mid");
    // A tempo of 0 gives no length for a beat, so the writer refuses it.
    EXPECT_FALSE (writePreviewNotesMidi (file, {}, 0));
    // At 120 BPM a second has 1920 ticks: 0.5 s is tick 960 and 1 s is tick 1920. The second note
    // lasts 0.192 ticks, which would round to nothing, so it is raised to one tick and ends at
    // 1921.
    ASSERT_TRUE (writePreviewNotesMidi (file, { { 0, 0.5, 60, 100 }, { 1, 0.0001, 62, 90 } }, 120));

    juce::MidiFile midi;
    juce::FileInputStream in (file);
    int type = 0;
    ASSERT_TRUE (midi.readFrom (in, true, &type));
    EXPECT_EQ (type, 1);
    EXPECT_EQ (midi.getTimeFormat(), 960);
    ASSERT_EQ (midi.getNumTracks(), 1);
    const auto& track = *midi.getTrack (0);
    std::vector<std::string> events;
    for (const auto* event : track)
    {
        const auto& m = event->message;
        // The tempo is compared in whole microseconds per quarter note, 500000 at 120 BPM.
        // Rounding before the cast keeps 499999.99 from becoming 499999.
        if (m.isTempoMetaEvent())
            events.push_back ("tempo " + std::to_string ((int) std::lround (m.getTempoSecondsPerQuarterNote() * 1e6)));
        else if (m.isNoteOn())
            events.push_back ("on " + std::to_string (m.getNoteNumber()) + " at " + std::to_string ((int) m.getTimeStamp()));
        else if (m.isNoteOff())
            events.push_back ("off " + std::to_string (m.getNoteNumber()) + " at " + std::to_string ((int) m.getTimeStamp()));
    }
    EXPECT_EQ (events, (std::vector<std::string> { "tempo 500000", "on 60 at 0", "off 60 at 960", "on 62 at 1920", "off 62 at 1921" }));
    EXPECT_EQ (folder.findChildFiles (juce::File::findFiles, false).size(), 1) << "no temporary file stays";
}
} // namespace
} // namespace tonvik
