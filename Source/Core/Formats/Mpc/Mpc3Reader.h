#pragma once

#include "Core/Formats/Mpc/Mpc3Project.h"

#include <cstddef>
#include <cstdint>

namespace tonvik
{
/** Reads an MPC 3 project file: a gzip stream of five header lines and a JSON document. Only
    the header, the gzip stream and the JSON syntax can fail the read; parts of unknown shape
    are counted in unreadParts or left absent. Pure. */
Mpc3Read readMpc3 (const std::uint8_t* bytes, std::size_t length);
} // namespace tonvik
