#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

namespace tonvik::test
{
/** Power of one frequency in channel `channel` of `buffer` between two times, through a
    Hann window (Goertzel), in dB; very low for silence. */
inline double toneLevelDb (const juce::AudioBuffer<float>& buffer, int channel, double sampleRate, double frequency,
                           double fromSeconds, double toSeconds)
{
    const int first = (int) std::round (fromSeconds * sampleRate);
    const int last = std::min (buffer.getNumSamples(), (int) std::round (toSeconds * sampleRate));
    const int count = last - first;
    if (count < 2)
        return -400.0;

    const double w = juce::MathConstants<double>::twoPi * frequency / sampleRate;
    const double coefficient = 2.0 * std::cos (w);
    double s1 = 0.0, s2 = 0.0;
    const float* data = buffer.getReadPointer (channel);
    for (int i = 0; i < count; ++i)
    {
        const double window = 0.5 - 0.5 * std::cos (juce::MathConstants<double>::twoPi * i / (count - 1));
        const double s0 = data[first + i] * window + coefficient * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - coefficient * s1 * s2;
    return 10.0 * std::log10 (power + 1e-30);
}

/** Peak of channel `channel` in dBFS; very low for silence. */
inline double peakDb (const juce::AudioBuffer<float>& buffer, int channel, int start = 0, int count = -1)
{
    if (count < 0)
        count = buffer.getNumSamples() - start;
    const auto peak = buffer.getMagnitude (channel, start, count);
    return 20.0 * std::log10 ((double) peak + 1e-30);
}

/** RMS of channel `channel` between two times in dBFS. */
inline double rmsDb (const juce::AudioBuffer<float>& buffer, int channel, double sampleRate, double fromSeconds,
                     double toSeconds)
{
    const int first = (int) std::round (fromSeconds * sampleRate);
    const int last = std::min (buffer.getNumSamples(), (int) std::round (toSeconds * sampleRate));
    if (last <= first)
        return -400.0;
    return 20.0 * std::log10 ((double) buffer.getRMSLevel (channel, first, last - first) + 1e-30);
}

/** The share of the energy at or above `frequency` between two times, summed from the powers
    on a 50 Hz grid. */
inline double highShare (const juce::AudioBuffer<float>& buffer, int channel, double sampleRate, double frequency,
                         double fromSeconds, double toSeconds)
{
    double high = 0.0, all = 0.0;
    for (double f = 50.0; f < sampleRate / 2.0 - 50.0; f += 50.0)
    {
        const double p = std::pow (10.0, toneLevelDb (buffer, channel, sampleRate, f, fromSeconds, toSeconds) / 10.0);
        all += p;
        if (f >= frequency)
            high += p;
    }
    return all > 0.0 ? high / all : 0.0;
}
} // namespace tonvik::test
