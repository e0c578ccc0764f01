#pragma once

#include "Audio/Devices/AudioSetup.h"
#include "Audio/Players/ClipPlayhead.h"
#include "Audio/Devices/PlaybackOutput.h"
#include "Audio/Midi/SystemSynth.h"

#include <atomic>

/** A single clip played by the built-in sound generator on the audio device of AudioSetup.

    The output is registered as a callback of the device manager from start() until stop()
    or destruction. The programme and the playhead change only while it is not registered
    (adding and removing a callback synchronise with the callback), so the audio thread needs
    no lock. The callback allocates nothing for up to 31 output channels and never blocks.
    The generator plays a font copy of its own (gmSoundFont::clipCopy), so it may be opened,
    restarted and freed while an arrangement renders; one such output plays at a time.
*/
class SynthOutput final : public PlaybackOutput, private juce::AudioIODeviceCallback
{
public:
    static constexpr const char* noGeneratorText = "This system has no built-in sound generator Tonvik can use";
    static constexpr const char* noDeviceText = "No audio output device is available";

    /** Unopened: the open error is "not opened yet". */
    explicit SynthOutput (AudioSetup& audio);

    /** Detaches and silences the generator when attached. */
    ~SynthOutput() override;

    /** Opens the audio device and prepares the generator at its rate and buffer size. */
    juce::String open() override;

    /** Hands the programme to the audio callback; the controller, program and bank values
        in force at startSeconds apply before the first note. */
    void start (std::shared_ptr<const tonvikAudio::ClipProgramme> programme, double startSeconds, bool loop) override;

    /** Nothing: the callback wraps loops by itself. */
    void queueNextLoop() override {}

    void stop() override;

    /** Until stop(), the device stops, or 1.5 s after a non-looping programme's length. */
    bool isPlaying() const override { return ! stopped.load(); }

    juce::String name() const override { return synth.name(); }
    OutputKind kind() const override { return OutputKind::soundGenerator; }
    std::int32_t takePendingError() override { return synth.takePendingError(); }

    /** The audio device callback, public so that it can be driven directly. */
    void audioDeviceIOCallbackWithContext (const float* const* inputChannelData, int numInputChannels,
                                           float* const* outputChannelData, int numOutputChannels, int numSamples,
                                           const juce::AudioIODeviceCallbackContext& context) override;

private:
    void audioDeviceAboutToStart (juce::AudioIODevice* device) override;
    void audioDeviceStopped() override;
    void detach();

    AudioSetup& audio;
    SystemSynth synth;
    juce::String openError { "not opened yet" };
    juce::String deviceName;
    bool attached = false;
    std::shared_ptr<const tonvikAudio::ClipProgramme> programme;
    tonvikAudio::ClipPlayhead head;
    double deviceRate = 44100.0;
    float currentGain = 1.0f;
    std::atomic<bool> stopped { true };

    JUCE_DECLARE_NON_COPYABLE (SynthOutput)
};
