#pragma once

#include "Core/DawTree/DawNode.h"
#include "Core/Model/Project.h"

#include <optional>
#include <string>
#include <string_view>

namespace tonvik::tomodel
{
/** The short lower-case name of the source application used inside built-in device
    identifiers: "bitwig", "studioone", "cubase" (Cubase and Nuendo), else the ASCII letters and
    digits of the name in lower case, or "dawproject" when that leaves nothing. */
std::string dawText (const std::optional<std::string>& applicationName);

/** True for the DAWproject device elements that stand for a DAW's own processors:
    Equalizer, Compressor, NoiseGate and Limiter. */
bool genericDevice (std::string_view elementName) noexcept;

/** Appends every device of the first Structure (track channels depth first, mixer channels
    in place) to the project's devices, with format, slot and plugin identifier. Reads
    `project.applicationName`, so it runs after the project head is set. */
void addDevices (Project& project, const DawNode& root);
} // namespace tonvik::tomodel
