#include "Core/Formats/Ableton/AbletonBinary.h"

namespace tonvik
{
bool isAbletonBinary (const std::uint8_t* bytes, std::size_t size) noexcept
{
    if (bytes == nullptr || size < 4 || bytes[0] != 0xAB || bytes[1] != 0x1E)
        return false;

    return (bytes[2] == 0x56 && bytes[3] == 0x78) || (bytes[2] == 0x12 && bytes[3] == 0x34);
}
} // namespace tonvik
