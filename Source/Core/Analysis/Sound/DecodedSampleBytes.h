#pragma once

#include <cstdint>
#include <optional>

namespace tonvik
{
/** Bytes that `frames` frames at `sourceRate` take once decoded to 32-bit floats in
    `channels` channels at `targetRate`: ⌈frames × target / source⌉ × channels × 4.
    Absent when a rate is not a positive number (the source rate also when infinite), the
    channel count is below 1, or the size does not fit 64 bits; 0 for no frames. Callers
    compare the answer with a limit of their own before they decode. */
std::optional<std::uint64_t> decodedSampleBytes (std::uint64_t frames, double sourceRate,
                                                 double targetRate, std::int32_t channels);
} // namespace tonvik
