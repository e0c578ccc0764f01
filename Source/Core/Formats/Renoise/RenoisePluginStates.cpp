/*
 * Reads a song archive, converts it and fills one plugin state for each device of the conversion.
 * The device's format selects the filler, which gets the bytes decoded from the matching device
 * node. Where no filler applies or the settings are absent, the callback returns a fixed reason
 * text instead.
 */
#include "Core/Formats/Renoise/RenoisePluginStates.h"

#include "Core/Formats/Renoise/RenoiseConversion.h"
#include "Core/PluginStates/Base64Text.h"
#include "Core/PluginStates/DeviceStates.h"
#include "Core/PluginStates/ExportStateFillers.h"

#include <optional>
#include <string>
#include <string_view>

namespace tonvik
{
namespace
{
/** The settings of one plugin element: its "ParameterChunk" text, or that of the chunk's
    first "Value" when the chunk itself has none, as standard base64. */
std::optional<std::vector<std::uint8_t>> chunkOf (const XmlNode& element)
{
    // Nothing is returned for a missing chunk, for text that does not decode within
    // maxPluginStateBytes, and for text that decodes to no bytes, so callers handle one kind of
    // absence.
    const auto* chunk = firstChild (element, "ParameterChunk");
    if (chunk == nullptr)
        return std::nullopt;
    const std::string* text = &chunk->text;
    if (text->empty())
    {
        const auto* value = firstChild (*chunk, "Value");
        if (value == nullptr)
            return std::nullopt;
        text = &value->text;
    }
    std::vector<std::uint8_t> bytes;
    if (! decodeBase64 (*text, bytes, maxPluginStateBytes) || bytes.empty())
        return std::nullopt;
    return bytes;
}
} // namespace

std::vector<ExportPluginState> readRenoisePluginStates (const std::uint8_t* bytes, std::size_t size)
{
    auto read = readRenoiseSong (bytes, size);
    if (! read.song)
        return {};
    const auto conversion = convertRenoise (*read.song);
    // Devices and nodes are matched by position. The callback indexes deviceNodes with the
    // device's index, so lists of different length would pair wrong settings or read past the end.
    if (! conversion.project || conversion.devices.size() != conversion.deviceNodes.size())
        return {};

    return deviceStates (conversion.devices,
                         [&] (std::size_t i, const ProjectDevice& device, ExportPluginState& state)
                         {
                             const std::string_view id = device.pluginId;
                             std::string reason;
                             // Both the format and the prefix must match; a "vst3" device without
                             // the prefix falls through to the unsupported reason at the end.
                             if (device.format == "vst3" && id.starts_with ("vst3:"))
                             {
                                 const auto settings = chunkOf (*conversion.deviceNodes[i]);
                                 if (! settings)
                                     return std::string (settingsMissingReason);
                                 // Skips the five characters of "vst3:", so "vst3:ABC" passes on
                                 // "ABC".
                                 fillVst3ExportState (*settings, id.substr (5), state, reason);
                                 return reason;
                             }
                             if (device.format == "au")
                             {
                                 const auto settings = chunkOf (*conversion.deviceNodes[i]);
                                 if (! settings)
                                     return std::string (settingsMissingReason);
                                 fillAuExportState (*settings, state, reason);
                                 return reason;
                             }
                             // The conversion gives VST2 plugins no unique id, so their settings cannot be checked.
                             if (device.format == "vst2")
                                 return std::string (invalidIdentifierReason);
                             return std::string (formatNotSupportedReason);
                         });
}
} // namespace tonvik
