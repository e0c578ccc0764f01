/*
 * Checks a forward transform of real values against hand-worked spectra, a slow direct transform,
 * and its own results across threads and call forms. A usable count gives count / 2 + 1 unscaled
 * bins, and a refused call gives none. One form returns a new vector; the other fills bins and
 * work buffers owned by the caller.
 */
#include "Core/Analysis/Sound/RealFft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <thread>

using namespace tonvik;

TEST (RealFft, RefusesCountsThatAreNotPowersOfTwo)
{
    const std::vector<float> values (8, 1.0f);
    // 1 is refused as well, so the smallest usable count is 2. The array holds 8 values, more than
    // any count tried.
    for (std::size_t count : { 0, 1, 3, 6, 7 })
        EXPECT_TRUE (realFft (values.data(), count).empty()) << count;
    EXPECT_TRUE (realFft (nullptr, 4).empty());
}

TEST (RealFft, SmallTransformsAreExact)
{
    const float pair[] = { 3.0f, -1.25f };
    // Bin 0 is the sum, 3 - 1.25 = 1.75, and bin 1 the difference, 3 + 1.25 = 4.25; neither is
    // divided by the count.
    EXPECT_EQ (realFft (pair, 2), (std::vector<SpectrumBin> { { 1.75f, 0.0f }, { 4.25f, 0.0f } }));

    const float equal[] = { 0.5f, 0.5f, 0.5f, 0.5f };
    EXPECT_EQ (realFft (equal, 4), (std::vector<SpectrumBin> { { 2.0f, 0.0f }, { 0.0f, 0.0f }, { 0.0f, 0.0f } }));

    // One impulse at n = 1: bin k is exp (-2πik / 4).
    const float impulse[] = { 0.0f, 1.0f, 0.0f, 0.0f };
    const auto bins = realFft (impulse, 4);
    ASSERT_EQ (bins.size(), 3u);
    EXPECT_FLOAT_EQ (bins[0].real(), 1.0f);
    // An absolute tolerance is needed around zero, where EXPECT_FLOAT_EQ allows next to no
    // rounding error.
    EXPECT_NEAR (bins[1].real(), 0.0f, 1e-7);
    EXPECT_FLOAT_EQ (bins[1].imag(), -1.0f);
    EXPECT_FLOAT_EQ (bins[2].real(), -1.0f);
}

// A slow transform in long double as the reference: catches a wrong bit reversal, a twiddle
// of the wrong sign or step, and a wrong number of bins at every size.
TEST (RealFft, MatchesTheDirectTransformAtEverySize)
{
    std::mt19937 random (7);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);

    for (std::size_t count = 2; count <= 1024; count *= 2)
    {
        std::vector<float> values (count);
        for (auto& v : values)
            v = noise (random);

        const auto bins = realFft (values.data(), count);
        ASSERT_EQ (bins.size(), count / 2 + 1) << count;

        for (std::size_t k = 0; k <= count / 2; ++k)
        {
            long double re = 0.0L, im = 0.0L;
            for (std::size_t n = 0; n < count; ++n)
            {
                // The angle repeats every count steps, so the remainder keeps it below one turn
                // and the cosine precise: for count 8, k 3 and n 5, 15 becomes 7.
                const long double angle = -2.0L * std::numbers::pi_v<long double> * static_cast<long double> (k * n % count)
                                        / static_cast<long double> (count);
                re += values[n] * std::cos (angle);
                im += values[n] * std::sin (angle);
            }
            const double tolerance = 1e-5 * std::sqrt (static_cast<double> (count));
            EXPECT_NEAR (bins[k].real(), static_cast<double> (re), tolerance) << count << " bin " << k;
            EXPECT_NEAR (bins[k].imag(), static_cast<double> (im), tolerance) << count << " bin " << k;
        }
    }
}

TEST (RealFft, GivesTheSameBinsFromSeveralThreadsAtOnce)
{
    std::vector<float> values (16384);
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<float> (std::sin (0.01 * static_cast<double> (i * i % 977)));

    // Sized before the threads start, because each thread holds a reference to its own element and
    // growing the vector would invalidate it.
    std::vector<std::vector<SpectrumBin>> results (4);
    std::vector<std::thread> threads;
    for (auto& result : results)
        threads.emplace_back ([&values, &result] { result = realFft (values.data(), values.size()); });
    for (auto& t : threads)
        t.join();

    for (const auto& result : results)
        EXPECT_EQ (result, results.front());

    // The reusing form gives the same bins as the allocating one.
    std::vector<SpectrumBin> bins { { 9.0f, 9.0f } };
    // Bins and work start with stale contents of the wrong size, which the call must replace.
    RealFftBuffers work { std::vector<double> (3), {} };
    realFft (values.data(), values.size(), bins, work);
    EXPECT_EQ (bins, results.front());
    // A refused count has to clear the bins, or the caller would take the previous spectrum for a
    // new one.
    realFft (values.data(), 3, bins, work);
    EXPECT_TRUE (bins.empty());
}
