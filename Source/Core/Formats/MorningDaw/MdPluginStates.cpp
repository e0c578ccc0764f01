/*
 * Turns each converted device's saved state text into an export state that either carries the
 * plugin's settings or a reason why it does not. readMorningDawPluginStates parses and converts
 * the project bytes, then hands the result to morningDawStatesOf, which runs stateOf once per
 * device. There the text is base64-decoded and split by device format: Audio Unit states are
 * merged into the prepared state, VST3 states are unpacked by vst3Container and rebuilt as a
 * preset.
 */
#include "Core/Formats/MorningDaw/MdPluginStates.h"

#include "Core/Formats/MorningDaw/MorningDawReader.h"
#include "Core/Bytes/LittleEndian.h"
#include "Core/PluginStates/Base64Text.h"
#include "Core/PluginStates/DeviceStates.h"
#include "Core/PluginStates/ExportStateFillers.h"
#include "Core/PluginStates/VstPreset.h"

#include <cstring>
#include <optional>
#include <string>

namespace tonvik
{
namespace
{
/** The component and controller states of a decoded VST3 state, or nothing when it is not one. */
std::optional<VstPreset> vst3Container (const std::vector<std::uint8_t>& bytes)
{
    const auto size = bytes.size();
    // 12 bytes are the tag and the two size fields; below that, size - 12 further down would wrap
    // around.
    if (size < 12 || std::memcmp (bytes.data(), "RDV3", 4) != 0)
        return std::nullopt;
    const std::uint64_t n = readLe32 (bytes.data() + 4);
    // Keeps the second size field at 8 + n inside the buffer, so this has to come before reading
    // m.
    if (n < 1 || n > size - 12)
        return std::nullopt;
    const std::uint64_t m = readLe32 (bytes.data() + 8 + n);
    // Both sizes must use up the buffer exactly: with 20 bytes and n = 5, m has to be 3.
    if (m != size - 12 - n)
        return std::nullopt;
    VstPreset preset;
    preset.component.assign (bytes.begin() + 8, bytes.begin() + static_cast<std::ptrdiff_t> (8 + n));
    preset.controller.assign (bytes.begin() + static_cast<std::ptrdiff_t> (12 + n), bytes.end());
    preset.hasController = ! preset.controller.empty();
    return preset;
}

// Returns the reason the state is unusable; an empty text means success.
std::string stateOf (const ProjectDevice& device, const std::string& text, ExportPluginState& state)
{
    if (device.format != "au" && device.format != "vst3")
        return std::string (formatNotSupportedReason);
    std::vector<std::uint8_t> bytes;
    if (! decodeBase64 (text, bytes, maxPluginStateBytes) || bytes.empty())
        return std::string (settingsMissingReason);

    std::string reason;
    if (device.format == "au")
    {
        ExportPluginState au;
        if (! fillAuExportState (bytes, au, reason))
            return reason;
        // Checked before merging, so a preset belonging to another plugin leaves `state`
        // unchanged.
        if (! auCodesMatch (device.pluginId, au.pluginId))
            return std::string (settingsMismatchReason);
        state = mergeAu (std::move (state), au);
        return {};
    }

    if (device.pluginId.size() != 37)
        return std::string (invalidIdentifierReason);
    auto preset = vst3Container (bytes);
    if (! preset)
        return std::string (settingsMissingReason);
    // Skips a 5-character prefix; the length test above guarantees that 32 characters remain.
    preset->classId = device.pluginId.substr (5);
    std::vector<std::uint8_t> file;
    if (! writeVstPreset (*preset, file))
        return std::string (settingsMissingReason);
    fillVst3ExportState (file, preset->classId, state, reason);
    return reason;
}
} // namespace

std::vector<ExportPluginState> morningDawStatesOf (const MdConversion& conversion)
{
    // stateOf is given deviceStates[i] for device i, so unequal lengths would pair wrongly or
    // index past the end.
    if (conversion.devices.size() != conversion.deviceStates.size())
        return {};
    return deviceStates (conversion.devices, [&] (std::size_t i, const ProjectDevice& device, ExportPluginState& state)
                         { return stateOf (device, conversion.deviceStates[i], state); });
}

std::vector<ExportPluginState> readMorningDawPluginStates (const std::uint8_t* bytes, std::size_t size)
{
    const auto read = readMorningDaw (reinterpret_cast<const char*> (bytes), size);
    if (! read.document)
        return {};
    return morningDawStatesOf (convertMorningDaw (*read.document));
}
} // namespace tonvik
