#pragma once

#include "Core/Formats/Logic/LogicBytes.h"
#include "Core/Formats/Logic/LogicDocument.h"

#include <optional>

/*  An audio file's description ("lFuA" payload): at 8 a u16 count of UTF-16 units and the file
    name, then, somewhere behind it, the file type ("EVAW", "FFIA", "ffac" or " A4M", stored
    reversed)
    with its fields at fixed places around it: the folder 318 bytes before it (up to 220 bytes,
    zero-ended), the file's size 50 before, and 12, 20, 24 and 26 bytes behind it the frames,
    the sample rate, the channels and the bits per sample. The older GarageBand song keeps the
    same description 8 bytes into its audio file records. */
namespace tonvik::logic
{
/** The file the description names; nothing when its name or type does not fit. */
std::optional<AudioFile> readAudioFile (const Bytes& description);
} // namespace tonvik::logic
