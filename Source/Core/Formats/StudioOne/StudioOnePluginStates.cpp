/*
 * Collects the stored plugin settings of a song. readStudioOnePluginStates reads the song for its
 * devices and preset paths, opens the same bytes again as an archive, and gives deviceStates a
 * callback that finds, checks and loads the preset entry of one device. The callback then chooses
 * the filler by device format. Throughout, an empty string means the state was filled, and other
 * text is the reason it was not.
 */
#include "Core/Formats/StudioOne/StudioOnePluginStates.h"

#include "Core/Formats/StudioOne/StudioOneDevices.h"
#include "Core/Formats/StudioOne/StudioOneReader.h"
#include "Core/PluginStates/ClapPreset.h"
#include "Core/PluginStates/DeviceStates.h"
#include "Core/PluginStates/ExportStateFillers.h"
#include "Core/Bytes/ZipReader.h"

#include <span>
#include <string>

namespace tonvik
{
namespace
{
using Bytes = std::vector<std::uint8_t>;

/** A preset path names an entry inside the song only: nothing absolute, no drive, no climbing. */
bool safePresetPath (std::string_view path) noexcept
{
    // The test for ".." looks at characters, not path segments, so an ordinary name such as "a..b"
    // is refused as well. A colon or backslash is refused at any position.
    return ! path.starts_with ('/') && path.find_first_of ("\\:") == std::string_view::npos && path.find ("..") == std::string_view::npos;
}

std::string vst3Reason (const Bytes& bytes, const ProjectDevice& device, ExportPluginState& state)
{
    constexpr std::string_view prefix = "vst3:";
    // The size test covers both parts at once: 5 + 32 = 37 characters. What the 32 characters are
    // is not looked at here.
    if (device.pluginId.size() != prefix.size() + 32 || ! device.pluginId.starts_with (prefix))
        return std::string (invalidIdentifierReason);
    std::string reason;
    fillVst3ExportState (bytes, std::string_view (device.pluginId).substr (prefix.size()), state, reason);
    return reason;
}
} // namespace

namespace studioone
{
std::string fillClap (const Bytes& bytes, const ProjectDevice& device, ExportPluginState& state)
{
    constexpr std::string_view prefix = "clap:";
    if (! device.pluginId.starts_with (prefix))
        return std::string (invalidIdentifierReason);
    std::string clapId;
    std::size_t offset = 0;
    Bytes file;
    // The order matters: the first call supplies clapId and offset, the comparison ties the preset
    // to this device's plugin, and only then are the bytes from offset on written as a new file.
    // state is not touched until all three succeed.
    if (! readStudioOneClapPreset (bytes.data(), bytes.size(), clapId, offset) || device.pluginId.substr (prefix.size()) != clapId
        || ! writeClapPreset (clapId, std::span (bytes).subspan (offset), file))
        return std::string (settingsMismatchReason);
    state.stateBytes = std::move (file);
    state.format = "clap";
    state.stateKind = "clap-preset";
    state.pluginId = device.pluginId;
    return {};
}
} // namespace studioone

std::vector<ExportPluginState> readStudioOnePluginStates (const std::uint8_t* bytes, std::size_t length)
{
    const auto read = readStudioOne (bytes, length);
    // Devices and paths are matched by index below, so lists of different length could pair a
    // device with a wrong preset or read past the end.
    if (! read.document || read.document->devices.size() != read.document->devicePresetPaths.size())
        return {};
    const ZipArchiveReader archive (bytes, length);
    if (! archive.directory().error.empty())
        return {};

    const auto& paths = read.document->devicePresetPaths;
    return deviceStates (read.document->devices,
                         [&] (std::size_t index, const ProjectDevice& device, ExportPluginState& state) -> std::string
                         {
                             // Asked before the path, so a built-in device gets this reason even
                             // when it names a preset.
                             if (device.format == "builtin")
                                 return std::string (studioOneBuiltinReason);
                             const auto& path = paths[index];
                             if (path.empty())
                                 return std::string (settingsMissingReason);
                             if (! safePresetPath (path))
                                 return std::string (stateFileNameReason);
                             const auto* entry = archive.directory().find (path);
                             if (entry == nullptr)
                                 return std::string (settingsMissingReason);
                             // The size comes from the archive directory, so an oversized entry is
                             // refused before it is unpacked.
                             if (entry->size > maxPluginStateBytes)
                                 return std::string (sizeLimitReason);
                             const auto content = archive.read (path);
                             if (! content.bytes)
                                 return std::string (settingsUnreadableReason);
                             // An entry of zero bytes counts as missing settings, not as
                             // unreadable ones.
                             if (content.bytes->empty())
                                 return std::string (settingsMissingReason);
                             if (device.format == "vst3")
                                 return vst3Reason (*content.bytes, device, state);
                             if (device.format == "au")
                                 return fillDeviceAuState (*content.bytes, device, state);
                             if (device.format == "clap")
                                 return studioone::fillClap (*content.bytes, device, state);
                             return std::string (formatNotSupportedReason);
                         });
}
} // namespace tonvik
