/*
 * Checks what a loaded project says about its samples, its devices and the stretch of an audio
 * file that a clip plays. Projects are built in memory, stored and loaded again, and the rows are
 * compared by index, so their order is part of what is tested. Zones, missing samples and clips in
 * seconds come from the fixture's helpers, and tests then change single fields to reach an edge
 * case.
 */
#include "QueryFixture.h"

#include "Library/Queries/Project/ProjectViewQuery.h"
#include "Library/Samples/SampleChoices.h"

#include <gtest/gtest.h>

namespace tonvik::test
{
namespace
{
using TonvikQueries::ProjectViewRows;

class ProjectInstruments : public QueryFixture
{
protected:
    static InstrumentSample zone (std::string path, std::optional<std::string> trackId, int low, int high)
    {
        InstrumentSample sample;
        sample.path = std::move (path);
        sample.trackDawId = std::move (trackId);
        sample.device = "ableton_drum_rack";
        // Built from the low key alone, so the zone from 48 to 50 is named "pad 48".
        sample.part = "pad " + std::to_string (low);
        sample.keyLow = low;
        sample.keyHigh = high;
        return sample;
    }

    static MissingSample missing (std::string path)
    {
        // The look-up fields stay unset; a test that needs a look-up key fills them in itself.
        MissingSample sample;
        sample.fileName = "x.wav";
        sample.expectedPath = std::move (path);
        return sample;
    }

    /** An arrangement clip in seconds that plays the audio file from `offset` for `length`. */
    static Clip secondsOf (std::string path, const char* fileSeconds, const char* offset, const char* length)
    {
        auto clip = audioClip ("t1", std::nullopt, std::move (path));
        // Clip and file now share one unit, so the share is a plain division: offset 2 and length
        // 4 in a file of 8 seconds give 0.25 to 0.75.
        clip.timeUnit = "seconds";
        clip.duration = length;
        clip.playStart = offset;
        clip.contents[0].audioDuration = fileSeconds;
        return clip;
    }
};

TEST_F (ProjectInstruments, InstrumentUsesAttachToTheirSampleWithTheirTracks)
{
    auto p = project();
    p.tracks = { track ("t1", "Drums"), track ("t2") };
    p.clips = { audioClip ("t2", "a1", "/s/loop.wav") };
    p.clips[0].contents[0].audioDuration = "2";
    // The kick is used three times: twice on t1 and once without a track. The loop is used by an
    // instrument on t1 as well as by the audio clip on t2.
    p.instrumentSamples = { zone ("/s/kick.wav", "t1", 36, 36), zone ("/s/kick.wav", "t1", 48, 50),
                            zone ("/s/kick.wav", std::nullopt, 60, 60), zone ("/s/loop.wav", "t1", 40, 40) };
    // zone takes plain numbers, so an open key range has to be made by clearing the fields
    // afterwards.
    p.instrumentSamples[2].keyLow.reset();
    p.instrumentSamples[2].keyHigh.reset();
    const auto samples = load (store (p)).samples;
    ASSERT_EQ (samples.size(), 2u);

    // The loop comes first because a clip uses it, although it stands last among the instrument
    // samples.
    const auto& loop = samples[0];
    EXPECT_EQ (loop.length, Value<double>::of (2.0, Origin::file)) << "a length of its own stays";
    ASSERT_EQ (loop.trackRefs.size(), 2u);
    // Index 0 is the clip's track t2, which has no name; index 1 is t1 from the instrument.
    EXPECT_EQ (loop.trackRefs[1].name, "Drums") << "the instrument's track comes after the audio uses";

    const auto& kick = samples[1];
    // No audio content states a length for this file, so the length is unknown, with a reason that
    // says why.
    EXPECT_EQ (kick.length, Value<double>::none ("used only in instruments"));
    ASSERT_EQ (kick.instrumentUses.size(), 3u);
    ASSERT_EQ (kick.trackRefs.size(), 1u) << "one track, twice used";
    EXPECT_EQ (kick.trackRefs[0].name, "Drums");

    const auto& first = kick.instrumentUses[0];
    EXPECT_EQ (first.device, "ableton_drum_rack");
    EXPECT_EQ (first.part, "pad 36");
    EXPECT_EQ (first.keyLow, 36);
    EXPECT_EQ (first.keyHigh, 36);
    EXPECT_EQ (first.trackName, "Drums");
    EXPECT_EQ (first.trackId, kick.trackRefs[0].trackId);
    EXPECT_EQ (kick.instrumentUses[1].keyHigh, 50);
    EXPECT_LT (kick.instrumentUses[0].position, kick.instrumentUses[1].position);

    const auto& loose = kick.instrumentUses[2];
    // Without a track the id is 0 and the name is none, and the use is still listed.
    EXPECT_EQ (loose.trackId, 0);
    EXPECT_EQ (loose.trackName, std::nullopt);
    EXPECT_EQ (loose.keyLow, std::nullopt);
}

TEST_F (ProjectInstruments, SampleChoicesMarkResolvedAndMissingSamples)
{
    SampleChoice choice;
    choice.lookupPath = "/old/kick.wav";
    choice.lookupSize = "100";
    choice.chosenPath = "/new/kick.wav";
    choice.rule = SampleChoice::byHand;
    choice.actionId = 1;
    // The choice is saved first because the project below refers to choice.id, which has to be the
    // stored one.
    ASSERT_TRUE (db.execute ("BEGIN"));
    ASSERT_EQ (SampleChoices::save (db, choice), "");
    ASSERT_TRUE (db.execute ("COMMIT"));

    auto p = project();
    p.clips = { audioClip ("t1", "a1", "/new/kick.wav"), audioClip ("t1", "a2", "/new/snare.wav") };
    // The second find names an id under which no choice was saved. The loaded sample keeps that id
    // but has an empty rule.
    p.sampleChoiceFinds = { { "/new/kick.wav", choice.id }, { "/new/snare.wav", choice.id + 100 } };
    auto chosen = missing ("/old/hat.wav");
    chosen.lookupPath = "/old/hat.wav";
    chosen.lookupSize = "42";
    // Written as "project", the scope comes back as the uid of the project that was stored.
    chosen.lookupScope = "project";
    chosen.choiceId = choice.id;
    auto unchosen = missing ("/old/tom.wav");
    unchosen.lookupPath = "/old/tom.wav";
    p.missingSamples = { chosen, unchosen, missing ("/old/ride.wav"), missing ("/old/older.wav") };
    const auto id = store (p);
    // Kept right after the write, since `result` describes only the latest one.
    const auto uid = result.uid;
    // As a library of an older version stored it: without a look-up key at all.
    damage ("missing_samples", "expected_path = '/old/older.wav'", "lookup_scope", "NULL");

    const auto samples = load (id).samples;
    // The two samples of the clips come first, then the four missing ones in the order given.
    ASSERT_EQ (samples.size(), 6u);

    EXPECT_EQ (samples[0].choiceId, choice.id);
    EXPECT_EQ (samples[0].choiceRule, "von_hand");
    EXPECT_FALSE (samples[0].hasChoice) << "only missing samples have a choice to make";
    EXPECT_EQ (samples[1].choiceId, choice.id + 100) << "the choice itself is gone";
    EXPECT_EQ (samples[1].choiceRule, "");

    const auto& hat = samples[2];
    EXPECT_EQ (hat.lookupPath, "/old/hat.wav");
    EXPECT_EQ (hat.lookupSize, "42");
    EXPECT_EQ (hat.lookupScope, uid);
    EXPECT_FALSE (hat.noLookupScope);
    EXPECT_TRUE (hat.hasChoice);
    EXPECT_EQ (hat.choiceId, choice.id);
    EXPECT_EQ (hat.choiceRule, "von_hand");

    EXPECT_EQ (samples[3].lookupPath, "/old/tom.wav");
    EXPECT_EQ (samples[3].lookupScope, "");
    // A look-up path alone does not make a choice: without a choice id, hasChoice is false and the
    // id reads 0.
    EXPECT_FALSE (samples[3].hasChoice);
    EXPECT_EQ (samples[3].choiceId, 0);

    EXPECT_EQ (samples[4].lookupPath, "");
    // This sample has no look-up path either, but its scope is not NULL. Only the row whose scope
    // was set to NULL reports noLookupScope, though both read as an empty text.
    EXPECT_FALSE (samples[4].noLookupScope);

    EXPECT_TRUE (samples[5].noLookupScope);
    EXPECT_EQ (samples[5].lookupScope, "");
}

TEST_F (ProjectInstruments, DevicesComeInTheirStoredOrderWithTheirTracks)
{
    auto p = project();
    ProjectDevice synth;
    synth.trackDawId = "t1";
    synth.slot = 2;
    synth.format = "vst3";
    synth.role = "instrument";
    synth.enabled = true;
    synth.name = "Synth";
    synth.pluginId = "ABCD";
    synth.vendor = "Maker";
    synth.fileName = "Synth.vst3";
    synth.container = "Rack";
    ProjectDevice limiter;
    // This device sits on a channel and names no track, so its track id and position come back as
    // none and the track name as an empty text.
    limiter.channel = "master";
    limiter.format = "builtin";
    limiter.enabled = false;
    limiter.name = "Limiter";
    ProjectDevice plain;
    plain.trackDawId = "t1";
    plain.format = "clap";
    plain.name = "Delay";
    // The order mixes track and channel devices on purpose of the check: they come back as stored,
    // not grouped by track or sorted by slot.
    p.devices = { synth, limiter, plain };
    const auto devices = load (store (p)).devices;
    ASSERT_EQ (devices.size(), 3u);

    // The track's DAW id comes back with it, so devices of unnamed tracks stay apart.
    EXPECT_EQ (devices[0].device, synth);
    EXPECT_EQ (devices[0].trackName, "Bass");
    EXPECT_TRUE (devices[0].trackId.has_value());
    EXPECT_EQ (devices[0].trackPosition, 0);

    EXPECT_EQ (devices[1].device.channel, "master");
    EXPECT_EQ (devices[1].device.enabled, false);
    EXPECT_EQ (devices[1].device.slot, std::nullopt);
    EXPECT_EQ (devices[1].device.role, std::nullopt);
    EXPECT_EQ (devices[1].trackName, "");
    EXPECT_EQ (devices[1].trackId, std::nullopt);
    EXPECT_EQ (devices[1].trackPosition, std::nullopt);
    EXPECT_EQ (devices[1].device.trackDawId, std::nullopt);

    // The enabled state has three values: true, false and not stated. A device that does not state
    // it must not come back as false.
    EXPECT_EQ (devices[2].device.enabled, std::nullopt);
    EXPECT_EQ (devices[2].device.format, "clap");
}

TEST_F (ProjectInstruments, AClipThatPlaysOnePlainStretchOfItsFileGetsItsShare)
{
    auto looped = secondsOf ("/s/b.wav", "8", "0", "4");
    // A loop plays the same second repeatedly, so no single stretch describes the clip.
    looped.loopStart = "0";
    looped.loopEnd = "1";
    auto warped = secondsOf ("/s/c.wav", "8", "0", "4");
    warped.contents[0].warpTimeUnit = "seconds";
    warped.contents[0].warpContentTimeUnit = "seconds";
    // The two points lie 4 apart on one side and 2 on the other, so clip time and file time do not
    // advance together and no share is given.
    warped.contents[0].warps = { { "0", "2" }, { "4", "4" } };
    auto whole = secondsOf ("/s/d.wav", "8", "0", "8");
    // Starting at 4 and lasting 6 ends at 10, past the file's 8 seconds, so there is no share.
    auto tooLong = secondsOf ("/s/e.wav", "8", "4", "6");
    auto inScene = secondsOf ("/s/f.wav", "10", "5", "5");
    inScene.placement = Placement::scene;
    inScene.sceneDawId = "s1";
    inScene.slotDawId = "slot";

    auto p = project();
    p.scenes = { { "s1", std::nullopt, std::nullopt, std::nullopt } };
    p.clips = { secondsOf ("/s/a.wav", "8", "2", "4"), looped, warped, whole, tooLong,
                notesClip ("t1", "n", { note ("0", "1", "60") }), inScene };
    const auto rows = load (store (p));
    // Six of the seven clips are in the arrangement; the one in the scene turns up among the
    // session cells.
    ASSERT_EQ (rows.arrClips.size(), 6u);

    using Share = std::optional<std::pair<double, double>>;
    // In the order of p.clips: 2 to 6 of 8 seconds, looped, warped, the whole file, too long, and
    // a notes clip without audio.
    const Share expected[] = {
        std::make_pair (0.25, 0.75), std::nullopt, std::nullopt, std::make_pair (0.0, 1.0), std::nullopt, std::nullopt,
    };
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ (rows.arrClips[i].fileShare, expected[i]) << i;
    ASSERT_EQ (rows.sessionCells.size(), 1u);
    // 5 to 10 of 10 seconds; a scene clip gets its share by the same rule.
    EXPECT_EQ (rows.sessionCells[0].fileShare, (Share { std::make_pair (0.5, 1.0) }));
}

TEST_F (ProjectInstruments, AClipOfAMissingSampleIsNotLoadedForItsShare)
{
    auto p = project();
    p.clips = { secondsOf ("/s/gone.wav", "8", "2", "4"), secondsOf ("/s/here.wav", "8", "2", "4") };
    auto gone = missing ("/s/gone.wav");
    // An index into p.clips, so it marks the first clip as the one whose sample is missing.
    gone.clipIndexes = { 0 };
    p.missingSamples = { gone };
    const auto id = store (p);

    // Set up before the load so that it sees its statements. The fragment, line breaks included,
    // has to keep matching the query's text, or the count below no longer holds.
    StatementWatch clipLoads (reader(), "FROM clips c\nLEFT JOIN tracks t ON t.id = c.track_id\nLEFT JOIN scenes s");
    const auto rows = load (id);
    EXPECT_TRUE (rows.arrClips.at (0).missingSample);
    EXPECT_EQ (rows.arrClips[0].fileShare, std::nullopt);
    EXPECT_TRUE (rows.arrClips.at (1).fileShare.has_value());
    // Both clips play the same stretch, so the missing sample is the only thing that spares the
    // first one its query.
    EXPECT_EQ (clipLoads.runs, 1) << "only the clip whose sample is there";
}
} // namespace
} // namespace tonvik::test
