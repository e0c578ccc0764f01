/*
 * Finds the major and minor keys that fit a sample by collecting the pitch classes of its spectral
 * peaks. begin picks the window length, push mixes each frame to mono and cuts the stream into
 * half-overlapping windows, and processOneWindow reduces each to an energy, a tonal flag and a
 * profile of twelve pitch classes. finish changes no state: it first rules out samples that cannot
 * be judged, then averages the profiles of the loud tonal windows and keeps the keys with little
 * outside their scale.
 */
#include "Core/Analysis/Sound/KeyFromSoundExtractor.h"

#include "Core/Analysis/Names/DrumWords.h"
#include "Core/Analysis/Notes/KeyNames.h"
#include "Core/Analysis/Sound/SoundFrames.h"
#include "Core/Bytes/NumberText.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <tuple>

namespace tonvik
{
namespace
{
    constexpr double lowestPeakHz = 55.0;
    constexpr double highestPeakHz = 2000.0;
    constexpr double largestOutsideShare = 0.15;
    constexpr std::uint64_t fewestTonalWindows = 16;
    constexpr double shortestLoudSeconds = 4.0;
} // namespace

void KeyFromSoundExtractor::begin (double rate, std::int32_t channelCount)
{
    sampleRate = rate;
    channels = channelCount < 2 ? 1 : channelCount;

    if (rate >= 32000.0 && rate <= 192000.0)
    {
        // About 2.9 Hz per spectrum bin at every rate from 48000 Hz up: fine enough to tell
        // neighbouring semitones apart down to 55 Hz.
        windowLength = rate <= 48000.0 ? 16384 : rate <= 96000.0 ? 32768 : 65536;

        hann.resize (windowLength);
        for (std::uint64_t i = 0; i < windowLength; ++i)
            hann[i] = hannWeight (i, windowLength);
        pending.reserve (windowLength);
        active = true;
    }
}

void KeyFromSoundExtractor::push (const float* samples, std::uint64_t frameCount)
{
    if (samples == nullptr)
        return;

    const auto width = static_cast<std::uint64_t> (channels);
    for (std::uint64_t f = 0; f < frameCount; ++f)
    {
        const double sum = frameSum (samples + f * width, width, sumSquares, invalidSamples);
        const double mono = sum / static_cast<double> (channels);
        monoSumSquares += mono * mono;
        ++frames;

        if (active)
        {
            pending.push_back (static_cast<float> (mono));
            // Taken as soon as complete, so a large block never keeps more than one window.
            if (pending.size() == windowLength)
            {
                processOneWindow (pending.data());
                // The second half stays as the first half of the next window, so windows start
                // half a length apart.
                pending.erase (pending.begin(), pending.begin() + static_cast<std::ptrdiff_t> (windowLength / 2));
            }
        }
    }
}

void KeyFromSoundExtractor::processOneWindow (const float* values)
{
    const auto n = windowLength;
    Window window;

    weighted.resize (n);
    for (std::uint64_t i = 0; i < n; ++i)
    {
        weighted[i] = static_cast<float> (static_cast<double> (values[i]) * hann[i]);
        window.energy += static_cast<double> (weighted[i]) * static_cast<double> (weighted[i]);
    }

    realFft (weighted.data(), n, bins, fftWork);
    magnitudes.resize (bins.size());
    for (std::size_t k = 0; k < bins.size(); ++k)
    {
        const double re = bins[k].real(), im = bins[k].imag();
        magnitudes[k] = std::sqrt (re * re + im * im);
    }
    const auto& m = magnitudes;

    const double binHz = sampleRate / static_cast<double> (n);
    const auto lo = static_cast<std::int64_t> (std::ceil (lowestPeakHz / binHz));
    // Three bins above the last candidate must exist, because the peak test reads m[i + 3]. At
    // 48000 Hz the range is bins 19 to 682.
    const auto hi = std::min (static_cast<std::int64_t> (std::floor (highestPeakHz / binHz)),
                              static_cast<std::int64_t> (n / 2 + 1) - 4);

    double sumSq = 0.0;
    double peakEnergy = 0.0;
    if (hi >= lo)
    {
        double maxMag = 0.0;
        for (auto k = lo; k <= hi; ++k)
        {
            maxMag = std::max (maxMag, m[static_cast<std::size_t> (k)]);
            sumSq += m[static_cast<std::size_t> (k)] * m[static_cast<std::size_t> (k)];
        }

        if (maxMag > 0.0)
        {
            for (auto k = lo; k <= hi; ++k)
            {
                const auto i = static_cast<std::size_t> (k);
                const double mk = m[i];
                // Strict on the left but not on the right, so two equal neighbouring bins give one
                // peak. The bins three away lie outside the main lobe of a Hann window, so a
                // steady tone stands far above them while broad noise does not.
                const bool peak = mk > m[i - 1] && mk >= m[i + 1] && mk >= 0.01 * maxMag
                               && mk >= 4.0 * m[i - 3] && mk >= 4.0 * m[i + 3];
                if (! peak)
                    continue;

                // Parabola through the log magnitudes for the true frequency and height.
                const double a = std::log (m[i - 1] + 1e-30);
                const double b = std::log (mk);
                const double c = std::log (m[i + 1] + 1e-30);
                const double d = a - 2.0 * b + c;
                // With logs 1, 2 and 1.5, d is -1.5 and delta 1/6 of a bin, towards the higher
                // neighbour.
                const double delta = d < 0.0 ? 0.5 * (a - c) / d : 0.0;
                const double f = (static_cast<double> (k) + delta) * binHz;
                if (f < lowestPeakHz || f > highestPeakHz)
                    continue;

                const double amplitude = std::exp (b - 0.25 * (a - c) * delta);
                peakEnergy += m[i - 1] * m[i - 1] + mk * mk + m[i + 1] * m[i + 1];

                const double note = 12.0 * std::log2 (f / 440.0) + 69.0;
                const auto rounded = static_cast<std::int64_t> (roundHalfAway (note).value_or (0.0));
                const auto pitchClass = static_cast<std::size_t> (((rounded % 12) + 12) % 12);
                // The divisor grows by one per octave: 1 at 55 Hz, 2 at 110 Hz, 4 at 440 Hz, so of
                // equally strong peaks the lowest counts most.
                window.chroma[pitchClass] += amplitude / (std::log2 (f / lowestPeakHz) + 1.0);
            }
        }
    }

    window.tonal = sumSq > 0.0 && peakEnergy / sumSq >= 0.05;

    double chromaSum = 0.0;
    for (double v : window.chroma)
        chromaSum += v;
    if (chromaSum > 0.0)
        for (double& v : window.chroma)
            v /= chromaSum;

    // Quiet windows are recorded too, because finish derives times from the index.
    windows.push_back (window);
}

KeyFromSoundResult KeyFromSoundExtractor::finish (std::string_view fileName) const
{
    KeyFromSoundResult result;
    // Returns a copy of the result so far, so a late refusal still carries the window counts and
    // the mean profile.
    const auto refuse = [&result] (const char* reason)
    {
        result.keys = Value<std::vector<KeyName>>::none (reason);
        return result;
    };

    if (invalidSamples)
        return refuse ("invalid samples");
    if (! active)
        return refuse ("sample rate");
    if (frames == 0 || std::sqrt (sumSquares / (static_cast<double> (channels) * static_cast<double> (frames))) < 1e-6)
        return refuse ("silent");
    // A left channel of x and a right one of -x pass the test above but average to nothing.
    if (std::sqrt (monoSumSquares / static_cast<double> (frames)) < 1e-6)
        return refuse ("channels cancel");
    if (namesSayDrums ({ std::optional<std::string> (std::string (fileName)) }))
        return refuse ("drums");
    // Values of an unfinished window stay in pending and are not analysed, so a sample shorter
    // than one window ends here.
    if (windows.empty())
        return refuse ("too short");

    double maxEnergy = 0.0;
    for (const auto& w : windows)
        maxEnergy = std::max (maxEnergy, w.energy);

    std::size_t first = 0, last = 0;
    std::vector<std::size_t> tonal;
    for (std::size_t i = 0; i < windows.size(); ++i)
    {
        const auto& w = windows[i];
        // Loud means above a millionth of the greatest energy. The test for zero comes first and
        // so guards the division and the logarithm when no window has energy.
        if (! (w.energy > 0.0 && 10.0 * std::log10 (w.energy / maxEnergy) > -60.0))
            continue;
        if (result.loudWindows == 0)
            first = i;
        last = i;
        ++result.loudWindows;
        if (w.tonal)
            tonal.push_back (i);
    }
    if (result.loudWindows == 0)
        return refuse ("silent");

    const double window = static_cast<double> (windowLength);
    // Time from the start of the first loud window to the end of the last, quiet ones between
    // included. At 48000 Hz a window lasts 0.341 s and a step 0.171 s, so the last must come at
    // least 22 steps after the first.
    const double loudSeconds = window / sampleRate + static_cast<double> (last - first) * (window / 2.0) / sampleRate;
    if (loudSeconds < shortestLoudSeconds)
        return refuse ("too short");

    result.tonalWindows = tonal.size();
    if (! tonal.empty())
    {
        for (auto i : tonal)
            for (std::size_t pc = 0; pc < 12; ++pc)
                result.meanChroma[pc] += windows[i].chroma[pc];
        for (double& v : result.meanChroma)
            v /= static_cast<double> (tonal.size());
    }
    if (result.tonalWindows < fewestTonalWindows)
        return refuse ("no clear tones");

    std::vector<std::tuple<double, bool, std::int32_t>> candidates;
    for (const bool minor : { false, true })
        for (std::int32_t tonic = 0; tonic < 12; ++tonic)
        {
            // A tonal window has at least one peak, so each averaged profile sums to 1 and so does
            // the mean, which makes this sum a share.
            double outside = 0.0;
            for (std::int32_t pc = 0; pc < 12; ++pc)
                if (! inKeyScale (pc, tonic, minor))
                    outside += result.meanChroma[static_cast<std::size_t> (pc)];
            if (outside <= largestOutsideShare)
                candidates.emplace_back (outside, minor, tonic);
        }
    // Ties go to major before minor, then to the lower tonic.
    std::sort (candidates.begin(), candidates.end());

    std::vector<KeyName> keys;
    for (const auto& [outside, minor, tonic] : candidates)
        keys.push_back ({ tonic, minor });
    result.keys = Value<std::vector<KeyName>>::of (std::move (keys), Origin::computed);
    return result;
}
} // namespace tonvik
