#pragma once

#include <complex>
#include <cstddef>
#include <vector>

namespace tonvik
{
/** One spectrum bin: real and imaginary part. */
using SpectrumBin = std::complex<float>;

/** Bins 0 to count / 2 (count / 2 + 1 of them) of the plain discrete Fourier transform of
    `count` real values: no window and no scaling, so bin 0 is the sum of the values.

    Empty unless `count` is a power of two of at least 2. Worked in double by one fixed
    radix-2 recipe and rounded to float at the end, so that the numbers stored from it are
    the same on every build. Safe to call from several threads at once. */
std::vector<SpectrumBin> realFft (const float* values, std::size_t count);

/** The working memory of a transform, kept by callers that transform many windows. */
struct RealFftBuffers
{
    std::vector<double> re, im;
};

/** As above, writing into `bins` (resized; left empty for an unusable count) and working in
    `buffers`, so that a caller transforming window after window does not allocate. */
void realFft (const float* values, std::size_t count, std::vector<SpectrumBin>& bins, RealFftBuffers& buffers);
} // namespace tonvik
