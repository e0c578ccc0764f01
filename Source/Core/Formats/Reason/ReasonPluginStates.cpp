/*
 * Reads a song, converts it and produces one plugin state per converted device. For each device
 * the lambda finds the saved bytes through the device's chunk index and passes them to the VST2 or
 * VST3 filler, or returns the text of a reason. It depends on the conversion's devices and places
 * running in parallel.
 */
#include "Core/Formats/Reason/ReasonPluginStates.h"

#include "Core/Formats/Reason/ReasonConversion.h"
#include "Core/Formats/Reason/ReasonSongReader.h"
#include "Core/PluginStates/DeviceStates.h"
#include "Core/PluginStates/ExportStateFillers.h"

#include <optional>
#include <string>
#include <string_view>

namespace tonvik
{
namespace
{
constexpr std::uint8_t stateMarker = 0xBC;
constexpr std::size_t stateStart = 5;

/** The saved file of the first PTCH below the device whose BODY holds one. */
std::optional<std::vector<std::uint8_t>> stateOf (const ReasonDocument& document, std::uint64_t device)
{
    // A PTCH without a usable BODY does not end the search; the next one is tried. The bytes are
    // copied, so the result does not depend on the document's lifetime.
    for (const auto patch : document.children (device))
    {
        if (! document.is (patch, "PTCH"))
            continue;
        for (const auto body : document.children (patch))
        {
            // A payload of five bytes or fewer would leave an empty file after the head.
            if (! document.is (body, "BODY") || document.payloadSize (body) <= stateStart)
                continue;
            const auto* payload = document.payload (body);
            if (payload[0] == stateMarker)
                return std::vector<std::uint8_t> (payload + stateStart, payload + document.payloadSize (body));
        }
    }
    return std::nullopt;
}

/** The decimal number at the start of the text, blanks before it skipped; 0 without digits. */
std::uint32_t leadingNumber (std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size() && text[at] == ' ')
        ++at;
    std::uint32_t value = 0;
    // Stops at the first other character. Values beyond 32 bits wrap around.
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
        value = value * 10 + static_cast<std::uint32_t> (text[at] - '0');
    return value;
}
} // namespace

std::vector<ExportPluginState> readReasonPluginStates (const std::uint8_t* bytes, std::size_t size)
{
    const auto read = readReason (bytes, size);
    if (! read.document)
        return {};
    const auto& document = *read.document;
    const auto conversion = convertReason (document);
    // The lambda indexes `devicePlaces` with the device's position, so lists of different length
    // would pair devices with the wrong chunks or read past the end.
    if (! conversion.project || conversion.devices.size() != conversion.devicePlaces.size())
        return {};

    return deviceStates (conversion.devices,
                         [&] (std::size_t i, const ProjectDevice& device, ExportPluginState& state)
                         {
                             if (device.format != "vst2" && device.format != "vst3")
                                 return std::string (formatNotSupportedReason);
                             const auto saved = stateOf (document, conversion.devicePlaces[i]);
                             if (! saved)
                                 return std::string (settingsMissingReason);
                             const std::string_view id = device.pluginId;
                             std::string reason;
                             // Both prefixes are five characters long, so the rest is the bare
                             // identifier. A device whose pluginId is empty or has the other
                             // prefix ends with invalidIdentifierReason.
                             if (device.format == "vst3" && id.starts_with ("vst3:"))
                                 fillVst3ExportState (*saved, id.substr (5), state, reason);
                             else if (device.format == "vst2" && id.starts_with ("vst2:"))
                                 fillVst2ExportState (*saved, leadingNumber (id.substr (5)), state, reason);
                             else
                                 reason = invalidIdentifierReason;
                             return reason;
                         });
}
} // namespace tonvik
