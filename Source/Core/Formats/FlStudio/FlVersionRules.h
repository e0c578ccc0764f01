#pragma once

#include "Core/Formats/FlStudio/FlEventStream.h"

#include <cstddef>
#include <cstdint>

/*  What the version that saved a file decides about its records and texts. */
namespace tonvik
{
/** Bytes per note record (event 224); 0 when the version gives none. */
std::uint32_t flNoteRecordSize (const FlVersion& version);

/** Bytes per playlist record (event 233) by version; 0 when the version gives none, which
    leaves the size to the data (flClipSizeBySignature). */
std::uint32_t flClipRecordSize (const FlVersion& version);

/** The playlist record size that the data itself shows: the first of 32, 36, ... up to 128
    that divides the data and has 0x5000 at offset 4 of every record; 0 when none fits. */
std::uint32_t flClipSizeBySignature (const std::uint8_t* bytes, std::size_t length);

/** True when names are single-byte text (FL 1 to 11.4), false when UTF-16LE. */
bool flTextIsAscii (const FlVersion& version);
} // namespace tonvik
