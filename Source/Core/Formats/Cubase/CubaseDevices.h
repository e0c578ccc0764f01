#pragma once

#include "Core/PluginIds/ExportPluginState.h"
#include "Core/Formats/Cubase/CubaseDocument.h"
#include "Core/Formats/Cubase/CubaseMixer.h"
#include "Core/Music/ProjectDevice.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The plugins of the mixer lie outside the class-named archive, as runs of keyed values that
// each begin with the key "Plugin UID":
//   keyed text  key, 00, 00 08, u32 length L, L bytes of text
//   keyed data  u32 key length + 1, key, 00, 00 02 00 07, u32 length B, B bytes of data
// A device's saved VST3 settings are the data fields "audioComponent" and, right after it,
// "editController".
namespace tonvik
{
/** The devices of a whole project file in file order. `measured` (the channel layout of the
    writing version is known) gives channel, role and enabled and keeps duplicates; otherwise
    devices of the same identifier, or without one of the same name, are listed once. With
    `blobs` given, one state location per device is appended in the same order. */
std::vector<ProjectDevice> readCubaseDevices (const std::uint8_t* bytes, std::size_t length, bool measured,
                                              std::vector<CubaseDeviceBlob>* blobs);

/** The same with the file's channel starts (findCubaseChannelStarts) already found, and the
    starts of cubaseDevicePatterns taken from `marks` where it holds them. */
std::vector<ProjectDevice> readCubaseDevices (const std::uint8_t* bytes, std::size_t length, bool measured,
                                              std::vector<CubaseDeviceBlob>* blobs, const std::vector<CubaseChannelStart>& starts,
                                              const cubase::ByteMarks& marks);

/** What readCubaseDevices searches the whole file for; the last, whether a device is active, it
    searches each device run for, and the runs fill most of the file. */
inline constexpr std::string_view cubaseDevicePatterns[] { "Plugin UID", "Synth ", "InsertFolder",
                                                           cubase::sequence ("\0\0\0\x07" "Active\0") };

/** The component and controller data of the device run [from, end); not found when the
    controller does not follow the component at once. */
CubaseDeviceBlob locateCubaseDeviceState (const std::uint8_t* bytes, std::size_t length, std::size_t from, std::size_t end);

/** One export state per device, as a VST3 preset where the settings are there, else with the
    reason why not; none at all when devices and blobs do not pair up. */
std::vector<ExportPluginState> cubaseStatesOf (const std::vector<ProjectDevice>& devices,
                                               const std::vector<CubaseDeviceBlob>& blobs, const std::uint8_t* bytes);

/** The states of a project file read with readCubase; none when it cannot be read. */
std::vector<ExportPluginState> readCubasePluginStates (const std::uint8_t* bytes, std::size_t length);
} // namespace tonvik
