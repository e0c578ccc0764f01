/*
 * Checks the preparation of an arrangement or scene from the loop arithmetic up to the finished
 * programme. Small builders make notes, clips, tracks and loaded audio rows, and requestOf joins
 * them with a list of track ids that runs parallel to the tracks. prepareArrangement reads the
 * project's audio from the database first, while prepareLoadedArrangement is given those rows
 * directly, which lets most tests do without a database. Scene id 0 plays the arrangement once;
 * another id repeats the clips within a common loop. Times follow from 960 ticks to the beat and,
 * unless a test sets another tempo, 120 BPM.
 */
#include "Audio/ArrangementFixtures.h"

#include "Audio/Arrangement/ArrangementPreparation.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvikAudio;
using TonvikQueries::ArrangementAudioClip;

// The default length of 480 ticks is half a beat, 0.25 s at 120 BPM. Channels count from 0, so
// channel 9 is the one musicians call 10.
tonvik::UsedNote used (std::int64_t time, std::int32_t key = 60, std::int64_t duration = 480, std::int32_t channel = 0)
{
    return { time, key, duration, channel, "0.8", std::nullopt, {} };
}

// A length of 0 ticks means the clip has none and cannot be repeated in a scene. The unit applies
// to the clip's time; note times stay in ticks.
ArrangementClipInput noteClip (std::int64_t id, std::string time, std::int64_t lengthTicks, std::vector<tonvik::UsedNote> notes,
                               std::string unit = "beats")
{
    ArrangementClipInput clip;
    clip.clipId = id;
    clip.time = std::move (time);
    clip.timeUnit = std::move (unit);
    clip.lengthTicks = lengthTicks;
    clip.notes = std::move (notes);
    return clip;
}

/** A clip input the page adds for a clip whose notes it does not hold. */
ArrangementClipInput placeholder (std::int64_t id)
{
    return noteClip (id, "0", 0, {});
}

/** Two seconds of a sample played as it is, at `time` seconds. */
tonvik::Clip audioModelClip (std::string time, std::string duration = "2", std::string unit = "seconds")
{
    tonvik::Clip clip;
    clip.time = std::move (time);
    // This unit covers both the time and the duration of the clip, so "1.5" with "beats" is 1440
    // ticks long.
    clip.timeUnit = std::move (unit);
    clip.contentTimeUnit = "seconds";
    clip.duration = std::move (duration);
    tonvik::Content content;
    content.kind = tonvik::ContentKind::audio;
    content.audioPath = "/samples/loop.wav";
    // Much longer than the clips built here, so a clip ends before its sample does.
    content.audioDuration = "100";
    clip.contents = { content };
    return clip;
}

// Sample id 0 stands for a clip without a sample. With external set, the path names a file on
// disk; otherwise the sample lies inside projectFile.
ArrangementAudioClip loadedAudio (std::int64_t clipId, std::int64_t trackId, std::int64_t sampleId, tonvik::Clip clip,
                                  juce::String path = "/samples/loop.wav", bool external = true)
{
    ArrangementAudioClip row;
    row.clipId = clipId;
    row.trackId = trackId;
    row.sampleId = sampleId;
    row.clip = std::move (clip);
    row.projectFile = juce::File ("/projects/song.als");
    row.samplePath = path;
    row.external = external;
    return row;
}

ArrangementTrackInput trackInput (std::string name, std::vector<ArrangementClipInput> clips)
{
    ArrangementTrackInput track;
    track.name = std::move (name);
    track.clips = std::move (clips);
    return track;
}

ArrangementRequest requestOf (std::vector<ArrangementTrackInput> tracks, std::vector<std::int64_t> trackIds,
                              std::int64_t sceneId = 0, std::string tempo = "120")
{
    ArrangementRequest request;
    request.input.tracks = std::move (tracks);
    request.input.tempo = std::move (tempo);
    request.trackIds = std::move (trackIds);
    request.sceneId = sceneId;
    // Not 0, so prepareArrangement will try to read the database unless a test resets it.
    request.projectId = 7;
    return request;
}

std::vector<double> noteOnTimes (const ArrangementTrackProgramme& track)
{
    std::vector<double> times;
    for (const auto& e : track.programme.events)
        if ((e.status & 0xF0) == 0x90 && e.data2 > 0)
            times.push_back (e.seconds);
    return times;
}
} // namespace

TEST (SceneLoop, TheLoopIsTheCommonMultipleUnlessItSpreadsTooFar)
{
    struct Case
    {
        std::vector<std::int64_t> lengths;
        std::optional<std::int64_t> loop;
    };
    // 11520 is three times 3840 and twice 5760. 3840 and 3841 share no factor, so their multiple
    // of 14749440 exceeds the limit of 64 * 3841 = 245824 and the longest length is used instead.
    // Lengths of 0 or less are ignored, and if none remain there is no loop.
    const std::vector<Case> cases {
        { { 3840, 5760 }, 11520 },
        { { 960, 3 }, 960 },
        { { 3840, 3841 }, 3841 }, // the multiple is beyond 64 times the longest
        { { 0, 1920, -5, 3840 }, 3840 },
        { {}, std::nullopt },
        { { 0, 0 }, std::nullopt },
        { { std::int64_t { 1 } << 62, 3 }, std::int64_t { 1 } << 62 }, // the multiple overflows
    };
    for (const auto& c : cases)
        EXPECT_EQ (sceneLoopTicks (c.lengths), c.loop) << ::testing::PrintToString (c.lengths);
}

TEST (SceneLoop, AClipReportsItsPlayheadUntilItsLastWholeRepeat)
{
    struct Case
    {
        double position;
        std::int64_t loop, clip;
        std::optional<double> fraction;
    };
    // Only whole repeats are reported. A clip of 5000 ticks fits twice into 11520, so position
    // 9999 is near the end of the second repeat and 10000 already has no playhead. For the same
    // reason a clip longer than the loop has none at all.
    const std::vector<Case> cases {
        { 7000.0, 11520, 3840, 3160.0 / 3840.0 },
        { 11520.0, 11520, 3840, std::nullopt },
        { 1440.0, 3840, 1920, 0.75 },
        { 2400.0, 3840, 1920, 0.25 },
        { 9999.0, 11520, 5000, 9999.0 / 5000.0 - 1.0 },
        { 10000.0, 11520, 5000, std::nullopt },
        { -1.0, 3840, 1920, std::nullopt },
        { 0.0, 3840, 0, std::nullopt },
        { 0.0, 1920, 3840, std::nullopt },
    };
    for (const auto& c : cases)
    {
        const auto got = sceneClipPlayhead (c.position, c.loop, c.clip);
        // Stops the test on a mismatch, so below a playhead always has an expected fraction to be
        // compared with.
        ASSERT_EQ (got.has_value(), c.fraction.has_value()) << c.position << " in " << c.loop << " of " << c.clip;
        if (got)
        {
            EXPECT_NEAR (*got, *c.fraction, 1e-12);
        }
    }
}

TEST (FirstArrangementSound, TheEarliestStruckNoteOrAudioStart)
{
    using tonvik::test::arrangementOf;
    using tonvik::test::trackOf;
    // The other event is a controller change, which makes no sound and so does not count either.
    EXPECT_EQ (firstArrangementSound (*arrangementOf ({ trackOf ({ { 0.5, 0x90, 60, 0 }, { 1.0, 0xb0, 7, 100 } }) })),
               std::nullopt)
        << "a note-on of velocity 0 is a note-off";
    // The search covers all tracks and channels: the second track's note is earlier and counts
    // even with velocity 1.
    EXPECT_EQ (firstArrangementSound (*arrangementOf ({ trackOf ({ { 4.0, 0x90, 60, 90 } }), trackOf ({ { 3.2, 0x91, 62, 1 } }) })),
               3.2);
    // The audio section runs from 2.5 to 3.0 s and starts before the note at 4.0 s.
    EXPECT_EQ (firstArrangementSound (*arrangementOf ({ trackOf ({ { 4.0, 0x90, 60, 90 } }) }, { { 0, 2.5, 3.0, 0.0, 0.5, "0", false } })),
               2.5);
}

TEST (PrepareArrangement, WithoutAProjectNothingIsReadAndThePageInputPlays)
{
    auto request = requestOf ({ trackInput ("Keys", { noteClip (11, "0", 960, { used (0) }), placeholder (12) }) }, { 1 });
    // Id 0 means there is no project to read. The database path leads nowhere, so an attempt to
    // open it would show up as an error.
    request.projectId = 0;
    request.databaseFile = juce::File ("/nowhere/tonvik.db");
    const auto prepared = prepareArrangement (std::move (request), ChannelTargetKind::soundGenerator);
    EXPECT_EQ (prepared.error, "");
    ASSERT_NE (prepared.programme, nullptr);
    EXPECT_EQ (prepared.programme->unknownNotes, 1) << "the placeholder stays a note clip without notes";
    EXPECT_EQ (noteOnTimes (prepared.programme->tracks[0]), std::vector<double> { 0.0 });
}

TEST (PrepareArrangement, AFailedReadGivesOnlyItsError)
{
    auto request = requestOf ({ trackInput ("Keys", { noteClip (11, "0", 960, { used (0) }) }) }, { 1 });
    request.databaseFile = juce::File ((tonvik::test::freshFolder ("db") / "missing.db").string());
    const auto prepared = prepareArrangement (std::move (request), ChannelTargetKind::soundGenerator);
    EXPECT_NE (prepared.error, "");
    // The page input alone could have played, but a failed read must not yield a programme that
    // silently lacks its audio.
    EXPECT_EQ (prepared.programme, nullptr);
    EXPECT_TRUE (prepared.sections.empty());
    EXPECT_TRUE (prepared.plan.assignments.empty());
}

TEST (PrepareArrangement, LoadedAudioReplacesItsPlaceholdersAndFindsItsSampleByIndex)
{
    // Track ids 5, 6 and 5 again: the loaded clips of id 5 go to the first track with it.
    auto request = requestOf ({ trackInput ("Drums", { noteClip (11, "0", 960, { used (0, 36, 240, 9) }), placeholder (21) }),
                                trackInput ("Other", {}), trackInput ("Twin", {}) },
                              { 5, 6, 5 });
    // Written to disk because the opener of the first section reads it further down.
    const auto file = tonvik::test::freshFolder ("samples") / "loop.wav";
    // Both temporary blocks live until the whole statement ends, so the pointer stays valid during
    // the write. The calls have the same arguments, so the size fits the data.
    juce::File (file.string()).replaceWithData (tonvik::test::sineWav (44100.0, 440.0, 3.0).getData(),
                                               tonvik::test::sineWav (44100.0, 440.0, 3.0).getSize());

    std::vector<ArrangementAudioClip> loaded {
        loadedAudio (21, 5, 100, audioModelClip ("1"), juce::String (file.string())),
        loadedAudio (22, 5, 101, audioModelClip ("4"), "/inside/loop.wav", false),
        loadedAudio (23, 5, 0, audioModelClip ("8")),    // no sample: missing audio
        loadedAudio (24, 99, 102, audioModelClip ("0")), // a track the request does not list
    };
    const auto prepared = prepareLoadedArrangement (std::move (request), loaded, ChannelTargetKind::soundGenerator);
    ASSERT_NE (prepared.programme, nullptr);
    const auto& programme = *prepared.programme;

    ASSERT_EQ (programme.audioSections.size(), 2u);
    // The sample is named by the row's position in the loaded list, as text, and not by its sample
    // id, which is 100 here.
    EXPECT_EQ (programme.audioSections[0].sample, "0");
    EXPECT_EQ (programme.audioSections[1].sample, "1");
    EXPECT_EQ (programme.audioSections[0].track, 0);
    EXPECT_EQ (programme.audioSections[1].track, 0);
    // Just clip 23 is counted. Clip 24 belongs to a track that was not requested and leaves
    // neither a section nor a missing entry.
    EXPECT_EQ (programme.audioMissing, 1);
    EXPECT_EQ (programme.unknownNotes, 0) << "the placeholder of clip 21 is gone";
    EXPECT_TRUE (programme.tracks[2].programme.events.empty());

    // The sections to open run parallel to the programme's audio sections, as the matching start
    // and end below show.
    ASSERT_EQ (prepared.sections.size(), 2u);
    EXPECT_FALSE (prepared.sections[0].embedded);
    EXPECT_TRUE (prepared.sections[1].embedded);
    EXPECT_DOUBLE_EQ (prepared.sections[0].start, programme.audioSections[0].start);
    EXPECT_DOUBLE_EQ (prepared.sections[1].end, programme.audioSections[1].end);
    EXPECT_NE (prepared.sections[0].open().stream, nullptr) << "the opener reads loaded clip 0's file";
    EXPECT_EQ (prepared.sections[1].open().stream, nullptr) << "loaded clip 1 lies inside a project that is not there";

    // One track has notes, so one channel is assigned; the automatic instruments, in contrast,
    // have an entry for all three tracks.
    ASSERT_EQ (prepared.plan.assignments.size(), 1u);
    EXPECT_EQ (prepared.plan.assignments[0].channel, 9) << "a track of notes on channel 10 only is drums";
    EXPECT_EQ (prepared.autoInstruments.size(), 3u);
    EXPECT_EQ (prepared.loopLengthTicks, 0);
}

TEST (PrepareArrangement, ASceneLoopsItsClipsWithinTheCommonLength)
{
    auto audio = audioModelClip ("0", "1.5", "beats");
    // Track id 2 is paired with Pluck, so the audio clip shares that track with notes.
    std::vector<ArrangementAudioClip> loaded { loadedAudio (30, 2, 100, audio) };
    auto request = requestOf ({ trackInput ("Pad", { noteClip (11, "0", 3840, { used (0, 60, 3840) }) }),
                                trackInput ("Pluck", { noteClip (12, "0", 1920, { used (0, 72, 240) }) }),
                                trackInput ("Loop", {}),
                                trackInput ("Once", { noteClip (0, "3", 0, { used (0, 48, 240) }) }) },
                              { 1, 2, 3, 4 }, 9);
    const auto prepared = prepareLoadedArrangement (std::move (request), loaded, ChannelTargetKind::soundGenerator);
    ASSERT_NE (prepared.programme, nullptr);

    // 4 beats, 2 beats and 1.5 beats (1440 ticks): the loop is 11520 ticks, 12 beats.
    EXPECT_EQ (prepared.loopLengthTicks, 11520);
    // 12 beats of 0.5 s each.
    EXPECT_DOUBLE_EQ (prepared.loopLengthSeconds, 6.0);
    // The clip of the last track has length 0 and therefore no entry, which also keeps it out of
    // the loop length.
    EXPECT_EQ (prepared.clipLengthTicks, (std::map<std::int64_t, std::int64_t> { { 11, 3840 }, { 12, 1920 }, { 30, 1440 } }));
    // 11520 / 3840 gives three copies, one every four beats or 2 s. The next track has 11520 /
    // 1920 = 6 copies, one every second.
    EXPECT_EQ (noteOnTimes (prepared.programme->tracks[0]), (std::vector<double> { 0.0, 2.0, 4.0 }));
    EXPECT_EQ (noteOnTimes (prepared.programme->tracks[1]), (std::vector<double> { 0.0, 1.0, 2.0, 3.0, 4.0, 5.0 }));
    // 11520 / 1440 = 8.
    EXPECT_EQ (prepared.programme->audioSections.size(), 8u) << "the loaded audio clip repeats too";
    EXPECT_EQ (noteOnTimes (prepared.programme->tracks[3]), std::vector<double> { 1.5 }) << "a clip without a length plays once where it is";
}

TEST (PrepareArrangement, SceneCopiesKeepTheirClipsTimeUnit)
{
    auto request = requestOf ({ trackInput ("A", { noteClip (1, "0", 3840, { used (0) }) }),
                                trackInput ("B", { noteClip (2, "0", 1920, { used (0, 64) }, "seconds") }) },
                              { 1, 2 }, 9);
    const auto prepared = prepareLoadedArrangement (std::move (request), {}, ChannelTargetKind::soundGenerator);
    // The second copy starts 1920 ticks, or two beats, after the first. That distance must be
    // turned into the clip's own unit, 1 s; written as a bare "2" it would sound a second late.
    EXPECT_EQ (noteOnTimes (prepared.programme->tracks[1]), (std::vector<double> { 0.0, 1.0 })) << "copies at \"0\" and \"1\" seconds";
}

TEST (PrepareArrangement, LengthsOfLoadedSceneAudioFollowTheirUnit)
{
    struct Case
    {
        std::string duration, unit, tempo;
        std::optional<std::int64_t> ticks;
    };
    // 1.5 beats are 1.5 * 960 = 1440 ticks. Two seconds at 90 BPM are three beats, 2880 ticks. An
    // unknown unit, a zero duration and text that is no number give no length.
    const std::vector<Case> cases {
        { "1.5", "beats", "120", 1440 },
        { "2", "seconds", "90", 2880 },
        { "1.5", "bars", "120", std::nullopt },
        { "0", "beats", "120", std::nullopt },
        { "x", "beats", "120", std::nullopt },
        // The programme plays an unusable tempo at 120, so the loop does too.
        { "1", "seconds", "0", 1920 },
        { "1", "seconds", "fast", 1920 },
    };
    for (const auto& c : cases)
    {
        std::vector<ArrangementAudioClip> loaded { loadedAudio (30, 1, 100, audioModelClip ("0", c.duration, c.unit)) };
        auto request = requestOf ({ trackInput ("Loop", {}) }, { 1 }, 9, c.tempo);
        const auto prepared = prepareLoadedArrangement (std::move (request), loaded, ChannelTargetKind::soundGenerator);
        const auto found = prepared.clipLengthTicks.find (30);
        // A clip without a usable length is absent from the map, not stored as 0, so a missing
        // entry is read as no value.
        EXPECT_EQ (found != prepared.clipLengthTicks.end() ? std::optional<std::int64_t> (found->second) : std::nullopt, c.ticks)
            << c.duration << " " << c.unit << " at " << c.tempo;
        if (c.ticks)
        {
            // Guards the conversion to seconds against a tempo of 0 or unreadable text, which
            // could otherwise give an infinite or undefined length.
            EXPECT_TRUE (std::isfinite (prepared.loopLengthSeconds) && prepared.loopLengthSeconds > 0.0);
        }
    }
}

TEST (PrepareArrangement, ASceneWhoseRepeatsPassTheBudgetIsRefusedBeforeCopying)
{
    // A one-tick clip in a loop of 2^26 ticks would be copied 67 million times.
    auto request = requestOf ({ trackInput ("Long", { noteClip (1, "0", std::int64_t { 1 } << 26, {}) }),
                                trackInput ("Tick", { noteClip (2, "0", 1, { used (0, 60, 1) }) }) },
                              { 1, 2 }, 9);
    const auto prepared = prepareLoadedArrangement (std::move (request), {}, ChannelTargetKind::soundGenerator);
    // Refusal still hands back a programme, marked as over budget, so that the caller can report
    // the reason.
    ASSERT_NE (prepared.programme, nullptr);
    EXPECT_TRUE (prepared.programme->overBudget);
    EXPECT_EQ (prepared.programme->tracks[1].programme.problem, "memory_budget");
    // Not even the original note is there, which shows the budget was checked before the events
    // were built.
    EXPECT_TRUE (prepared.programme->tracks[1].programme.events.empty());
}
