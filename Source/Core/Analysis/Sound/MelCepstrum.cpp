/*
 * Turns 40 band energies into 19 coefficients by projecting their logarithms onto a table of
 * cosines that is computed once and then shared by all calls.
 */
#include "Core/Analysis/Sound/MelCepstrum.h"

#include <cmath>
#include <numbers>

namespace tonvik
{
namespace
{
    using Basis = std::array<std::array<double, melBandCount>, cepstrumCount>;

    const Basis& cosineBasis()
    {
        // Built on the first call; a function-local static is initialised once even when several
        // threads arrive together.
        static const Basis basis = []
        {
            Basis b {};
            // k = 0 is left out: its cosine is 1 everywhere, so it would only add up the logs.
            for (std::size_t k = 1; k <= cepstrumCount; ++k)
                for (std::size_t n = 0; n < melBandCount; ++n)
                    b[k - 1][n] = std::cos (std::numbers::pi / 40.0 * (static_cast<double> (n) + 0.5)
                                            * static_cast<double> (k));
            return b;
        }();
        return basis;
    }
} // namespace

std::array<double, cepstrumCount> melCepstrum (const std::array<float, melBandCount>& bands, double floor)
{
    std::array<double, melBandCount> logs {};
    for (std::size_t n = 0; n < melBandCount; ++n)
        logs[n] = std::log (static_cast<double> (bands[n]) + floor);

    const auto& basis = cosineBasis();
    std::array<double, cepstrumCount> coefficients {};
    for (std::size_t k = 0; k < cepstrumCount; ++k)
    {
        double c = 0.0;
        for (std::size_t n = 0; n < melBandCount; ++n)
            c += logs[n] * basis[k][n];
        coefficients[k] = c;
    }
    return coefficients;
}
} // namespace tonvik
