#pragma once

#include "Core/Music/ProjectDevice.h"

#include <cstdint>
#include <string>

namespace tonvik
{
/** Whether the sound settings of a device can be read back from a project file. */
enum class PresetReadability : std::int32_t
{
    readable = 0,
    notReadable = 1,
    /** Built-in devices, and pairs of DAW and plugin format nothing is known about. */
    notKnown = 2
};

/** The answer for a device of a project of `sourceFormat` ("ableton", "logic", ...), from the
    DAW and the device's plugin format; for a device of unknown format in a Cubase or Nuendo
    project, from the start of its plugin id. Pure; exact, case-sensitive comparisons. */
PresetReadability presetReadable (const std::string& sourceFormat, const ProjectDevice& device);
} // namespace tonvik
