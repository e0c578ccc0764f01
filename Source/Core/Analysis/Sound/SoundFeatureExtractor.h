#pragma once

#include "Core/Analysis/Sound/MelCepstrum.h"
#include "Core/Analysis/Sound/RealFft.h"
#include "Core/Analysis/Sound/SoundFeatures.h"
#include "Core/Music/Value.h"

#include <array>
#include <cstdint>
#include <vector>

namespace tonvik
{
/** Listens to one sample, block by block as it is decoded, and describes its sound: 42
    timbre numbers for every sample, and for sounds of at most two seconds also the image of
    their first second and five numbers on the course of their level.

    Call `begin` once, `push` for each block, then `finish`. The extractor keeps a few
    numbers per window of 2048 to 8192 values (a quarter window apart), not the samples.
    Belongs to the one thread that feeds it. */
class SoundFeatureExtractor
{
public:
    /** Starts the analysis at a sample rate in Hz; a channel count below 2 counts as 1.
        Rates from 32000 to 192000 Hz are analysed; any other rate is only summed, and
        `finish` then names it. */
    void begin (double sampleRate, std::int32_t channels);

    /** Feeds `frames` frames of interleaved values in the channel count given to `begin`. */
    void push (const float* samples, std::uint64_t frames);

    /** The features, marked as computed, or one of the reasons "invalid samples", "sample
        rate too low", "sample rate too high", "silent", "channels cancel". Analyses the
        values still waiting as one last zero-padded window first. */
    Value<SoundFeatures> finish();

    /** Window length in values for the rate given to `begin`; 0 for a rate not analysed. */
    std::uint64_t windowSize() const noexcept { return windowLength; }

    /** Distance between the starts of neighbouring windows: a quarter window. */
    std::uint64_t hop() const noexcept { return hopLength; }

    bool isActive() const noexcept { return active; }

private:
    struct MelFilter
    {
        std::uint64_t firstBin = 0;
        std::vector<float> weights;
    };

    void buildMelFilters();
    void processReadyWindows();
    void processOneWindow (const float* values);

    double sampleRate = 0.0;
    std::int32_t channels = 1;
    std::uint64_t windowLength = 0;
    std::uint64_t hopLength = 0;
    bool active = false;
    bool invalidSamples = false;

    double sumSquares = 0.0;
    std::uint64_t channelValues = 0;
    double monoSumSquares = 0.0;
    std::uint64_t frames = 0;

    std::vector<float> pending;
    std::vector<MelFilter> melFilters;

    std::vector<float> energies, centroids, spreads, flatnesses, rolloffs;
    std::vector<std::array<float, melBandCount>> melBands;

    // Working buffers, kept so that each window does not allocate anew.
    std::vector<float> hann, weighted;
    std::vector<SpectrumBin> bins;
    RealFftBuffers fftWork;
    std::vector<double> power;
};
} // namespace tonvik
