/*
 * Turns the raw bytes of FL Studio event fields into numbers, beat texts, hex and UTF-8 names, and
 * counts repeated texts. readName falls back to hexOf for a field it can't decode, which gives an
 * error text short enough to serve as a key for countUp.
 */
#include "Core/Formats/FlStudio/FlFields.h"

#include "Core/Bytes/NumberText.h"
#include "Core/Bytes/Utf8Sequence.h"

namespace tonvik
{
std::optional<std::string> flTicksToBeats (std::uint32_t ticks, std::int32_t ppq)
{
    if (ppq < 1)
        return std::nullopt;
    return shortestNumberText (static_cast<double> (ticks) / static_cast<double> (ppq), false);
}

namespace flstudio
{
void countUp (Tally& tally, std::string_view key)
{
    // The index value is taken before the append, so a new key gets the slot that the next line
    // fills. Entries must therefore only ever be appended, never removed or reordered.
    const auto [place, added] = tally.index.try_emplace (std::string (key), tally.entries.size());
    if (added)
        tally.entries.emplace_back (std::string (key), 1);
    else
        ++tally.entries[place->second].second;
}

std::uint32_t readLittle (const std::uint8_t* bytes, std::size_t n)
{
    std::uint32_t value = 0;
    // Assembles the value byte by byte, so `bytes` needs no alignment. Bytes 10 27 give 0x10 |
    // 0x27 << 8 = 10000.
    for (std::size_t i = 0; i < n && i < 4; ++i)
        value |= static_cast<std::uint32_t> (bytes[i]) << (8 * i);
    return value;
}

std::string hexOf (const std::uint8_t* bytes, std::size_t n)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < n && i < 24; ++i)
    {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0x0f];
    }
    return text;
}

std::string readName (const std::uint8_t* bytes, std::size_t n, bool ascii, std::string& error)
{
    std::string name;
    bool readable = true;

    if (ascii)
    {
        for (std::size_t i = 0; i < n && bytes[i] != 0; ++i)
        {
            if (bytes[i] < 0x20 || bytes[i] >= 0x80)
            {
                readable = false;
                break;
            }
            name += static_cast<char> (bytes[i]);
        }
    }
    else
    {
        // A single odd byte at the end is ignored.
        for (std::size_t i = 0; i + 1 < n; i += 2)
        {
            const std::uint32_t unit = bytes[i] | (bytes[i + 1] << 8);
            if (unit == 0)
                break;
            if (unit < 0x20 || (unit >= 0xD800 && unit <= 0xDFFF))
            {
                readable = false;
                break;
            }
            appendUtf8Sequence (name, unit);
        }
    }

    // Characters decoded before the bad one are dropped too.
    if (readable)
        return name;
    error = "Bytes " + hexOf (bytes, n);
    return {};
}
} // namespace flstudio
} // namespace tonvik
