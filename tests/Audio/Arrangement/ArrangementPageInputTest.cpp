/*
 * Checks how page rows become the input for playback and how saved track settings travel both ways
 * between the database and the mixer controls. The first test feeds one fixed model through
 * arrangementPlayInput and compares tracks and clips by position. The SavedControls tests share a
 * database that SetUp opens as writer; rows go in through save, and loadArrangementControls then
 * lays them over the lane defaults. The remaining test covers the opposite direction, from a
 * control to the row worth saving.
 */
#include "Audio/Arrangement/ArrangementPageInput.h"
#include "Library/Writing/UserTrackSettings.h"
#include "Support/TestSupport.h"
#include "ViewModel/PageRows.h"

#include <gtest/gtest.h>

#include <map>

namespace tonvikAudio
{
namespace
{
    using namespace tonvik::test;

    /** Lanes Keys, Drums, Bass; Keys holds a clip with notes and an analysed silent one,
        Drums a switched-off clip with expressions and a clip that only has a curve, Bass a
        clip whose notes are not known. */
    ProjectViewModel pageModel()
    {
        // The rows are completed first and handed to the model in one setRows call at the end, so
        // the lanes and clips are built from the same set.
        auto rows = pageRows();
        rows.tracks = { track (1, "Keys", 0), track (2, "Drums", 1), track (3, "Bass", 2) };

        auto verse = midiClip (1, 1, "4", 1920);
        verse.name = "Verse";
        // An empty note list that is known to be empty. Clip 5 below has no value at all, and the
        // two must lead to different results: clip 2 is dropped, clip 5 is kept.
        const auto silent = midiClip (2, 1, "8", 960, {});

        auto expressive = midiClip (3, 2, "0", 960, quarterNotes ({ 64 }));
        expressive.disabled = true;
        // The same single key as the clip's plain notes, now with a pitch bend, so the test can
        // tell from the expression which of the two lists was used.
        auto bent = quarterNotes ({ 64 });
        bent[0].expressions = { { "pitchBend", std::nullopt, { { 0, "0.5", std::nullopt } } } };
        expressive.usedExpressions = tonvik::Value<tonvik::UsedExpressions>::of ({ bent, {} }, tonvik::Origin::computed);

        auto curveOnly = midiClip (4, 2, "6", 960, {});
        // No notes, one curve: the clip has to survive on its curve alone.
        tonvik::UsedExpressions curve;
        curve.curves = { { "channelController", "0", "7", std::nullopt, std::nullopt, { { 0, "1", std::nullopt } } } };
        curveOnly.usedExpressions = tonvik::Value<tonvik::UsedExpressions>::of (curve, tonvik::Origin::computed);

        auto unknown = midiClip (5, 3, "0", 960);
        unknown.usedNotes = tonvik::Value<std::vector<tonvik::UsedNote>>::none ("nicht gerechnet");

        rows.arrClips = { verse, silent, expressive, curveOnly, unknown };
        ProjectViewModel model;
        model.setRows (rows);
        return model;
    }

    TEST (ArrangementPageInput, TracksAndClipsFromThePage)
    {
        const auto model = pageModel();
        ASSERT_EQ (model.arrangement().lanes.size(), 3u);
        // The first value is the kind: 0 automatic, 1 drums, 2 a program whose number is the
        // second value. The last two carry the automatic guess, so { 0, 0, 2, 33 } is automatic
        // with program 33 guessed.
        const InstrumentChoice drums { 1, 0, 0, 0 };
        const auto input = arrangementPlayInput (model, { { 0, 0, 2, 33 }, drums }, "128", true,
                                                 { { "0", "tempo", "128", "jump", 0, 0, "" } }, true);

        EXPECT_EQ (input.tempo, "128");
        EXPECT_TRUE (input.tempoVaries);
        EXPECT_EQ (input.tempoChanges.size(), 1u);
        EXPECT_TRUE (input.tempoMapValid);

        ASSERT_EQ (input.tracks.size(), 3u);
        EXPECT_EQ (input.tracks[0].name, "Keys");
        EXPECT_EQ (input.tracks[0].instrument, (InstrumentChoice { 0, 0, 2, 33 }));
        EXPECT_EQ (input.tracks[1].instrument, drums);
        EXPECT_EQ (input.tracks[2].instrument, InstrumentChoice {}); // fewer choices than lanes
        for (const auto& track : input.tracks)
        {
            EXPECT_TRUE (track.key.empty());
            // This holds for Drums too: a switched-off clip does not silence its track.
            EXPECT_TRUE (track.sounds);
        }

        // Clip 2 holds notes but none sound: left out.
        ASSERT_EQ (input.tracks[0].clips.size(), 1u);
        const auto& verse = input.tracks[0].clips[0];
        EXPECT_EQ (verse.clipId, 1);
        EXPECT_EQ (verse.name, "Verse");
        EXPECT_EQ (verse.time, "4");
        EXPECT_EQ (verse.timeUnit, "beats");
        EXPECT_EQ (verse.lengthTicks, 1920);
        EXPECT_EQ (verse.notes.size(), 2u);
        // No value means the clip was not switched off. A switched-off clip is still passed on,
        // with the text "false" here, as Drums shows.
        EXPECT_FALSE (verse.enable.has_value());
        EXPECT_FALSE (verse.isAudio);

        ASSERT_EQ (input.tracks[1].clips.size(), 2u);
        const auto& expressive = input.tracks[1].clips[0];
        EXPECT_EQ (expressive.enable, "false");
        // One note, not two: the list with expressions replaces the plain list instead of being
        // added to it.
        ASSERT_EQ (expressive.notes.size(), 1u);
        EXPECT_EQ (expressive.notes[0].expressions.size(), 1u); // the expression notes play
        const auto& curveOnly = input.tracks[1].clips[1];
        EXPECT_TRUE (curveOnly.notes.empty());
        EXPECT_EQ (curveOnly.curves.size(), 1u);
        EXPECT_EQ (curveOnly.time, "6");

        // The page holds no notes for clip 5: kept, empty, for the build to count.
        ASSERT_EQ (input.tracks[2].clips.size(), 1u);
        EXPECT_EQ (input.tracks[2].clips[0].clipId, 5);
        EXPECT_TRUE (input.tracks[2].clips[0].notes.empty());
        // The clip was built with 960 ticks, but without known notes its input carries length 0,
        // which sceneLoopTicks leaves out of the common loop.
        EXPECT_EQ (input.tracks[2].clips[0].lengthTicks, 0);
    }

    // Sets both mute flags alike, as for a lane the user has not touched. The parent is a lane
    // index, with -1 for none.
    TrackLaneView lane (const char* name, bool mutedInProject, std::int32_t parent)
    {
        TrackLaneView view;
        view.name = name;
        view.muted = mutedInProject;
        view.mutedInProject = mutedInProject;
        view.parentLane = parent;
        return view;
    }

    struct SavedControls : ::testing::Test
    {
        // A failed assertion here keeps the test body from running on a database that is not open.
        void SetUp() override
        {
            const auto folder = juce::File (tonvik::test::freshFolder ("controls").string());
            ASSERT_TRUE (db.open (folder.getChildFile ("tonvik.db"), TonvikDatabase::Role::Writer)) << db.lastError;
        }

        // An empty string from UserTrackSettings::save means success. The assertion leaves just
        // this helper when it fails; the calling test carries on.
        void save (UserTrackSettings::Row row, const juce::String& uid = projectUid)
        {
            ASSERT_EQ (UserTrackSettings::save (db, uid, row, 1), "");
        }

        // Static because a default argument, as in save above, cannot name a non-static member.
        inline static const juce::String projectUid = "5f0c1d2e-0000-4000-8000-000000000007";
        TonvikDatabase db;
        // Piano is muted by the project and Kick has Piano, index 0, as its parent, so both facts
        // can be seen in the loaded controls.
        const std::vector<TrackLaneView> lanes {
            lane ("Piano", true, -1), lane ("Kick", false, 0), lane ("Strings", false, -1), lane ("Lead", false, -1), lane ("Pad", false, -1),
        };
    };

    TEST_F (SavedControls, SavedSettingsOverTheLaneDefaults)
    {
        // The saved false has to win over the project's mute, which is why it differs from a
        // missing entry.
        save ({ "t-piano", 0.25, false, true, std::string ("program"), 40 });
        save ({ "t-kick", std::nullopt, std::nullopt, std::nullopt, std::string ("drums"), std::nullopt });
        save ({ "t-strings", std::nullopt, true, std::nullopt, std::string ("program"), std::nullopt });
        // The kind "gm" is not taken up: the guess { 0, 0, 2, 80 } stays although a program number
        // is present, while the volume of the same row still counts.
        save ({ "t-lead", 0.5, std::nullopt, std::nullopt, std::string ("gm"), 3 });
        save ({ "t-pad", 0.1, true, true, std::string ("drums"), std::nullopt }, "another project");

        // Starts filled, so the test also proves that a successful load clears the text.
        juce::String error = "not cleared";
        const auto controls = loadArrangementControls (db, projectUid, lanes, { "t-piano", "t-kick", "t-strings", "t-lead" }, error);
        EXPECT_EQ (error, "");
        const std::vector<ArrangementTrackControl> expected = {
            { false, true, true, 0.25f, -1, { 2, 40, 0, 0 } },
            { false, false, true, 1.0f, 0, { 1, 0, 0, 0 } },
            // A program kind without its number stays on the guess.
            { true, false, false, 1.0f, -1, { 0, 0, 2, 48 } },
            { false, false, false, 0.5f, -1, { 0, 0, 2, 80 } },
            // No id for the last lane, and the other project's row does not count.
            { false, false, false, 1.0f, -1, { 0, 0, 2, 89 } },
        };
        EXPECT_EQ (controls, expected);
    }

    ArrangementTrackControl control (bool muted, bool solo, float gain, InstrumentChoice instrument = {})
    {
        ArrangementTrackControl c;
        c.muted = muted;
        c.solo = solo;
        c.gain = gain;
        c.instrument = instrument;
        return c;
    }

    // An argument left out becomes an empty optional, meaning nothing is stored for that setting.
    // The id "t" must match the one given to arrangementTrackSettings below.
    UserTrackSettings::Row savedRow (std::optional<double> volume, std::optional<bool> muted, std::optional<bool> solo,
                                     std::optional<std::string> kind = {}, std::optional<std::int32_t> program = {})
    {
        return { "t", volume, muted, solo, kind, program };
    }

    TEST (ArrangementPageInput, TheSavedRowHoldsOnlyWhatDiffersFromTheProject)
    {
        struct Case
        {
            ArrangementTrackControl control;
            bool mutedInProject;
            UserTrackSettings::Row row;
        };
        // A stored false is not the same as no entry. If unmuting a lane that the project mutes
        // left the entry empty, the next load would fall back to the project's mute.
        const Case cases[] = {
            // Muting a lane the project leaves unmuted, and unmuting one it mutes.
            { control (true, false, 1.0f), false, savedRow ({}, true, {}) },
            { control (false, false, 1.0f), true, savedRow ({}, false, {}) },
            // The project's own mute and unity gain: neither is kept.
            { control (true, false, 1.0f), true, savedRow ({}, {}, {}) },
            { control (false, false, 0.5f), false, savedRow (0.5, {}, {}) },
            { control (false, true, 1.0f), false, savedRow ({}, {}, true) },
            { control (false, false, 1.0f, { 1, 0, 0, 0 }), false, savedRow ({}, {}, {}, "drums") },
            { control (false, false, 1.0f, { 2, 33, 0, 0 }), false, savedRow ({}, {}, {}, "program", 33) },
            // Auto keeps no instrument, whatever it guessed.
            { control (false, false, 1.0f, { 0, 0, 2, 33 }), false, savedRow ({}, {}, {}) },
        };
        for (const auto& c : cases)
            EXPECT_EQ (arrangementTrackSettings ("t", c.control, c.mutedInProject), c.row)
                << c.control.muted << c.control.solo << c.control.gain << " kind " << c.control.instrument.kind;
    }

    TEST_F (SavedControls, FailedReadLeavesEveryLaneAtItsDefaults)
    {
        save ({ "t-piano", 0.25, false, true, std::string ("drums"), std::nullopt });
        // Removing the table makes the query fail while the connection itself stays open.
        ASSERT_TRUE (db.execute ("DROP TABLE user_track_settings"));

        juce::String error;
        const auto controls = loadArrangementControls (db, projectUid, lanes, { "t-piano" }, error);
        EXPECT_TRUE (error.contains ("user_track_settings")) << error;
        ASSERT_EQ (controls.size(), lanes.size());
        // Nothing of the saved row shows through: Piano is muted as in the project and at unity
        // gain, not at 0.25 and soloed.
        EXPECT_EQ (controls[0], (ArrangementTrackControl { true, false, false, 1.0f, -1, { 0, 0, 2, 0 } }));
        // Kick is still guessed as drums, because the guess is made from the lane and needs no
        // database.
        EXPECT_EQ (controls[1].instrument, (InstrumentChoice { 0, 0, 1, 0 }));
    }
} // namespace
} // namespace tonvikAudio
