/*
 * Destroys the controller, or asks it to stop, while work is still running or queued. The first
 * test lets a pool job post its result during the destruction and pumps messages afterwards, so
 * the result arrives when its receiver is gone. The second checks right after the close request,
 * without pumping, that the queue, the poll timer and the table's pictures have stopped taking
 * work.
 */
#include "ControllerFixture.h"

#include "App/Playback/PlaybackFeature.h"
#include "Audio/SampleFixtures.h"
#include "App/Plugins/PluginsFeature.h"
#include "App/Scan/ScanFeature.h"

#include <atomic>

using tonvik::test::ControllerFixture;

namespace
{
/** A pool job that waits until it is asked to stop, then posts a result to the controller. */
class LateResult final : public juce::ThreadPoolJob
{
public:
    // Made on the message thread while the controller is alive. The two counters are kept by
    // reference and have to outlive the job and the message it posts.
    LateResult (MainContent& content, std::atomic<bool>& started, std::atomic<int>& delivered)
        : juce::ThreadPoolJob ("Late result"), receiver (&content), running (started), arrivals (delivered)
    {
    }

    // Runs on a pool thread and ends only when asked to. The message captures the pointer and the
    // counter but not the job, which the pool may have deleted before the message runs. The
    // pointer is tested on the message thread, where the controller is also destroyed, so it
    // cannot vanish between the test and the call.
    JobStatus runJob() override
    {
        running = true;
        while (! shouldExit())
            juce::Thread::sleep (2);
        juce::MessageManager::callAsync ([target = receiver, &count = arrivals]
                                         {
                                             if (target != nullptr)
                                                 target->updateTimer();
                                             else
                                                 ++count;
                                         });
        return jobHasFinished;
    }

private:
    juce::Component::SafePointer<MainContent> receiver;
    std::atomic<bool>& running;
    std::atomic<int>& arrivals;
};
} // namespace

TEST_F (ControllerFixture, QuittingWhileAWaveformIsProbedAndAPoolJobRunsTouchesNothingGone)
{
    make();
    const auto wav = juce::File (tonvik::test::freshFolder ("probe").string()).getChildFile ("long.wav");
    const auto bytes = tonvik::test::sineWav (48000.0, 220.0, 20.0);
    wav.replaceWithData (bytes.getData(), bytes.getSize());

    tonvik::WaveformProbe::Request request;
    request.project = wav;
    request.lookupKey = "1";
    request.cacheKey = wav.getFullPathName().toStdString();
    request.path = wav.getFullPathName().toStdString();
    request.onDisk = true;
    content->playbackForTest().probeWaveformForTest (request);

    std::atomic<bool> started { false };
    std::atomic<int> droppedResults { 0 };
    // The pool owns the job because of the last argument and deletes it when it is done.
    content->pluginsForTest().pluginPoolForTest().addJob (new LateResult (*content, started, droppedResults), true);
    // The job has to be running before the controller goes: one still waiting in the pool could be
    // removed without ever posting its result.
    ASSERT_TRUE (tonvik::test::pumpMessagesUntil ([&] { return started.load(); }));

    content->showSettings();
    content.reset();
    // The posted message waits in the queue until the loop turns, so the counter would still be 0
    // without this.
    tonvik::test::pumpMessagesFor (50);
    EXPECT_EQ (droppedResults.load(), 1) << "the late result found its receiver gone and was dropped";
}

// The close request asks what runs in the background to stop and waits for none of it: queued
// reads are dropped, the poll that would start them ends, and the table's pictures take no
// more work.
TEST_F (ControllerFixture, TheCloseRequestStopsTheBackgroundWorkWithoutWaitingForIt)
{
    const auto music = juce::File (tonvik::test::freshFolder ("close").string());
    for (const auto* name : { "a", "b" })
        lib.storeProject (music.getChildFile (name).getChildFile ("Song.als"), "ableton");
    make();
    auto* preview = content->playbackForTest().tablePreviewForTest();
    ASSERT_NE (preview, nullptr);
    for (const auto* name : { "a", "b" })
        content->startScan (music.getChildFile (name), true, false, {});
    // The first folder is already being scanned and has left the queue, so only the second one
    // waits.
    ASSERT_EQ (content->scanForTest().queue().queued().size(), 1u);
    auto& pictures = preview->pictures();
    pictures.reload (7);
    EXPECT_TRUE (pictures.submit (7, "first", lib.library.databaseFile(), 1));

    content->stopBackgroundWork();
    EXPECT_TRUE (content->scanForTest().queue().queued().empty());
    EXPECT_FALSE (content->isPollTimerRunning());
    EXPECT_FALSE (pictures.hasOpen (7));
    EXPECT_FALSE (pictures.submit (7, "second", lib.library.databaseFile(), 1));
    content.reset();
}
