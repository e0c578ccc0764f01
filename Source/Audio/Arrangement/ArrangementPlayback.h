#pragma once

#include "Audio/Arrangement/ArrangementEngine.h"
#include "Audio/Arrangement/ArrangementMidiFeed.h"
#include "Audio/Arrangement/ArrangementPreparation.h"
#include "Audio/Devices/AudioSetup.h"
#include "Audio/Arrangement/JuceArrangementMidiSink.h"
#include "Audio/Midi/MidiSetup.h"
#include "Audio/Arrangement/TrackMeters.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

/** Plays an arrangement, a looping scene or a short project preview: prepares the request on
    a worker thread of its own, then starts the arrangement engine on the audio device with
    the built-in sound generator, or the engine as the clock of a MIDI feed to an external
    device; audio clips are mixed in both cases. Follows the position at 30 Hz, keeps the
    per-track controls and computes the track meters.

    Failures end in Stopped with a short code in errorCode(): "query_failed",
    "memory_budget", "nothing_to_play", "midi_output_unavailable", "audio_device_required",
    or the engine's or feed's own text. Message thread only. */
class ArrangementPlayback final : private juce::Timer
{
public:
    using Request = tonvikAudio::ArrangementRequest;
    using Prepared = tonvikAudio::ArrangementPrepared;

    enum class State
    {
        Stopped = 0,
        Preparing = 1,
        Playing = 2
    };

    /** Called with the automatic instrument of every track. */
    std::function<void (const std::vector<tonvikAudio::ArrangementAutoInstrument>&)> onAutoInstruments;

    /** Called after the state changed. */
    std::function<void()> onStateChanged;

    /** Called on every tick while the output runs, and after every locate. */
    std::function<void()> onPosition;

    ArrangementPlayback (AudioSetup& audio, MidiSetup& midi);

    /** Drops every preparation (their results find no controller) and stops the output. */
    ~ArrangementPlayback() override;

    /** Prepares the request and plays it from `seconds` (0 when not above 0). What plays now
        keeps playing until the new output starts or the preparation fails. */
    void play (Request request, double seconds);

    /** Stops playback; a preparation on its way is dropped. */
    void stop();

    /** Moves the start, or the running playback (0 when not above 0). */
    void locate (double seconds);

    /** Prepares the request only to deliver its automatic instruments. */
    void prepareAutoInstruments (Request request);

    /** Resets every per-track control (parents as given) and forgets the programme; a
        running output receives nothing. */
    void resetControls (std::vector<bool> mutedFlags, std::vector<std::int32_t> parentList);

    /** One track's control; an index outside the controls is ignored. */
    void setTrackMuted (std::int32_t track, bool flag);
    void setTrackSolo (std::int32_t track, bool flag);
    void setTrackGain (std::int32_t track, float gain);

    /** The play position in seconds; the start position unless playing. */
    double positionSeconds() const;

    /** The programme's length in seconds; 0 without one. */
    double durationSeconds() const;

    /** What does not sound in the programme; all 0 without one. */
    tonvikAudio::ArrangementCounters counters() const;

    /** Updates and returns the meters (levels, peaks), one per track programme; empty unless
        playing. */
    std::pair<std::vector<float>, std::vector<float>> trackLevels();

    /** Per track: another track plays on the same output channel. */
    std::vector<bool> sharedTracks() const;

    /** For a playing scene, how far each clip has played in its current repeat. */
    std::map<std::int64_t, double> scenePlayheads() const;

    State state() const noexcept { return currentState; }
    double startPosition() const noexcept { return startSeconds; }
    const juce::String& errorCode() const noexcept { return error; }
    std::int32_t audioFailureCount() const noexcept { return audioFailures; }
    std::int32_t tooManyStretchedCount() const noexcept { return tooManyStretched; }
    std::shared_ptr<const tonvikAudio::ArrangementProgramme> currentProgramme() const { return programme; }
    const tonvikAudio::ChannelPlan& channelPlan() const noexcept { return plan; }

    /** For tests: the engine of the running output, or nullptr. */
    tonvikAudio::ArrangementEngine* runningEngine() const noexcept { return engine.get(); }

private:
    void timerCallback() override;
    void setState (State s);
    void prepared (Prepared& result, double start);
    void startOutput (Prepared& result, double start);
    void stopOutput();
    void fail (const juce::String& code);
    void applyControls();
    std::vector<std::int32_t> parentsOfTracks() const;

    AudioSetup& audio;
    MidiSetup& midi;
    juce::ThreadPool pool { 1 };
    std::uint64_t playGeneration = 0;
    std::uint64_t autoGeneration = 0;
    State currentState = State::Stopped;
    double startSeconds = 0.0;
    bool startAtFirstSound = false;
    std::int32_t audioFailures = 0;
    std::int32_t tooManyStretched = 0;
    juce::String error;
    std::shared_ptr<const tonvikAudio::ArrangementProgramme> programme;
    tonvikAudio::ChannelPlan plan;
    double loopLengthSeconds = 0.0;
    std::int64_t loopLengthTicks = 0;
    std::map<std::int64_t, std::int64_t> clipLengthTicks;
    std::unique_ptr<tonvikAudio::ArrangementEngine> engine;
    std::unique_ptr<tonvikAudio::JuceArrangementMidiSink> midiSink;
    std::unique_ptr<tonvikAudio::ArrangementMidiFeed> midiFeed;
    std::vector<bool> muted;
    std::vector<bool> solo;
    std::vector<float> gains;
    std::vector<std::int32_t> parents;
    tonvikAudio::ArrangementNoteMeter noteMeter;
    std::vector<float> levels;
    std::vector<float> peaks;
    std::vector<std::int32_t> peakHolds;

    JUCE_DECLARE_WEAK_REFERENCEABLE (ArrangementPlayback)
    JUCE_DECLARE_NON_COPYABLE (ArrangementPlayback)
};
