/*
 * Maps the version of a file to its record sizes and text encoding, with a second way to find the
 * playlist record size from the data when the version gives 0.
 */
#include "Core/Formats/FlStudio/FlVersionRules.h"

#include "Core/Formats/FlStudio/FlEventKinds.h"
#include "Core/Formats/FlStudio/FlFields.h"

#include <algorithm>

namespace tonvik
{
std::uint32_t flNoteRecordSize (const FlVersion& version)
{
    if (version.major <= 0)
        return 0;
    return version.major <= 8 ? 20 : 24;
}

std::uint32_t flClipRecordSize (const FlVersion& version)
{
    const auto major = version.major;
    if (major <= 0)
        return 0;
    if (major <= 8)
        return 28;
    if (major <= 20)
        return 32;
    if (major <= 24)
        return 60;
    if (major == 25)
        return 80;
    if (major == 26 && version.minor == 0)
        return 0;
    return 88;
}

std::uint32_t flClipSizeBySignature (const std::uint8_t* bytes, std::size_t length)
{
    const auto largest = std::min<std::size_t> (length, 128);
    // Sizes are tried upwards because multiples of the real size can fit too: two 60-byte records
    // also look like one of 120. As the size divides the length, the read at offset 4 stays inside
    // the data. Empty data gives 0.
    for (std::size_t size = 32; size <= largest; size += 4)
    {
        if (length % size != 0)
            continue;
        bool fits = true;
        for (std::size_t at = 0; at < length && fits; at += size)
            fits = flstudio::readLittle (bytes + at + 4, 2) == flstudio::patternBase;
        if (fits)
            return static_cast<std::uint32_t> (size);
    }
    return 0;
}

bool flTextIsAscii (const FlVersion& version)
{
    return (version.major >= 1 && version.major <= 10) || (version.major == 11 && version.minor < 5);
}
} // namespace tonvik
