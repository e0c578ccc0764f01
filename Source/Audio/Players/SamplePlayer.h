#pragma once

#include "Audio/Devices/AudioSetup.h"
#include "Audio/Players/SampleProgramme.h"
#include "Scan/Samples/SampleStream.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <optional>

/** The application's one player of audio files: samples, master files, locate candidates,
    Filter studio sounds and rendered plugin previews.

    A "SampleLoader" thread decodes the whole file at the device's rate; then the audio
    callback plays it from memory over a span, looping when asked. A 60 Hz timer takes a
    finished load, notices the end and decodes again when the device's rate changes.

    toggle, stop, seek and the timer run on the message thread; the loader's inputs and
    results cross only after its done flag and the end of its thread; the audio callback
    shares only atomics with the rest, and the programme changes only while the callback is
    detached. The callback allocates nothing for up to 31 output channels and never blocks.
*/
class SamplePlayer final : private juce::AudioIODeviceCallback, private juce::Timer
{
public:
    using StreamFactory = std::function<tonvik::SampleStream()>;

    explicit SamplePlayer (AudioSetup& audio);

    /** Stops the timer, cancels a load and releases the sample. */
    ~SamplePlayer() override;

    /** Called whenever the texts below or the playing state change. */
    std::function<void()> onChange;

    /** Called on every timer tick while a sample plays. */
    std::function<void()> onTick;

    /** Plays the sample under `key` from startFraction (0 to 1 of the file) within `span`;
        pressing the same sample with the same span again stops it instead. */
    void toggle (const juce::String& key, StreamFactory openStream, double startFraction, bool loop,
                 tonvikAudio::PlaySpan span = {});

    /** Cancels a load and stops playing; onChange when something loaded or played. */
    void stop();

    /** Moves the play position to a fraction of the file, within the span. */
    void seek (double fraction);

    /** The play position as a fraction of the file; none without a decoded sample. */
    std::optional<double> position() const;

    /** The decoded sample's length; none without one. */
    std::optional<double> lengthSeconds() const;

    /** Calls onChange. */
    void changed();

    /** The sample being decoded, the one in memory, the last that failed and why, and the
        remark on the one that plays; each empty when there is none. */
    const juce::String& loadingKey() const noexcept { return loading; }
    const juce::String& playingKey() const noexcept { return playing; }
    const juce::String& failedKey() const noexcept { return failed; }
    const juce::String& failedReason() const noexcept { return reason; }
    const juce::String& playbackNote() const noexcept { return note; }
    /** Whether the last failure was that no audio output device opened. */
    bool failedForNoDevice() const noexcept { return failedAtDevice; }

    /** The span of the sample being decoded or played. */
    const tonvikAudio::PlaySpan& playingSpan() const noexcept { return span; }

    /** The audio device callback, public so that it can be driven directly. */
    void audioDeviceIOCallbackWithContext (const float* const* inputChannelData, int numInputChannels,
                                           float* const* outputChannelData, int numOutputChannels, int numSamples,
                                           const juce::AudioIODeviceCallbackContext& context) override;

private:
    class Loader;

    void audioDeviceAboutToStart (juce::AudioIODevice* device) override;
    void audioDeviceStopped() override;
    void timerCallback() override;
    void startLoad (const juce::String& key, double rate);
    void cancelLoad();
    void startPlaying (std::unique_ptr<tonvikAudio::SampleProgramme> decoded);
    void decodeAgain();
    void release();

    AudioSetup& audio;
    std::unique_ptr<Loader> loader;
    juce::String loading, playing, failed, reason, note;
    bool failedAtDevice = false;
    double startFraction = 0.0;
    bool loop = false;
    tonvikAudio::PlaySpan span;
    std::int64_t spanStartFrame = 0, spanEndFrame = 0;
    StreamFactory streamFactory;
    juce::String deviceName;
    std::atomic<double> pendingRate { 0.0 };
    std::unique_ptr<tonvikAudio::SampleProgramme> programme;
    const tonvikAudio::SampleProgramme* audioProgramme = nullptr;
    bool attached = false;
    float currentGain = 1.0f;
    std::atomic<std::int64_t> playFrame { 0 };
    std::atomic<bool> halted { true };
    std::atomic<std::int64_t> seekRequest { -1 };
    std::atomic<bool> audioLoop { false };

    JUCE_DECLARE_NON_COPYABLE (SamplePlayer)
};
