/*
 * Checks how an instrument is derived from three sources: track names, the notes used, and the
 * events of an arrangement's tracks. Names give a kind and a program, or a single drum key for a
 * one-shot. Notes are consulted only where a choice is still empty, and each arrangement track is
 * judged by the channels and program changes its sounding notes depend on. The tests are tables of
 * input and expected result, so a new rule is best pinned down by a new row.
 */
#include "Audio/Midi/InstrumentGuess.h"

#include <gtest/gtest.h>

namespace tonvikAudio
{
namespace
{
    // Kind 1 is drums and comes with program 0. Kind 2 carries a program counted from 0, and kind
    // 0 means the names said nothing.
    constexpr std::int32_t drumsKind = 1;

    TEST (InstrumentGuess, NamesGiveDrumsOrAProgram)
    {
        struct Case
        {
            const char* first;
            const char* second;
            std::int32_t kind;
            std::int32_t program;
        };
        // Several rows guard the order of the rules: "Bass Drum" is drums although it contains a
        // bass word, "Taiko Ensemble" goes by the taiko, and "Orchestral Brass" is brass rather
        // than orchestra. "FX Re" shows that a cut-off word is not completed to "FX Return".
        const Case cases[] = {
            { "Kick 01", "", drumsKind, 0 },
            { "Snare", "", drumsKind, 0 },
            { "Bass Drum", "", drumsKind, 0 },
            { "OpenHH", "", drumsKind, 0 },
            { "Battery 4", "", drumsKind, 0 },
            { "Taiko Ensemble", "", 2, 116 },
            { "Bassline", "", 2, 33 },
            { "Sub Bass", "", 2, 38 },
            { "TB-303", "", 2, 39 },
            { "Slap Bass", "", 2, 36 },
            { "Piano", "", 2, 0 },
            { "E-Piano", "", 2, 4 },
            { "Bright Piano", "", 2, 1 },
            { "Rock Organ", "", 2, 18 },
            { "Distorted Guitar", "", 2, 30 },
            { "Strings Pizz", "", 2, 45 },
            { "Orchestra", "", 2, 48 },
            { "Orchestral Brass", "", 2, 61 },
            { "Synth Brass", "", 2, 62 },
            { "Tenor Sax", "", 2, 66 },
            { "Synth Lead", "", 2, 80 },
            { "Saw Lead", "", 2, 81 },
            { "Warm Pad", "", 2, 89 },
            { "Noise Sweep", "", 2, 122 },
            { "FX Return", "", 2, 103 },
            { "FX Re", "", 0, 0 },
            { "Track 1", "Violins", 2, 40 },
            { "Lead", "Piano", 2, 0 },   // an instrument word in either name beats a role word
            { "Audio 3", "", 0, 0 },
        };
        for (const auto& c : cases)
        {
            const auto guess = instrumentFromNames (c.first, c.second);
            EXPECT_EQ (guess.kind, c.kind) << c.first << " / " << c.second;
            EXPECT_EQ (guess.program, c.program) << c.first << " / " << c.second;
            EXPECT_EQ (guess.autoKind, 0);
        }
    }

    TEST (InstrumentGuess, DrumNoteOfAOneShotName)
    {
        struct Case
        {
            const char* name;
            std::optional<std::int32_t> key;
        };
        // A name must point to one drum. "Kick Kicks" names the same one twice and gives 36, while
        // "HH Kick" names two and gives no key. "Open" or "offene" moves the hi-hat from 42 to 46.
        const Case cases[] = {
            { "Open HH", 46 },
            { "HiHat Closed", 42 },
            { "Kick + Snare", std::nullopt },
            { "Kick Kicks", 36 },
            { "Perc 3", std::nullopt },
            { "Snare", 38 },
            { "offene Hats", 46 },
            { "HH Kick", std::nullopt },
            { "Clap_02", 39 },
            { "Kick808", std::nullopt }, // one run of letters and digits is one word
        };
        for (const auto& c : cases)
            EXPECT_EQ (drumKeyFromName (c.name), c.key) << c.name;
    }

    TEST (InstrumentGuess, DrumsFromNotesOnlyForAChoiceThatSaysNothing)
    {
        std::vector<tonvik::UsedNote> drumChannel;
        // Eight notes on channel 9, counted from 0, alternating between keys 36 and 38.
        for (int i = 0; i < 8; ++i)
            drumChannel.push_back ({ i * 480, 36 + (i % 2) * 2, 240, 9, "0.8", std::nullopt, {} });

        // Only the choice with nothing set turns into drums. The next two have one of their pairs
        // filled in, and come back unchanged although the same notes are passed.
        EXPECT_EQ (withDrumsFromNotes ({}, drumChannel), (InstrumentChoice { 0, 0, 1, 0 }));
        EXPECT_EQ (withDrumsFromNotes ({ 0, 0, 2, 40 }, drumChannel), (InstrumentChoice { 0, 0, 2, 40 }));
        EXPECT_EQ (withDrumsFromNotes ({ 2, 5, 0, 0 }, drumChannel), (InstrumentChoice { 2, 5, 0, 0 }));

        const std::vector<tonvik::UsedNote> melody = { { 0, 60, 480, 0, "0.8", std::nullopt, {} },
                                                       { 480, 64, 480, 0, "0.8", std::nullopt, {} } };
        EXPECT_EQ (withDrumsFromNotes ({}, melody), InstrumentChoice {});
    }

    TEST (InstrumentGuess, AutoInstrumentOfEachArrangementTrack)
    {
        const auto track = [] (std::vector<PlayEvent> events)
        {
            ArrangementTrackProgramme t;
            t.programme.events = std::move (events);
            return t;
        };
        ArrangementProgramme arrangement;
        // The low four bits of the status are the channel. The third track changes its program on
        // one channel and the fourth plays on two channels, so neither has a single instrument. In
        // the sixth, the note-on of channel 1 has velocity 0, which is a note-off, so that channel
        // and its program 33 do not count and program 5 remains.
        arrangement.tracks = {
            track ({}),
            track ({ { 0, 0xC0, 33, 0 }, { 0, 0x90, 40, 100 } }),
            track ({ { 0, 0xC0, 0, 0 }, { 0, 0xC0, 33, 0 }, { 0, 0x90, 40, 100 } }),
            track ({ { 0, 0x90, 40, 100 }, { 0, 0x91, 40, 100 } }),
            track ({ { 0, 0xC9, 0, 0 }, { 0, 0x99, 36, 100 } }),
            track ({ { 0, 0xC0, 5, 0 }, { 0, 0xC1, 33, 0 }, { 0, 0x91, 40, 0 }, { 0, 0x90, 60, 90 } }),
            track ({ { 0, 0x90, 60, 90 } }),
        };
        // The first number is 0 for no statement, 1 for one program (given second), 2 for the drum
        // channel and 3 for a mixture. A note without a program change, as in the last track,
        // stays at 0.
        const std::vector<ArrangementAutoInstrument> expected = {
            { 0, 0 }, { 1, 33 }, { 3, 0 }, { 3, 0 }, { 2, 0 }, { 1, 5 }, { 0, 0 },
        };
        EXPECT_EQ (arrangementAutoInstruments (arrangement), expected);
    }
} // namespace
} // namespace tonvikAudio
