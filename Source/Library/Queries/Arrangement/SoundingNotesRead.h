#pragma once

#include "Core/Encoders/Plan/SoundingNotes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace TonvikQueries
{
/** Reads a stored sounding-notes packet (an analysis's `used_notes`) straight into the form
    the export plan reads, with the checks and messages of tonvik::unpackUsedNotes: what
    unpackUsedNotes refuses is refused here with the same text. `notes` is cleared first and
    stays empty on an error. Pure; callable from any thread, one `velocities` per thread. */
std::string readSoundingNotes (const std::uint8_t* bytes, std::size_t length, tonvikExport::VelocityTexts& velocities,
                               std::vector<tonvikExport::SoundingNote>& notes);
} // namespace TonvikQueries
