#include "ControllerFixture.h"

#include "App/Playback/PlaybackFeature.h"
#include "Audio/SampleFixtures.h"
#include "App/Plugins/PluginsFeature.h"

#include <atomic>

using tonvik::test::ControllerFixture;

namespace
{
/** A pool job that waits until it is asked to stop, then posts a result to the controller. */
class LateResult final : public juce::ThreadPoolJob
{
public:
    LateResult (MainContent& content, std::atomic<bool>& started, std::atomic<int>& delivered)
        : juce::ThreadPoolJob ("Late result"), receiver (&content), running (started), arrivals (delivered)
    {
    }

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
    content->pluginsForTest().pluginPoolForTest().addJob (new LateResult (*content, started, droppedResults), true);
    ASSERT_TRUE (tonvik::test::pumpMessagesUntil ([&] { return started.load(); }));

    content->showSettings();
    content.reset();
    tonvik::test::pumpMessagesFor (50);
    EXPECT_EQ (droppedResults.load(), 1) << "the late result found its receiver gone and was dropped";
}
