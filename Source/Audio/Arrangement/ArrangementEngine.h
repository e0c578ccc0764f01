#pragma once

#include "Audio/Arrangement/ArrangementAudioMix.h"
#include "Audio/Arrangement/ArrangementVoice.h"
#include "Audio/Devices/AudioSetup.h"
#include "Audio/Arrangement/ChannelPlan.h"
#include "Audio/Arrangement/ChannelRoutes.h"
#include "Audio/Midi/MidiDeviceClock.h"
#include "Audio/Arrangement/ParentChains.h"
#include "Audio/Arrangement/VoiceRenderLanes.h"
#include "Audio/Players/PlayProgramme.h"
#include "Audio/Players/TripleBuffer.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace tonvikAudio
{
/** The channel volume every channel starts from, and returns to after a controller reset. */
inline constexpr std::int32_t arrangementBaseControllerVolume = 100;

/** A prepared arrangement played in real time on the audio device of AudioSetup. The engine
    owns the arrangement's time: a frame counter its audio callback advances.

    In sound-generator mode it sends each block's events to one voice per device of the
    channel plan at their exact frames, renders and mixes the voices, adds the audio mix,
    applies the user volume and clips. In MIDI-device mode it makes no voices and sends no
    events: it keeps the clock the MIDI feed reads and plays the audio mix.

    Threads: construction, open, start, detach, the setters, the counters and destruction on
    the message thread; the callback and the device notifications on the audio device thread.
    The programme, plan, voices and cursors change only while the engine is not registered
    with the device manager, so the callback needs no lock; track controls are atomics. After
    open, the callback neither allocates nor locks. The first callback on a thread makes that
    thread real-time where the system allows (runThisThreadInRealTime). The built-in
    generators render side by side on VoiceRenderLanes within the callback, which waits for
    them; what it sums is the same as from one thread. */
class ArrangementEngine final : public juce::AudioIODeviceCallback
{
public:
    /** Makes one voice; given by tests in place of the built-in sound generator. */
    using VoiceFactory = std::function<std::unique_ptr<ArrangementVoice>()>;

    /** Played after the last note-off or audio end of a programme that does not loop. */
    static constexpr double releaseSeconds = 1.5;

    /** `volumeExponent` goes to controllerVolumeGain: 2 for the built-in sound generator, 1 for
        a MIDI device. */
    ArrangementEngine (AudioSetup& setup, double volumeExponent, bool midiDeviceMode, VoiceFactory makeVoice = {});

    /** Detaches before anything is freed. */
    ~ArrangementEngine() override;

    /** Takes the programme and plan, opens the audio device, makes and prepares the voices
        and the track controls. False for an empty programme or a plan with negative devices
        (pendingError empty), and with "audio_device_required" when there is no sound
        generator, no device, or a voice cannot be prepared. */
    bool open (std::shared_ptr<const ArrangementProgramme> programme, ChannelPlan plan);

    /** (Re)starts at a position: the first start, and every locate. Without a device, or when
        the voices cannot be prepared, it stays stopped without a text. */
    void start (double seconds);

    /** Stops: removes the callback, all notes off, stops the audio mix. */
    void detachCallback();

    /** Stops and replaces the audio mix; its loop follows loopSeconds. */
    void setAudioMix (std::unique_ptr<ArrangementAudioMix> mix);

    /** At most this many threads render the built-in generators, the callback's own included;
        0 (the default) leaves it to the engine. Applies at the next open. */
    void setMostRenderThreads (std::int32_t threads) noexcept { mostRenderThreads = std::max (threads, 0); }

    /** Per-track controls, effective from the next block; an index at or beyond the track count
        is ignored. Gain is clamped to 0 to 1. */
    void setTrackGain (std::int32_t track, float gain);
    void setTrackMuted (std::int32_t track, bool muted);
    void setTrackSolo (std::int32_t track, bool solo);
    void setTrackParent (std::int32_t track, std::int32_t parent);

    /** All parents at once; the group chains are resolved once when any changed. */
    void setTrackParents (const std::vector<std::int32_t>& parents);

    /** Replaces the programme after one track's instrument changed, keeping the position;
        the voices and controls stay when only program changes differ. */
    void setTrackInstrument (std::shared_ptr<const ArrangementProgramme> programme, ChannelPlan plan, std::int32_t track,
                             double seconds);

    /** The audio mix's peak of the track since the last call; 0 without a mix. */
    float takeTrackPeak (std::size_t track);

    /** The first pending render error of the voices, in voice order; 0 for none. */
    std::int32_t takePendingError();

    /** The audio mix's counters since the last call; 0 without a mix. */
    std::int32_t takeTooManyStretchedCount();
    std::int32_t takeAudioFailureCount();
    std::int32_t takeAudioUnderrunCount();
    std::int64_t takeEmbeddedReadMilliseconds();

    /** The frame lies at or after the audio start. */
    bool sampleStartReached (std::int64_t frame) const noexcept;

    /** The next block's first frame. */
    std::int64_t playFrame() const noexcept { return framePosition.load(); }

    /** The device rate; 44100 until the voices are prepared. */
    double sampleRate() const noexcept { return rate.load(); }

    bool isPlaying() const noexcept { return playing.load(); }
    bool isMidiDeviceMode() const noexcept { return midiDeviceMode; }

    /** Empty, or "audio_device_required" after a failed open. */
    const juce::String& pendingError() const noexcept { return openError; }

    /** The play position with the millisecond counter of the block it was taken in. */
    const MidiDeviceClock& clock() const noexcept { return positionClock; }

    /** The clock has begun to run since the last (re)start: in MIDI-device mode only once the
        audio mix is full, so that planned notes do not run ahead of the audio. */
    bool clockRunning() const noexcept { return clockStarted.load(); }

    /** Where the audio clips begin; the MIDI feed sets it, otherwise it stays 0. */
    double audioStartSeconds() const noexcept { return audioStart.load(); }
    void setAudioStartSeconds (double seconds) noexcept { audioStart.store (seconds); }

    /** Loop length; 0 for none. Applies at the next start. */
    double loopSeconds() const noexcept { return loopLength.load(); }
    void setLoopSeconds (double seconds) noexcept { loopLength.store (seconds); }

    /** The programme end plus the release. */
    double endSeconds() const noexcept { return endTime; }

    /** The latest note-off and audio end of a programme, from 0. */
    static double programmeEnd (const ArrangementProgramme& programme);

    /** Loads the sound font and the copies an engine of `devices` built-in generators plays,
        so that its open() finds them loaded; from any thread. Loading takes long enough to
        be felt, and open() runs on the message thread. */
    static void loadFontsAhead (std::int32_t devices);

    void audioDeviceIOCallbackWithContext (const float* const* inputChannelData, int numInputChannels,
                                           float* const* outputChannelData, int numOutputChannels, int numSamples,
                                           const juce::AudioIODeviceCallbackContext& context) override;
    void audioDeviceAboutToStart (juce::AudioIODevice* device) override;
    void audioDeviceStopped() override;

private:
    struct TrackControls
    {
        std::atomic<float> gain { 1.0f };
        std::atomic<bool> muted { false };
        std::atomic<bool> solo { false };
        std::atomic<std::int32_t> parent { -1 };
    };

    void detach();
    void attach();
    bool prepareVoices (double sampleRate, std::int32_t blockSize);
    void resetAt (double seconds);
    void sendLocatedState (double seconds);
    void updateChannelGains() noexcept;
    void refreshScaledVolumes() noexcept;
    void sendEvent (std::int32_t track, const PlayEvent& event, std::int32_t sampleOffset) noexcept;
    void allVoicesOff() noexcept;
    void renderVoices (int lane, int lanes, std::int32_t numSamples) noexcept;
    void resetChains();
    void publishChains();

    AudioSetup& setup;
    const bool midiDeviceMode;
    const double volumeExponent;
    VoiceFactory makeVoice;
    juce::String openError;
    MidiDeviceClock positionClock;

    std::vector<std::unique_ptr<ArrangementVoice>> voices;
    std::unique_ptr<ArrangementAudioMix> audioMix;
    bool prefillConfirmed = false;
    std::atomic<bool> clockStarted { false };
    std::vector<juce::AudioBuffer<float>> voiceBuffers;
    std::int32_t mostRenderThreads = 0;
    std::unique_ptr<VoiceRenderLanes> renderLanes;
    std::vector<std::unique_ptr<TrackControls>> trackControls;

    std::shared_ptr<const ArrangementProgramme> programme;
    ChannelPlan plan;
    ChannelRoutes routes;

    /** The parents as last handed in, and the chains resolved from them for the callback. */
    std::vector<std::int32_t> parentList;
    TripleBuffer<ParentChains> chains;

    std::vector<std::size_t> nextEvent;
    std::vector<std::int64_t> loopOffsetFrames;
    std::vector<std::int32_t> controllerVolume;
    std::vector<std::int32_t> sentVolume;
    std::vector<float> channelGain;
    std::vector<float> trackGain;

    std::atomic<double> rate { 44100.0 };
    std::atomic<std::int64_t> framePosition { 0 };
    double endTime = releaseSeconds;
    std::atomic<double> audioStart { 0.0 };
    std::atomic<double> loopLength { 0.0 };
    std::int32_t preparedBlockSize = 0;
    float currentVolume = 1.0f;
    std::atomic<bool> playing { false };
    bool attached = false;
    bool attaching = false;

    JUCE_DECLARE_NON_COPYABLE (ArrangementEngine)
};
} // namespace tonvikAudio
