/*
 * Measures a sound from a stream of blocks without keeping the samples. begin picks the window
 * size and prepares the tables; push sums the levels, mixes to mono and analyses each window once
 * it is full; finish analyses the remainder and condenses the per-window results. Those results
 * sit in parallel lists, where one index means the same window in each. finish judges windows
 * against the loudest one, so selection has to wait until the whole sound has been fed.
 */
#include "Core/Analysis/Sound/SoundFeatureExtractor.h"

#include "Core/Analysis/Sound/MelCepstrum.h"
#include "Core/Analysis/Sound/SoundFrames.h"

#include <algorithm>
#include <cmath>

namespace tonvik
{
namespace
{
    constexpr std::size_t imageSlots = 16;

    // Level in dB relative to the loudest window: a thousandth of its energy gives -30. Zero
    // energy gets -300 instead of minus infinity, far below the thresholds used in finish.
    double levelOf (double energy, double maxEnergy)
    {
        if (maxEnergy <= 0.0 || energy <= 0.0)
            return -300.0;
        return 10.0 * std::log10 (energy / maxEnergy);
    }

    // The index list must not be empty, or this divides by zero; finish returns before calling it
    // when no window is active.
    double meanOf (const std::vector<float>& values, const std::vector<std::size_t>& indices)
    {
        double sum = 0.0;
        for (auto i : indices)
            sum += static_cast<double> (values[i]);
        return sum / static_cast<double> (indices.size());
    }
} // namespace

void SoundFeatureExtractor::begin (double rate, std::int32_t channelCount)
{
    sampleRate = rate;
    channels = channelCount < 2 ? 1 : channelCount;

    if (rate >= 32000.0 && rate <= 192000.0)
    {
        // The length doubles with the rate to keep the time span similar: 2048 values at 48000 Hz,
        // 4096 at 96000 and 8192 at 192000 each last about 43 ms. It must stay a power of two,
        // because realFft gives no bins otherwise.
        windowLength = rate <= 48000.0 ? 2048 : rate <= 96000.0 ? 4096 : 8192;
        hopLength = windowLength / 4;
        // Reads windowLength and sampleRate, so both have to be set first.
        buildMelFilters();

        hann.resize (windowLength);
        for (std::uint64_t i = 0; i < windowLength; ++i)
            hann[i] = static_cast<float> (hannWeight (i, windowLength));
        pending.reserve (windowLength);
        active = true;
    }
}

void SoundFeatureExtractor::buildMelFilters()
{
    const auto n = windowLength;
    // Each band spans three neighbouring edges, which is why there are two more edges than bands.
    // At 48000 Hz a bin of a 2048 window is about 23.4 Hz wide, so the lowest edge, 30 Hz, falls
    // at 1.28 and is floored to bin 1.
    std::array<std::uint64_t, melBandCount + 2> edges {};
    for (std::size_t i = 0; i < edges.size(); ++i)
    {
        // 30 Hz to 15000 Hz in equal steps of mel = 2595 × log10 (1 + f / 700).
        const double mel = 47.29340817558667 + static_cast<double> (i) * 3458.0367759893784 / 41.0;
        const double f = 700.0 * (std::pow (10.0, mel / 2595.0) - 1.0);
        const double bin = std::floor (f * static_cast<double> (n) / sampleRate);
        edges[i] = static_cast<std::uint64_t> (std::clamp (bin, 0.0, static_cast<double> (n / 2)));
    }

    melFilters.assign (melBandCount, {});
    for (std::size_t j = 0; j < melBandCount; ++j)
    {
        const auto lo = edges[j], c = edges[j + 1], hi = edges[j + 2];
        auto& filter = melFilters[j];
        // A band whose edges fall on one bin gets no weights, so its sum is 0 in every window.
        if (hi <= lo)
        {
            filter.firstBin = c;
            continue;
        }
        filter.firstBin = lo;
        filter.weights.reserve (hi - lo + 1);
        for (auto k = lo; k <= hi; ++k)
        {
            // The weights form a triangle: with edges at bins 10, 12 and 16 they are 0, 0.5, 1,
            // 0.75, 0.5, 0.25, 0. The test of c against lo avoids 0 / 0 when the rising side has
            // no width; the falling side is entered only for k above c, so its divisor is at least
            // 1.
            float w = 0.0f;
            if (k <= c)
                w = c > lo ? static_cast<float> (k - lo) / static_cast<float> (c - lo) : 0.0f;
            else
                w = static_cast<float> (hi - k) / static_cast<float> (hi - c);
            filter.weights.push_back (w);
        }
    }
}

void SoundFeatureExtractor::push (const float* samples, std::uint64_t frameCount)
{
    if (samples == nullptr)
        return;

    const auto width = static_cast<std::uint64_t> (channels);
    for (std::uint64_t f = 0; f < frameCount; ++f)
    {
        // The level is gathered twice, over the separate channel values and over the mono mix.
        // Left 0.5 with right -0.5 mixes to 0, and only the two sums together let finish tell
        // cancelling channels from silence.
        const double sum = frameSum (samples + f * width, width, sumSquares, invalidSamples);
        channelValues += width;
        const auto mono = static_cast<float> (sum / static_cast<double> (channels));
        monoSumSquares += static_cast<double> (mono) * static_cast<double> (mono);
        ++frames;

        if (active)
        {
            pending.push_back (mono);
            // Windows are taken as soon as they are complete, so that a large block never
            // keeps more than one window waiting.
            if (pending.size() >= windowLength)
                processReadyWindows();
        }
    }
}

void SoundFeatureExtractor::processReadyWindows()
{
    // With a window of 2048 one pass analyses the window and drops its first 512 values. The other
    // 1536 stay as the start of the next window, which is complete after 512 more frames.
    std::size_t start = 0;
    while (pending.size() - start >= windowLength)
    {
        processOneWindow (pending.data() + start);
        start += hopLength;
    }
    pending.erase (pending.begin(), pending.begin() + static_cast<std::ptrdiff_t> (start));
}

// Reads exactly windowLength values and appends one entry to each per-window list. A new measure
// needs its own entry here for every window, or the shared index breaks.
void SoundFeatureExtractor::processOneWindow (const float* values)
{
    const auto n = windowLength;
    weighted.resize (n);
    double energy = 0.0;
    for (std::uint64_t i = 0; i < n; ++i)
    {
        weighted[i] = hann[i] * values[i];
        energy += static_cast<double> (weighted[i]) * static_cast<double> (weighted[i]);
    }

    realFft (weighted.data(), n, bins, fftWork);
    const auto halfN = n / 2;
    power.resize (halfN + 1);
    for (std::uint64_t k = 0; k <= halfN; ++k)
    {
        const float re = bins[k].real(), im = bins[k].imag();
        // The squares are added in float and widened afterwards; widening first can change the
        // stored results. The test makes a bin infinite even if its other part is NaN.
        power[k] = std::isinf (re) || std::isinf (im) ? HUGE_VAL : static_cast<double> (re * re + im * im);
    }

    const double binWidth = sampleRate / static_cast<double> (n);
    double total = 0.0, weightedFrequency = 0.0, logSum = 0.0;
    // Starts at bin 1, so a constant offset in the signal does not pull the centroid down. The
    // small addend keeps the logarithm finite for an empty bin.
    for (std::uint64_t k = 1; k <= halfN; ++k)
    {
        total += power[k];
        weightedFrequency += static_cast<double> (k) * binWidth * power[k];
        logSum += std::log (power[k] + 1e-12);
    }

    // These stay 0 for a window without power above bin 0, where the divisions by total would have
    // no meaning.
    double centroid = 0.0, spread = 0.0, rolloff = 0.0;
    if (total > 0.0)
    {
        centroid = weightedFrequency / total;
        double deviation = 0.0;
        for (std::uint64_t k = 1; k <= halfN; ++k)
        {
            const double d = static_cast<double> (k) * binWidth - centroid;
            deviation += power[k] * d * d;
        }
        spread = std::sqrt (deviation / total);

        // Rolloff is the first bin at which the running sum reaches 85 % of the total. For powers
        // 6, 2, 1, 1 the target is 8.5 and the sums run 6, 8, 9, so the third bin is taken.
        const double target = 0.85 * total;
        double running = 0.0;
        for (std::uint64_t k = 1; k <= halfN; ++k)
        {
            running += power[k];
            if (running >= target)
            {
                rolloff = static_cast<double> (k) * binWidth;
                break;
            }
        }
    }

    // Flatness is the geometric mean of the bin powers over their arithmetic mean: close to 1 when
    // the power is spread evenly, close to 0 when a few bins hold nearly all of it. halfN is also
    // the number of bins summed, as bin 0 is left out.
    const double arithmeticMean = total / static_cast<double> (halfN);
    const double flatness = arithmeticMean > 0.0
                                ? std::exp (logSum / static_cast<double> (halfN)) / arithmeticMean
                                : 0.0;

    std::array<float, melBandCount> bands {};
    for (std::size_t j = 0; j < melBandCount; ++j)
    {
        const auto& filter = melFilters[j];
        double sum = 0.0;
        for (std::size_t w = 0; w < filter.weights.size(); ++w)
            sum += static_cast<double> (filter.weights[w]) * power[filter.firstBin + w];
        bands[j] = static_cast<float> (sum);
    }

    energies.push_back (static_cast<float> (energy));
    centroids.push_back (static_cast<float> (centroid));
    spreads.push_back (static_cast<float> (spread));
    flatnesses.push_back (static_cast<float> (flatness));
    rolloffs.push_back (static_cast<float> (rolloff));
    melBands.push_back (bands);
}

Value<SoundFeatures> SoundFeatureExtractor::finish()
{
    using Result = Value<SoundFeatures>;

    // The order decides which reason is reported when several apply. An extractor that was never
    // begun has a rate of 0 and ends at "sample rate too low". The rate checks also keep
    // unanalysed sounds away from the window code below.
    if (invalidSamples)
        return Result::none ("invalid samples");
    if (sampleRate < 32000.0)
        return Result::none ("sample rate too low");
    if (sampleRate > 192000.0)
        return Result::none ("sample rate too high");
    // The count is tested first because the mean would otherwise divide by zero.
    if (channelValues == 0 || std::sqrt (sumSquares / static_cast<double> (channelValues)) < 1e-6)
        return Result::none ("silent");
    if (frames == 0 || std::sqrt (monoSumSquares / static_cast<double> (frames)) < 1e-6)
        return Result::none ("channels cancel");

    // A sound shorter than one window gets its only window here. Longer ones still hold at least
    // the three quarters kept for overlap, so their ending is analysed once more with zeros behind
    // it.
    if (! pending.empty())
    {
        pending.resize (windowLength, 0.0f);
        processOneWindow (pending.data());
        pending.clear();
    }
    if (energies.empty())
        return Result::none ("silent");

    const auto count = energies.size();
    const double maxEnergy = static_cast<double> (*std::max_element (energies.begin(), energies.end()));
    std::vector<std::size_t> activeWindows;
    std::size_t firstLoud = count;
    for (std::size_t w = 0; w < count; ++w)
    {
        const double level = levelOf (static_cast<double> (energies[w]), maxEnergy);
        // Two thresholds serve different ends: windows above -60 dB count towards the timbre,
        // while the sound is taken to begin at the first one above -30 dB, so a faint lead-in does
        // not set the start.
        if (level > -60.0)
            activeWindows.push_back (w);
        if (level > -30.0 && firstLoud == count)
            firstLoud = w;
    }
    if (firstLoud == count || activeWindows.empty())
        return Result::none ("silent");
    // Not before firstLoud, because each window above -30 dB is also above -60 dB. The unsigned
    // subtractions and the loops below depend on this.
    const std::size_t lastActive = activeWindows.back();

    SoundFeatures features;

    // Cepstrum of every active window, then its mean and spread per coefficient.
    float largestBand = 0.0f;
    for (auto w : activeWindows)
        for (float b : melBands[w])
            largestBand = std::max (largestBand, b);
    // Lies 100 dB below the strongest band of the active windows, so it follows the loudness of
    // the sample; the fixed value serves when every band is 0.
    const double floor = largestBand > 0.0f ? 1e-10 * static_cast<double> (largestBand) : 1e-12;

    std::vector<std::array<double, cepstrumCount>> cepstra;
    cepstra.reserve (activeWindows.size());
    for (auto w : activeWindows)
        cepstra.push_back (melCepstrum (melBands[w], floor));

    const auto activeCount = static_cast<double> (activeWindows.size());
    // Means fill the first cepstrumCount places and spreads the next. The fixed places 38 to 41
    // follow directly only while cepstrumCount is 19, so they must change with it. A single active
    // window gives spreads of 0.
    for (std::size_t k = 0; k < cepstrumCount; ++k)
    {
        double sum = 0.0;
        for (const auto& c : cepstra)
            sum += c[k];
        const double mean = sum / activeCount;
        double squares = 0.0;
        for (const auto& c : cepstra)
            squares += (c[k] - mean) * (c[k] - mean);
        features.timbre[k] = static_cast<float> (mean);
        features.timbre[cepstrumCount + k] = static_cast<float> (std::sqrt (squares / activeCount));
    }
    features.timbre[38] = static_cast<float> (meanOf (centroids, activeWindows));
    features.timbre[39] = static_cast<float> (meanOf (spreads, activeWindows));
    features.timbre[40] = static_cast<float> (meanOf (flatnesses, activeWindows));
    features.timbre[41] = static_cast<float> (meanOf (rolloffs, activeWindows));

    // Holds the hop in values and becomes seconds only through the division by sampleRate: at
    // 48000 Hz window 3 starts at 512 × 3 / 48000 = 0.032 s.
    const double hopSeconds = static_cast<double> (hopLength);
    const auto timeOf = [&] (std::size_t w) { return hopSeconds * static_cast<double> (w) / sampleRate; };
    const double start = timeOf (firstLoud);
    // Measured between window starts, so a sound with a single window from first loud to last
    // active has length 0. Above two seconds only the timbre is filled in.
    const double length = hopSeconds * static_cast<double> (lastActive - firstLoud) / sampleRate;
    if (length > 2.0)
        return Result::of (std::move (features), Origin::computed);

    // Image of the first second: 16 slots of 1/16 s by 40 mel bands, in dB below its loudest cell.
    std::array<std::array<double, melBandCount>, imageSlots> slotSums {};
    std::array<std::uint64_t, imageSlots> slotCounts {};
    for (auto w = firstLoud; w <= lastActive; ++w)
    {
        const double t = timeOf (w) - start;
        if (t >= 1.0)
            continue;
        // Time counts from the first loud window: 0.3 s gives 4.8 and thus slot 4.
        const auto slot = std::min (static_cast<std::size_t> (std::floor (16.0 * t)), imageSlots - 1);
        for (std::size_t b = 0; b < melBandCount; ++b)
            slotSums[slot][b] += static_cast<double> (melBands[w][b]);
        ++slotCounts[slot];
    }
    // Slots are compared by their mean, since they can hold different numbers of windows: at 48000
    // Hz a slot of 62.5 ms spans about 5.9 hops. Summed values would favour the fuller slots.
    double peak = 0.0;
    for (std::size_t s = 0; s < imageSlots; ++s)
        if (slotCounts[s] > 0)
            for (std::size_t b = 0; b < melBandCount; ++b)
                peak = std::max (peak, slotSums[s][b] / static_cast<double> (slotCounts[s]));

    // Slots that no window reached, as after the end of a short sound, keep this lowest value.
    features.image.assign (SoundFeatures::imageCount, -60.0f);
    if (peak > 0.0)
        for (std::size_t s = 0; s < imageSlots; ++s)
            if (slotCounts[s] > 0)
                for (std::size_t b = 0; b < melBandCount; ++b)
                {
                    const double mean = slotSums[s][b] / static_cast<double> (slotCounts[s]);
                    const double cell = mean > 0.0 ? 10.0 * std::log10 (mean / peak) : -300.0;
                    // Cells are stored slot by slot: with 40 bands, slot 2 and band 5 land at 85.
                    features.image[s * melBandCount + b] = static_cast<float> (std::max (cell, -60.0));
                }

    // Shape of the level's course from the first loud to the last active window.
    std::size_t loudest = firstLoud;
    // The strict comparison keeps the earliest of equally loud windows. The energy found is above
    // 0, because the first loud window already is, so the division in the decay search is valid.
    for (auto w = firstLoud; w <= lastActive; ++w)
        if (energies[w] > energies[loudest])
            loudest = w;

    // Stands if the level never falls to a hundredth of the loudest energy; the decay then runs to
    // the last active window.
    std::size_t decayEnd = lastActive;
    const double loudestEnergy = static_cast<double> (energies[loudest]);
    for (auto w = loudest + 1; w <= lastActive; ++w)
    {
        const double e = static_cast<double> (energies[w]);
        if (e <= 0.0 || 10.0 * std::log10 (e / loudestEnergy) <= -20.0)
        {
            decayEnd = w;
            break;
        }
    }

    // For energies 4, 4, 2 the mean time is (0 × 4 + 1 × 4 + 2 × 2) / 10 = 0.8 hops, and the share
    // after the loudest window, here the first, is 6 / 10.
    double sumE = 0.0, timed = 0.0, after = 0.0;
    for (auto w = firstLoud; w <= lastActive; ++w)
    {
        const double e = static_cast<double> (energies[w]);
        sumE += e;
        timed += (timeOf (w) - start) * e;
        if (w > loudest)
            after += e;
    }

    // The order of these five is part of the result. The added 0.001 keeps the logarithm finite: a
    // start at 0 s gives -3.
    features.shape = {
        static_cast<float> (std::log10 (start + 0.001)),
        static_cast<float> (sumE > 0.0 ? timed / sumE : 0.0),
        static_cast<float> (length),
        static_cast<float> (hopSeconds * static_cast<double> (decayEnd - loudest) / sampleRate),
        static_cast<float> (sumE > 0.0 ? after / sumE : 0.0),
    };
    return Result::of (std::move (features), Origin::computed);
}
} // namespace tonvik
