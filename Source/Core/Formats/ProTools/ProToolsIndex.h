#pragma once

#include "Core/Formats/ProTools/ProToolsBlocks.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace tonvik::protools
{
/** The blocks a session's index names, by the offset of their first byte (their 0x5a). The index
    is the top-level block the first block points to; its content:

        u32 number of entries, then per entry:
          u32 number of steps of its path, then per step: u16 content type, u32 offset of the
              block the step lies in (0xffffffff at the top), u8, u32
          u32 number of places, then per place: u8, u16 byte count, u16 number of offsets, the
              u32 offsets (the byte count is four per offset), 6 bytes

    A list whose entries it names is named with them; blocks of a list that are no entries of it
    have entries of their own. Absent when the session has no index or its index does not read
    in this layout to its last byte: the index then says nothing about the blocks. */
std::optional<std::vector<std::size_t>> indexedBlocks (const Session& session);
} // namespace tonvik::protools
