// What the waveform probe spends on one long sample: envelope, bands, key from sound and
// sound features of 5 minutes of 44.1 kHz stereo, and our FFT against FFTW's on the
// window sizes the extractors use.

#include "Core/Analysis/Sound/KeyFromSoundExtractor.h"
#include "Core/Analysis/Sound/RealFft.h"
#include "Core/Analysis/Sound/SoundFeatureExtractor.h"
#include "Core/Analysis/Sound/Waveform.h"

#include <benchmark/benchmark.h>

#if TONVIK_BENCH_FFTW
 #include <fftw3.h>
#endif

#include <cmath>
#include <numbers>
#include <random>

namespace
{
    constexpr double rate = 44100.0;
    // 13,230,000 frames per channel. The interleaved stereo buffer holds twice as many floats,
    // 26,460,000, or about 106 MB.
    constexpr std::size_t frames = 5 * 60 * 44100;
    constexpr std::size_t block = 4096; // frames per decoded block

    /** A chord with a slow swell and a little noise, in two channels. */
    const std::vector<float>& fiveMinutes()
    {
        // Built on the first call and kept for the whole run, so every benchmark reads the same
        // buffer and only the first caller pays for filling it.
        static const auto samples = []
        {
            std::vector<float> v (frames * 2);
            // The fixed seed gives each run of one build the same noise, so timings compare like
            // with like.
            std::mt19937 random (1);
            std::normal_distribution<float> noise (0.0f, 0.01f);
            for (std::size_t i = 0; i < frames; ++i)
            {
                const double t = static_cast<double> (i) / rate;
                // Moves between 0.2 and 1.0 with a period of 10 s.
                const double swell = 0.6 + 0.4 * std::sin (2.0 * std::numbers::pi * 0.1 * t);
                double s = 0.0;
                for (double hz : { 261.63, 329.63, 392.0 })
                    s += std::sin (2.0 * std::numbers::pi * hz * t);
                // Three sines sum to at most 3, so the chord peaks below 0.2 * 1.0 * 3 = 0.6
                // before the noise is added.
                const auto value = static_cast<float> (0.2 * swell * s);
                // Each channel draws its own noise, so left and right are close but not identical.
                v[2 * i] = value + noise (random);
                v[2 * i + 1] = value + noise (random);
            }
            return v;
        }();
        return samples;
    }

    // Feeds the whole signal in decoder-sized blocks. finish() is left to the caller, because its
    // arguments differ between the extractors.
    template <typename Extractor>
    void feed (Extractor& extractor)
    {
        const auto& samples = fiveMinutes();
        extractor.begin (rate, 2);
        // f counts frames, hence the 2 * f into the interleaved samples. 3,229 full blocks cover
        // 13,225,984 frames, and std::min cuts the last one to the remaining 4,016.
        for (std::size_t f = 0; f < frames; f += block)
            extractor.push (samples.data() + 2 * f, std::min (block, frames - f));
    }

    void keyFromSound (benchmark::State& state)
    {
        // Builds the signal before timing starts; otherwise the first iteration would include its
        // generation.
        fiveMinutes();
        for (auto _ : state)
        {
            // A new extractor per iteration, so no state carries over from the last pass; its
            // construction is timed too.
            tonvik::KeyFromSoundExtractor extractor;
            feed (extractor);
            benchmark::DoNotOptimize (extractor.finish ("pad.wav"));
        }
    }

    void soundFeatures (benchmark::State& state)
    {
        fiveMinutes();
        for (auto _ : state)
        {
            tonvik::SoundFeatureExtractor extractor;
            feed (extractor);
            benchmark::DoNotOptimize (extractor.finish());
        }
    }

    void waveform (benchmark::State& state)
    {
        const auto& samples = fiveMinutes();
        for (auto _ : state)
        {
            benchmark::DoNotOptimize (tonvik::envelope (samples.data(), frames, 2, 1024));
            benchmark::DoNotOptimize (tonvik::waveformBands (samples.data(), frames, 2, 1024, rate));
        }
    }

    /** Everything the probe computes for one sample, the goal being under 2 s on one core. */
    void wholeAnalysis (benchmark::State& state)
    {
        const auto& samples = fiveMinutes();
        for (auto _ : state)
        {
            tonvik::KeyFromSoundExtractor key;
            tonvik::SoundFeatureExtractor features;
            key.begin (rate, 2);
            features.begin (rate, 2);
            // One pass serves both extractors: each block goes to both before the next is read,
            // and both finish only after the last block.
            for (std::size_t f = 0; f < frames; f += block)
            {
                const auto n = std::min (block, frames - f);
                key.push (samples.data() + 2 * f, n);
                features.push (samples.data() + 2 * f, n);
            }
            benchmark::DoNotOptimize (key.finish ("pad.wav"));
            benchmark::DoNotOptimize (features.finish());
            benchmark::DoNotOptimize (tonvik::envelope (samples.data(), frames, 2, 1024));
            benchmark::DoNotOptimize (tonvik::waveformBands (samples.data(), frames, 2, 1024, rate));
        }
    }

    // Copies the first values as they lie, left and right alternating, so 2048 values span 1024
    // frames. Both FFT benchmarks take their input here and so transform the same numbers.
    std::vector<float> window (std::size_t size)
    {
        const auto& samples = fiveMinutes();
        return { samples.begin(), samples.begin() + static_cast<std::ptrdiff_t> (size) };
    }

    void ourFft (benchmark::State& state)
    {
        const auto size = static_cast<std::size_t> (state.range (0));
        const auto values = window (size);
        // Declared outside the loop so that storage grown in one iteration can be reused by the
        // next.
        std::vector<tonvik::SpectrumBin> bins;
        tonvik::RealFftBuffers work;
        for (auto _ : state)
        {
            tonvik::realFft (values.data(), size, bins, work);
            benchmark::DoNotOptimize (bins.data());
        }
    }

#if TONVIK_BENCH_FFTW
    /** FFTW in double, as ours works; the float conversions at both ends are timed too. */
    void fftwFft (benchmark::State& state)
    {
        const auto size = static_cast<std::size_t> (state.range (0));
        const auto values = window (size);
        auto* in = fftw_alloc_real (size);
        // A real transform of n values has n / 2 + 1 distinct bins, such as 1025 for 2048.
        auto* out = fftw_alloc_complex (size / 2 + 1);
        // Planning with FFTW_MEASURE runs trial transforms that overwrite both arrays, so the
        // input is filled only afterwards. It is also slow, and therefore kept outside the timed
        // loop.
        const auto plan = fftw_plan_dft_r2c_1d (static_cast<int> (size), in, out, FFTW_MEASURE);
        std::vector<tonvik::SpectrumBin> bins (size / 2 + 1);
        for (auto _ : state)
        {
            for (std::size_t i = 0; i < size; ++i)
                in[i] = values[i];
            fftw_execute (plan);
            for (std::size_t k = 0; k <= size / 2; ++k)
                bins[k] = { static_cast<float> (out[k][0]), static_cast<float> (out[k][1]) };
            benchmark::DoNotOptimize (bins.data());
        }
        fftw_destroy_plan (plan);
        fftw_free (in);
        fftw_free (out);
    }
#endif
} // namespace

BENCHMARK (keyFromSound)->Unit (benchmark::kMillisecond);
BENCHMARK (soundFeatures)->Unit (benchmark::kMillisecond);
BENCHMARK (waveform)->Unit (benchmark::kMillisecond);
BENCHMARK (wholeAnalysis)->Unit (benchmark::kMillisecond);
// Doubles from 2048 to 65536, which gives six sizes, all powers of two.
BENCHMARK (ourFft)->RangeMultiplier (2)->Range (2048, 65536)->Unit (benchmark::kMicrosecond);
#if TONVIK_BENCH_FFTW
// Keep this range equal to the one above, so each size has a result from both transforms.
BENCHMARK (fftwFft)->RangeMultiplier (2)->Range (2048, 65536)->Unit (benchmark::kMicrosecond);
#endif
