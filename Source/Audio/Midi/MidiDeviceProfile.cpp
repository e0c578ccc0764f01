/*
 * Picks the feed settings by device name and turns clip times into counter values: with the clock
 * at 2 s and 5000 ms, an event at 2.5 s gets 5500 before extraMs and offsetMs are added.
 */
#include "Audio/Midi/MidiDeviceProfile.h"

#include <cmath>

namespace tonvikAudio
{
MidiDeviceProfile midiDeviceProfile (const juce::String& deviceName)
{
    if (deviceName.containsIgnoreCase ("Microsoft GS Wavetable"))
        return { -171.0, 1.6 };
    return {};
}

double midiEventTimestamp (const MidiClockPair& clock, double eventSeconds, double extraMs, double offsetMs) noexcept
{
    if (! std::isfinite (clock.seconds) || ! std::isfinite (clock.milliseconds) || ! std::isfinite (eventSeconds)
        || ! std::isfinite (extraMs) || ! std::isfinite (offsetMs))
        return clock.milliseconds;
    return (eventSeconds - clock.seconds) * 1000.0 + clock.milliseconds + extraMs + offsetMs;
}
} // namespace tonvikAudio
