#pragma once

#include "Core/Formats/Cubase/CubaseDocument.h"

#include <cstddef>
#include <cstdint>

namespace tonvik
{
/** Reads a Cubase or Nuendo project file held in memory: the application and version, the
    arrangement's tracks, folders, parts, audio, markers, tempo, time signatures and mixer, the
    devices placed on their tracks with their saved settings, and the bar offset. On failure the
    error text comes with a diagnosis of the bytes. Never throws. */
CubaseReadResult readCubase (const std::uint8_t* bytes, std::size_t length);
} // namespace tonvik
