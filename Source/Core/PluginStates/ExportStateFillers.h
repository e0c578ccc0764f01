#pragma once

#include "Core/PluginIds/ExportPluginState.h"
#include "Core/Music/ProjectDevice.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tonvik
{
/** The reason texts of plugin states, stored in the state and shown in the export report. */
inline constexpr std::string_view notOnSingleTrackReason = "Plugin is not on a single track";
inline constexpr std::string_view settingsMissingReason = "Plugin settings are missing";
inline constexpr std::string_view settingsMismatchReason = "Plugin settings do not match the plugin";
inline constexpr std::string_view unknownRoleReason = "Plugin role or identifier is unknown";
inline constexpr std::string_view sizeLimitReason = "Plugin settings exceed the size limit";
inline constexpr std::string_view formatNotSupportedReason = "Plugin format is not supported";
inline constexpr std::string_view invalidIdentifierReason = "Plugin identifier is invalid";

/** The settingsNote of a plugin that is known but keeps no settings. */
inline constexpr std::string_view noSettingsNote = "Plugin has no settings";

/** Running device count per track key; one map, created empty, serves one project read. */
using TrackCounters = std::map<std::string, std::int32_t>;

/** Starts the state of a project device: name, vendor, format, role and enabled copied. On a
    track with a non-empty key the state takes that key and, as trackIndex, the device's slot
    or else the track's running count; the count grows with every device of the track. A device
    on no single track gets the reason notOnSingleTrackReason. */
ExportPluginState exportStateFor (const ProjectDevice& device, TrackCounters& trackCounters);

/** Fills `state` from a whole .vstpreset whose class id equals `classId` (32 characters, letter
    case ignored): format "vst3", stateKind "vstpreset", pluginId "vst3:" and the class id in
    upper case, the bytes unchanged. On false `state` is untouched and `reasonOut` says why. */
bool fillVst3ExportState (const std::vector<std::uint8_t>& bytes, std::string_view classId, ExportPluginState& state,
                          std::string& reasonOut);

/** Fills `state` from a complete parameter program ("fxp") of this unique id, or from a program
    or bank chunk file ("fxb" both) whose plugin id is `uniqueId`; pluginId "vst2:" and the
    decimal id, the bytes unchanged. On false `state` is untouched and `reasonOut` says why. */
bool fillVst2ExportState (const std::vector<std::uint8_t>& bytes, std::uint32_t uniqueId, ExportPluginState& state,
                          std::string& reasonOut);

/** Fills `state` from an Audio Unit preset, XML text starting "<?xml" or a binary property list
    (stored as its XML conversion), of an effect ('aufx', 'aumf', role "audioFX") or an
    instrument ('aumu', role "instrument"): format "au", stateKind "aupreset", pluginId "au:"
    and the class GUID. On false `state` is untouched and `reasonOut` says why. */
bool fillAuExportState (const std::vector<std::uint8_t>& bytes, ExportPluginState& state, std::string& reasonOut);

/** True when `guidId` ("au:" and 32 upper-case hexadecimal digits) is the GUID form of
    `codesId` ("au:" type ":" subtype ":" manufacturer, 17 characters). */
bool auCodesMatch (std::string_view codesId, std::string_view guidId);

/** `base` with format, stateKind, pluginId, role and stateBytes taken from `au`. */
ExportPluginState mergeAu (ExportPluginState base, const ExportPluginState& au);

/** Fills `state` as fillAuExportState does from a preset of the device's own three codes (its
    pluginId of 17 characters, see auCodesMatch); returns the reason when it cannot (empty when
    filled), `state` then untouched. */
std::string fillDeviceAuState (const std::vector<std::uint8_t>& bytes, const ProjectDevice& device, ExportPluginState& state);
} // namespace tonvik
