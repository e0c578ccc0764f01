/*
 * Works out how many whole frames of a stored sample the file still holds, then turns them into
 * interleaved, signed, little-endian PCM. The count from framesPresent goes into pcmFromStored as
 * `present`, with the same offset, frames and layout, because the conversion checks no bounds
 * itself. Data that differs at most in its sign bit is copied whole; other layouts are decoded
 * value by value.
 */
#include "Core/Formats/Tracker/ModuleBytes.h"

#include <algorithm>

namespace tonvik::tracker
{
std::uint64_t framesPresent (const ModuleBytes& file, std::uint64_t offset, std::uint64_t frames, const StoredPcm& stored)
{
    const auto bytesPerValue = static_cast<std::uint64_t> (stored.bits / 8);
    const auto channels = static_cast<std::uint64_t> (stored.channels);

    if (! stored.planar || channels == 1)
        return std::min (frames, file.after (offset) / (bytesPerValue * channels));

    // The shortest channel limits all: for 100 frames of 16-bit stereo with 300 bytes left, the
    // second channel starts at byte 200 and has 50 values, so 50 frames count.
    auto present = frames;
    for (std::uint64_t channel = 0; channel < channels; ++channel)
        present = std::min (present, file.after (offset + channel * frames * bytesPerValue) / bytesPerValue);
    return present;
}

std::vector<std::uint8_t> pcmFromStored (const ModuleBytes& file, std::uint64_t offset, std::uint64_t frames,
                                         std::uint64_t present, const StoredPcm& stored)
{
    const auto bytesPerValue = static_cast<std::uint64_t> (stored.bits / 8);
    const auto channels = static_cast<std::uint64_t> (stored.channels);
    std::vector<std::uint8_t> pcm (static_cast<std::size_t> (present * channels * bytesPerValue));
    const auto* source = file.data + offset;

    // Most modules store their data as it is given: a copy, with the sign bit flipped when stored unsigned.
    if (! stored.delta && ! stored.bigEndian && (channels == 1 || ! stored.planar))
    {
        std::copy (source, source + pcm.size(), pcm.begin());
        // The sign bit sits in each value's last byte, and flipping it equals subtracting 128 or
        // 32768.
        if (stored.isUnsigned)
            for (auto i = bytesPerValue - 1; i < pcm.size(); i += bytesPerValue)
                pcm[i] ^= 0x80;
        return pcm;
    }

    for (std::uint64_t channel = 0; channel < channels; ++channel)
    {
        // Each channel sums its differences from zero.
        std::int32_t running = 0;

        for (std::uint64_t frame = 0; frame < present; ++frame)
        {
            // Planar channels lie `frames` apart, not `present`, so a cut-off sample still finds
            // its second channel.
            const auto index = stored.planar ? channel * frames + frame : frame * channels + channel;
            const auto* at = source + index * bytesPerValue;
            std::int32_t value = 0;

            if (bytesPerValue == 1)
                value = stored.isUnsigned ? at[0] - 128 : static_cast<std::int8_t> (at[0]);
            else
            {
                const auto word = stored.bigEndian ? readBe16 (at) : readLe16 (at);
                value = stored.isUnsigned ? word - 32768 : static_cast<std::int16_t> (word);
            }

            // In 8 bits, 100 + 50 wraps to -106.
            if (stored.delta)
            {
                // Deltas wrap around in the width of the value, as the trackers add them.
                running = bytesPerValue == 1 ? static_cast<std::int8_t> (running + value) : static_cast<std::int16_t> (running + value);
                value = running;
            }

            auto* out = pcm.data() + (frame * channels + channel) * bytesPerValue;
            out[0] = static_cast<std::uint8_t> (value);
            if (bytesPerValue == 2)
                out[1] = static_cast<std::uint8_t> (static_cast<std::uint32_t> (value) >> 8);
        }
    }

    return pcm;
}
} // namespace tonvik::tracker
