// Any text in both base64 forms: the decoders must not crash, a failed standard decode leaves
// nothing behind, and decoded bytes encode and decode back to themselves.
#include "Core/PluginStates/Base64Text.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const std::string_view text (reinterpret_cast<const char*> (data), size);

    std::vector<std::uint8_t> bytes { 1, 2, 3 };
    const auto limit = size > 0 ? data[0] : 0u;
    const bool decoded = tonvik::decodeBase64 (text, bytes, limit);
    if (! decoded && ! bytes.empty())
        std::abort();
    if (decoded)
    {
        if (bytes.size() > limit)
            std::abort();
        std::string encoded;
        tonvik::appendBase64 (encoded, bytes.data(), bytes.size());
        std::vector<std::uint8_t> back;
        if (! tonvik::decodeBase64 (encoded, back, limit) || back != bytes)
            std::abort();
    }

    std::vector<std::uint8_t> block;
    if (tonvik::decodeJuceBase64 (text, block) && (block.empty() || block.size() > size))
        std::abort();
    tonvik::layoutHasNoAudioInput (text);
    return 0;
}
