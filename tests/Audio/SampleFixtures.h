/*
 * Makes WAV files in memory and wraps them as a SampleStream, so that tests need no sound files on
 * disk. sineWav builds on wavBytes, and streamOf turns the bytes of either into what a player
 * reads.
 */
#pragma once

#include "Scan/Samples/SampleStream.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <functional>

namespace tonvik::test
{
/** A WAV file in memory whose sample (channel, frame) is `value`. */
inline juce::MemoryBlock wavBytes (double rate, int channels, int frames, const std::function<float (int, int)>& value,
                                   int bits = 16)
{
    // The inner scope destroys the writer before the bytes are returned: only then are the header
    // complete and the block cut to its final size.
    juce::MemoryBlock bytes;
    {
        juce::AudioBuffer<float> buffer (channels, frames);
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < frames; ++i)
                buffer.setSample (c, i, value (c, i));
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (new juce::MemoryOutputStream (bytes, false), rate, (unsigned int) channels, bits, {}, 0));
        writer->writeFromAudioSampleBuffer (buffer, 0, frames);
    }
    return bytes;
}

/** A sine of `frequency` at half scale. */
inline juce::MemoryBlock sineWav (double rate, double frequency, double seconds, int channels = 2)
{
    return wavBytes (rate, channels, (int) std::lround (seconds * rate), [=] (int, int i) {
        return 0.5f * (float) std::sin (juce::MathConstants<double>::twoPi * frequency * i / rate);
    });
}

inline tonvik::SampleStream streamOf (const juce::MemoryBlock& bytes)
{
    tonvik::SampleStream stream;
    // true makes the stream keep its own copy, so it may outlive `bytes`, which is often a
    // temporary.
    stream.stream = std::make_unique<juce::MemoryInputStream> (bytes, true);
    return stream;
}
} // namespace tonvik::test
