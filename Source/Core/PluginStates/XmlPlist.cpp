/*
 * Parses property list text with pugixml and turns the element tree into a PlistObject tree by
 * recursion. One Converter serves one document: convert picks the kind from the element name,
 * sends containers to array and dictionary, which call back into convert one level deeper, and
 * passes the text of other values through textOf. Errors travel up as strings, an empty one
 * meaning success, and the first one ends the conversion. The object and byte counts live in the
 * Converter, so the limits hold for the whole document. readPropertyList chooses between this
 * reader and the binary one.
 */
#include "Core/PluginStates/XmlPlist.h"

#include "Core/PluginStates/Base64Text.h"

#include <pugixml.hpp>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace tonvik
{
namespace
{
std::string_view trimmed (std::string_view text)
{
    constexpr std::string_view blanks = " \t\r\n";
    const auto first = text.find_first_not_of (blanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr (first, text.find_last_not_of (blanks) - first + 1);
}

// Takes sign and base apart by hand, because from_chars accepts neither a plus sign nor a "0x"
// prefix. "-0x10" gives -16. `value` is written only on success.
bool readInteger (std::string_view text, std::int64_t& value)
{
    text = trimmed (text);
    bool negative = false;
    if (! text.empty() && (text.front() == '-' || text.front() == '+'))
    {
        negative = text.front() == '-';
        text.remove_prefix (1);
    }
    int base = 10;
    // A bare "0x" stays decimal here; the parse then stops at the "x" and the end check refuses
    // it.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
    {
        base = 16;
        text.remove_prefix (2);
    }
    // Unsigned, so from_chars takes no second minus sign: "--5" is refused.
    std::uint64_t magnitude = 0;
    const auto end = text.data() + text.size();
    const auto parsed = std::from_chars (text.data(), end, magnitude, base);
    if (text.empty() || parsed.ec != std::errc() || parsed.ptr != end)
        return false;
    constexpr auto largest = static_cast<std::uint64_t> (std::numeric_limits<std::int64_t>::max());
    // Negative numbers reach one further: 9223372036854775808 passes after a minus sign and is
    // refused without one.
    if (magnitude > largest + (negative ? 1 : 0))
        return false;
    // Negating in unsigned arithmetic keeps the lowest value free of signed overflow.
    value = negative ? static_cast<std::int64_t> (0 - magnitude) : static_cast<std::int64_t> (magnitude);
    return true;
}

bool readReal (std::string_view text, double& value)
{
    text = trimmed (text);
    const auto end = text.data() + text.size();
    // from_chars also reads "inf" and "nan", which the isfinite test turns away. `value` may
    // already be changed when the result is false.
    const auto parsed = std::from_chars (text.data(), end, value);
    return ! text.empty() && parsed.ec == std::errc() && parsed.ptr == end && std::isfinite (value);
}

class Converter
{
public:
    std::string convert (const pugi::xml_node& element, int depth, PlistObject& out)
    {
        if (depth > maxBinaryPlistDepth)
            return "property list: too deep";
        // Containers and values count one each; dictionary keys do not pass through here and are
        // not counted.
        if (++objects > maxBinaryPlistObjects)
            return "property list: too many objects";

        const std::string_view name = element.name();
        if (name == "dict")
            return dictionary (element, depth, out);
        if (name == "array")
            return array (element, depth, out);
        if (name == "true" || name == "false")
        {
            out.kind = PlistObject::Kind::boolean;
            out.boolean = name == "true";
            return {};
        }

        std::string text;
        // Comes before the remaining names are compared, so an unknown element that holds another
        // one is reported for the inner element.
        if (auto error = textOf (element, text); ! error.empty())
            return error;
        if (name == "string")
        {
            out.kind = PlistObject::Kind::string;
            out.bytes = std::move (text);
            return {};
        }
        if (name == "integer")
        {
            out.kind = PlistObject::Kind::integer;
            return readInteger (text, out.integer) ? std::string() : "property list: bad integer";
        }
        if (name == "real")
        {
            out.kind = PlistObject::Kind::real;
            return readReal (text, out.real) ? std::string() : "property list: bad real";
        }
        if (name == "data")
        {
            std::vector<std::uint8_t> bytes;
            if (! decodeBase64 (text, bytes, maxBinaryPlistDataBytes))
                return "property list: bad data";
            out.kind = PlistObject::Kind::data;
            // Data shares `bytes` with strings; only `kind` tells them apart.
            out.bytes.assign (bytes.begin(), bytes.end());
            return {};
        }
        // The cut at 40 bytes bounds the message however long the element name is.
        return "property list: element " + std::string (name.substr (0, 40)) + " not read";
    }

private:
    std::uint64_t objects = 0;
    // Text bytes taken so far, keys included and base64 counted as written. Never above
    // maxBinaryPlistContentBytes.
    std::size_t contentBytes = 0;

    /** The text of a value element; an element inside it makes it malformed. */
    std::string textOf (const pugi::xml_node& element, std::string& text)
    {
        // A value may come in several pieces, for example plain text next to a CDATA section; they
        // are joined in document order.
        for (const auto& child : element.children())
        {
            if (child.type() == pugi::node_element)
                return "property list: element inside " + std::string (element.name());
            if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
                text += child.value();
        }
        // The subtraction cannot wrap, since contentBytes never passes the limit.
        if (text.size() > maxBinaryPlistContentBytes - contentBytes)
            return "property list: too large";
        contentBytes += text.size();
        return {};
    }

    std::string array (const pugi::xml_node& element, int depth, PlistObject& out)
    {
        out.kind = PlistObject::Kind::array;
        for (const auto& child : element.children())
        {
            if (child.type() != pugi::node_element)
                continue;
            // The item is built in place. The recursion adds only to that item's own lists, so the
            // reference to it stays valid.
            out.items.emplace_back();
            if (auto error = convert (child, depth + 1, out.items.back()); ! error.empty())
                return error;
        }
        return {};
    }

    // Alternates between expecting a key and expecting a value. A second key in a row goes to
    // convert, which refuses it as an element it does not read. Entries keep document order,
    // repeated keys included.
    std::string dictionary (const pugi::xml_node& element, int depth, PlistObject& out)
    {
        out.kind = PlistObject::Kind::dictionary;
        std::string key;
        bool keyPending = false;
        for (const auto& child : element.children())
        {
            if (child.type() != pugi::node_element)
                continue;
            if (! keyPending)
            {
                if (std::strcmp (child.name(), "key") != 0)
                    return "property list: dictionary value without key";
                // textOf appends, and the string may have been moved from, so it has to start
                // empty.
                key.clear();
                if (auto error = textOf (child, key); ! error.empty())
                    return error;
                keyPending = true;
                continue;
            }
            out.entries.emplace_back (std::move (key), PlistObject());
            if (auto error = convert (child, depth + 1, out.entries.back().second); ! error.empty())
                return error;
            keyPending = false;
        }
        return keyPending ? "property list: dictionary key without value" : std::string();
    }
};
} // namespace

BinaryPlistRead readXmlPlist (std::string_view text)
{
    pugi::xml_document document;
    // Line ends stay as written, and a string of blanks alone keeps them.
    const auto flags = (pugi::parse_default & ~pugi::parse_eol) | pugi::parse_ws_pcdata_single;
    if (! document.load_buffer (text.data(), text.size(), flags, pugi::encoding_utf8))
        return { std::nullopt, "property list: XML not readable" };

    auto value = document.document_element();
    if (std::strcmp (value.name(), "plist") == 0)
    {
        value = value.find_child ([] (const pugi::xml_node& node) { return node.type() == pugi::node_element; });
        if (! value)
            return { std::nullopt, "property list: no value" };
    }

    PlistObject root;
    Converter converter;
    if (auto error = converter.convert (value, 0, root); ! error.empty())
        return { std::nullopt, std::move (error) };
    return { std::move (root), {} };
}

BinaryPlistRead readPropertyList (const std::uint8_t* bytes, std::size_t size)
{
    // The size is compared first so that memcmp never reads past a shorter buffer.
    constexpr std::string_view binaryMagic = "bplist00";
    if (size >= binaryMagic.size() && std::memcmp (bytes, binaryMagic.data(), binaryMagic.size()) == 0)
        return readBinaryPlist (bytes, size);
    return readXmlPlist ({ reinterpret_cast<const char*> (bytes), size });
}
} // namespace tonvik
