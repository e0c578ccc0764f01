#pragma once

#include "Core/Formats/Reason/ReasonDocument.h"
#include "Core/Formats/Reason/ReasonRack.h"
#include "Core/Music/ProjectDevice.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tonvik::reason
{
/** The rack's built-in devices and VST plugins, mixer devices and the hardware interface left
    out: each with its track (from `trackByDevice`, device id to track id) or mixer channel, its
    slot in that channel's effect chain, its role and whether it is switched on. When `places`
    is given, the DEVI chunk of every device is appended to it in the same order, so that the
    device's saved state can be found again. */
std::vector<ProjectDevice> readDevices (const ReasonDocument& document, const Rack& rack,
                                        const std::map<std::uint32_t, std::string>& trackByDevice,
                                        std::vector<std::uint64_t>* places = nullptr);

/** The same, reading the rack first. */
std::vector<ProjectDevice> readDevices (const ReasonDocument& document, const std::map<std::uint32_t, std::string>& trackByDevice,
                                        std::vector<std::uint64_t>* places = nullptr);
} // namespace tonvik::reason
