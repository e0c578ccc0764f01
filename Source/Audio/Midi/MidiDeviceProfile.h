#pragma once

#include "Audio/Midi/MidiDeviceClock.h"

#include <juce_core/juce_core.h>

namespace tonvikAudio
{
/** How one external MIDI device is fed. */
struct MidiDeviceProfile
{
    /** Added to every time stamp. */
    double offsetMs = 0.0;

    /** Given to controllerVolumeGain for channel volumes. */
    double volumeExponent = 1.0;
};

/** Windows' software synth sounds late and loud: its notes go 171 ms early and its volumes
    on a softer curve. Every other device plays as stamped. */
MidiDeviceProfile midiDeviceProfile (const juce::String& deviceName);

/** The millisecond counter value at which an event at `eventSeconds` is due:
    (eventSeconds - clock seconds) x 1000 + clock milliseconds + extraMs + offsetMs; the
    clock's milliseconds when any of the numbers is not finite. */
double midiEventTimestamp (const MidiClockPair& clock, double eventSeconds, double extraMs, double offsetMs) noexcept;
} // namespace tonvikAudio
