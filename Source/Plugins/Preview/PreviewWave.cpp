/*
 * Measures the peak of a WAV file by reading it block by block, so memory use does not grow with
 * its length, and converts the largest magnitude to decibels.
 */
#include "Plugins/Preview/PreviewWave.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <memory>

namespace tonvik
{
std::optional<double> previewWavePeakDb (const juce::File& wavFile)
{
    // JUCE's WAV reader dereferences the stream it is given, so a missing file stops here.
    auto stream = wavFile.createInputStream();
    if (stream == nullptr)
        return std::nullopt;
    juce::WavAudioFormat wav;
    // The reader takes over the released stream, and `true` has it deleted when no reader can be
    // made.
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (stream.release(), true));
    if (reader == nullptr || reader->numChannels < 1 || reader->lengthInSamples < 1)
        return std::nullopt;

    constexpr int block = 8192;
    const int channels = (int) std::min (reader->numChannels, 2u);
    juce::AudioBuffer<float> buffer (channels, block);
    float peak = 0;
    for (juce::int64 at = 0; at < reader->lengthInSamples; at += block)
    {
        // The last block may be shorter: 20000 samples are read as 8192, 8192 and 3616.
        const auto count = (int) std::min<juce::int64> (block, reader->lengthInSamples - at);
        if (! reader->read (&buffer, 0, count, at, true, channels > 1))
            return std::nullopt;
        for (int c = 0; c < channels; ++c)
            peak = std::max (peak, buffer.getMagnitude (c, 0, count));
    }
    // A peak of 0.5 gives about -6.02; zero is kept out because its logarithm is minus infinity.
    return peak > 0 ? 20 * std::log10 ((double) peak) : -120.0;
}
} // namespace tonvik
