/*
 * Cuts each plugin's saved bytes out of a Maschine project and turns them into an export state.
 * The device and range lists run in parallel, so one index picks both. A range is bounds-checked
 * and copied first; a VST3 copy then goes to its filler as it is, while a VST2 copy is wrapped
 * into a bank file before its filler sees it. What is returned per device is the reason it could
 * not be filled.
 */
#include "Core/PluginStates/MaschinePluginStates.h"

#include "Core/PluginStates/DeviceStates.h"
#include "Core/PluginStates/ExportStateFillers.h"
#include "Core/PluginStates/VstProgramFiles.h"

#include <optional>
#include <string>
#include <string_view>

namespace tonvik
{
namespace
{
std::optional<std::vector<std::uint8_t>> settingsAt (const std::uint8_t* bytes, std::size_t size, std::uint64_t dataAreaStart,
                                                     const MaschineStateRange& range)
{
    const auto start = dataAreaStart + range.offset;
    // Unsigned sums wrap, so a start below dataAreaStart reveals an overflow. The length is
    // compared with the bytes left, and that subtraction needs start <= size tested first: with
    // size 100, area 40 and offset 50, start is 90, so a length of 10 passes and 11 gives nothing.
    if (range.length == 0 || start < dataAreaStart || start > size || range.length > size - start)
        return std::nullopt;
    return std::vector<std::uint8_t> (bytes + start, bytes + start + range.length);
}

/** The digits after "vst2:" as an unsigned number kept to 32 bits; nothing without digits. */
std::optional<std::uint32_t> uniqueIdOf (std::string_view digits)
{
    if (digits.empty())
        return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : digits)
    {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<std::uint32_t> (c - '0');
    }
    return value;
}
} // namespace

std::vector<ExportPluginState> maschinePluginStates (const std::uint8_t* bytes, std::size_t size, std::uint64_t dataAreaStart,
                                                     const std::vector<MaschineStateRange>& ranges,
                                                     const std::vector<ProjectDevice>& devices)
{
    if (ranges.size() != devices.size())
        return {};
    return deviceStates (devices,
                         [&] (std::size_t i, const ProjectDevice& device, ExportPluginState& state)
                         {
                             const std::string_view id = device.pluginId;
                             const auto settings = bytes != nullptr ? settingsAt (bytes, size, dataAreaStart, ranges[i]) : std::nullopt;
                             std::string reason;
                             if (settings && device.format == "vst3" && id.starts_with ("vst3:"))
                             {
                                 fillVst3ExportState (*settings, id.substr (5), state, reason);
                                 return reason;
                             }
                             const auto uid = id.starts_with ("vst2:") ? uniqueIdOf (id.substr (5)) : std::nullopt;
                             std::vector<std::uint8_t> bank;
                             // Evaluated left to right: settings and uid are dereferenced only
                             // after they are known to hold a value, and `bank` is written last.
                             if (! settings || device.format != "vst2" || ! uid || ! writeVstBankChunk (*uid, 1, 0, *settings, bank))
                                 return std::string (settingsMissingReason);
                             fillVst2ExportState (bank, *uid, state, reason);
                             return reason;
                         });
}
} // namespace tonvik
