// Any bytes as the sound of a mu-law WAV: the first byte picks the channels, the rest is the
// data chunk. The decoding must give exactly frames x channels samples.
#include "Core/AudioFiles/OldWavDecoding.h"

#include "WavBytes.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    using fuzzing::put;
    if (size < 1)
        return 0;
    const std::uint32_t channels = 1 + data[0] % 4;
    std::vector<std::uint8_t> fmt;
    put (fmt, 7, 2);
    put (fmt, channels, 2);
    put (fmt, 8000, 4);
    put (fmt, 8000 * channels, 4);
    put (fmt, channels, 2);
    put (fmt, 8, 2);
    const auto file = fuzzing::wavOf (fmt, std::nullopt, data + 1, size - 1);

    tonvik::WavLegacyLayout layout;
    if (! tonvik::wavLegacyLayoutOf (file.data(), file.size(), layout).empty())
        std::abort();
    std::vector<std::uint8_t> image;
    if (! tonvik::wavLegacyToPcm (file.data(), layout, image).empty())
        std::abort();
    if (layout.frames != (size - 1) / channels || image.size() != 44 + 2 * layout.frames * channels)
        std::abort();
    return 0;
}
