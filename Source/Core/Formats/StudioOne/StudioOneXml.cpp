/*
 * Turns archive entries into XML trees and answers small questions about them: which child has an
 * xid, what number an attribute holds, which zip entry a media url means. A document travels from
 * the archive's bytes through preprocessXml into the XML reader, and readEntryXml runs that path
 * in one call. The search functions return pointers into the tree they are given and the media
 * lookups return pointers into the zip directory, so both must outlive the results. Bad input is
 * answered with an empty optional, a null pointer or false, which leaves the caller to decide
 * whether it is a fault.
 */
#include "Core/Formats/StudioOne/StudioOneXml.h"

#include "Core/Formats/StudioOne/Ubjson.h"
#include "Core/Data/XmlReader.h"

#include <array>
#include <charconv>
#include <cmath>

namespace tonvik
{
namespace
{
// The characters of the bytes 80 to FF hex in code page 437.
constexpr std::array<char32_t, 128> codepage437High {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Builds the result in one pass, so text that was just inserted is not searched again. `from` must
// not be empty: `at` would then never advance and the loop would not end.
std::string replacedAll (std::string text, std::string_view from, std::string_view to)
{
    std::string out;
    out.reserve (text.size());
    std::size_t at = 0;
    for (auto found = text.find (from); found != std::string::npos; found = text.find (from, at))
    {
        out.append (text, at, found - at);
        out.append (to);
        at = found + from.size();
    }
    out.append (text, at, std::string::npos);
    return out;
}

// Skips the six white space characters of the C locale by hand, because std::from_chars skips none
// for numbers.
std::string_view withoutLeadingSpace (std::string_view text) noexcept
{
    while (! text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n' || text.front() == '\r'
                              || text.front() == '\f' || text.front() == '\v'))
        text.remove_prefix (1);
    return text;
}

// Appends to `list` without clearing it, and adds a node before its children, which gives document
// order. The pointers are valid only while the tree stays in place.
template <typename Node>
void collectInto (Node& node, std::string_view name, std::vector<const XmlNode*>& list)
{
    if (node.name == name)
        list.push_back (&node);
    for (const auto& child : node.children)
        collectInto (child, name, list);
}
} // namespace

std::optional<std::string> toCodepage437 (std::string_view text)
{
    std::string out;
    out.reserve (text.size());
    for (std::size_t i = 0; i < text.size();)
    {
        // The lead byte tells how many bytes follow and gives the top bits of the code. For C3 A9,
        // C3 leaves 3 with one byte to follow; 3 shifted by six bits, joined with 29 hex, gives E9
        // hex. Bytes 80 to C1 and F5 to FF cannot start a character and end the conversion.
        const auto lead = static_cast<unsigned char> (text[i]);
        std::size_t extra = 0;
        char32_t code = 0;
        if (lead < 0x80)
            code = lead;
        else if (lead >= 0xC2 && lead <= 0xDF)
            extra = 1, code = lead & 0x1F;
        else if (lead >= 0xE0 && lead <= 0xEF)
            extra = 2, code = lead & 0x0F;
        else if (lead >= 0xF0 && lead <= 0xF4)
            extra = 3, code = lead & 0x07;
        else
            return std::nullopt;
        // Compares with the bytes left after the lead byte. As `i` is below the size, the
        // subtraction cannot wrap.
        if (extra > text.size() - i - 1)
            return std::nullopt;
        for (std::size_t k = 1; k <= extra; ++k)
        {
            const auto next = static_cast<unsigned char> (text[i + k]);
            if (next < 0x80 || next > 0xBF)
                return std::nullopt;
            code = (code << 6) | (next & 0x3F);
        }
        // Advances before the output step, because the ASCII branch continues the loop early.
        i += extra + 1;
        if (code < 0x80)
        {
            out.push_back (static_cast<char> (code));
            continue;
        }
        // The index in the table plus 80 hex is the byte to write: E9 hex stands at index 2 and so
        // becomes 82 hex.
        bool mapped = false;
        for (std::size_t k = 0; k < codepage437High.size() && ! mapped; ++k)
            if (codepage437High[k] == code)
            {
                out.push_back (static_cast<char> (0x80 + k));
                mapped = true;
            }
        // One character without a place in the table, such as the euro sign, refuses the whole
        // text. A substitute character would give a name that belongs to some other entry or to
        // none.
        if (! mapped)
            return std::nullopt;
    }
    return out;
}

namespace studioone_internal
{
std::string preprocessXml (const std::uint8_t* bytes, std::size_t length)
{
    std::string text (reinterpret_cast<const char*> (bytes), length);
    if (text.size() >= 3 && text.compare (0, 3, "\xEF\xBB\xBF") == 0)
        text.erase (0, 3);
    // The space belongs to the pattern, so an attribute whose longer name merely ends in "x:id" is
    // left alone.
    return replacedAll (replacedAll (std::move (text), " x:id=", " xid="), "&copy;", "(c)");
}

std::optional<std::string> mediaEntryName (std::string_view url)
{
    for (const std::string_view scheme : { "media:///", "media://" })
        if (url.substr (0, scheme.size()) == scheme)
            return std::string (url.substr (scheme.size()));
    return std::nullopt;
}

// The map holds views of the names and pointers to the entries, not copies. The directory must
// outlive the index, and its entry list must not change meanwhile.
ZipEntryIndex::ZipEntryIndex (const ZipDirectory& directory)
{
    byName.reserve (directory.entries.size());
    for (const auto& entry : directory.entries)
        byName.emplace (entry.name, &entry);
}

const ZipEntry* ZipEntryIndex::find (std::string_view name) const
{
    const auto found = byName.find (name);
    return found != byName.end() ? found->second : nullptr;
}

namespace
{
// One body serves both the directory and the index, since each offers a find by name that gives a
// pointer or null.
template <typename Entries>
const ZipEntry* mediaEntryIn (const Entries& entries, std::string_view url)
{
    constexpr std::string_view scheme = "media:///";
    if (url.substr (0, scheme.size()) != scheme)
        return nullptr;
    const auto name = url.substr (scheme.size());
    if (const auto* entry = entries.find (name))
        return entry;
    // Tried only after the exact name has missed, so an entry stored under the UTF-8 name wins. A
    // pure ASCII name converts to itself and simply misses again.
    if (const auto legacy = toCodepage437 (name))
        return entries.find (*legacy);
    return nullptr;
}
} // namespace

const ZipEntry* findMediaEntry (const ZipDirectory& directory, std::string_view url)
{
    return mediaEntryIn (directory, url);
}

const ZipEntry* findMediaEntry (const ZipEntryIndex& entries, std::string_view url)
{
    return mediaEntryIn (entries, url);
}

bool entryHoldsNoEvents (const ZipArchiveReader& archive, const ZipEntry* entry)
{
    if (entry == nullptr)
        return false;
    const auto content = archive.read (entry->name);
    if (! content.bytes)
        return false;
    const auto read = readUbjson (content.bytes->data(), content.bytes->size());
    const auto* events = read.value ? read.value->find ("events") : nullptr;
    // The kind has to be checked as well, because `items` is also empty for a value that is no
    // array: "events" holding the integer 3 must not pass for an empty list.
    return events != nullptr && events->kind == UbjsonValue::Kind::array && events->items.empty();
}

const XmlNode* findChildByXid (const XmlNode& node, std::string_view xid) noexcept
{
    for (const auto& child : node.children)
        if (const auto* value = child.findAttribute ("xid"); value != nullptr && *value == xid)
            return &child;
    return nullptr;
}

void collectByName (const XmlNode& node, std::string_view name, std::vector<const XmlNode*>& list)
{
    collectInto (node, name, list);
}

// Tests each child before going below it and stops at the first match.
bool hasDescendantWithXid (const XmlNode& node, std::string_view xid) noexcept
{
    for (const auto& child : node.children)
    {
        if (const auto* value = child.findAttribute ("xid"); value != nullptr && *value == xid)
            return true;
        if (hasDescendantWithXid (child, xid))
            return true;
    }
    return false;
}

// Null means either no such child or a child without a uid. Later children with the same xid are
// not tried.
const std::string* childUid (const XmlNode& node, std::string_view xid) noexcept
{
    const auto* child = findChildByXid (node, xid);
    return child != nullptr ? child->findAttribute ("uid") : nullptr;
}

// std::from_chars ignores the locale but takes no leading plus sign, so that is removed first. The
// parse must reach the end of the text: " +1.5" gives 1.5, while "1.5 " and "1,5" give nothing. It
// also accepts "inf" and "nan", which the finite check turns away.
std::optional<double> readNumberText (std::string_view text) noexcept
{
    text = withoutLeadingSpace (text);
    if (! text.empty() && text.front() == '+')
        text.remove_prefix (1);
    if (text.empty())
        return std::nullopt;
    double value = 0.0;
    const auto [end, error] = std::from_chars (text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || ! std::isfinite (value))
        return std::nullopt;
    return value;
}

// Follows the same steps as readNumberText. "1.0" is refused because parsing stops at the point,
// and a value beyond 64 bits is refused through the error code.
std::optional<std::int64_t> readIntegerText (std::string_view text) noexcept
{
    text = withoutLeadingSpace (text);
    if (! text.empty() && text.front() == '+')
        text.remove_prefix (1);
    if (text.empty())
        return std::nullopt;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars (text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<double> attrDouble (const XmlNode& element, std::string_view name)
{
    const auto* text = element.findAttribute (name);
    return text != nullptr ? readNumberText (*text) : std::nullopt;
}

// Keeps a missing attribute apart from a broken one. With a fallback of 1.0, absent gives 1.0,
// "0.5" gives 0.5 and "loud" gives nothing.
std::optional<double> attrDoubleOr (const XmlNode& element, std::string_view name, double fallback)
{
    const auto* text = element.findAttribute (name);
    return text != nullptr ? readNumberText (*text) : std::optional<double> (fallback);
}

// An absent attribute and an empty one look the same here; use findAttribute where the difference
// matters.
std::string attrText (const XmlNode& element, std::string_view name)
{
    const auto* text = element.findAttribute (name);
    return text != nullptr ? *text : std::string();
}

bool attrIsOne (const XmlNode& element, std::string_view name)
{
    const auto* text = element.findAttribute (name);
    return text != nullptr && *text == "1";
}

// An entry that cannot be read and one that cannot be parsed give the same empty answer, without a
// reason.
std::optional<XmlNode> readEntryXml (const ZipArchiveReader& archive, std::string_view entry)
{
    const auto content = archive.read (entry);
    if (! content.bytes)
        return std::nullopt;
    auto parsed = readXml (preprocessXml (content.bytes->data(), content.bytes->size()));
    return std::move (parsed.root);
}
} // namespace studioone_internal
} // namespace tonvik
