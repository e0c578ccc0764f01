#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tonvik
{
/** One saved plugin state at most this many bytes (32 MiB); readers extract or decode no more. */
inline constexpr std::uint64_t maxPluginStateBytes = 33554432;

/** All accepted states of one project read together at most this many bytes (256 MiB). */
inline constexpr std::uint64_t maxPluginStatesTotalBytes = 268435456;

/** One plugin's saved settings carried from a source project into an export. A plain value;
    copies keep every field. */
struct ExportPluginState
{
    /** The project model's key of the track the plugin sits on; empty when it is on no single track. */
    std::string trackKey;

    /** Position among the plugin states of the same track, from 0: the device's slot when it
        has one, else the track's running count. */
    std::int32_t trackIndex = 0;

    /** "vst3", "vst2", "au" or "clap" once filled; before that the device's own format text. */
    std::string format;

    /** Form of stateBytes: "vstpreset", "fxp", "fxb", "clap-preset" or "aupreset" (XML text). */
    std::string stateKind;

    /** "vst3:" and 32 upper-case hexadecimal digits, "vst2:" and the decimal unique id, "au:"
        and the 32-digit class GUID, "clap:" and the CLAP id, or "stock:" target ":" key. */
    std::string pluginId;

    std::string deviceName;
    std::string vendor;

    /** The plugin's file name; writers that need one otherwise use deviceName and ".vst". */
    std::string fileName;

    /** "instrument", "audioFX" or the device's own role text; empty when it has none. */
    std::string role;

    /** Absent when the project does not say. */
    std::optional<bool> enabled;

    /** Where the settings were found inside the source project. */
    std::string statePath;

    /** The settings, a whole file of the form stateKind names. */
    std::vector<std::uint8_t> stateBytes;

    /** Why the plugin cannot be carried over; empty when it can. */
    std::string reason;

    /** "Plugin has no settings" when the plugin is known but keeps no settings; the DAWproject
        writer tests for exactly that text. */
    std::string settingsNote;

    /** True for the state that stands for the instrument chosen in the export window. */
    bool chosen = false;

    bool operator== (const ExportPluginState&) const = default;
};
} // namespace tonvik
