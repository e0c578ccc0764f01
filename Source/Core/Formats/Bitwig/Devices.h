#pragma once

#include "Core/Formats/Bitwig/BwDocument.h"
#include "Core/Formats/Bitwig/TrackStructure.h"
#include "Core/Music/ProjectDevice.h"

#include <string_view>
#include <vector>

namespace tonvik::bitwig
{
/** Appends one device per plugin or built-in device below each track's device chain, nested
    ones included, in walk order: format, role, name, vendor, plugin identifier, the first file
    path below it and its slot among the track's devices. An object reachable from two tracks
    counts for the first; devices without a name are left out but keep their slot. */
void projectDevices (const BwDocument& document, const std::vector<TrackEntry>& entries, std::vector<ProjectDevice>& devices);

/** A VST3 class id as the program writes it: a to f turned into A to F, all else unchanged. */
std::string upperHexLetters (std::string_view text);
} // namespace tonvik::bitwig
