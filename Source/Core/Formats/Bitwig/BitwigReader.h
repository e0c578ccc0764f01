#pragma once

#include "Core/Formats/Bitwig/BwDocument.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace tonvik
{
/** What readBitwig gives: a document, or one German error text and no document. */
struct BwReadResult
{
    std::optional<BwDocument> document;
    std::string error;

    /** The byte just after the root object; 0 when the header was refused. */
    std::uint64_t objectEnd = 0;

    /** Where the object stream ends and the zip archive of plugin states begins: the header's
        last number, or the file length when that is 0; 0 when the header was refused. */
    std::uint64_t dataEnd = 0;
};

/** Reads a Bitwig Studio project (".bwproject") held in memory into its flat document.

    Layout, all numbers big-endian:
    - "BtWg", then the hexadecimal ASCII numbers (either letter case) of 4, 4, 4, 8 and 16
      digits: format version (1 or 3), string mode (0 or 2), a number kept unread, where the
      object stream starts and where it ends (0: at the end of the file).
    - At byte 40 (byte 42 in version 3): the meta block, the int32 4, the string "meta", then
      entries of the int32 1, a key string and a value, ended by the int32 0.
    - The object stream: one root object. An object is an int32 class id (3: no object, 1: an
      int32 id of an object read before), then fields of an int32 field id and a value, ended by
      the field id 0. A value is a type byte and its payload (see the reader for each type).
    - Strings in mode 0 are bytes ended by a zero byte; in mode 2 an int32 length of bytes, or
      with the top bit set, of UTF-16 units. Bytes are code points 0 to 255.

    Never throws; any bytes give a document or an error that ends with " bei " and the byte
    position in hexadecimal. A damaged meta block keeps the entries before the damage.
*/
BwReadResult readBitwig (const std::uint8_t* bytes, std::size_t length);

namespace bitwig
{
/** Objects nested deeper than this are refused, so that no file can exhaust the stack. */
inline constexpr int maxObjectDepth = 400;

/** "0x" and the position in lower-case hexadecimal without leading zeros. */
std::string hexPosition (std::uint64_t position);
} // namespace bitwig
} // namespace tonvik
