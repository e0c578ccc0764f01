/*
 * Reads a TP01 catalogue and looks up the wave items in it. The 20-byte header gives the project
 * id, the bounds of the index and the number of properties; properties, objects and index follow
 * in that order, and the reader insists that they join without gaps. A failed check refuses the
 * whole file through unreadable. tracktionCatalogAddress splits a source text into two hex
 * numbers, and resolveTracktionCatalogSource matches them against the project id and the item ids.
 */
#include "Core/Formats/Tracktion/TracktionProjectFile.h"

#include "Core/Bytes/HexDigit.h"
#include "Core/Bytes/LittleEndian.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <set>
#include <string_view>

namespace tonvik
{
namespace
{
constexpr const char* catalogueUnreadable = "The Tracktion TP01 catalog could not be read";

/** The checked reads of one catalogue; every read stays below the limit it is given. */
struct Cursor
{
    const std::uint8_t* bytes;
    std::size_t position;

    // Needs a zero byte before the limit, leaves it out of the result and steps past it. On
    // failure the position stays where it was.
    bool text (std::size_t limit, std::string& out)
    {
        if (position >= limit)
            return false;
        const auto* start = bytes + position;
        const auto* zero = static_cast<const std::uint8_t*> (std::memchr (start, 0, limit - position));
        if (zero == nullptr)
            return false;
        out.assign (reinterpret_cast<const char*> (start), static_cast<std::size_t> (zero - start));
        position += out.size() + 1;
        return true;
    }

    bool number (std::size_t limit, std::uint32_t& out)
    {
        // Subtracting after the first test avoids the wrap that position + 4 could suffer near the
        // top of the range.
        if (position > limit || limit - position < 4)
            return false;
        out = readLe32 (bytes + position);
        position += 4;
        return true;
    }
};

struct Entry
{
    std::uint32_t id;
    std::uint32_t offset;
};

TracktionProjectRead unreadable()
{
    return { std::nullopt, catalogueUnreadable };
}

std::optional<std::uint32_t> hexNumber (std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text)
    {
        const auto digit = hexDigitValue (c);
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + static_cast<std::uint64_t> (digit);
        // Tested after each digit, so 64 bits never overflow: 1FFFFFFFF is refused at its last
        // digit, while leading zeros change nothing.
        if (value > 0xFFFFFFFFull)
            return std::nullopt;
    }
    return static_cast<std::uint32_t> (value);
}
} // namespace

TracktionProjectRead readTracktionProjectFile (const std::uint8_t* bytes, std::size_t length)
{
    if (bytes == nullptr || length < 20 || std::memcmp (bytes, "TP01", 4) != 0)
        return unreadable();

    TracktionProjectFile file;
    file.projectId = readLe32 (bytes + 4);
    const std::size_t indexStart = readLe32 (bytes + 8);
    const std::size_t indexEnd = readLe32 (bytes + 12);
    const std::uint32_t propertyCount = readLe32 (bytes + 16);
    if (indexStart > length || indexEnd > length || indexStart > indexEnd)
        return unreadable();

    // Each property takes at least three bytes, so a forged count ends at the index start.
    Cursor cursor { bytes, 20 };
    for (std::uint32_t i = 0; i < propertyCount; ++i)
    {
        std::string name;
        std::uint32_t valueLength = 0;
        // The stored length includes the closing zero, so 0 is refused before it could wrap the
        // subtraction, and the bound is checked before the last byte is read.
        if (! cursor.text (indexStart, name) || ! cursor.number (indexStart, valueLength) || valueLength == 0
            || valueLength > indexStart - cursor.position || bytes[cursor.position + valueLength - 1] != 0)
            return unreadable();
        file.properties.emplace_back (std::move (name), std::string (reinterpret_cast<const char*> (bytes + cursor.position), valueLength - 1));
        cursor.position += valueLength;
    }
    const auto propertiesEnd = cursor.position;

    if (indexEnd - indexStart < 4)
        return unreadable();
    const std::size_t count = readLe32 (bytes + indexStart);
    // The division comes first and bounds the product. After that the index must fill its range
    // exactly: 2 entries need 4 + 16 = 20 bytes.
    if (count > (indexEnd - indexStart - 4) / 8 || indexStart + 4 + 8 * count != indexEnd)
        return unreadable();
    std::vector<Entry> entries;
    entries.reserve (count);
    std::set<std::uint32_t> ids;
    for (std::size_t i = 0; i < count; ++i)
    {
        const auto* entry = bytes + indexStart + 4 + 8 * i;
        const Entry read { readLe32 (entry), readLe32 (entry + 4) };
        if (read.offset >= indexStart || read.offset < propertiesEnd || ! ids.insert (read.id).second)
            return unreadable();
        entries.push_back (read);
    }
    // An object has no stored length; it ends where the next one begins, so the entries need file
    // order. Two equal offsets leave an empty object, which the text read refuses.
    std::sort (entries.begin(), entries.end(), [] (const Entry& a, const Entry& b) { return a.offset < b.offset; });
    if ((entries.empty() ? indexStart : entries.front().offset) != propertiesEnd)
        return unreadable();

    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        const std::size_t end = i + 1 < entries.size() ? entries[i + 1].offset : indexStart;
        Cursor object { bytes, entries[i].offset };
        TracktionProjectItem item;
        item.id = entries[i].id;
        // Four texts and then exactly 8 bytes, read below as the length, must fill the object.
        if (! object.text (end, item.firstText) || ! object.text (end, item.type) || ! object.text (end, item.thirdText)
            || ! object.text (end, item.file) || end - object.position != 8)
            return unreadable();
        item.length = std::bit_cast<double> (readLe64 (bytes + object.position));
        // Both zeros are a length; anything negative, infinite or NaN is not.
        if (! std::isfinite (item.length) || (item.length != 0 && std::signbit (item.length)))
            return unreadable();
        // Other types are left out after passing the same checks, so a damaged object of any type
        // refuses the file.
        if (item.type == "wave")
            file.items.push_back (std::move (item));
    }
    return { std::move (file), {} };
}

// Takes exactly one slash with a hex number on both sides: 1a/2b gives 26 and 43, and a/ gives
// nothing.
std::optional<std::pair<std::uint32_t, std::uint32_t>> tracktionCatalogAddress (const std::string& source)
{
    const auto slash = source.find ('/');
    if (slash == std::string::npos || source.find ('/', slash + 1) != std::string::npos)
        return std::nullopt;
    const std::string_view text (source);
    const auto project = hexNumber (text.substr (0, slash));
    const auto item = hexNumber (text.substr (slash + 1));
    if (! project || ! item)
        return std::nullopt;
    return std::pair { *project, *item };
}

std::optional<TracktionCatalogSource> resolveTracktionCatalogSource (const TracktionProjectFile& catalogue, const std::string& source)
{
    const auto address = tracktionCatalogAddress (source);
    if (! address || address->first != catalogue.projectId)
        return std::nullopt;
    const auto item = std::find_if (catalogue.items.begin(), catalogue.items.end(), [&] (const TracktionProjectItem& i)
    {
        return i.id == address->second && i.type == "wave";
    });
    if (item == catalogue.items.end())
        return std::nullopt;
    TracktionCatalogSource found;
    found.path = item->file;
    std::replace (found.path.begin(), found.path.end(), '\\', '/');
    // A length of 0 leaves the result without one.
    if (item->length > 0)
        found.length = item->length;
    return found;
}
} // namespace tonvik
