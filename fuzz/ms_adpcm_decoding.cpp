// Any bytes as an MS-ADPCM WAV: the first bytes pick channels, block size, the coefficient
// table and where the fact count ends in the last block; the rest is the data chunk. The
// decoding must give exactly frames x channels samples or a reason, and never overflow.
#include "Core/AudioFiles/OldWavDecoding.h"

#include "WavBytes.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    using fuzzing::put;
    if (size < 4)
        return 0;
    const std::uint32_t channels = 1 + (data[0] & 1);
    const std::uint32_t blockAlign = 7 * channels + data[1];
    const std::uint32_t coefficients = 1 + data[2] % 8;
    std::size_t at = 4;
    if (size < at + 4 * coefficients)
        return 0;
    const std::uint32_t samplesPerBlock = (blockAlign - 7 * channels) * 2 / channels + 2;

    std::vector<std::uint8_t> fmt;
    put (fmt, 2, 2);
    put (fmt, channels, 2);
    put (fmt, 22050, 4);
    put (fmt, 11000, 4);
    put (fmt, blockAlign, 2);
    put (fmt, 4, 2);
    put (fmt, 4 + 4 * coefficients, 2);
    put (fmt, samplesPerBlock, 2);
    put (fmt, coefficients, 2);
    fmt.insert (fmt.end(), data + at, data + at + 4 * coefficients);
    at += 4 * coefficients;

    // The fact count must end inside the last block; the input says where.
    const std::uint64_t dataSize = size - at;
    auto total = dataSize / blockAlign * samplesPerBlock;
    std::uint64_t last = samplesPerBlock;
    if (const auto rest = dataSize % blockAlign; rest >= 7 * channels)
    {
        last = (rest - 7 * channels) * 2 / channels + 2;
        total += last;
    }
    if (total == 0)
        return 0;
    const auto fact = static_cast<std::uint32_t> (total - data[3] % last);

    const auto file = fuzzing::wavOf (fmt, fact, data + at, size - at);

    tonvik::WavLegacyLayout layout;
    if (! tonvik::wavLegacyLayoutOf (file.data(), file.size(), layout).empty() || layout.frames != fact)
        std::abort();
    std::vector<std::uint8_t> image;
    const auto error = tonvik::wavLegacyToPcm (file.data(), layout, image);
    if (error.empty() != (image.size() == 44 + 2 * std::uint64_t { fact } * channels))
        std::abort();
    return 0;
}
