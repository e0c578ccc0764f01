/*
 * Reads block heads, texts and version numbers from raw bytes. A head is a 64-bit size followed by
 * a 32-bit id, and the size counts the 12 head bytes too.
 */
#include "Core/Formats/Sonar/SonarBlocks.h"

#include "Core/Bytes/LittleEndian.h"

namespace tonvik::sonar
{
std::string latin1 (const std::uint8_t* bytes, std::size_t maxLength)
{
    std::string text;
    for (std::size_t i = 0; i < maxLength && bytes[i] != 0; ++i)
    {
        const auto b = bytes[i];
        if (b < 0x80)
        {
            text.push_back (static_cast<char> (b));
        }
        else
        {
            // Two UTF-8 bytes carry the value: 0xE4 becomes 0xC3 0xA4.
            text.push_back (static_cast<char> (0xC0 | (b >> 6)));
            text.push_back (static_cast<char> (b & 0xBF));
        }
    }
    return text;
}

bool fits (const std::vector<std::uint8_t>& bytes, std::uint64_t at, std::uint64_t end)
{
    // This order keeps end - at from wrapping, and comparing the size with that difference avoids
    // an overflowing at + size.
    if (end > bytes.size() || at > end || end - at < 12)
        return false;
    const auto size = readLe64 (bytes.data() + at);
    return size >= 12 && size <= end - at;
}

// Checks nothing, like blockId: 12 bytes must be there, which fits can establish first.
std::uint64_t blockSize (const std::vector<std::uint8_t>& bytes, std::uint64_t at)
{
    return readLe64 (bytes.data() + at);
}

std::uint32_t blockId (const std::vector<std::uint8_t>& bytes, std::uint64_t at)
{
    return readLe32 (bytes.data() + at + 8);
}

std::vector<Block> knownFields (const std::vector<std::uint8_t>& bytes, std::uint64_t from, std::uint64_t end, std::uint32_t id)
{
    std::vector<Block> found;
    if (end > bytes.size())
        end = bytes.size();
    // Moves on by one byte even after a hit, which is how nested heads are found.
    for (auto j = from; j + 12 <= end; ++j)
    {
        if (readLe32 (bytes.data() + j + 8) != id)
            continue;
        const auto size = readLe64 (bytes.data() + j);
        if (size >= 12 && size <= end - j)
            found.push_back ({ j, size, id });
    }
    return found;
}

std::uint32_t leadingNumber (const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    std::uint64_t number = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    {
        // The value before this step is at most 0xFFFFFFFF, so the 64-bit product cannot overflow.
        number = number * 10 + static_cast<std::uint64_t> (text[i] - '0');
        // A version number this large is no version any reader knows; it stays unchecked.
        if (number > 0xFFFFFFFFu)
            return 0xFFFFFFFFu;
    }
    return static_cast<std::uint32_t> (number);
}
} // namespace tonvik::sonar
