// Any bytes as a Live set file, read for the plugin states of an export: no crash, one state per
// plugin of the three formats, and every state that is offered as usable is a whole file of its
// kind. Input that is not gzip is packed first (stored, not compressed), so that the fuzzer
// reaches the set's structure; gzip input is read as it is.
#include "Core/Formats/Ableton/States/LivePluginStates.h"
#include "Core/PluginStates/VstPreset.h"

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace
{
std::vector<std::uint8_t> packed (const std::uint8_t* data, std::size_t size)
{
    z_stream stream {};
    if (deflateInit2 (&stream, 0, Z_DEFLATED, 16 + 15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        std::abort();
    std::vector<std::uint8_t> out (deflateBound (&stream, static_cast<uLong> (size)) + 32);
    stream.next_in = const_cast<std::uint8_t*> (data);
    stream.avail_in = static_cast<uInt> (size);
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt> (out.size());
    if (deflate (&stream, Z_FINISH) != Z_STREAM_END)
        std::abort();
    out.resize (stream.total_out);
    deflateEnd (&stream);
    return out;
}

bool startsWith (const std::vector<std::uint8_t>& bytes, std::string_view prefix)
{
    return std::string_view (reinterpret_cast<const char*> (bytes.data()), bytes.size()).starts_with (prefix);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const bool gzip = size >= 2 && data[0] == 0x1f && data[1] == 0x8b;
    const auto file = gzip ? std::vector<std::uint8_t> (data, data + size) : packed (data, size);
    const auto states = tonvik::readAbletonPluginStates (file.data(), file.size());

    for (const auto& state : states)
    {
        if (state.trackKey != "als_main_track" && ! state.trackKey.starts_with ("als_track_"))
            std::abort();

        const bool vst3 = state.format == "vst3" && state.stateKind == "vstpreset";
        const bool vst2 = state.format == "vst2" && state.stateKind == "fxb";
        const bool au = state.format == "au" && state.stateKind == "aupreset";

        if (! vst3 && ! vst2 && ! au)
            std::abort();

        // Only a VST2 bank of unknown byte order keeps bytes beside its reason.
        if (! state.reason.empty())
        {
            if (! state.stateBytes.empty() && ! (vst2 && state.reason == "Ableton VST2 state is invalid"))
                std::abort();
            continue;
        }

        if (state.stateBytes.empty())
            std::abort();

        tonvik::VstPreset preset;
        if (vst3
            && (! tonvik::readVstPreset (state.stateBytes.data(), state.stateBytes.size(), preset) || ! preset.hasController
                || "vst3:" + preset.classId != state.pluginId))
            std::abort();

        if ((vst2 && ! startsWith (state.stateBytes, "CcnK")) || (au && ! startsWith (state.stateBytes, "<?xml")))
            std::abort();
    }

    return 0;
}
