#pragma once

#include "Core/Music/ProjectDevice.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tonvik
{
/** What of a project's device lists was damaged. */
struct MixcraftDeviceDamage
{
    /** Stretches of a list whose blocks did not fit, read past by looking for the next whole
        device block, and device blocks too short to name their device. */
    std::uint64_t listStretches = 0;

    /** The names of devices whose settings do not fit the length they state; they are kept. */
    std::vector<std::string> devices;
};

/** Appends the devices of one effect, instrument or instrument-effect list (the payload of its
    LIST block) to `devices`: on `track` when one was current, else on the strip `channel`.
    Where the blocks of the list stop fitting, the walk goes on at the next whole device block
    and `damage` counts the stretch; what was read before stays. */
void readMixcraftDevices (const std::uint8_t* payload, std::size_t size, std::optional<std::size_t> track,
                          const std::string& channel, std::vector<ProjectDevice>& devices, MixcraftDeviceDamage& damage);
} // namespace tonvik
