#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tonvik
{
/** One plugin or built-in device found in a project. */
struct ProjectDevice
{
    /** The track that holds the device. */
    std::optional<std::string> trackDawId;

    /** DAW id of the channel that holds the device. */
    std::string channel;

    /** Position in the device chain. */
    std::optional<std::int32_t> slot;

    /** "builtin" or the plugin format ("vst2", "vst3", "clap", "au", ...). */
    std::string format;

    /** For example "instrument", "audioFX", "noteFX". */
    std::optional<std::string> role;

    std::optional<bool> enabled;
    std::string name;
    std::string pluginId;
    std::string vendor;
    std::string fileName;
    std::string container;

    bool operator== (const ProjectDevice&) const = default;
};
} // namespace tonvik
