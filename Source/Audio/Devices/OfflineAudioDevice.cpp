/*
 * Plays an audio callback without hardware, on a thread that runs from open() to close() and
 * renders stereo blocks into a memory buffer. The current pace decides when run() calls
 * renderBlock(), which invokes the callback, keeps a copy if recording and counts the block.
 * callbackLock guards the callback pointer and the recording, while requestLock guards the block
 * counts that pump() hands to the thread.
 */
#include "Audio/Devices/OfflineAudioDevice.h"

#include "Audio/Devices/OfflineAudioDeviceType.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>

OfflineAudioDevice::OfflineAudioDevice (const juce::String& name, OfflineAudioDeviceType& owner)
    : juce::AudioIODevice (name, OfflineAudioDeviceType::typeName), juce::Thread ("OfflineAudio"), type (owner)
{
}

OfflineAudioDevice::~OfflineAudioDevice()
{
    // The thread uses the members, so it has to end before they are destroyed.
    close();
}

juce::String OfflineAudioDevice::open (const juce::BigInteger&, const juce::BigInteger&, double sampleRate,
                                       int bufferSizeSamples)
{
    // Ends a running thread before the rate, size and buffer it reads are changed. Unsupported
    // values are replaced: 96000 Hz becomes 48000, 100 samples become 512.
    close();
    rate = getAvailableSampleRates().contains (sampleRate) ? sampleRate : 48000.0;
    bufferSize = getAvailableBufferSizes().contains (bufferSizeSamples) ? bufferSizeSamples : getDefaultBufferSize();
    // Sized for the longest block at once, so renderBlock() need not resize it.
    blockBuffer.setSize (2, maxBlockFrames);
    opened = true;
    startThread();
    return {};
}

void OfflineAudioDevice::close()
{
    stop();
    stopThread (5000);
    opened = false;
}

void OfflineAudioDevice::start (juce::AudioIODeviceCallback* newCallback)
{
    if (! opened || newCallback == nullptr || isPlaying())
        return;
    // The callback prepares before it is published under the lock, so the thread cannot ask it for
    // a block too early.
    newCallback->audioDeviceAboutToStart (this);
    const juce::ScopedLock sl (callbackLock);
    callback = newCallback;
}

void OfflineAudioDevice::stop()
{
    juce::AudioIODeviceCallback* old = nullptr;
    {
        // renderBlock() holds this lock during the callback, so the swap waits for a block in
        // progress and no later block reaches the old callback. audioDeviceStopped() then runs
        // outside the lock.
        const juce::ScopedLock sl (callbackLock);
        std::swap (old, callback);
    }
    if (old != nullptr)
        old->audioDeviceStopped();
}

bool OfflineAudioDevice::isPlaying()
{
    const juce::ScopedLock sl (callbackLock);
    return callback != nullptr;
}

juce::BigInteger OfflineAudioDevice::getActiveOutputChannels() const
{
    juce::BigInteger channels;
    channels.setRange (0, 2, true);
    return channels;
}

void OfflineAudioDevice::setPace (Pace newPace)
{
    pace = newPace;
    // Wakes a waiting thread so that the new pace takes effect at once.
    requestArrived.signal();
}

bool OfflineAudioDevice::pump (int blocks, int frames, int timeoutMs)
{
    if (! opened || ! isThreadRunning())
        return false;
    if (blocks <= 0)
        return true;
    {
        const juce::ScopedLock sl (requestLock);
        // Reset together with the new count, so a signal left from an earlier request cannot end
        // this wait.
        blocksDone.reset();
        requestedBlocks = blocks;
        requestedFrames = frames;
    }
    requestArrived.signal();
    return blocksDone.wait (timeoutMs);
}

bool OfflineAudioDevice::pumpSeconds (double seconds)
{
    // Rounds up: one second at 48000 Hz in blocks of 512 is 93.75, so 94 blocks are rendered.
    return pump ((int) std::ceil (seconds * rate / bufferSize));
}

void OfflineAudioDevice::run()
{
    double nextBlockAt = juce::Time::getMillisecondCounterHiRes();
    while (! threadShouldExit())
    {
        switch (pace.load())
        {
            case Pace::pumped:
            {
                int frames = 0;
                bool wanted = false;
                {
                    const juce::ScopedLock sl (requestLock);
                    wanted = requestedBlocks > 0;
                    frames = requestedFrames;
                }
                if (! wanted)
                {
                    // The short limit lets the loop notice a request to exit even when no signal
                    // comes.
                    requestArrived.wait (20);
                    break;
                }
                renderBlock (frames > 0 ? frames : bufferSize);
                const juce::ScopedLock sl (requestLock);
                // Counted down after rendering, so pump() wakes when the last block is complete.
                if (--requestedBlocks == 0)
                    blocksDone.signal();
                break;
            }
            case Pace::flatOut: renderBlock (bufferSize); break;
            case Pace::wallClock:
            {
                const double now = juce::Time::getMillisecondCounterHiRes();
                if (now < nextBlockAt)
                {
                    // At least 1 ms, because a remainder below that truncates to 0 and the loop
                    // would spin.
                    requestArrived.wait (juce::jmax (1, (int) (nextBlockAt - now)));
                    break;
                }
                renderBlock (bufferSize);
                // Advances from the planned time, so small delays even out. The lag is capped at
                // 100 ms: planned at 1000 but reached at 1500, the next block is due at 1400, not
                // 1010.7.
                nextBlockAt = juce::jmax (nextBlockAt + bufferSize * 1000.0 / rate, now - 100.0);
                break;
            }
        }
    }
}

void OfflineAudioDevice::renderBlock (int frames)
{
    frames = juce::jlimit (1, maxBlockFrames, frames);
    float* channels[] = { blockBuffer.getWritePointer (0), blockBuffer.getWritePointer (1) };
    bool sounding = false;
    {
        const juce::ScopedLock sl (callbackLock);
        if (callback != nullptr)
            callback->audioDeviceIOCallbackWithContext (nullptr, 0, channels, 2, frames, {});
        else
            blockBuffer.clear (0, frames);

        // Without record() there is no room and nothing is kept. With 10 frames left, a block of
        // 512 adds its first 10.
        if (const int room = kept.getNumSamples() - keptFrames; room > 0)
        {
            const int n = juce::jmin (room, frames);
            for (int c = 0; c < 2; ++c)
                kept.copyFrom (c, keptFrames, blockBuffer, c, 0, n);
            keptFrames += n;
        }
        sounding = blockBuffer.getMagnitude (0, frames) > 0.0f;
    }
    ++renderedBlocks;
    if (sounding)
        ++nonSilentBlocks;
}

void OfflineAudioDevice::record (double maxSeconds)
{
    const juce::ScopedLock sl (callbackLock);
    // Under callbackLock, as a block could otherwise be copied into the buffer while it is
    // resized.
    kept.setSize (2, juce::jmax (0, (int) std::ceil (maxSeconds * rate)));
    kept.clear();
    keptFrames = 0;
}

juce::AudioBuffer<float> OfflineAudioDevice::recording() const
{
    const juce::ScopedLock sl (callbackLock);
    juce::AudioBuffer<float> copy (2, keptFrames);
    for (int c = 0; c < 2; ++c)
        copy.copyFrom (c, 0, kept, c, 0, keptFrames);
    return copy;
}

bool OfflineAudioDevice::writeRecording (const juce::File& file) const
{
    // Copies first, so the slow file writing does not hold up rendering.
    const auto copy = recording();
    // An output stream on an existing file would append to it.
    file.deleteFile();
    auto stream = file.createOutputStream();
    if (stream == nullptr)
        return false;
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), rate, 2, 32, {}, 0));
    if (writer == nullptr)
        return false;
    // The writer owns the stream once it has been created; letting go here prevents a second
    // delete. On the failure path above, the stream is still freed by its own pointer.
    stream.release();
    return writer->writeFromAudioSampleBuffer (copy, 0, copy.getNumSamples());
}

void OfflineAudioDevice::changeRateBySelf (double newRate)
{
    juce::AudioIODeviceCallback* running = nullptr;
    {
        const juce::ScopedLock sl (callbackLock);
        // Remembered because stop() clears it. start() then prepares the same callback at the new
        // rate, or does nothing if none was playing.
        running = callback;
    }
    stop();
    rate = newRate;
    start (running);
    type.deviceChanged();
}
