#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tonvik
{
/** One plugin's saved settings carried from a source project into an export. */
struct ExportPluginState
{
    /** DAW id of the track. */
    std::string trackKey;

    /** The device's slot, or its running number on the track when the slot is not given. */
    std::int32_t index = 0;

    /** "vst2", "vst3", "clap" or "au". */
    std::string format;

    /** "fxp", "fxb", "vstpreset", "clap-preset" or "aupreset". */
    std::string stateKind;

    /** For example "vst3:" followed by the class id. */
    std::string pluginId;

    std::string deviceName;
    std::string vendor;

    /** A further identity of the device; empty unless a reader sets it. */
    std::string deviceIdentity;

    /** "instrument", "audioFX" or "noteFX" as the source names it. */
    std::string role;

    std::optional<bool> enabled;

    /** Where the state file lies in the source. */
    std::string statePath;

    std::vector<std::uint8_t> state;

    /** Why the plugin cannot be carried over; empty when it can. */
    std::string reason;

    /** Why there are no settings. */
    std::string stateReason;

    /** True when the export put in an instrument the user chose instead of the source plugin. */
    bool chosen = false;

    bool operator== (const ExportPluginState&) const = default;
};
} // namespace tonvik
