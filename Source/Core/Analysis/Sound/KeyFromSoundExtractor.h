#pragma once

#include "Core/Analysis/Notes/KeyName.h"
#include "Core/Analysis/Sound/RealFft.h"
#include "Core/Music/Value.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tonvik
{
/** What listening to a sample found out about its key. */
struct KeyFromSoundResult
{
    /** Every major or minor key whose scale leaves at most 15 % of the pitch-class profile
        outside, best first (an empty list when none does), marked as computed; or one of
        the reasons "invalid samples", "sample rate", "silent", "channels cancel", "drums",
        "too short", "no clear tones". */
    Value<std::vector<KeyName>> keys;

    /** Mean pitch-class profile of the tonal loud windows, index 0 = C. */
    std::array<double, 12> meanChroma {};

    std::uint64_t loudWindows = 0;

    /** Loud windows whose spectral peaks carry at least 5 % of the energy. */
    std::uint64_t tonalWindows = 0;

    bool operator== (const KeyFromSoundResult&) const = default;
};

/** Finds the keys that fit a sample from the tonal peaks of its spectrum, fed block by
    block while the sample is decoded: windows of 16384 to 65536 values, half a window apart,
    each leave only a small record. Call `begin` once, `push` per block, then `finish`.
    Belongs to the one thread that feeds it. */
class KeyFromSoundExtractor
{
public:
    /** One analysed window. */
    struct Window
    {
        /** Sum of the squares of the window's Hann-weighted values. */
        double energy = 0.0;

        /** The spectral peaks carry at least 5 % of the spectrum's energy from 55 to 2000 Hz. */
        bool tonal = false;

        /** Peak amplitudes per pitch class (0 = C), low peaks weighted more, summing to 1
            when there were peaks. */
        std::array<double, 12> chroma {};

        bool operator== (const Window&) const = default;
    };

    /** Starts the analysis at a sample rate in Hz; a channel count below 2 counts as 1.
        Only rates from 32000 to 192000 Hz are analysed; samples at other rates are still
        summed so that invalid and silent samples are named first. */
    void begin (double sampleRate, std::int32_t channels);

    /** Feeds `frames` frames of interleaved values in the channel count given to `begin`. */
    void push (const float* samples, std::uint64_t frames);

    /** Judges the windows; `fileName` only serves the test for drum names. */
    KeyFromSoundResult finish (std::string_view fileName) const;

    /** Window length in values for the rate given to `begin`; 0 for a rate not analysed. */
    std::uint64_t windowSize() const noexcept { return windowLength; }

    bool isActive() const noexcept { return active; }

    const std::vector<Window>& analysedWindows() const noexcept { return windows; }

private:
    void processOneWindow (const float* values);

    double sampleRate = 0.0;
    std::int32_t channels = 1;
    std::uint64_t windowLength = 0;
    bool active = false;
    bool invalidSamples = false;
    double sumSquares = 0.0;
    double monoSumSquares = 0.0;
    std::uint64_t frames = 0;
    std::vector<float> pending;
    std::vector<Window> windows;

    // Working buffers, kept so that each window does not allocate anew.
    std::vector<double> hann;
    std::vector<float> weighted;
    std::vector<SpectrumBin> bins;
    RealFftBuffers fftWork;
    std::vector<double> magnitudes;
};
} // namespace tonvik
