#pragma once

#include "Core/Formats/Cubase/CubaseDocument.h"

#include <cstddef>
#include <cstdint>

namespace tonvik
{
/** Reads a Cubase or Nuendo project file held in memory: the application and version, the
    devices with their saved settings and the bar offset. The arrangement archive is not walked
    yet, so the document has no tracks, tempo or markers. On failure the error text comes with
    a diagnosis of the bytes. Never throws. */
CubaseReadResult readCubase (const std::uint8_t* bytes, std::size_t length);
} // namespace tonvik
