/*
 * Turns the state bytes that the Sonar reader located into plugin state files that can be
 * exported. The project is parsed once, then deviceStates calls back for each device, and stateOf
 * chooses a container by plugin format and by what the blob holds. Blobs carry offsets into the
 * document's bytes, not copies, so the parsed document has to stay alive until the last callback
 * has returned. Each offset and size is held against the file length before it is read, and what
 * cannot be built ends as a reason text.
 */
#include "Core/Formats/Sonar/SonarPluginStates.h"

#include "Core/Formats/Sonar/SonarReader.h"
#include "Core/Bytes/LittleEndian.h"
#include "Core/PluginStates/DeviceStates.h"
#include "Core/PluginStates/ExportStateFillers.h"
#include "Core/PluginStates/VstPreset.h"
#include "Core/PluginStates/VstProgramFiles.h"

#include <charconv>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tonvik
{
namespace
{
// Compares `size` with what is left after `offset`, because the sum of the two could wrap around.
// With a file of 100 bytes, offset 90 and size 20 fail, since only 10 bytes are left.
bool inside (std::uint64_t offset, std::uint64_t size, std::size_t fileSize)
{
    return offset <= fileSize && size <= fileSize - offset;
}

std::optional<std::uint32_t> vst2Number (std::string_view pluginId)
{
    if (! pluginId.starts_with ("vst2:"))
        return std::nullopt;
    const auto digits = pluginId.substr (5);
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars (digits.data(), digits.data() + digits.size(), value);
    // from_chars stops at the first character that is no digit, so "vst2:12x" is caught only by
    // comparing `end`; a number beyond 32 bits sets `error`.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

/** The class id as a VST3 host names it: the first three fields stored little-endian. */
std::string vst3ClassText (const std::array<std::uint8_t, 16>& id)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    // Each entry is the stored byte to print next: an id stored as 00 01 02 03 04 05 06 07 starts
    // the text with 0302010005040706, and the last eight bytes keep their order.
    static constexpr int order[] { 3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15 };
    std::string text;
    for (const auto at : order)
    {
        text.push_back (digits[id[static_cast<std::size_t> (at)] >> 4]);
        text.push_back (digits[id[static_cast<std::size_t> (at)] & 0xf]);
    }
    return text;
}

// Fills `state` and returns an empty text, or returns the reason for having none. For VST2,
// recorded parameter values go before a chunk.
std::string stateOf (const std::vector<std::uint8_t>& file, const ProjectDevice& device, const SonarDeviceBlob& blob,
                     ExportPluginState& state)
{
    const std::string missing (settingsMissingReason);
    if (device.format.size() != 4)
        return std::string (formatNotSupportedReason);

    std::string reason;
    if (device.format == "vst2")
    {
        const auto number = vst2Number (device.pluginId);
        std::vector<std::uint8_t> made;
        if (blob.floatCount != 0)
        {
            // The count meets its limit before it sizes the reserve below.
            if (blob.floatCount > maxVstParameters || ! inside (blob.floatsOffset, 4 * blob.floatCount, file.size()) || ! number)
                return missing;
            std::vector<std::uint32_t> words;
            words.reserve (static_cast<std::size_t> (blob.floatCount));
            for (std::uint64_t i = 0; i < blob.floatCount; ++i)
                words.push_back (readLe32 (file.data() + blob.floatsOffset + 4 * i));
            if (! writeVstParameterProgram (*number, 1, device.name, words, made))
                return missing;
        }
        else if (blob.stateIsChunk)
        {
            if (! inside (blob.stateOffset, blob.stateSize, file.size()) || ! number)
                return missing;
            const std::span<const std::uint8_t> chunk (file.data() + blob.stateOffset, static_cast<std::size_t> (blob.stateSize));
            if (! writeVstBankChunk (*number, 1, 0, chunk, made))
                return missing;
        }
        else
            return missing;
        return fillVst2ExportState (made, *number, state, reason) ? std::string() : missing;
    }

    if (device.format == "vst3")
    {
        if (blob.stateSize == 0 || ! inside (blob.stateOffset, blob.stateSize, file.size()))
            return missing;
        VstPreset preset;
        preset.classId = vst3ClassText (blob.classId);
        const auto from = file.begin() + static_cast<std::ptrdiff_t> (blob.stateOffset);
        preset.component.assign (from, from + static_cast<std::ptrdiff_t> (blob.stateSize));
        preset.hasController = false;
        std::vector<std::uint8_t> made;
        if (! writeVstPreset (preset, made) || ! fillVst3ExportState (made, preset.classId, state, reason))
            return missing;
        return {};
    }
    return std::string (formatNotSupportedReason);
}
} // namespace

std::vector<ExportPluginState> readSonarPluginStates (const std::uint8_t* bytes, std::size_t size)
{
    const auto read = readSonar (bytes, size);
    // Devices and blobs are paired by index alone, so lists of unequal length cannot be matched.
    if (! read.document || read.document->devices.size() != read.document->deviceBlobs.size())
        return {};
    const auto& document = *read.document;
    return deviceStates (document.devices, [&] (std::size_t i, const ProjectDevice& device, ExportPluginState& state)
                         { return stateOf (document.bytes, device, document.deviceBlobs[i], state); });
}
} // namespace tonvik
