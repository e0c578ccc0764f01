#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <atomic>
#include <cstdint>

class OfflineAudioDeviceType;

/** One output of the "Offline" device type: a thread named "OfflineAudio" runs the callback
    on blocks of the buffer size, either on request (pumped, the default), as fast as it can,
    or at the pace of the wall clock, and can keep what the callback wrote.

    The control calls (pump, record, recording, setPace, changeRateBySelf) come from the
    thread that owns the device manager.
*/
class OfflineAudioDevice final : public juce::AudioIODevice, private juce::Thread
{
public:
    enum class Pace
    {
        pumped,
        flatOut,
        wallClock
    };

    /** Frames one block may have at most, also when asked for longer blocks. */
    static constexpr int maxBlockFrames = 16384;

    OfflineAudioDevice (const juce::String& name, OfflineAudioDeviceType& type);
    ~OfflineAudioDevice() override;

    juce::StringArray getOutputChannelNames() override { return { "Left", "Right" }; }
    juce::StringArray getInputChannelNames() override { return {}; }
    juce::Array<double> getAvailableSampleRates() override { return { 44100.0, 48000.0 }; }
    juce::Array<int> getAvailableBufferSizes() override { return { 32, 64, 128, 256, 512, 1024, 2048, 4096 }; }
    int getDefaultBufferSize() override { return 512; }
    juce::String open (const juce::BigInteger& inputChannels, const juce::BigInteger& outputChannels, double sampleRate,
                       int bufferSizeSamples) override;
    void close() override;
    bool isOpen() override { return opened; }
    void start (juce::AudioIODeviceCallback* callback) override;
    void stop() override;
    bool isPlaying() override;
    juce::String getLastError() override { return {}; }
    int getCurrentBufferSizeSamples() override { return bufferSize; }
    double getCurrentSampleRate() override { return rate; }
    int getCurrentBitDepth() override { return 32; }
    juce::BigInteger getActiveOutputChannels() const override;
    juce::BigInteger getActiveInputChannels() const override { return {}; }
    int getOutputLatencyInSamples() override { return 0; }
    int getInputLatencyInSamples() override { return 0; }

    void setPace (Pace newPace);

    /** Pumped pace: renders `blocks` blocks of `frames` frames (the buffer size when 0, at most
        maxBlockFrames) and returns once they are done; false when the device does not run or
        the time ran out. */
    bool pump (int blocks, int frames = 0, int timeoutMs = 60000);

    /** Pumped pace: renders whole blocks until at least `seconds` have passed. */
    bool pumpSeconds (double seconds);

    /** Starts keeping what the callback writes, up to `maxSeconds`, dropping what was kept. */
    void record (double maxSeconds);

    /** What was kept so far. */
    juce::AudioBuffer<float> recording() const;

    /** Writes what was kept as a 32-bit float WAV file; false when it could not be written. */
    bool writeRecording (const juce::File& file) const;

    /** Behaves like hardware that changed its rate by itself: stops, restarts at `newRate`
        and tells the device manager. */
    void changeRateBySelf (double newRate);

    /** Blocks rendered since the device was opened, and those of them that were not silent. */
    std::int64_t blocksRendered() const noexcept { return renderedBlocks.load(); }
    std::int64_t soundingBlocks() const noexcept { return nonSilentBlocks.load(); }

private:
    void run() override;
    void renderBlock (int frames);

    OfflineAudioDeviceType& type;
    bool opened = false;
    double rate = 48000.0;
    int bufferSize = 512;

    juce::CriticalSection callbackLock;
    juce::AudioIODeviceCallback* callback = nullptr;
    juce::AudioBuffer<float> blockBuffer;

    std::atomic<Pace> pace { Pace::pumped };
    juce::CriticalSection requestLock;
    std::int64_t requestedBlocks = 0;
    int requestedFrames = 0;
    juce::WaitableEvent requestArrived, blocksDone;
    std::atomic<std::int64_t> renderedBlocks { 0 }, nonSilentBlocks { 0 };

    juce::AudioBuffer<float> kept;
    int keptFrames = 0;

    JUCE_DECLARE_NON_COPYABLE (OfflineAudioDevice)
};
