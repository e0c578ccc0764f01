#pragma once

#include "Core/Formats/Mpc/MpcPlugin.h"
#include "Core/Music/ProjectDevice.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tonvik
{
/** The project device of an MPC plugin description: VST plugins as "vst2", MPC effects as
    "builtin"; any other format stays "unknown" with only its name and vendor. */
ProjectDevice mpcDevice (const MpcPlugin& plugin, std::optional<std::int32_t> slot, std::optional<bool> enabled,
                         const std::string& role);
} // namespace tonvik
