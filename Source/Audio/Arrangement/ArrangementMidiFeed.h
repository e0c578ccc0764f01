#pragma once

#include "Audio/Arrangement/ArrangementEngine.h"
#include "Audio/Arrangement/ArrangementMidiSink.h"
#include "Audio/Arrangement/ChannelRoutes.h"
#include "Audio/Midi/MidiDeviceProfile.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace tonvikAudio
{
/** An arrangement's notes on an external MIDI device: 30 times a second the feed reads the
    engine's clock and schedules every event of the next half second at the millisecond it
    is due. The engine, in MIDI-device mode, keeps the time and plays the audio clips.
    Channel volumes follow mute, solo, group and gain through controller 7.

    Message thread only. The engine and the sink belong to the caller and outlive the feed. */
class ArrangementMidiFeed
{
public:
    /** How far ahead each step schedules. */
    static constexpr double planSeconds = 0.5;

    ArrangementMidiFeed (ArrangementEngine& engine, ArrangementMidiSink& sink);

    /** Stops as stop() does. */
    ~ArrangementMidiFeed();

    /** Opens the sink for the device of that name; false with "midi_output_unavailable". */
    bool open (const juce::String& deviceName, double extraMs);

    /** Starts the engine at `seconds` and begins feeding; false with a pending error. */
    bool start (std::shared_ptr<const ArrangementProgramme> programme, ChannelPlan plan, double seconds);

    /** The 30 Hz step: schedules the events of the next half second. */
    void planAhead();

    /** Moves the running playback. */
    void locate (double seconds);

    /** Silences the device and stops the engine. */
    void stop();

    /** Per-track controls; also handed to the engine so the audio clips follow them. */
    void setTrackGain (std::int32_t track, float gain);
    void setTrackMuted (std::int32_t track, bool muted);
    void setTrackSolo (std::int32_t track, bool solo);
    void setTrackParent (std::int32_t track, std::int32_t parent);
    void setTrackParents (const std::vector<std::int32_t>& parents);

    /** Every track's controls at once (lists shorter than the tracks leave the rest alone),
        with the channel volumes sent once: a slow DIN device would lag behind a volume burst
        per track. */
    void setTrackControls (const std::vector<float>& gains, const std::vector<bool>& muted, const std::vector<bool>& solo,
                           const std::vector<std::int32_t>& parents);

    /** Sends every channel volume at once, scaled by the current track gains. */
    void refreshImmediateControls();

    bool isRunning() const noexcept { return running; }
    double startPosition() const noexcept { return startSeconds; }
    const juce::String& pendingError() const noexcept { return error; }
    const MidiDeviceProfile& deviceProfile() const noexcept { return profile; }

private:
    void resetEvents (double seconds);
    void sendLocatedState (double seconds);
    void scheduleHeldNotes (const MidiClockPair& clock);
    void schedule (std::uint8_t status, std::uint8_t data1, std::uint8_t data2, int position);
    void sendPlanned (juce::uint32 startMs);
    void sendAllNotesOff();
    std::vector<float> sharedGains() const;
    void sendChannelVolumes();
    void startEngine();
    bool hasTrack (std::int32_t track) const noexcept;

    ArrangementEngine& engine;
    ArrangementMidiSink& sink;
    std::shared_ptr<const ArrangementProgramme> programme;
    ChannelPlan plan;
    ChannelRoutes routes;
    MidiDeviceProfile profile;
    double extraMs = 0.0;
    std::vector<std::size_t> nextEvent;
    std::vector<std::uint64_t> loopPasses;
    std::vector<float> trackGains;
    std::vector<bool> mutedTracks, soloTracks;
    std::vector<std::int32_t> parents;
    std::array<std::int32_t, 16> controllerVolume {};
    std::array<double, 16> controllerVolumeTime {};
    double startSeconds = 0.0;
    juce::String error;
    bool sinkOpen = false;
    bool running = false;

    /** The messages of one planning step, in milliseconds after its start. */
    struct Planned
    {
        int position;
        std::uint8_t bytes[3];
    };
    std::vector<Planned> planned;

    /** The notes held at the start wait for the engine's clock to run. */
    bool heldNotesPending = false;

    JUCE_DECLARE_NON_COPYABLE (ArrangementMidiFeed)
};
} // namespace tonvikAudio
