#pragma once

#include "Core/Data/BinaryPlist.h"

#include <cstdint>
#include <vector>

/*  A binary property list as the exports write it ("bplist00", all numbers big-endian):

        0   "bplist00"
        8   the objects, the root first, then each container's keys and values depth-first
            (nothing is shared: an object written twice is stored twice)
            08 false, 09 true; 1n integer of 2^n bytes (1, 2 or 4 unsigned, 8 signed);
            23 double; 4n data, 5n ASCII, 6n UTF-16 of n units; An array of n references;
            Dn dictionary of n key references, then n value references. A count of 15 or
            more is written as nibble F followed by the count as an integer object.
        …   the offset table: where each object starts, offsetSize bytes each
      -32   trailer: 6 zero bytes, offsetSize, refSize, object count (8), root index 0 (8),
            where the offset table starts (8)

    offsetSize and refSize are the fewest of 1, 2, 4 or 8 bytes that hold the largest offset
    and the largest object index. */
namespace tonvikExport
{
/** `root` as binary property-list bytes that readBinaryPlist reads back the same. Strings must
    be UTF-8 (a byte that is not becomes U+FFFD); integers are written as they are held. */
std::vector<std::uint8_t> writeBinaryPlist (const tonvik::PlistObject& root);
} // namespace tonvikExport
