#include "Core/Analysis/Sound/RealFft.h"

#include <array>
#include <bit>
#include <cmath>
#include <memory>
#include <mutex>
#include <numbers>

namespace tonvik
{
namespace
{
    /** What one transform size needs: the bit-reversed order and, for each block length
        len, the len / 2 twiddles 1, w, w², ... with w = exp(-2πi / len), made by repeated
        multiplication exactly as the butterflies would make them. */
    struct Plan
    {
        std::vector<std::size_t> reversed;

        /** Twiddles of block length len start at index len / 2 - 1. */
        std::vector<double> twiddleRe, twiddleIm;
    };

    Plan makePlan (std::size_t count)
    {
        Plan plan;
        const int bits = std::countr_zero (count);

        plan.reversed.resize (count);
        for (std::size_t i = 0; i < count; ++i)
        {
            std::size_t r = 0;
            for (int b = 0; b < bits; ++b)
                r |= ((i >> b) & 1u) << (bits - 1 - b);
            plan.reversed[i] = r;
        }

        plan.twiddleRe.reserve (count - 1);
        plan.twiddleIm.reserve (count - 1);
        for (std::size_t len = 2; len <= count; len <<= 1)
        {
            const double angle = -2.0 * std::numbers::pi / static_cast<double> (len);
            const double stepRe = std::cos (angle), stepIm = std::sin (angle);
            double wRe = 1.0, wIm = 0.0;
            for (std::size_t j = 0; j < len / 2; ++j)
            {
                plan.twiddleRe.push_back (wRe);
                plan.twiddleIm.push_back (wIm);
                const double nextRe = wRe * stepRe - wIm * stepIm;
                wIm = wRe * stepIm + wIm * stepRe;
                wRe = nextRe;
            }
        }
        return plan;
    }

    // Plans are kept for the sizes the analyses use again and again; larger ones are made
    // per call so that a stray huge request does not stay in memory.
    constexpr int largestKeptBits = 20;

    const Plan& keptPlan (int bits)
    {
        static std::array<std::once_flag, largestKeptBits + 1> made;
        static std::array<std::unique_ptr<Plan>, largestKeptBits + 1> plans;
        const auto index = static_cast<std::size_t> (bits);
        std::call_once (made[index], [index] { plans[index] = std::make_unique<Plan> (makePlan (std::size_t { 1 } << index)); });
        return *plans[index];
    }

    /** The butterflies of one block: pairs j and j + half with twiddle j. */
    inline void blockButterflies (double* __restrict re, double* __restrict im, const double* __restrict wRe,
                                  const double* __restrict wIm, std::size_t half)
    {
        double* __restrict vRe = re + half;
        double* __restrict vIm = im + half;
        for (std::size_t j = 0; j < half; ++j)
        {
            const double tRe = wRe[j] * vRe[j] - wIm[j] * vIm[j];
            const double tIm = wRe[j] * vIm[j] + wIm[j] * vRe[j];
            const double aRe = re[j], aIm = im[j];
            re[j] = aRe + tRe;
            im[j] = aIm + tIm;
            vRe[j] = aRe - tRe;
            vIm[j] = aIm - tIm;
        }
    }

    /** The butterflies of one twiddle across all blocks, `stride` apart. */
    inline void butterflies (double* __restrict re, double* __restrict im, double wRe, double wIm,
                             std::size_t half, std::size_t stride, std::size_t blocks)
    {
        for (std::size_t b = 0; b < blocks; ++b)
        {
            double* const u = re + b * stride;
            double* const ui = im + b * stride;
            const double vr = u[half], vi = ui[half];
            const double tRe = wRe * vr - wIm * vi;
            const double tIm = wRe * vi + wIm * vr;
            const double aRe = u[0], aIm = ui[0];
            u[0] = aRe + tRe;
            ui[0] = aIm + tIm;
            u[half] = aRe - tRe;
            ui[half] = aIm - tIm;
        }
    }

    void transform (const float* values, std::size_t count, const Plan& plan,
                    std::vector<SpectrumBin>& bins, RealFftBuffers& buffers)
    {
        // Real and imaginary parts in separate arrays: the same arithmetic in the same
        // order as on complex pairs, but the compiler can pack it into vector registers.
        buffers.re.resize (count);
        buffers.im.assign (count, 0.0);
        double* const re = buffers.re.data();
        double* const im = buffers.im.data();
        for (std::size_t i = 0; i < count; ++i)
            re[plan.reversed[i]] = static_cast<double> (values[i]);

        for (std::size_t len = 2; len <= count; len <<= 1)
        {
            const std::size_t half = len / 2;
            const double* const wRe = plan.twiddleRe.data() + (half - 1);
            const double* const wIm = plan.twiddleIm.data() + (half - 1);
            if (half < 8)
            {
                // Short blocks: run along the blocks for each twiddle instead, so the inner
                // loop is long. Each butterfly is the same either way.
                for (std::size_t j = 0; j < half; ++j)
                    butterflies (re + j, im + j, wRe[j], wIm[j], half, len, count / len);
                continue;
            }
            for (std::size_t start = 0; start < count; start += len)
                blockButterflies (re + start, im + start, wRe, wIm, half);
        }

        bins.resize (count / 2 + 1);
        for (std::size_t k = 0; k <= count / 2; ++k)
            bins[k] = SpectrumBin { static_cast<float> (re[k]), static_cast<float> (im[k]) };
    }
} // namespace

void realFft (const float* values, std::size_t count, std::vector<SpectrumBin>& bins, RealFftBuffers& buffers)
{
    bins.clear();
    if (count < 2 || ! std::has_single_bit (count) || values == nullptr)
        return;

    const int bits = std::countr_zero (count);
    if (bits <= largestKeptBits)
    {
        transform (values, count, keptPlan (bits), bins, buffers);
        return;
    }
    const Plan plan = makePlan (count);
    transform (values, count, plan, bins, buffers);
}

std::vector<SpectrumBin> realFft (const float* values, std::size_t count)
{
    std::vector<SpectrumBin> bins;
    RealFftBuffers buffers;
    realFft (values, count, bins, buffers);
    return bins;
}
} // namespace tonvik
