/*
 * Builds the tempo and time-signature messages that the stem writer puts at tick 0 of its files.
 */
#include "Export/Stems/MidiMetaEvents.h"

#include <algorithm>
#include <cmath>

namespace tonvik
{
juce::MidiMessage tempoMetaEvent (double bpm)
{
    constexpr double slowest = 0xFFFFFF;
    const double micros = std::min (std::round (60000000.0 / bpm), slowest);
    return juce::MidiMessage::tempoMetaEvent ((int) micros);
}

juce::MidiMessage timeSignatureMetaEvent (std::int32_t numerator, std::int32_t denominator)
{
    int power = 0;
    // The 64-bit counter can pass any 32-bit denominator, so the loop ends; 6 gives power 3,
    // written as 8.
    for (std::int64_t n = 1; n < denominator; n <<= 1)
        ++power;
    const juce::uint8 data[] = { 0xff, 0x58, 0x04, (juce::uint8) numerator, (juce::uint8) power, 1, 96 };
    return juce::MidiMessage (data, (int) sizeof (data), 0.0);
}
} // namespace tonvik
