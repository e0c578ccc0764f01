#pragma once

#include <cstddef>
#include <cstdint>

namespace tonvik
{
/** The CRC-32 of gzip and zip (zlib's crc32_z) of `length` bytes at `bytes`, continuing from
    `crc`, the CRC-32 of the bytes before them (0 for none). `bytes` may be null only when
    `length` is 0. Carry-less multiplication folds sixteen bytes at a time where the processor
    has it; the answer is zlib's either way. */
std::uint32_t crc32Of (std::uint32_t crc, const std::uint8_t* bytes, std::size_t length) noexcept;
} // namespace tonvik
