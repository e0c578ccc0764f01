/*
 * Reduces an archive entry's name to a bare file name in two passes that only read. The whole name
 * is decoded as UTF-8 first, so a bad byte in a folder part refuses it too; then the text after
 * the last separator is cut out and tested. A name is refused rather than repaired.
 */
#include "Core/Bytes/SafeEntryFileName.h"

#include <cstdint>

namespace tonvik
{
namespace
{
bool isCleanUtf8 (std::string_view text)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*> (text.data());
    const std::size_t length = text.size();

    for (std::size_t i = 0; i < length;)
    {
        const std::uint8_t lead = bytes[i];
        std::size_t continuations = 0;
        std::uint32_t value = 0, smallest = 0;

        if (lead <= 0x7f)                      { value = lead; }
        else if (lead >= 0xc2 && lead <= 0xdf) { continuations = 1; value = lead & 0x1fu; smallest = 0x80; }
        else if (lead >= 0xe0 && lead <= 0xef) { continuations = 2; value = lead & 0x0fu; smallest = 0x800; }
        else if (lead >= 0xf0 && lead <= 0xf4) { continuations = 3; value = lead & 0x07u; smallest = 0x10000; }
        else                                   { return false; }

        // i < length holds here, so the subtraction cannot wrap, and the loop below never reads
        // past the end.
        if (continuations > length - i - 1)
            return false;
        for (std::size_t k = 1; k <= continuations; ++k)
        {
            const std::uint8_t next = bytes[i + k];
            if ((next & 0xc0u) != 0x80u)
                return false;
            value = (value << 6) | (next & 0x3fu);
        }

        // E0 80 AF passes the byte tests but decodes to 0x2F, below 0x800, and is refused here as
        // over-long.
        if (value < smallest || value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff))
            return false;
        if (value < 0x20 || value == 0x7f)
            return false;
        i += 1 + continuations;
    }
    return true;
}
} // namespace

std::optional<std::string> safeEntryFileName (std::string_view name)
{
    if (name.empty() || ! isCleanUtf8 (name))
        return std::nullopt;

    const auto separator = name.find_last_of ("/\\");
    const auto component = separator == std::string_view::npos ? name : name.substr (separator + 1);
    // A folder entry such as "dir/" leaves an empty component.
    if (component.empty() || component == "." || component == "..")
        return std::nullopt;
    return std::string (component);
}
} // namespace tonvik
