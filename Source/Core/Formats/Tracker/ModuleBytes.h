#pragma once

#include "Core/Bytes/BigEndian.h"
#include "Core/Bytes/LittleEndian.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tonvik::tracker
{
/** A module file in memory, read with bounds checks: a number that does not fit reads as 0. */
struct ModuleBytes
{
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;

    bool has (std::uint64_t offset, std::uint64_t count) const noexcept
    {
        return offset <= size && count <= size - offset;
    }

    std::uint8_t u8 (std::uint64_t offset) const noexcept { return has (offset, 1) ? data[offset] : 0; }
    std::int8_t s8 (std::uint64_t offset) const noexcept { return static_cast<std::int8_t> (u8 (offset)); }
    std::uint16_t le16 (std::uint64_t offset) const noexcept { return has (offset, 2) ? readLe16 (data + offset) : 0; }
    std::uint32_t le32 (std::uint64_t offset) const noexcept { return has (offset, 4) ? readLe32 (data + offset) : 0; }
    std::uint16_t be16 (std::uint64_t offset) const noexcept { return has (offset, 2) ? readBe16 (data + offset) : 0; }
    std::uint32_t be32 (std::uint64_t offset) const noexcept { return has (offset, 4) ? readBe32 (data + offset) : 0; }

    /** Bytes from `offset` to the end of the file, 0 past it. */
    std::uint64_t after (std::uint64_t offset) const noexcept { return offset < size ? size - offset : 0; }
};

/** How sample data lies in a file. */
struct StoredPcm
{
    std::int32_t channels = 1;
    std::int32_t bits = 8;

    /** Values are stored with an offset of half their range. */
    bool isUnsigned = false;

    /** 16-bit words are stored high byte first. */
    bool bigEndian = false;

    /** Each value is stored as the difference to the one before it, per channel. */
    bool delta = false;

    /** Stereo data is stored as all left values, then all right values. */
    bool planar = true;
};

/** Bytes one stored frame takes. */
inline std::uint64_t storedFrameBytes (const StoredPcm& stored)
{
    return static_cast<std::uint64_t> (stored.channels) * static_cast<std::uint64_t> (stored.bits / 8);
}

/** Of `frames` frames stored from `offset`, how many the file really holds in every channel. */
std::uint64_t framesPresent (const ModuleBytes& file, std::uint64_t offset, std::uint64_t frames, const StoredPcm& stored);

/** Converts the first `present` of `frames` frames stored from `offset` into signed,
    little-endian, interleaved PCM; `present` comes from framesPresent. */
std::vector<std::uint8_t> pcmFromStored (const ModuleBytes& file, std::uint64_t offset, std::uint64_t frames,
                                         std::uint64_t present, const StoredPcm& stored);
} // namespace tonvik::tracker
