/*
 * Plays one sample at a time: toggle starts a loader thread, a 60 Hz timer collects its result,
 * and the audio callback then renders the decoded frames. The timer and the callback talk through
 * a few shared values: the callback publishes the play frame and raises halted, while seeks and a
 * changed device rate are left as requests for the other side to pick up. The audio thread never
 * frees a sample; release does so after detaching the callback. When the device returns at another
 * rate, the sample is decoded again and goes on from the same relative place.
 */
#include "Audio/Players/SamplePlayer.h"

#include "Audio/Players/SampleBlock.h"
#include "Audio/Players/SampleDecode.h"

#include <cmath>

class SamplePlayer::Loader final : public juce::Thread
{
public:
    Loader (StreamFactory factory, double rate) : juce::Thread ("SampleLoader"), open (std::move (factory)), targetRate (rate) {}

    ~Loader() override
    {
        // The thread uses this object's members, so it must have ended before they are destroyed;
        // -1 waits without a time limit.
        cancel = true;
        stopThread (-1);
    }

    void run() override
    {
        if (! cancel.load() && open)
            result = tonvikAudio::loadSample (open(), targetRate, cancel);
        // Set last, because timerCallback takes the result once it sees this flag.
        done = true;
    }

    StreamFactory open;
    double targetRate;
    std::atomic<bool> cancel { false }, done { false };
    tonvikAudio::LoadedSample result;
};

SamplePlayer::SamplePlayer (AudioSetup& setup) : audio (setup)
{
}

SamplePlayer::~SamplePlayer()
{
    stopTimer();
    cancelLoad();
    release();
}

void SamplePlayer::toggle (const juce::String& key, StreamFactory openStream, double fraction, bool shouldLoop,
                           tonvikAudio::PlaySpan newSpan)
{
    // Compared before stop, which clears playing and loading. The same key and span again only
    // stops; the same start with another end stops and then starts afresh.
    const bool sameSample = (key == playing || key == loading) && newSpan.start == span.start;
    const bool sameEnd = newSpan.end == span.end;
    stop();
    if (sameSample && sameEnd)
        return;

    failed.clear();
    reason.clear();
    failedAtDevice = false;
    startFraction = juce::jlimit (0.0, 1.0, std::isfinite (fraction) ? fraction : 0.0);
    loop = shouldLoop;
    span = newSpan;

    const auto error = audio.open();
    auto* device = audio.deviceManager().getCurrentAudioDevice();
    if (error.isNotEmpty() || device == nullptr)
    {
        failed = key;
        failedAtDevice = true;
        reason = error.isNotEmpty() ? error : juce::String ("No audio output device is available");
        changed();
        return;
    }

    deviceName = device->getName();
    streamFactory = std::move (openStream);
    startLoad (key, device->getCurrentSampleRate());
    changed();
}

void SamplePlayer::startLoad (const juce::String& key, double rate)
{
    // The loader gets its own copy of the factory, and streamFactory stays behind so that
    // decodeAgain can open the file once more.
    loader = std::make_unique<Loader> (streamFactory, rate);
    loading = key;
    loader->startThread();
    startTimerHz (60);
}

void SamplePlayer::cancelLoad()
{
    if (loader == nullptr)
        return;
    loader->cancel = true;
    // Blocks the caller until the thread has left its current step.
    loader->waitForThreadToExit (-1);
    loader.reset();
    loading.clear();
}

void SamplePlayer::stop()
{
    // Read before the teardown, so that stopping an idle player sends no change notice.
    const bool active = loader != nullptr || programme != nullptr;
    cancelLoad();
    release();
    if (active)
        changed();
}

void SamplePlayer::startPlaying (std::unique_ptr<tonvikAudio::SampleProgramme> decoded)
{
    programme = std::move (decoded);
    const std::int64_t frames = programme->buffer.getNumSamples();
    const std::int64_t maxFrames = std::max<std::int64_t> (1, frames);

    spanStartFrame = juce::jlimit<std::int64_t> (0, maxFrames - 1, (std::int64_t) std::floor (span.start * (double) frames));
    const auto end = (std::int64_t) std::round (span.end * (double) frames);
    // The span holds at least one frame. Of 1000 frames, 0.25 to 0.5 gives [250, 500), while equal
    // ends at 0.25 give [250, 251).
    spanEndFrame = spanStartFrame >= end ? spanStartFrame + 1 : std::min (maxFrames, end);

    // The fraction counts from the start of the whole sample, not of the span: with [250, 500),
    // 0.1 gives frame 100, which is raised to 250.
    const auto from = startFraction > 0.0 ? (std::int64_t) std::floor (startFraction * (double) frames) : 0;
    playFrame = juce::jlimit (spanStartFrame, spanEndFrame - 1, from);

    seekRequest = -1;
    audioLoop = loop;
    // Starting at the target volume means the first block has no ramp.
    currentGain = audio.volumeForAudioThread();
    halted = false;
    // Everything the callback reads is set before it is attached. JUCE calls
    // audioDeviceAboutToStart while adding a callback to a running device, and that method does
    // nothing without audioProgramme.
    audioProgramme = programme.get();
    audio.deviceManager().addAudioCallback (this);
    attached = true;
}

void SamplePlayer::release()
{
    if (attached)
    {
        // Must come before the programme is freed: once this returns, the audio thread no longer
        // calls into this object.
        audio.deviceManager().removeAudioCallback (this);
        attached = false;
    }
    audioProgramme = nullptr;
    programme.reset();
    playing.clear();
    note.clear();
    halted = true;
    seekRequest = -1;
    audioLoop = false;
    pendingRate = 0.0;
    if (loader == nullptr)
        stopTimer();
}

void SamplePlayer::decodeAgain()
{
    // The key, place and rate are saved first because release clears the key, the programme and
    // pendingRate. Frame 44100 of 88200 becomes 0.5, which is frame 48000 if the new buffer has
    // 96000.
    const auto key = playing;
    const auto frames = programme != nullptr ? programme->buffer.getNumSamples() : 0;
    const double fraction = frames > 0 ? juce::jlimit (0.0, 1.0, (double) playFrame.load() / frames) : 0.0;
    const double rate = pendingRate.exchange (0.0);
    release();
    startFraction = fraction;
    // Also restarts the timer, which release has just stopped.
    startLoad (key, rate);
}

void SamplePlayer::timerCallback()
{
    if (loader != nullptr && loader->done.load())
    {
        loader->waitForThreadToExit (-1);
        auto result = std::move (loader->result);
        const auto key = loading;
        loader.reset();
        loading.clear();
        // A result with neither programme nor error changes neither failed nor reason.
        if (result.programme != nullptr)
        {
            playing = key;
            note = result.note;
            startPlaying (std::move (result.programme));
        }
        else if (result.error.isNotEmpty())
        {
            failed = key;
            reason = result.error;
        }
        changed();
    }

    if (programme != nullptr)
    {
        // Tested before halted, because a rate change raises both; the other order would end
        // playback instead of decoding again.
        if (pendingRate.load() > 0.0)
        {
            decodeAgain();
            changed();
        }
        else if (halted.load())
        {
            release();
            changed();
        }
        else if (onTick)
        {
            onTick();
        }
    }

    if (loader == nullptr && programme == nullptr)
        stopTimer();
}

void SamplePlayer::seek (double fraction)
{
    if (programme == nullptr || programme->buffer.getNumSamples() < 1)
        return;
    const auto frames = programme->buffer.getNumSamples();
    const double clamped = juce::jlimit (0.0, 1.0, std::isfinite (fraction) ? fraction : 0.0);
    const auto target = (std::int64_t) std::floor (frames * clamped);
    // Only leaves a request, which the audio thread takes at its next block; until then position
    // still reports the old frame. With span [250, 500) of 1000 frames, 0.9 becomes frame 499.
    seekRequest = juce::jlimit (spanStartFrame, spanEndFrame - 1, target);
}

std::optional<double> SamplePlayer::position() const
{
    if (programme == nullptr || programme->buffer.getNumSamples() == 0)
        return std::nullopt;
    return juce::jlimit (0.0, 1.0, (double) playFrame.load() / programme->buffer.getNumSamples());
}

std::optional<double> SamplePlayer::lengthSeconds() const
{
    if (programme == nullptr || programme->buffer.getNumSamples() == 0 || programme->sampleRate <= 0.0)
        return std::nullopt;
    return programme->buffer.getNumSamples() / programme->sampleRate;
}

void SamplePlayer::changed()
{
    if (onChange)
        onChange();
}

void SamplePlayer::audioDeviceAboutToStart (juce::AudioIODevice* device)
{
    // For a device of another name halted stays as it is, so if audioDeviceStopped raised it, the
    // timer releases the sample.
    if (audioProgramme == nullptr || device->getName() != deviceName)
        return;
    if (device->getCurrentSampleRate() == audioProgramme->sampleRate)
    {
        halted = false;
        return;
    }
    halted = true;
    pendingRate = device->getCurrentSampleRate();
}

void SamplePlayer::audioDeviceStopped()
{
    halted = true;
}

void SamplePlayer::audioDeviceIOCallbackWithContext (const float* const*, int, float* const* outputChannelData,
                                                     int numOutputChannels, int numSamples,
                                                     const juce::AudioIODeviceCallbackContext&)
{
    juce::AudioBuffer<float> block (outputChannelData, numOutputChannels, numSamples);
    // Cleared first, since rendering may fill only part of the block, or none of it.
    block.clear();
    if (numSamples <= 0 || audioProgramme == nullptr || halted.load())
        return;

    std::int64_t frame = playFrame.load();
    // The exchange takes each request once; -1 means there is none.
    if (const auto seekTo = seekRequest.exchange (-1); seekTo >= 0)
        frame = seekTo;
    const bool looping = audioLoop.load();
    tonvikAudio::renderSampleBlock (block, numSamples, audioProgramme, frame, spanStartFrame, spanEndFrame,
                                    audio.volumeForAudioThread(), currentGain, looping);
    playFrame = frame;
    // The timer sees this flag and does the release on its own thread.
    if (! looping && frame >= spanEndFrame)
        halted = true;
}
