/*
 * Tells from the leading bytes whether a set is plain XML or has to be unpacked, then parses it
 * into a tree. Whatever isUnpackedLiveSet does not recognise goes to the gzip reader, and both
 * routes end in the same parse step.
 */
#include "Core/Formats/Ableton/LiveSetXml.h"

#include "Core/Bytes/GzipReader.h"
#include "Core/Data/XmlReader.h"

#include <string_view>

namespace tonvik
{
namespace
{
bool isSpace (char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::size_t skipSpace (std::string_view text, std::size_t at)
{
    while (at < text.size() && isSpace (text[at]))
        ++at;
    return at;
}
} // namespace

bool isUnpackedLiveSet (const std::uint8_t* bytes, std::size_t size) noexcept
{
    if (bytes == nullptr)
        return false;
    std::string_view text (reinterpret_cast<const char*> (bytes), size);
    if (text.starts_with ("\xEF\xBB\xBF"))
        text.remove_prefix (3);
    auto at = skipSpace (text, 0);
    if (text.substr (at, 5) != "<?xml")
        return false;
    at = text.find ("?>", at);
    // Comments may stand between the declaration and the root.
    for (at = at == std::string_view::npos ? text.size() : skipSpace (text, at + 2); text.substr (at, 4) == "<!--";)
    {
        // The search starts behind the opening "<!--", so its own dashes cannot count as part of
        // the closing "-->".
        const auto end = text.find ("-->", at + 4);
        // An unclosed comment moves to the end of the text, where the root test fails. Keeping
        // npos would make the next substr throw, which ends the program in a noexcept function.
        at = end == std::string_view::npos ? text.size() : skipSpace (text, end + 3);
    }
    constexpr std::string_view root = "<Ableton";
    // At least one byte must follow the name, as the next step reads it to reject longer names
    // such as "<AbletonX".
    if (text.substr (at, root.size()) != root || at + root.size() >= text.size())
        return false;
    const char next = text[at + root.size()];
    return isSpace (next) || next == '>' || next == '/';
}

std::optional<XmlNode> readLiveSetXml (const std::uint8_t* bytes, std::size_t size, std::string& error)
{
    // Sets `error` only when no root was read, with the first reported reason; on success the
    // caller's text stays as it was.
    const auto parse = [&] (const std::uint8_t* text, std::size_t length) -> std::optional<XmlNode>
    {
        auto read = readXml (text, length);
        if (! read.root)
            error = "Kein lesbares XML: " + (read.errors.empty() ? std::string ("unbekannter Grund") : read.errors.front());
        return std::move (read.root);
    };
    if (isUnpackedLiveSet (bytes, size))
        return parse (bytes, size);
    const auto unpacked = unpackGzip (bytes, size);
    if (! unpacked.error.empty())
    {
        error = "Nicht entpackbar: " + unpacked.error;
        return std::nullopt;
    }
    return parse (unpacked.bytes->data(), unpacked.bytes->size());
}
} // namespace tonvik
