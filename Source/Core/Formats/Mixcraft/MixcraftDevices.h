#pragma once

#include "Core/Music/ProjectDevice.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tonvik
{
/** Appends the devices of one effect, instrument or instrument-effect list (the payload of its
    LIST block) to `devices`: on `track` when one was current, else on the strip `channel`.
    A list whose blocks do not fit adds nothing at all. */
void readMixcraftDevices (const std::uint8_t* payload, std::size_t size, std::optional<std::size_t> track,
                          const std::string& channel, std::vector<ProjectDevice>& devices);
} // namespace tonvik
