/*
 * Checks how the notes of a clip become a timed list of MIDI events. One builder takes notes whose
 * fields are text in beats, the other takes notes in whole ticks, 960 to the beat, and can also
 * take a clip length, controller curves and a tempo map. Both return the events in playing order
 * together with a problem text and counters for what was joined, left out or defaulted. The
 * helpers build inputs where one field matters at a time, and filter the result so that a test can
 * look at notes or one kind of message alone.
 */
#include "Audio/Players/ClipProgrammeBuild.h"
#include "Audio/TempoFixtures.h"

#include <gtest/gtest.h>

#include <string>

namespace tonvikAudio
{
namespace
{
    // The fields are text, so a test can pass values that are no number. The defaults make a
    // playable note of velocity 0.8, which comes out as 102 because 0.8 * 127 is 101.6.
    tonvik::Note note (std::string time, std::string duration, std::string key = "60",
                       std::optional<std::string> vel = "0.8", std::optional<std::string> channel = std::nullopt)
    {
        tonvik::Note n;
        n.time = std::move (time);
        n.duration = std::move (duration);
        n.key = std::move (key);
        n.vel = std::move (vel);
        n.channel = std::move (channel);
        return n;
    }

    // Times are in ticks: 960 is one beat, so 0.5 s at 120 beats per minute. The velocity is fixed
    // at "0.5", which is why the expected note-ons of these notes carry 64 (63.5 rounded up).
    tonvik::UsedNote used (std::int64_t time, std::int64_t duration, std::int32_t key = 60,
                           std::optional<std::int32_t> channel = std::nullopt)
    {
        tonvik::UsedNote n;
        n.time = time;
        n.duration = duration;
        n.key = key;
        n.channel = channel;
        n.vel = "0.5";
        return n;
    }

    // Point times are in ticks like those of the notes, and values are text from 0 to 1 that scale
    // to 0 to 127. A curve takes effect only when it is passed along with the same notes as are
    // played.
    tonvik::UsedClipCurve controller (std::string channel, std::string number, std::vector<tonvik::UsedPoint> points)
    {
        tonvik::UsedClipCurve c;
        c.expression = "channelController";
        c.channel = std::move (channel);
        c.controller = std::move (number);
        c.points = std::move (points);
        return c;
    }

    // The first number is the user's choice: 1 puts the notes on the drum channel, 2 on channel 0
    // with the program in the second number. With 0 there is no choice, and the last two numbers
    // can hold a guess, where 2 again stands for a program.
    InstrumentChoice drums() { return { 1, 0, 0, 0 }; }
    InstrumentChoice program (std::int32_t p) { return { 2, p, 0, 0 }; }
    InstrumentChoice autoGuess (std::int32_t p) { return { 0, 0, 2, p }; }

    // Status bytes 0x80 to 0x9F are the note-offs and note-ons of all sixteen channels, so this
    // drops the set-up and controller events and keeps the order of the rest.
    std::vector<PlayEvent> notesOnly (const ClipProgramme& p)
    {
        std::vector<PlayEvent> out;
        for (const auto& e : p.events)
            if (e.status >= 0x80 && e.status < 0xA0)
                out.push_back (e);
        return out;
    }

    // The kind is the upper half of the status byte, such as 0x90. The whole byte is kept, so the
    // lower half still tells the channel: 0x99 is a note-on on channel 9.
    std::vector<std::uint8_t> statuses (const ClipProgramme& p, std::uint8_t kind)
    {
        std::vector<std::uint8_t> out;
        for (const auto& e : p.events)
            if ((e.status & 0xF0) == kind)
                out.push_back (e.status);
        return out;
    }

    TEST (ClipProgrammeBuild, NoteCountLimitAndEmptyClip)
    {
        EXPECT_EQ (clipPlaybackNoteLimit(), 200000);

        std::vector<tonvik::UsedNote> notes (200000, used (0, 240));
        // The notes share one pitch and last 240 ticks, so spacing them 240 apart makes them touch
        // without overlapping. If they overlapped they would be joined, and the event count below
        // would fall.
        for (std::size_t i = 0; i < notes.size(); ++i)
            notes[i].time = static_cast<std::int64_t> (i) * 240;
        auto built = buildUsedClipProgramme (notes, 0, "120", {});
        EXPECT_EQ (built.problem, "");
        EXPECT_EQ (built.noteCount, 200000);
        // Two events per note, on and off, plus three that set up the channel.
        EXPECT_EQ (built.events.size(), 400000u + 3u);

        // One note over the limit refuses the clip as a whole instead of cutting it short. The
        // count still reports what the clip holds, so a message can name it.
        notes.push_back (used (0, 240));
        built = buildUsedClipProgramme (notes, 0, "120", {});
        EXPECT_EQ (built.problem, "too many notes");
        EXPECT_EQ (built.noteCount, 200001);
        EXPECT_TRUE (built.events.empty());

        const auto empty = buildClipProgramme ({}, "120", {});
        EXPECT_EQ (empty.problem, "no notes");
        EXPECT_TRUE (empty.events.empty());
    }

    TEST (ClipProgrammeBuild, UnreadableNotesAreCountedAndLeftOut)
    {
        // Each entry breaks a single field: a key must be a whole number from 0 to 127, a channel
        // a whole number up to 15, a duration above zero, a start not negative and a velocity a
        // number no greater than 1.
        const std::vector<tonvik::Note> bad = {
            note ("0", "1", "60.5"),
            note ("0", "1", "128"),
            note ("0", "1", "-1"),
            note ("0", "1", "abc"),
            note ("0", "1", "60", "0.8", "16"),
            note ("0", "1", "60", "0.8", "1.5"),
            note ("0", "0"),
            note ("-1", "1"),
            note ("x", "1"),
            note ("0", "1", "60", "loud"),
            note ("0", "1", "60", "1.5"),
        };
        for (const auto& n : bad)
        {
            // A good note beside the bad one shows that only the bad one is dropped: two events
            // are left, the on and off of key 62, and the clip is no failure.
            const auto built = buildClipProgramme ({ n, note ("2", "1", "62") }, "120", {});
            EXPECT_EQ (built.unreadableNotes, 1) << n.time << " " << n.duration << " key " << n.key;
            EXPECT_EQ (built.problem, "");
            EXPECT_EQ (notesOnly (built).size(), 2u);
        }

        // With nothing playable left, the builder reports a problem and gives no events, not even
        // set-up. The note count still includes the unreadable notes.
        const auto none = buildClipProgramme (bad, "120", {});
        EXPECT_EQ (none.unreadableNotes, static_cast<std::int32_t> (bad.size()));
        EXPECT_EQ (none.noteCount, static_cast<std::int32_t> (bad.size()));
        EXPECT_EQ (none.problem, "no note can be played");
        EXPECT_TRUE (none.events.empty());
    }

    TEST (ClipProgrammeBuild, VelocityAndTempoFallbacks)
    {
        // Starts as the opposite of the expected answer, so the check shows that the builder
        // writes the flag also when the tempo is readable.
        bool defaulted = true;
        auto built = buildClipProgramme ({ note ("1", "1", "60", std::nullopt) }, "90", {}, &defaulted);
        EXPECT_FALSE (defaulted);
        EXPECT_EQ (built.notesWithoutVelocity, 1);
        // At 90 beats per minute a beat lasts 60 / 90 s, so the note runs from beat 1 at 0.667 s
        // to beat 2 at 1.333 s. A missing velocity plays as 64 and is counted, but the note is not
        // unreadable.
        EXPECT_EQ (notesOnly (built).back(), (PlayEvent { 2.0 * 60.0 / 90.0, 0x80, 60, 0 }));
        EXPECT_EQ (notesOnly (built).front(), (PlayEvent { 60.0 / 90.0, 0x90, 60, 64 }));

        // An unreadable tempo falls back to 120, which puts beat 1 at 0.5 s. Velocity 0 is raised
        // to 1, because in MIDI a note-on with velocity 0 means note-off and the note would
        // vanish.
        built = buildClipProgramme ({ note ("1", "1", "60", "0") }, "abc", {}, &defaulted);
        EXPECT_TRUE (defaulted);
        EXPECT_EQ (notesOnly (built).front(), (PlayEvent { 0.5, 0x90, 60, 1 }));
        EXPECT_DOUBLE_EQ (built.lengthSeconds, 1.0);
        EXPECT_EQ (built.loopSeconds, 0.0);
    }

    TEST (ClipProgrammeBuild, OverlapsOfOnePitchJoinAndTouchingNotesStayApart)
    {
        // At 60 beats per minute a beat is a second. The notes cover 0 to 2 and 1 to 3, and one
        // note from 0 to 3 results; without joining, the first note-off at 2 would silence the
        // second note as well.
        const auto joined = buildClipProgramme ({ note ("0", "2"), note ("1", "2") }, "60", {});
        EXPECT_EQ (joined.joinedNotes, 1);
        EXPECT_EQ (notesOnly (joined), (std::vector<PlayEvent> { { 0.0, 0x90, 60, 102 }, { 3.0, 0x80, 60, 0 } }));

        // The later note is given first, so the builder has to sort. At 1.0 s the note-off must
        // come before the note-on, or it would end the note that has just begun.
        const auto apart = buildClipProgramme ({ note ("1", "1", "60", "0.5"), note ("0", "1") }, "60", {});
        EXPECT_EQ (apart.joinedNotes, 0);
        EXPECT_EQ (notesOnly (apart), (std::vector<PlayEvent> {
                                          { 0.0, 0x90, 60, 102 }, { 1.0, 0x80, 60, 0 }, { 1.0, 0x90, 60, 64 }, { 2.0, 0x80, 60, 0 } }));

        // Other pitches or channels never join.
        const auto distinct = buildClipProgramme ({ note ("0", "2"), note ("1", "2", "61"), note ("1", "2", "60", "0.8", "3") }, "60", {});
        EXPECT_EQ (distinct.joinedNotes, 0);
    }

    TEST (ClipProgrammeBuild, SetUpComesFirstAtTimeZero)
    {
        tonvik::UsedExpressions expressions;
        // The expressions bring their own copy of the notes, which has to match the played ones
        // for the curves to be used.
        expressions.notes = { used (0, 960) };
        expressions.curves = { controller ("0", "7", { { 0, "0.5", std::nullopt } }) };
        const auto built = buildUsedClipProgramme ({ used (0, 960) }, 960, "120", program (5), nullptr, &expressions);

        // Order matters among events of the same time. Controllers and pitch bend are reset first
        // so that the curve's own value can follow, the two bank selects precede the program
        // change that makes them take effect, and the note comes last so that its first frame
        // already has the right sound. The volume 0.5 becomes 64.
        const std::vector<PlayEvent> expected = {
            { 0.0, 0xB0, 121, 0 }, { 0.0, 0xE0, 0, 64 }, { 0.0, 0xB0, 0, 0 }, { 0.0, 0xB0, 32, 0 }, { 0.0, 0xC0, 5, 0 },
            { 0.0, 0xB0, 7, 64 }, { 0.0, 0x90, 60, 64 }, { 0.5, 0x80, 60, 0 },
        };
        EXPECT_EQ (built.events, expected);
        EXPECT_EQ (built.problem, "");
        EXPECT_DOUBLE_EQ (built.loopSeconds, 0.5);
    }

    TEST (ClipProgrammeBuild, InstrumentChoiceMovesChannels)
    {
        // Moved to one drum channel, the two notes of key 40 now overlap from tick 480 to 960 and
        // join, though they were on different channels before. Key 50 stays separate, which leaves
        // two note-ons, and one program change serves the merged channel.
        const std::vector<tonvik::UsedNote> twoChannels = { used (0, 960, 40, 1), used (480, 960, 40, 2), used (0, 960, 50, 2) };
        const auto drummed = buildUsedClipProgramme (twoChannels, 0, "120", drums());
        EXPECT_EQ (drummed.joinedNotes, 1);
        EXPECT_EQ (statuses (drummed, 0x90), (std::vector<std::uint8_t> { 0x99, 0x99 }));
        EXPECT_EQ (statuses (drummed, 0xC0), (std::vector<std::uint8_t> { 0xC9 }));

        struct Case
        {
            const char* what;
            std::vector<tonvik::UsedNote> notes;
            InstrumentChoice choice;
            std::vector<std::uint8_t> noteOns;
            std::vector<PlayEvent> programChanges;
        };
        // A guess is weaker than a choice: it applies only where the notes sit on one channel that
        // is not the drum channel 9, and moves them to channel 0. Where it does not apply,
        // channels stay and get program 0.
        const Case cases[] = {
            { "one channel follows the guess", { used (0, 960, 60, 2) }, autoGuess (33), { 0x90 }, { { 0.0, 0xC0, 33, 0 } } },
            { "several channels keep theirs", { used (0, 960, 60, 0), used (0, 960, 62, 1) }, autoGuess (33), { 0x90, 0x91 },
              { { 0.0, 0xC0, 0, 0 }, { 0.0, 0xC1, 0, 0 } } },
            { "the drum channel stays", { used (0, 960, 36, 9) }, autoGuess (33), { 0x99 }, { { 0.0, 0xC9, 0, 0 } } },
            { "a guess of nothing changes nothing", { used (0, 960, 60, 2) }, {}, { 0x92 }, { { 0.0, 0xC2, 0, 0 } } },
            { "a chosen program moves everything", { used (0, 960, 60, 0), used (0, 960, 62, 1) }, program (40), { 0x90, 0x90 },
              { { 0.0, 0xC0, 40, 0 } } },
        };
        for (const auto& c : cases)
        {
            const auto built = buildUsedClipProgramme (c.notes, 0, "120", c.choice);
            EXPECT_EQ (statuses (built, 0x90), c.noteOns) << c.what;
            // Whole events are collected here, since the status byte alone would not show which
            // program was chosen.
            std::vector<PlayEvent> changes;
            for (const auto& e : built.events)
                if ((e.status & 0xF0) == 0xC0)
                    changes.push_back (e);
            EXPECT_EQ (changes, c.programChanges) << c.what;
        }
    }

    TEST (ClipProgrammeBuild, MovedNotesKeepTheControllerStreamOfTheirBusiestChannel)
    {
        tonvik::UsedExpressions expressions;
        // Channel 0 has one note and channel 1 has two, so channel 1 is the busiest and its volume
        // of 1, sent as 127, wins. The 0.2 of channel 0 is counted as silent; if both were sent,
        // the quieter value could override the other.
        expressions.notes = { used (0, 960, 60, 0), used (0, 960, 62, 1), used (960, 960, 64, 1) };
        expressions.curves = { controller ("0", "7", { { 0, "0.2", std::nullopt } }),
                               controller ("1", "7", { { 0, "1", std::nullopt } }) };
        const auto built = buildUsedClipProgramme (expressions.notes, 1920, "120", program (0), nullptr, &expressions);
        EXPECT_EQ (built.silentCurveValues, 1);
        std::vector<PlayEvent> volume;
        for (const auto& e : built.events)
            if (e.status == 0xB0 && e.data1 == 7)
                volume.push_back (e);
        EXPECT_EQ (volume, (std::vector<PlayEvent> { { 0.0, 0xB0, 7, 127 } }));
        EXPECT_EQ (statuses (built, 0xB0).size(), 4u); // reset, two bank selects, volume
    }

    TEST (ClipProgrammeBuild, FollowingNotesToOneChannel)
    {
        std::vector<tonvik::RawMidiEvent> events = {
            { 0, 0xB2, 7, 10 }, { 0, 0xB5, 7, 20 }, { 0, 0xB5, 10, 30 }, { 5, 0xE2, 0, 64 }, { 5, 0xE5, 0, 70 }, { 9, 0xD3, 40, 0 },
        };
        // Indexed by channel, the number of notes each one has. It decides whose stream is kept
        // when two channels send the same kind of message.
        std::array<std::int32_t, 16> notes {};
        notes[2] = 4;
        notes[5] = 4; // a tie: the lower channel wins
        // Channels 2 and 5 both send controller 7 and pitch bend, so the two events of channel 5
        // are dropped. Its controller 10 has no rival and stays, as does the pressure of channel
        // 3, which has no notes at all. Survivors are rewritten in place to channel 9.
        const auto dropped = followNotesToChannel (events, notes, 9);
        EXPECT_EQ (dropped, 2);
        EXPECT_EQ (events, (std::vector<tonvik::RawMidiEvent> {
                               { 0, 0xB9, 7, 10 }, { 0, 0xB9, 10, 30 }, { 5, 0xE9, 0, 64 }, { 9, 0xD9, 40, 0 } }));
    }

    TEST (ClipProgrammeBuild, UsedClipLengthAndExpressions)
    {
        tonvik::UsedExpressions expressions;
        expressions.notes = { used (0, 960), used (960, 960) };
        expressions.notes[0].expressions = { { "timbre", std::nullopt, { { 0, "0.5", std::nullopt } } } };
        expressions.curves = { controller ("0", "1", { { 0, "0.5", std::nullopt }, { 5000, "0.7", std::nullopt } }),
                               controller ("0", "1", { { 0, "nonsense", std::nullopt } }) };
        // The notes end at tick 1920, after 1 s, but the clip is 3840 ticks long, so both length
        // and loop are 2 s.
        const auto built = buildUsedClipProgramme ({ used (0, 960), used (960, 960) }, 3840, "120", {}, nullptr, &expressions);
        EXPECT_DOUBLE_EQ (built.loopSeconds, 2.0);
        EXPECT_DOUBLE_EQ (built.lengthSeconds, 2.0);
        EXPECT_EQ (built.notesWithoutExpressions, 1);
        EXPECT_EQ (built.silentCurveValues, 2); // a point past the end and a value that is no number

        // Expressions of other notes than the ones played are ignored as a whole.
        expressions.notes.pop_back();
        const auto ignored = buildUsedClipProgramme ({ used (0, 960), used (960, 960) }, 3840, "120", {}, nullptr, &expressions);
        EXPECT_EQ (ignored.notesWithoutExpressions, 0);
        EXPECT_EQ (ignored.silentCurveValues, 0);
        // A pitch bend reset is part of the set-up only when expressions are used, so its absence
        // shows that they were ignored from the start.
        EXPECT_TRUE (statuses (ignored, 0xE0).empty());
    }

    TEST (ClipProgrammeBuild, TempoMapPlacesNotesAndTheLoop)
    {
        // Tempo is 120 up to beat 2 and 60 from there. Beat 3 falls at 2 * 0.5 + 1 * 1.0 = 2.0 s,
        // and beat 4, the end of both note and loop, at 3.0 s.
        const tonvik::TempoMap map (120.0, { tempoAt ("2", "60") });
        bool defaulted = true;
        // The map places the events even though the tempo text is unreadable, yet the flag still
        // reports that the text was replaced by a default.
        const auto built = buildUsedClipProgramme ({ used (3 * 960, 960) }, 4 * 960, "nonsense", {}, &defaulted, nullptr, &map);
        EXPECT_TRUE (defaulted);
        EXPECT_EQ (notesOnly (built), (std::vector<PlayEvent> { { 2.0, 0x90, 60, 64 }, { 3.0, 0x80, 60, 0 } }));
        EXPECT_DOUBLE_EQ (built.loopSeconds, 3.0);
    }
} // namespace
} // namespace tonvikAudio
