// Any bytes as a WAV or AIFF file, read whole and by growing prefixes; the WAV helpers that take
// a whole file must agree with the header reader.
#include "Core/AudioFiles/OldWavDecoding.h"

#include "HeaderChecks.h"

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::uint8_t> file (data, data + size);
    fuzzing::checkReader (tonvik::readAudioHeader, file, fuzzing::firstPrefixOf (data, size));

    const auto* bytes = file.empty() ? nullptr : file.data();
    std::uint64_t offset = 0, length = 0;
    if (tonvik::oggInWavRange (bytes, size, offset, length).empty() && (length == 0 || offset + length > size))
        std::abort();

    tonvik::WavLegacyLayout layout;
    if (tonvik::wavLegacyLayoutOf (bytes, size, layout).empty())
    {
        std::vector<std::uint8_t> image;
        if (tonvik::wavLegacyToPcm (bytes, layout, image).empty()
            && image.size() != 44 + 2 * layout.frames * static_cast<std::uint64_t> (layout.channels))
            std::abort();
    }
    return 0;
}
