#pragma once

#include "Audio/Midi/MidiChoice.h"
#include "Audio/Players/PlayProgramme.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>
#include <memory>

/** Where a single clip's notes go. */
enum class OutputKind
{
    none = 0,
    soundGenerator = 1,
    midiDevice = 2
};

/** The millisecond count that players and outputs measure time with; the application passes
    juce::Time::getMillisecondCounter, tests a clock of their own. */
using MillisecondClock = std::function<juce::uint32()>;

/** The output kind for a playback target: the MIDI device for midi, else the built-in sound
    generator when audio is available, else none. */
OutputKind chooseOutputKind (tonvikMidi::Target target, bool audioAvailable);

/** One output a single clip plays through, owned by its player. Message thread only. */
class PlaybackOutput
{
public:
    virtual ~PlaybackOutput() = default;

    /** Makes the output ready; the error text, empty when ready. */
    virtual juce::String open() = 0;

    /** Plays `programme` from `startSeconds`, repeating it when `loop` and it has a loop
        length. Replaces what played. Nothing before a successful open or without a programme. */
    virtual void start (std::shared_ptr<const tonvikAudio::ClipProgramme> programme, double startSeconds, bool loop) = 0;

    /** Keeps what plays fed; the player calls it on every tick. */
    virtual void queueNextLoop() = 0;

    /** Silences and forgets what plays. */
    virtual void stop() = 0;

    virtual bool isPlaying() const = 0;

    /** The text shown for the output. */
    virtual juce::String name() const = 0;

    virtual OutputKind kind() const = 0;

    /** A render error reported by the audio thread since the last call (0 for none). */
    virtual std::int32_t takePendingError() = 0;
};
