/*
 * Checks how a page of lanes and clips becomes the input for playing an arrangement, and how saved
 * track settings are laid over the lanes' defaults. The first tests pass `arrangementPlayInput` a
 * page whose callbacks look up notes and expressions by clip id. The `SavedControls` tests write
 * rows to a database of their own and read them back through `loadArrangementControls`, which
 * finds a lane's row by project uid and track id.
 */
#include "Audio/ArrangementPageInput.h"
#include "Library/UserTrackSettings.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <map>

namespace tonvikAudio
{
namespace
{
    // Only time and key vary, so the tests tell notes apart by their key.
    tonvik::UsedNote used (std::int64_t time, std::int32_t key = 60)
    {
        return { time, key, 480, std::nullopt, "0.7", std::nullopt, {} };
    }

    /** A page whose clips 1 to 5 hold notes in different ways; others are unknown to it. */
    struct Page
    {
        // Clip id to its notes and its length in ticks. An entry with no notes differs from no
        // entry at all: clip 2 is known to be silent, while nothing is known of clip 9.
        std::map<std::int64_t, std::pair<std::vector<tonvik::UsedNote>, std::int64_t>> notes {
            { 1, { { used (0), used (480, 62) }, 1920 } },
            { 2, { {}, 960 } },                  // analysed and silent
            { 3, { { used (0) }, 960 } },        // with expressions
            { 4, { {}, 960 } },                  // silent notes, but a curve
        };
        // Filled by `page()`, for clips 3 and 4 only.
        std::map<std::int64_t, tonvik::UsedExpressions> expressions;

        // The callbacks capture `this` and read the maps when called, so this object must outlive
        // the page it returns.
        ArrangementPage page()
        {
            tonvik::UsedExpressions three;
            // Key 64, where the plain list of clip 3 has key 60, shows which of the two lists is
            // played.
            three.notes = { used (0, 64) };
            three.notes[0].expressions = { { "pitchBend", std::nullopt, { { 0, "0.5", std::nullopt } } } };
            expressions[3] = three;
            tonvik::UsedExpressions four;
            four.curves = { { "channelController", "0", "7", std::nullopt, std::nullopt, { { 0, "1", std::nullopt } } } };
            expressions[4] = four;

            ArrangementPage p;
            p.lanes = { { "Keys", false, -1 }, { "Drums", true, -1 }, { "Bass", false, 0 } };
            // Lane index, clip id, name, time, time unit, and a flag that is set for clip 3 alone
            // and comes out as `enable` "false".
            p.playClips = {
                { 0, 1, "Verse", "4", "beats", false },
                { 0, 2, std::nullopt, "8", "beats", false },
                { 1, 3, std::nullopt, "0", "beats", true },
                { 1, 4, std::nullopt, "1.5", "seconds", false },
                { 2, 9, "Audio", "0", "beats", false },
            };
            p.playbackNotes = [this] (std::int64_t id, std::vector<tonvik::UsedNote>& out, std::int64_t& length)
            {
                const auto found = notes.find (id);
                // An unknown clip returns false and leaves `out` and `length` untouched.
                if (found == notes.end())
                    return false;
                out = found->second.first;
                length = found->second.second;
                return true;
            };
            p.playbackExpressions = [this] (std::int64_t id) -> std::optional<tonvik::UsedExpressions>
            {
                const auto found = expressions.find (id);
                if (found == expressions.end())
                    return std::nullopt;
                return found->second;
            };
            return p;
        }
    };

    TEST (ArrangementPageInput, TracksAndClipsFromThePage)
    {
        // Kept in a named variable because the page's callbacks point into it.
        Page source;
        const InstrumentChoice drums { 1, 0, 0, 0 };
        const auto input = arrangementPlayInput (source.page(), { { 0, 0, 2, 33 }, drums }, "128", true,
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
        // A clip without the flag gets no `enable` value at all, rather than "true".
        EXPECT_FALSE (verse.enable.has_value());
        EXPECT_FALSE (verse.isAudio);

        ASSERT_EQ (input.tracks[1].clips.size(), 2u);
        const auto& expressive = input.tracks[1].clips[0];
        EXPECT_EQ (expressive.enable, "false");
        ASSERT_EQ (expressive.notes.size(), 1u);
        EXPECT_EQ (expressive.notes[0].key, 64); // the expression notes play, with their expressions
        EXPECT_EQ (expressive.notes[0].expressions.size(), 1u);
        // Clip 4 has as few notes as clip 2, but its curve is enough to keep it.
        const auto& curveOnly = input.tracks[1].clips[1];
        EXPECT_TRUE (curveOnly.notes.empty());
        EXPECT_EQ (curveOnly.curves.size(), 1u);
        EXPECT_EQ (curveOnly.timeUnit, "seconds");

        // The page holds no notes for clip 9 (audio): kept, empty, for the preparation.
        ASSERT_EQ (input.tracks[2].clips.size(), 1u);
        EXPECT_EQ (input.tracks[2].clips[0].clipId, 9);
        EXPECT_TRUE (input.tracks[2].clips[0].notes.empty());
        EXPECT_EQ (input.tracks[2].clips[0].lengthTicks, 0);
    }

    TEST (ArrangementPageInput, PageWithoutNoteListsKeepsEveryClip)
    {
        // Neither callback is set, so the conversion has to check for them before calling. With
        // nothing known about the notes, no clip may be dropped as silent.
        ArrangementPage page;
        page.lanes = { { "A", false, -1 } };
        page.playClips = { { 0, 1, std::nullopt, "0", "beats", false }, { 0, 2, std::nullopt, "1", "beats", false } };
        const auto input = arrangementPlayInput (page, {}, "120", false, {}, false);
        ASSERT_EQ (input.tracks.size(), 1u);
        EXPECT_EQ (input.tracks[0].clips.size(), 2u);
    }

    // Every test gets a new database in a fresh folder, so rows saved by one cannot reach another.
    // If the database does not open, the fatal assertion in `SetUp` keeps the test body from
    // running.
    struct SavedControls : ::testing::Test
    {
        void SetUp() override
        {
            const auto folder = juce::File (tonvik::test::freshFolder ("controls").string());
            ASSERT_TRUE (db.open (folder.getChildFile ("tonvik.db"), TonvikDatabase::Role::Writer)) << db.lastError;
        }

        void save (UserTrackSettings::Row row, const juce::String& uid = projectUid)
        {
            ASSERT_EQ (UserTrackSettings::save (db, uid, row, 1), "");
        }

        // Static because a default argument, as in `save`, cannot use a non-static member.
        inline static const juce::String projectUid = "5f0c1d2e-0000-4000-8000-000000000007";
        TonvikDatabase db;
        // Name, a flag and the index of the parent lane. Without a saved choice the instrument
        // follows from the lane: the expected values below give Strings 48, Lead 80 and Pad 89.
        const std::vector<ArrangementPageLane> lanes {
            { "Piano", true, -1 }, { "Kick", false, 0 }, { "Strings", false, -1 }, { "Lead", false, -1 }, { "Pad", false, -1 },
        };
    };

    TEST_F (SavedControls, SavedSettingsOverTheLaneDefaults)
    {
        // Each value saved here wins over the lane: the flag that is true for Piano becomes false,
        // the gain 0.25, and the instrument program 40.
        save ({ "t-piano", 0.25, false, true, std::string ("program"), 40 });
        // Empty fields keep the defaults, so Kick stays at gain 1.0 and takes only the drums
        // choice from its row.
        save ({ "t-kick", std::nullopt, std::nullopt, std::nullopt, std::string ("drums"), std::nullopt });
        save ({ "t-strings", std::nullopt, true, std::nullopt, std::string ("program"), std::nullopt });
        // The kind "gm" is not taken as a choice even with a number beside it: Lead keeps 80,
        // while the gain of 0.5 from the same row still counts.
        save ({ "t-lead", 0.5, std::nullopt, std::nullopt, std::string ("gm"), 3 });
        save ({ "t-pad", 0.1, true, true, std::string ("drums"), std::nullopt }, "another project");

        // Starts with text in it to show that a successful read empties it.
        juce::String error = "not cleared";
        // Ids belong to lanes by position, and four ids for five lanes leave Pad without one.
        const auto controls = loadArrangementControls (db, projectUid, lanes, { "t-piano", "t-kick", "t-strings", "t-lead" }, error);
        EXPECT_EQ (error, "");
        // The third flag is true only where a saved instrument was taken, here for Piano and Kick.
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

    TEST_F (SavedControls, FailedReadLeavesEveryLaneAtItsDefaults)
    {
        save ({ "t-piano", 0.25, false, true, std::string ("drums"), std::nullopt });
        // Dropping the table after the save makes the read itself fail, which is different from
        // finding no row.
        ASSERT_TRUE (db.execute ("DROP TABLE user_track_settings"));

        juce::String error;
        const auto controls = loadArrangementControls (db, projectUid, lanes, { "t-piano" }, error);
        EXPECT_TRUE (error.contains ("user_track_settings")) << error;
        // A failed read still returns one control per lane, so callers can index the list by lane.
        ASSERT_EQ (controls.size(), lanes.size());
        // Nothing of the saved row shows: the flag is the lane's own true, the gain 1.0 and not
        // 0.25, and the instrument the guess and not drums.
        EXPECT_EQ (controls[0], (ArrangementTrackControl { true, false, false, 1.0f, -1, { 0, 0, 2, 0 } }));
        EXPECT_EQ (controls[1].instrument, (InstrumentChoice { 0, 0, 1, 0 }));
    }
} // namespace
} // namespace tonvikAudio
