/*
 * Serialises a small catalogue into a byte vector, every number least significant byte first and
 * every text closed by a zero byte. The order is fixed: a 16-byte header, the property, the
 * objects, then an index of ids and offsets. The header names where the index starts and ends,
 * which is known only once everything is written, so those two words start as zero and are filled
 * in last.
 */
#pragma once

// Tracktion project catalogues ("TP01") built in code from the format's layout.

#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tonvik::test::tracktion
{
using CatalogueBytes = std::vector<std::uint8_t>;

inline void putU32 (CatalogueBytes& out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back (static_cast<std::uint8_t> (value >> (8 * i)));
}

inline void putText (CatalogueBytes& out, const std::string& value)
{
    out.insert (out.end(), value.begin(), value.end());
    out.push_back (0);
}

struct CatalogueObject
{
    std::uint32_t id;
    std::string type, file;
    double length = 1.5;
    std::size_t gapAfter = 0;
};

using CatalogueIndex = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

/** A catalogue of one property ("name", "Song") and the objects in order; `changeIndex` may
    change the index entries (id, offset) before they are written. */
inline CatalogueBytes catalogue (std::uint32_t projectId, const std::vector<CatalogueObject>& objects, std::function<void (CatalogueIndex&)> changeIndex = {})
{
    CatalogueBytes out { 'T', 'P', '0', '1' };
    putU32 (out, projectId);
    putU32 (out, 0);
    putU32 (out, 0);
    putU32 (out, 1);
    putText (out, "name");
    // The length counts the closing zero: "Song" is 4 + 1.
    putU32 (out, 5);
    putText (out, "Song");
    CatalogueIndex index;
    for (const auto& object : objects)
    {
        // Offsets count from the first byte of the catalogue and must be taken before the object
        // is written. The first object starts at 34: 16 header bytes and 18 for the property part.
        index.emplace_back (object.id, static_cast<std::uint32_t> (out.size()));
        putText (out, "first");
        putText (out, object.type);
        putText (out, "third");
        putText (out, object.file);
        const auto bits = std::bit_cast<std::uint64_t> (object.length);
        for (int i = 0; i < 8; ++i)
            out.push_back (static_cast<std::uint8_t> (bits >> (8 * i)));
        // The gap lies outside the object's own fields but moves the offsets of all that follows.
        out.insert (out.end(), object.gapAfter, 0);
    }
    const auto indexStart = static_cast<std::uint32_t> (out.size());
    // Runs after the objects are written, so it alters only what the index says about them. The
    // count below is taken afterwards and follows added or removed entries.
    if (changeIndex)
        changeIndex (index);
    putU32 (out, static_cast<std::uint32_t> (index.size()));
    for (const auto& [id, offset] : index)
    {
        putU32 (out, id);
        putU32 (out, offset);
    }
    const auto indexEnd = static_cast<std::uint32_t> (out.size());
    for (int i = 0; i < 4; ++i)
    {
        out[8 + static_cast<std::size_t> (i)] = static_cast<std::uint8_t> (indexStart >> (8 * i));
        out[12 + static_cast<std::size_t> (i)] = static_cast<std::uint8_t> (indexEnd >> (8 * i));
    }
    return out;
}

} // namespace tonvik::test::tracktion
