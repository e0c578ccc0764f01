// The warm-up of a sound list's previews: what it queues, how the cache bounds it, when it waits,
// and that its renders run one after another through a stand-in render program.
#include "Audio/AudioTestSupport.h"
#include "App/FakeRenderer.h"

#include "App/Plugins/PreviewPlayback.h"
#include "App/Plugins/PreviewWarmup.h"
#include "Plugins/Preview/PreviewCache.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
using namespace tonvik;
using namespace tonvik::test;

juce::File folderFor (const std::string& hint)
{
    return juce::File (freshFolder (hint).string());
}

/** A list of one project whose tracks 1..count play their own notes. */
std::vector<ExportSoundProject> listOf (int count)
{
    ExportSoundProject project;
    project.id = 7;
    for (int i = 1; i <= count; ++i)
    {
        ExportSoundTrack track;
        track.id = i;
        track.playable = true;
        track.previewKind = ExportPreviewKind::trackNotes;
        project.tracks.push_back (track);
    }
    return { project };
}

struct PreviewWarmupTest : ::testing::Test
{
    PreviewWarmupTest()
    {
        playback.renderProgram = renderer.program.getFullPathName().toStdString();
        cache.createDirectory();
    }

    /** Requests whose `prepare` renders a track quietly, each track under a plugin identifier
        of its own so that every render is a cache file of its own, and notes the calls and
        whether the warm-up marker was set for them. */
    PreviewRequests requests()
    {
        PreviewRequests made;
        made.prepare = [this] (std::int64_t projectId, std::int64_t trackId)
        {
            prepared.push_back (trackId);
            markedAsWarmup = markedAsWarmup && playback.nextRunIsWarmup;
            if (skipStart)
                return;
            SoundSourceProject project;
            project.id = projectId;
            SoundSourceTrack track;
            track.id = trackId;
            ExportInstrumentChoice choice;
            choice.format = "vst3";
            choice.pluginId = "vst3:" + juce::String (trackId).paddedLeft ('0', 32).toStdString();
            choice.name = "Synth";
            playback.start ({}, project, track, choice, renderer.plugin, nullptr, true, false);
        };
        return made;
    }

    /** As if the quiet period had long passed. */
    void quiet() { warmup.lastActivity = juce::Time::getMillisecondCounter() - 10000; }

    /** Ticks as the timer would, until the warm-up has nothing left to do. */
    bool runToEnd (int timeoutMs = 60000)
    {
        return pumpMessagesUntil ([this]
        {
            quiet();
            warmup.timerCallback();
            return ! warmup.isTimerRunning();
        }, timeoutMs);
    }

    int cacheFiles() const { return cache.getNumberOfChildFiles (juce::File::findFiles, "*.wav"); }

    void fillCache (int files, std::int64_t bytesEach)
    {
        for (int i = 0; i < files; ++i)
        {
            juce::FileOutputStream out (cache.getChildFile ("filled" + juce::String (i) + ".wav"));
            out.setPosition (bytesEach - 1);
            out.writeByte (0);
        }
    }

    SettingsLibrary settings;
    std::unique_ptr<AudioSetup> setup = offlineSetup (settings.config);
    SamplePlayer player { *setup };
    juce::File data = folderFor ("data");
    juce::File cache = previewCacheDirectory (data);
    FakeRenderer renderer;
    PreviewPlayback playback { player, data, PreviewPlayback::pluginSheetKeyPrefix, false };
    bool open = true;
    PreviewWarmup warmup { playback, cache, [this] { return open; } };
    std::vector<std::int64_t> prepared;
    bool markedAsWarmup = true, skipStart = false;
};

TEST_F (PreviewWarmupTest, FreeSlotsFollowTheCachesFileAndByteLimits)
{
    EXPECT_EQ (warmup.freeSlots(), 50);

    constexpr std::int64_t mebibyte = 1048576;
    struct Case
    {
        int files;
        std::int64_t bytesEach;
        int slots;
    };
    for (const auto& c : { Case { 48, 1, 2 }, Case { 19, 10 * mebibyte, 2 }, Case { 1, 201 * mebibyte, 0 }, Case { 50, 1, 0 } })
    {
        cache.deleteRecursively();
        cache.createDirectory();
        fillCache (c.files, c.bytesEach);
        EXPECT_EQ (warmup.freeSlots(), c.slots) << c.files << " files of " << c.bytesEach << " bytes";
    }

    // Only WAV files count, in either letter case, and only directly in the folder.
    cache.deleteRecursively();
    cache.createDirectory();
    fillCache (47, 1);
    cache.getChildFile ("loud.WAV").replaceWithText ("x");
    cache.getChildFile ("notes.txt").replaceWithText ("x");
    cache.getChildFile ("inner").createDirectory();
    cache.getChildFile ("inner").getChildFile ("deep.wav").replaceWithText ("x");
    EXPECT_EQ (warmup.freeSlots(), 2);
}

TEST_F (PreviewWarmupTest, AFullCacheNeverStartsTheTimer)
{
    fillCache (1, 201 * 1048576);
    warmup.start (listOf (3), requests());
    EXPECT_EQ (warmup.budgetForTest(), 0);
    EXPECT_FALSE (warmup.isTimerRunning());

    // Nothing to warm: no timer either.
    cache.deleteRecursively();
    cache.createDirectory();
    warmup.start (listOf (0), requests());
    EXPECT_FALSE (warmup.isTimerRunning());
}

TEST_F (PreviewWarmupTest, OnlyPlayableTracksWithTheirOwnNotesAreQueuedInListOrder)
{
    auto list = listOf (4);
    list[0].tracks[1].previewKind = ExportPreviewKind::demoNotes;
    list[0].tracks[2].playable = false;
    ExportSoundProject second;
    second.id = 8;
    second.tracks.push_back (list[0].tracks[0]);
    second.tracks.back().id = 9;
    list.push_back (second);

    warmup.start (list, requests());
    const std::deque<std::pair<std::int64_t, std::int64_t>> expected { { 7, 1 }, { 7, 4 }, { 8, 9 } };
    EXPECT_EQ (warmup.queuedForTest(), expected);
    EXPECT_EQ (warmup.budgetForTest(), 30);
    EXPECT_EQ (warmup.getTimerInterval(), 100);
}

TEST_F (PreviewWarmupTest, FortyTracksRenderAtMostThirtyNewFilesOneAtATimeWithTheMarkerSet)
{
    warmup.start (listOf (40), requests());
    ASSERT_TRUE (runToEnd (120000));
    EXPECT_EQ (renderer.runs(), 30);
    EXPECT_EQ (cacheFiles(), 30);
    EXPECT_EQ (warmup.startedForTest(), 30);
    EXPECT_FALSE (renderer.overlapped()) << "a render started while another still ran";
    EXPECT_TRUE (markedAsWarmup) << "every warm-up render is marked, so that it does not trim the cache";
    EXPECT_FALSE (playback.nextRunIsWarmup);
    EXPECT_EQ (warmup.queuedForTest().size(), 10u);

    // A second list of the same tracks finds them ready: they are skipped and cost no budget.
    prepared.clear();
    warmup.start (listOf (31), requests());
    ASSERT_TRUE (runToEnd());
    EXPECT_EQ (prepared, std::vector<std::int64_t> { 31 });
    EXPECT_EQ (warmup.startedForTest(), 1);
    EXPECT_EQ (renderer.runs(), 31);
}

TEST_F (PreviewWarmupTest, ItWaitsForTheQuietPeriodTheGateAndTheUsersOwnRender)
{
    skipStart = true;
    warmup.start (listOf (3), requests());
    warmup.timerCallback();
    EXPECT_TRUE (prepared.empty()) << "within 2 seconds of the start";

    // A second short of the quiet period: a loaded machine may take a while to reach the tick.
    warmup.lastActivity = juce::Time::getMillisecondCounter() - (juce::uint32) (PreviewWarmup::quietMs - 1000);
    warmup.timerCallback();
    EXPECT_TRUE (prepared.empty());

    quiet();
    open = false;
    warmup.timerCallback();
    EXPECT_TRUE (prepared.empty()) << "the gate is closed";
    warmup.timerCallback();
    EXPECT_TRUE (prepared.empty()) << "a closed gate restarted the quiet period";

    open = true;
    quiet();
    renderer.hold (true);
    SoundSourceTrack users;
    users.id = 99;
    ExportInstrumentChoice choice;
    choice.format = "vst3";
    choice.pluginId = "vst3:USER";
    playback.start ({}, {}, users, choice, renderer.plugin, nullptr, true, false);
    ASSERT_TRUE (playback.runningForTest());
    warmup.timerCallback();
    EXPECT_TRUE (prepared.empty()) << "the user's own render runs";
    renderer.hold (false);
    ASSERT_TRUE (pumpMessagesUntil ([this] { return ! playback.runningForTest(); }, 20000));

    // A request that starts no render gives its track up and the next one follows a tick later.
    quiet();
    warmup.timerCallback();
    warmup.timerCallback();
    EXPECT_EQ (prepared, (std::vector<std::int64_t> { 1, 2 }));
    EXPECT_EQ (warmup.queuedForTest().size(), 1u);
}

TEST_F (PreviewWarmupTest, APauseStopsTheRenderAndKeepsItsTrackFirstAStopEmptiesEverything)
{
    renderer.hold (true);
    warmup.start (listOf (2), requests());
    quiet();
    warmup.timerCallback();
    ASSERT_TRUE (warmup.renderingForTest());
    ASSERT_TRUE (playback.runningForTest());

    warmup.pause();
    EXPECT_FALSE (warmup.renderingForTest());
    EXPECT_FALSE (playback.runningForTest()) << "the player was stopped";
    EXPECT_EQ (warmup.queuedForTest().front().second, 1);
    warmup.timerCallback();
    EXPECT_EQ (prepared.size(), 1u) << "a pause restarts the quiet period";

    quiet();
    warmup.timerCallback();
    EXPECT_EQ (prepared, (std::vector<std::int64_t> { 1, 1 })) << "the paused track is rendered again";
    ASSERT_TRUE (warmup.renderingForTest());

    warmup.stop();
    EXPECT_FALSE (playback.runningForTest());
    EXPECT_TRUE (warmup.queuedForTest().empty());
    EXPECT_FALSE (warmup.isTimerRunning());
    EXPECT_EQ (warmup.budgetForTest(), 0);
    quiet();
    warmup.timerCallback();
    EXPECT_EQ (prepared.size(), 2u) << "a stopped warm-up does nothing";
    renderer.hold (false);
}
} // namespace
