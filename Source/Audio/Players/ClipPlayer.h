#pragma once

#include "Audio/Devices/AudioSetup.h"
#include "Audio/Midi/MidiSetup.h"
#include "Audio/Devices/PlaybackOutput.h"

#include <juce_events/juce_events.h>

#include <memory>
#include <optional>

/** The application's one player of single clip programmes: project page clips, Filter
    studio tiles and the settings' test tones. It opens the output the playback target asks
    for, remembers why it could not, follows the play position on a millisecond clock and
    keeps the output fed on a 16 ms timer. Message thread only.
*/
class ClipPlayer final : private juce::Timer
{
public:
    static constexpr const char* noAudioSetupText = "No audio setup was handed to the player";

    /** `audio` may be nullptr (then the built-in sound generator is unavailable). */
    ClipPlayer (AudioSetup* audio, MidiSetup& midi, MillisecondClock clock);

    /** Stops the timer and the output before deleting it. */
    ~ClipPlayer() override;

    /** Called after a clip starts and after playback ends or is stopped. */
    std::function<void()> onChange;

    /** Called on every timer tick while the output still plays. */
    std::function<void()> onTick;

    /** Called before a new clip is started. */
    std::function<void()> onBeforePlay;

    /** Starts a clip, replacing what plays; a looping start position wraps into the loop.
        Nothing plays when the output is unavailable or there is no programme: see
        unavailableReason() and playingClipId(). */
    void play (std::shared_ptr<const tonvikAudio::ClipProgramme> programme, juce::int64 clipId, double startSeconds,
               bool loop);

    /** Stops; onChange when a clip was playing. */
    void stop();

    /** 0 when nothing plays. */
    juce::int64 playingClipId() const noexcept { return clipId; }

    /** The play position as a fraction of the clip (of its loop while looping; clamped to
        0..1 otherwise); none when nothing plays or the clip has no length. */
    std::optional<double> position() const;

    /** The loop length, else the length; none when nothing plays or the length is 0 or less. */
    std::optional<double> playingSeconds() const;

    /** Tries the output once if not yet tried and returns why it cannot play; empty when it can. */
    juce::String unavailableReason();

    /** Lets the next play try to open the same output again. */
    void forgetOpenFailure();

    /** Ends playback and deletes the output, so that the next play opens the output of the
        playback target then in force. */
    void dropOutput();

private:
    void ensureOpen();
    void endClip();
    void timerCallback() override;

    AudioSetup* audio;
    MidiSetup& midi;
    std::unique_ptr<PlaybackOutput> output;
    juce::String reason;
    bool openAttempted = false;
    juce::int64 clipId = 0;
    juce::uint32 startClock = 0;
    double lengthSeconds = 0.0;
    double loopSeconds = 0.0;
    double startSeconds = 0.0;
    bool looping = false;
    MillisecondClock clock;

    JUCE_DECLARE_NON_COPYABLE (ClipPlayer)
};
