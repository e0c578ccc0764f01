#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>

/** The meta events every MIDI file of the exports starts with. */
namespace tonvik
{
/** A set-tempo event of 60,000,000 / bpm microseconds per quarter note, rounded half away
    from zero and held to the event's three bytes (a tempo below about 3.58 bpm is written as
    the slowest the event can hold). `bpm` must be above 0 and finite. */
juce::MidiMessage tempoMetaEvent (double bpm);

/** A time-signature event with the denominator as the exponent of the smallest power of two
    not below it (3 is written as 4), as juce::MidiMessage::timeSignatureMetaEvent writes it,
    for any denominator: the framework's own loop never ends for one above 2^30. */
juce::MidiMessage timeSignatureMetaEvent (std::int32_t numerator, std::int32_t denominator);
} // namespace tonvik
