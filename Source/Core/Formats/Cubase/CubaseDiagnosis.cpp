/*
 * Builds a text describing the given bytes: their size, a dump of the head, the recent objects and
 * the bytes around the last marker. The last two sections appear only when there is something to
 * show.
 */
#include "Core/Formats/Cubase/CubaseDiagnosis.h"

#include <algorithm>

namespace tonvik::cubase
{
namespace
{
constexpr std::size_t headBytes = 192;
constexpr std::uint64_t bytesBeforeMarker = 32;
constexpr std::uint64_t bytesFromMarker = 64;

std::string hex (const std::uint8_t* bytes, std::size_t from, std::size_t to, std::optional<std::size_t> mark)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve (2 * (to - from) + 1);
    for (auto i = from; i < to; ++i)
    {
        // An empty mark never equals an index, so the head dump gets no bar.
        if (mark == i)
            text += '|';
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0x0F];
    }
    return text;
}
} // namespace

std::string diagnosis (const std::uint8_t* bytes, std::size_t length, std::optional<std::uint64_t> lastMarker,
                       const std::vector<std::string>& recent)
{
    // A null pointer counts as zero bytes, which also rules out the marker section, since no
    // marker is below zero.
    if (bytes == nullptr)
        length = 0;

    const auto head = std::min (length, headBytes);
    std::string text = "size " + std::to_string (length) + " | head " + hex (bytes, 0, head, std::nullopt) + " | head text ";
    for (std::size_t i = 0; i < head; ++i)
        text += bytes[i] >= 0x20 && bytes[i] <= 0x7E ? static_cast<char> (bytes[i]) : '.';

    if (! recent.empty())
    {
        text += " | recent";
        for (const auto& object : recent)
            text += " " + object;
    }

    if (lastMarker && *lastMarker < length)
    {
        const auto m = static_cast<std::size_t> (*lastMarker);
        const auto start = m < bytesBeforeMarker ? 0 : m - bytesBeforeMarker;
        // Taking the minimum before adding keeps the end within the bytes: with length 100 and a
        // marker at 10, the dump covers 0 up to 74.
        const auto stop = m + std::min<std::uint64_t> (length - m, bytesFromMarker);
        text += " | last marker at file byte " + std::to_string (m) + " | bytes from " + std::to_string (start) + " "
              + hex (bytes, start, static_cast<std::size_t> (stop), m);
    }

    return text;
}
} // namespace tonvik::cubase
