#pragma once

#include "Core/Formats/Mixcraft/MixcraftDocument.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tonvik
{
/** A project is a RIFF file of the form mixcraft::names::form; any other head is refused so. */
inline constexpr const char* mixcraftRiffTag = "RIFF";
inline constexpr const char* mixcraftNotAProject = "not a Mixcraft project";

/** Reads a Mixcraft project ("MXC3" RIFF file) into its tracks, clips, marker records, devices
    and version facts. Only the blocks within the size the RIFF header declares are read; bytes
    after it are counted as blocks. Fails only with "not a Mixcraft project" (no header, another
    form, or a size that cannot hold the form), "Mixcraft file is cut off" (Mixcraft's header
    declaring more than the file holds) or "corrupt Mixcraft block tree" (a block that runs past
    the declared end or whose name is no four printable characters); whatever goes wrong inside
    a block is left for the converter to report. Pure. */
MixcraftRead readMixcraft (const std::uint8_t* bytes, std::size_t length);

namespace mixcraft
{
/** The zero-terminated, strictly valid UTF-8 text at `offset` of `bytes`; nothing when the
    offset lies outside, no zero byte follows or the bytes are no valid UTF-8. */
std::optional<std::string> textField (const std::vector<std::uint8_t>& bytes, std::size_t offset);
} // namespace mixcraft
} // namespace tonvik
