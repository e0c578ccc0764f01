/*
 * Builds small arrangements in memory, runs them through `buildArrangementProgramme` and checks
 * the note events, audio sections and counters that come back. The helpers below stack up: notes
 * go into clips, clips into tracks, tracks into an input whose tempo is 120 unless stated, so one
 * beat lasts 0.5 s and expected times can be worked out by hand. The tests share no state; some
 * change their own input and build it again. Clips that cannot be placed or played are expected to
 * show up in counters, per track and in total, while the track itself keeps its place in the
 * result.
 */
#include "Audio/Arrangement/ArrangementProgrammeBuild.h"
#include "Audio/Players/ClipProgrammeBuild.h"
#include "Audio/TempoFixtures.h"

#include <gtest/gtest.h>

#include <limits>

namespace tonvikAudio
{
namespace
{
    // Time and duration are ticks, 960 to the beat, so the default duration lasts 0.5 s at 120
    // bpm. The velocity "0.5" comes out as 64 in the expected events.
    tonvik::UsedNote used (std::int64_t time, std::int32_t key = 60, std::int64_t duration = 960)
    {
        return { time, key, duration, std::nullopt, "0.5", std::nullopt, {} };
    }

    // Position and unit are optional strings, so a test can pass a missing value as well as one
    // that does not parse. Taking the notes by value lets the budget test move millions of them in
    // without a copy.
    ArrangementClipInput noteClip (std::optional<std::string> time, std::vector<tonvik::UsedNote> notes,
                                   std::optional<std::string> unit = "beats")
    {
        ArrangementClipInput clip;
        clip.time = std::move (time);
        clip.timeUnit = std::move (unit);
        clip.notes = std::move (notes);
        return clip;
    }

    tonvik::Content audioContent (std::string seconds)
    {
        tonvik::Content content;
        content.kind = tonvik::ContentKind::audio;
        content.audioPath = "/samples/loop.wav";
        content.audioDuration = std::move (seconds);
        return content;
    }

    /** Seconds of audio played as they are. */
    tonvik::Clip plainAudio (std::string duration)
    {
        // The content is 100 s long, well over the durations the tests ask for, so the clip's own
        // duration decides where the audio ends. With both units in seconds the audio does not
        // follow the beat.
        tonvik::Clip clip;
        clip.timeUnit = "seconds";
        clip.contentTimeUnit = "seconds";
        clip.duration = std::move (duration);
        clip.contents = { audioContent ("100") };
        return clip;
    }

    /** `timeline` seconds of clip that play `source` seconds of audio. */
    tonvik::Clip stretchedAudio (double timeline, double source)
    {
        // The two warp markers pair a clip time with a time in the audio, the clip time first.
        // `stretchedAudio (4, 1)` maps clip second 4 to audio second 1, which plays the sample at
        // a quarter of its speed.
        auto clip = plainAudio (std::to_string (timeline));
        auto& content = clip.contents.front();
        content.warpTimeUnit = "seconds";
        content.warpContentTimeUnit = "seconds";
        content.warps = { { "0", "0" }, { std::to_string (timeline), std::to_string (source) } };
        return clip;
    }

    /** A beats clip stretched over its whole sample: its position is a guess. */
    tonvik::Clip guessedAudio()
    {
        // No warp markers are set, so nothing ties beats to seconds of audio. The numbers are
        // chosen to fit at 120 bpm: 4 beats last 2 s, exactly the length of the sample.
        tonvik::Clip clip;
        clip.timeUnit = "beats";
        clip.contentTimeUnit = "beats";
        clip.duration = "4";
        clip.contents = { audioContent ("2") };
        return clip;
    }

    /** Warp markers announced but fewer than two: which audio sounds is not known. */
    tonvik::Clip unknownAudio()
    {
        auto clip = plainAudio ("2");
        clip.contents.front().warpTimeUnit = "seconds";
        clip.contents.front().warpContentTimeUnit = "seconds";
        return clip;
    }

    // The position on the timeline is in beats whatever unit the clip itself uses: a clip measured
    // in seconds and placed at "4" starts 2 s in at 120 bpm. `sample` is the identifier expected
    // back in the section.
    ArrangementClipInput audioClip (tonvik::Clip clip, std::string time = "0", std::string sample = "0")
    {
        ArrangementClipInput input;
        input.time = std::move (time);
        input.timeUnit = "beats";
        input.isAudio = true;
        input.clip = std::move (clip);
        input.sample = std::move (sample);
        return input;
    }

    ArrangementTrackInput trackOf (std::string name, std::vector<ArrangementClipInput> clips, InstrumentChoice choice = {})
    {
        ArrangementTrackInput track;
        track.name = std::move (name);
        track.instrument = choice;
        track.clips = std::move (clips);
        return track;
    }

    // The fields for a changing tempo are left at their defaults here; tests that need a tempo map
    // set them on the returned input.
    ArrangementInput inputOf (std::vector<ArrangementTrackInput> tracks, std::string tempo = "120")
    {
        ArrangementInput input;
        input.tracks = std::move (tracks);
        input.tempo = std::move (tempo);
        return input;
    }

    // Masking with 0xF0 drops the channel, so note-ons of any channel are kept, in programme
    // order. Other events, such as note-offs, are left out and the expected lists stay short.
    std::vector<PlayEvent> noteOns (const ClipProgramme& p)
    {
        std::vector<PlayEvent> out;
        for (const auto& e : p.events)
            if ((e.status & 0xF0) == 0x90)
                out.push_back (e);
        return out;
    }

    TEST (ArrangementProgrammeBuild, ClipsArePlacedByTheirPositions)
    {
        // Only the first two clips can be placed: beat 4 is 2 s and the second clip is already
        // given as 1.5 s. The other five fail on a missing position, an unknown unit, a negative
        // value, text that is no number and a missing unit. Each has its own key, so a clip placed
        // by mistake would be recognisable in the events.
        const auto built = buildArrangementProgramme (inputOf ({ trackOf ("Keys", {
            noteClip ("4", { used (0) }),
            noteClip ("1.5", { used (0, 62) }, "seconds"),
            noteClip (std::nullopt, { used (0, 63) }),
            noteClip ("1", { used (0, 64) }, "bars"),
            noteClip ("-1", { used (0, 65) }),
            noteClip ("abc", { used (0, 66) }, "seconds"),
            noteClip ("0", { used (0, 67) }, std::nullopt),
        }) }));

        // Stops the test if the count is wrong, since the next line indexes into the vector.
        ASSERT_EQ (built.tracks.size(), 1u);
        const auto& track = built.tracks[0];
        EXPECT_EQ (track.name, "Keys");
        // The events come in time order, not clip order: the clip at 1.5 s was listed second but
        // plays first.
        EXPECT_EQ (noteOns (track.programme), (std::vector<PlayEvent> { { 1.5, 0x90, 62, 64 }, { 2.0, 0x90, 60, 64 } }));
        EXPECT_EQ (track.unreadablePositions, 5);
        EXPECT_EQ (built.unreadablePositions, 5);
        EXPECT_DOUBLE_EQ (track.programme.loopSeconds, 2.5); // up to the end of the latest note
        EXPECT_FALSE (built.tempoDefaulted);
        EXPECT_FALSE (built.overBudget);
    }

    TEST (ArrangementProgrammeBuild, WhatDoesNotSoundIsCountedPerTrackAndInTotal)
    {
        // Both "false" and "0" switch a clip off. Such a clip is left out on purpose, so it adds
        // to no counter.
        auto off = noteClip ("0", { used (0, 70) });
        off.enable = "false";
        auto offToo = noteClip ("0", { used (0, 71) });
        offToo.enable = "0";
        // The note's time still fits in 64 bits on its own. Moving it by the clip's position, beat
        // 1 or 960 ticks, would pass the largest value, so the clip counts as an unreadable
        // position and not as an unknown note.
        const auto overflow = noteClip ("1", { used (std::numeric_limits<std::int64_t>::max() - 10, 72) });

        // A track that does not sound still gets its entry, with its name but without events or
        // counts, so result indexes keep matching input indexes.
        auto silent = trackOf ("Left out", { noteClip ("0", { used (0) }) });
        silent.sounds = false;

        const auto built = buildArrangementProgramme (inputOf ({
            trackOf ("A", { off, offToo, noteClip ("0", {}), overflow, noteClip ("2", { used (0, 60), used (0, 200) }) }),
            silent,
            trackOf ("Empty", { noteClip ("0", {}) }),
            trackOf ("Nothing readable", { noteClip ("0", { used (0, 300) }) }),
        }));

        ASSERT_EQ (built.tracks.size(), 4u);
        const auto& a = built.tracks[0];
        // Of the five clips only the one at beat 2 yields a note, at 1 s. Its second note has key
        // 200, above the MIDI maximum of 127, and is dropped without taking the good note with it.
        EXPECT_EQ (noteOns (a.programme), (std::vector<PlayEvent> { { 1.0, 0x90, 60, 64 } }));
        EXPECT_EQ (a.unreadablePositions, 1);
        EXPECT_EQ (a.unknownNotes, 2); // the empty clip and the note of key 200
        // The overflowing clip left the timeline as it was: the loop ends with the last note.
        EXPECT_DOUBLE_EQ (a.programme.loopSeconds, 1.5);

        EXPECT_EQ (built.tracks[1].name, "Left out");
        EXPECT_TRUE (built.tracks[1].programme.events.empty());
        EXPECT_EQ (built.tracks[1].unknownNotes, 0);
        EXPECT_EQ (built.tracks[2].unknownNotes, 1);
        EXPECT_TRUE (built.tracks[2].programme.events.empty());
        EXPECT_EQ (built.tracks[3].unknownNotes, 1);
        // Key 300 was the only note, so the track ends up with a problem text as well as a count.
        EXPECT_EQ (built.tracks[3].programme.problem, "no note can be played");

        EXPECT_EQ (built.unreadablePositions, 1);
        // Adds up the tracks: 2 from "A", 0 from "Left out", 1 from "Empty" and 1 from "Nothing
        // readable".
        EXPECT_EQ (built.unknownNotes, 4);
    }

    TEST (ArrangementProgrammeBuild, TrackTooLargeForOneProgrammeIsCountedAsUnknownNotes)
    {
        std::vector<tonvik::UsedNote> many;
        many.reserve (static_cast<std::size_t> (clipPlaybackNoteLimit()) + 1);
        // The `<=` makes one note more than the limit. Notes start 10 ticks apart and last 5, so
        // they never overlap on their shared key and the number of notes is the only thing wrong
        // with them.
        for (std::int64_t i = 0; i <= clipPlaybackNoteLimit(); ++i)
            many.push_back (used (i * 10, 60, 5));
        const auto built = buildArrangementProgramme (inputOf ({ trackOf ("Huge", { noteClip ("0", std::move (many)) }) }));
        EXPECT_EQ (built.tracks[0].programme.problem, "too many notes");
        // The refused track adds a single count, not one for each note in it.
        EXPECT_EQ (built.tracks[0].unknownNotes, 1);
        EXPECT_EQ (built.unknownNotes, 1);
    }

    TEST (ArrangementProgrammeBuild, OneShotDrumTrackPlaysTheDrumOfItsName)
    {
        // The first and third fields are the ones varied here: a drum kind set in either is enough
        // for the name to matter, as the first two cases show.
        const InstrumentChoice drums { 1, 0, 0, 0 };
        const InstrumentChoice guessedDrums { 0, 0, 1, 0 };
        const InstrumentChoice piano { 2, 0, 0, 0 };
        struct Case
        {
            const char* name;
            InstrumentChoice choice;
            std::vector<tonvik::UsedNote> notes;
            std::vector<std::uint8_t> keys;
        };
        // Key 60 becomes 38, the General MIDI snare, only when the track is drums, its name means
        // one particular drum and its notes all use the same key. A second key, 61, suggests the
        // keys already choose between sounds, so both stay. "Drums" names no single drum, and a
        // piano or an unset choice leaves the keys alone even on a track called "Snare".
        const Case cases[] = {
            { "Snare", drums, { used (0), used (960) }, { 38, 38 } },
            { "Snare", guessedDrums, { used (0) }, { 38 } },
            { "Snare", drums, { used (0), used (960, 61) }, { 60, 61 } },
            { "Snare", piano, { used (0) }, { 60 } },
            { "Snare", {}, { used (0) }, { 60 } },
            { "Drums", drums, { used (0) }, { 60 } },
        };
        for (const auto& c : cases)
        {
            const auto built = buildArrangementProgramme (inputOf ({ trackOf (c.name, { noteClip ("0", c.notes) }, c.choice) }));
            std::vector<std::uint8_t> keys;
            for (const auto& e : noteOns (built.tracks[0].programme))
                keys.push_back (e.data1);
            EXPECT_EQ (keys, c.keys) << c.name << " with kind " << c.choice.kind << "/" << c.choice.autoKind;
        }
    }

    TEST (ArrangementProgrammeBuild, AudioSectionsAtOneTempo)
    {
        // One track for each outcome: audio placed normally, audio stretched, audio with doubtful
        // timing and audio that cannot be used. In the second track the factors are 5, 4 and 1/4.
        // Four times slower and four times faster are still accepted, five times slower is not.
        auto input = inputOf ({
            trackOf ("Loop", { audioClip (plainAudio ("2"), "4", "3") }),
            trackOf ("Stretched", { audioClip (stretchedAudio (5, 1)), audioClip (stretchedAudio (4, 1)), audioClip (stretchedAudio (1, 4)) }),
            trackOf ("Unsure", { audioClip (guessedAudio()), audioClip (unknownAudio()) }),
            trackOf ("Missing", { audioClip (plainAudio ("2"), "0", ""), audioClip (plainAudio ("-1")) }),
        });
        // Set on the first track only, so just its section may have the last field true.
        input.tracks[0].clips.front().clip.contents.front().audioAlgorithm = "repitch";
        const auto built = buildArrangementProgramme (input);

        // Seven clips go in besides the guessed one, and four sections come out. The sections of
        // all tracks share one list, in track order, and carry the track index as their first
        // field.
        ASSERT_EQ (built.audioSections.size(), 4u);
        // Beat 4 is 2 s, and the clip adds 2 s of audio at normal speed: 2 to 4 s on the timeline,
        // 0 to 2 s in the sample.
        EXPECT_EQ (built.audioSections[0], (ArrangementAudioSection { 0, 2.0, 4.0, 0.0, 2.0, "3", true }));
        EXPECT_EQ (built.audioSections[1], (ArrangementAudioSection { 1, 0.0, 4.0, 0.0, 1.0, "0", false }));
        EXPECT_EQ (built.audioSections[2], (ArrangementAudioSection { 1, 0.0, 1.0, 0.0, 4.0, "0", false }));
        EXPECT_EQ (built.audioSections[3], (ArrangementAudioSection { 2, 0.0, 2.0, 0.0, 2.0, "0", false }));

        EXPECT_EQ (built.tracks[1].audioStretchedTooFar, 1);
        // A guessed position is a remark, not a refusal: this clip is counted and also appears as
        // the last section. The clip with unknown timing is counted and yields no section.
        EXPECT_EQ (built.tracks[2].audioGuessedPosition, 1);
        EXPECT_EQ (built.tracks[2].audioUnknownTiming, 1);
        EXPECT_EQ (built.tracks[3].audioMissing, 2);
        EXPECT_EQ (built.audioStretchedTooFar, 1);
        EXPECT_EQ (built.audioGuessedPosition, 1);
        EXPECT_EQ (built.audioUnknownTiming, 1);
        EXPECT_EQ (built.audioMissing, 2);
        for (const auto& track : built.tracks)
            EXPECT_TRUE (track.programme.events.empty()) << track.name;
    }

    TEST (ArrangementProgrammeBuild, AudioInsideAnOuterClipKeepsItsOffset)
    {
        // The inner clip starts one beat into the outer one. Outer beat 8 is 4 s and the inner
        // beat adds 0.5 s, so audio starts at 4.5 s; its 2 beats last 1 s and end at 5.5 s. The
        // content is in seconds, so that 1 s of timeline plays 1 s of sample.
        tonvik::Clip inner;
        inner.timeUnit = "beats";
        inner.time = "1";
        inner.duration = "2";
        inner.contentTimeUnit = "seconds";
        inner.contents = { audioContent ("10") };
        tonvik::Clip outer;
        outer.timeUnit = "beats";
        outer.time = "8";
        outer.duration = "4";
        outer.innerClips = { inner };

        const auto built = buildArrangementProgramme (inputOf ({ trackOf ("Loop", { audioClip (outer, "8") }) }));
        ASSERT_EQ (built.audioSections.size(), 1u);
        EXPECT_EQ (built.audioSections[0], (ArrangementAudioSection { 0, 4.5, 5.5, 0.0, 1.0, "0", false }));
    }

    TEST (ArrangementProgrammeBuild, AudioWhileTheTempoChanges)
    {
        auto input = inputOf ({ trackOf ("Loop", { audioClip (guessedAudio(), "2") }) });
        // The tempo is declared to vary while the map is not yet marked valid, which is the state
        // the first build checks.
        input.tempoVaries = true;
        input.tempoChanges = { tempoAt ("4", "60") };

        // Without a usable map the audio cannot be placed.
        auto built = buildArrangementProgramme (input);
        EXPECT_EQ (built.audioDuringTempoChanges, 1);
        EXPECT_EQ (built.tracks[0].audioDuringTempoChanges, 1);
        EXPECT_TRUE (built.audioSections.empty());

        // On the map, beats 2 to 6 span 1 s at 120 and 2 s at 60.
        input.tempoMapValid = true;
        built = buildArrangementProgramme (input);
        EXPECT_EQ (built.audioDuringTempoChanges, 0);
        // Counted once for the clip, although the tempo change at beat 4 cuts its audio into two
        // sections.
        EXPECT_EQ (built.audioGuessedPosition, 1);
        ASSERT_EQ (built.audioSections.size(), 2u);
        EXPECT_DOUBLE_EQ (built.audioSections[0].start, 1.0);
        EXPECT_DOUBLE_EQ (built.audioSections[0].end, 2.0);
        EXPECT_DOUBLE_EQ (built.audioSections[1].start, 2.0);
        EXPECT_DOUBLE_EQ (built.audioSections[1].end, 4.0);
        EXPECT_DOUBLE_EQ (built.audioSections[0].sourceStart, 0.0);
        // The 2 s of sample are spread evenly over the 4 beats, so the cut, two beats in, falls at
        // 1 s of the sample. The second piece takes 2 s to play the remaining second, at half
        // speed.
        EXPECT_DOUBLE_EQ (built.audioSections[0].sourceEnd, 1.0);
        EXPECT_DOUBLE_EQ (built.audioSections[1].sourceEnd, 2.0);

        // A map is never used with an unreadable tempo: 120 and the flag.
        input.tempo = "fast";
        // The added note shows that only the audio is given up: beat 1 still plays at 0.5 s, by
        // the default of 120.
        input.tracks[0].clips.push_back (noteClip ("1", { used (0) }));
        built = buildArrangementProgramme (input);
        EXPECT_TRUE (built.tempoDefaulted);
        EXPECT_EQ (built.audioDuringTempoChanges, 1);
        EXPECT_EQ (noteOns (built.tracks[0].programme), (std::vector<PlayEvent> { { 0.5, 0x90, 60, 64 } }));
    }

    TEST (ArrangementProgrammeBuild, NotesFollowTheTempoMap)
    {
        // Ticks inside a clip are beats too: the second note lies 2 beats after beat 2, right on
        // the tempo change. The clip placed in seconds must come out at 3 s again after its
        // position has been turned into beats and back.
        auto input = inputOf ({ trackOf ("Keys", { noteClip ("2", { used (0), used (2 * 960) }),
                                                    noteClip ("3", { used (0, 62) }, "seconds") }) });
        input.tempoVaries = true;
        input.tempoMapValid = true;
        input.tempoChanges = { tempoAt ("4", "60") };
        const auto built = buildArrangementProgramme (input);
        // Beat 2 is 1 s; beat 4 is 2 s; 3 s is beat 5.
        EXPECT_EQ (noteOns (built.tracks[0].programme),
                   (std::vector<PlayEvent> { { 1.0, 0x90, 60, 64 }, { 2.0, 0x90, 60, 64 }, { 3.0, 0x90, 62, 64 } }));
    }

    TEST (ArrangementProgrammeBuild, ArrangementBeyondTheEventBudgetPlaysNothing)
    {
        // 2^23 + 1 notes are estimated at 2^24 + 2 events. Moved all the way in: each copy
        // of them would cost more than a gigabyte.
        std::vector<tonvik::UsedNote> huge (static_cast<std::size_t> (arrangementEventBudget / 2 + 1), used (0, 60, 1));
        // Filled by hand instead of through `trackOf`, because the elements of an initializer list
        // are const and can only be copied out of it. The second clip has no position and would be
        // counted if it were ever reached.
        ArrangementTrackInput hugeTrack;
        hugeTrack.name = "Huge";
        hugeTrack.clips.push_back (noteClip ("0", std::move (huge)));
        hugeTrack.clips.push_back (noteClip (std::nullopt, {}));

        // "Before" holds a playable note, an unreadable position and an audio clip, so the checks
        // can tell what survives from work already done when the budget runs out.
        ArrangementInput input = inputOf ({
            trackOf ("Before", { noteClip ("0", { used (0) }), noteClip (std::nullopt, {}), audioClip (plainAudio ("2")) }),
            trackOf ("After", { noteClip ("0", { used (0) }), noteClip (std::nullopt, {}) }),
        });
        // Goes between the two small tracks, so that one is handled before the budget is exceeded
        // and one would come after it.
        input.tracks.insert (input.tracks.begin() + 1, std::move (hugeTrack));
        const auto built = buildArrangementProgramme (input);

        EXPECT_TRUE (built.overBudget);
        EXPECT_TRUE (built.audioSections.empty());
        ASSERT_EQ (built.tracks.size(), 3u);
        // The problem applies to the whole arrangement: "Before" and "After" would fit on their
        // own, yet they lose their events as well.
        for (const auto& track : built.tracks)
        {
            EXPECT_EQ (track.programme.problem, "memory_budget") << track.name;
            EXPECT_TRUE (track.programme.events.empty()) << track.name;
            EXPECT_EQ (track.programme.noteCount, 0) << track.name;
        }
        // What was counted before the budget ran out stays; nothing after it is read.
        EXPECT_EQ (built.tracks[0].unreadablePositions, 1);
        EXPECT_EQ (built.tracks[1].unreadablePositions, 0);
        EXPECT_EQ (built.tracks[2].unreadablePositions, 0);
        EXPECT_EQ (built.unreadablePositions, 1);
        EXPECT_EQ (built.tracks[2].name, "After");
    }
} // namespace
} // namespace tonvikAudio
