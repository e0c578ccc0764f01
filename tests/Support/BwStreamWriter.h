#pragma once

// A writer of Bitwig object streams for building test projects in code. Every piece is plain
// bytes, so a test can put any wrong byte anywhere: a value is its type byte and payload, an
// object its class id, fields and closing zero, and a file the header, meta block and root.
//
// Objects get their ids in reading order: the root is 1, and each object's inline children are
// numbered after it, depth first.

#include "Core/Formats/Bitwig/BitwigReader.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tonvik::test::bitwig
{
using Bytes = std::vector<std::uint8_t>;
using Field = std::pair<std::int32_t, Bytes>;

inline void append (Bytes& out, const Bytes& more)
{
    out.reserve (out.size() + more.size());
    for (auto b : more)
        out.push_back (b);
}

inline void putBe (Bytes& out, std::uint64_t value, int size)
{
    for (int shift = 8 * (size - 1); shift >= 0; shift -= 8)
        out.push_back (static_cast<std::uint8_t> (value >> shift));
}

inline Bytes be32 (std::uint32_t value)
{
    Bytes out;
    putBe (out, value, 4);
    return out;
}

struct StreamWriter
{
    int version = 1;
    int stringMode = 2;
    int headerExtra = 0;
    std::optional<std::uint64_t> dataEnd; ///< unset: 0, the end of the file
    Bytes trailing;                       ///< what follows the object stream (the plugin archive)

    // Strings as the header's mode stores them; each byte of `text` is one code point.
    Bytes string (std::string_view text) const
    {
        Bytes out;

        if (stringMode == 2)
            putBe (out, text.size(), 4);

        for (auto c : text)
            out.push_back (static_cast<std::uint8_t> (c));

        if (stringMode == 0)
            out.push_back (0);

        return out;
    }

    /** A mode 2 string of UTF-16 units. */
    static Bytes utf16 (std::initializer_list<std::uint16_t> units)
    {
        Bytes out;
        putBe (out, 0x80000000u | static_cast<std::uint32_t> (units.size()), 4);

        for (auto unit : units)
            putBe (out, unit, 2);

        return out;
    }

    // Values
    static Bytes typed (std::uint8_t type, const Bytes& payload = {})
    {
        Bytes out { type };
        append (out, payload);
        return out;
    }

    static Bytes int8 (std::uint8_t v) { return { 1, v }; }
    static Bytes int16 (std::uint16_t v) { Bytes out { 2 }; putBe (out, v, 2); return out; }
    static Bytes int32 (std::int32_t v) { Bytes out { 3 }; putBe (out, static_cast<std::uint32_t> (v), 4); return out; }
    static Bytes int64 (std::int64_t v) { Bytes out { 4 }; putBe (out, static_cast<std::uint64_t> (v), 8); return out; }
    static Bytes boolean (bool v) { return { 5, static_cast<std::uint8_t> (v ? 1 : 0) }; }
    static Bytes float32 (float v) { Bytes out { 6 }; putBe (out, std::bit_cast<std::uint32_t> (v), 4); return out; }
    static Bytes float64 (double v) { Bytes out { 7 }; putBe (out, std::bit_cast<std::uint64_t> (v), 8); return out; }
    Bytes text (std::string_view v) const { return typed (8, string (v)); }
    static Bytes object (const Bytes& inlineObject) { return typed (9, inlineObject); }
    static Bytes none() { return { 10 }; }
    static Bytes reference (std::int32_t id) { return typed (11, be32 (static_cast<std::uint32_t> (id))); }
    static Bytes bytes (const Bytes& data)
    {
        Bytes out { 13 };
        putBe (out, data.size(), 4);
        append (out, data);
        return out;
    }

    static Bytes integers (std::initializer_list<std::int32_t> values)
    {
        Bytes out { 15 };
        putBe (out, values.size(), 4);
        for (auto v : values)
            putBe (out, static_cast<std::uint32_t> (v), 4);
        return out;
    }

    /** An object list: the objects, then the null marker that ends it. */
    static Bytes objects (const std::vector<Bytes>& inlineObjects)
    {
        Bytes out { 18 };
        for (const auto& o : inlineObjects)
            append (out, o);
        append (out, nullObject());
        return out;
    }

    Bytes map (const std::vector<std::pair<std::string, Bytes>>& entries) const
    {
        Bytes out { 20 };
        for (const auto& [key, o] : entries)
        {
            out.push_back (1);
            append (out, string (key));
            append (out, o);
        }
        out.push_back (0);
        return out;
    }

    static Bytes identifier (const Bytes& sixteen) { return typed (21, sixteen); }

    static Bytes floats4 (float a, float b, float c, float d)
    {
        Bytes out { 22 };
        for (auto v : { a, b, c, d })
            putBe (out, std::bit_cast<std::uint32_t> (v), 4);
        return out;
    }

    static Bytes floats (std::initializer_list<float> values)
    {
        Bytes out { 23 };
        putBe (out, values.size(), 4);
        for (auto v : values)
            putBe (out, std::bit_cast<std::uint32_t> (v), 4);
        return out;
    }

    static Bytes doubles (std::initializer_list<double> values)
    {
        Bytes out { 24 };
        putBe (out, values.size(), 4);
        for (auto v : values)
            putBe (out, std::bit_cast<std::uint64_t> (v), 8);
        return out;
    }

    Bytes texts (std::initializer_list<std::string_view> values) const
    {
        Bytes out { 25 };
        putBe (out, values.size(), 4);
        for (auto v : values)
            append (out, string (v));
        return out;
    }

    /** A named object written inline; the name is read and dropped. */
    Bytes namedObject (const Bytes& inlineObject, std::string_view name = "") const
    {
        auto out = typed (26, inlineObject);
        append (out, string (name));
        return out;
    }

    /** A named object written as the id of an object anywhere in the stream. */
    Bytes namedReference (std::int32_t id, std::string_view name = "") const
    {
        auto out = typed (26, be32 (1));
        append (out, be32 (static_cast<std::uint32_t> (id)));
        append (out, string (name));
        return out;
    }

    // Objects
    static Bytes obj (std::int32_t classId, const std::vector<Field>& fields = {})
    {
        auto out = be32 (static_cast<std::uint32_t> (classId));
        for (const auto& [id, value] : fields)
        {
            append (out, be32 (static_cast<std::uint32_t> (id)));
            append (out, value);
        }
        append (out, be32 (0));
        return out;
    }

    static Bytes nullObject() { return be32 (3); }

    /** An object written as the id of one read before it. */
    static Bytes ref (std::int32_t id)
    {
        auto out = be32 (1);
        append (out, be32 (static_cast<std::uint32_t> (id)));
        return out;
    }

    // Files
    Bytes meta (const std::vector<std::pair<std::string, Bytes>>& entries) const
    {
        auto out = be32 (4);
        append (out, string ("meta"));
        for (const auto& [key, value] : entries)
        {
            append (out, be32 (1));
            append (out, string (key));
            append (out, value);
        }
        append (out, be32 (0));
        return out;
    }

    static constexpr std::size_t headerSize = 40;

    /** Header, the two spare bytes of version 3, the meta block, the root object and `trailing`. */
    Bytes file (const Bytes& root, const Bytes& metaBlock = {}) const
    {
        const auto metaStart = headerSize + (version == 3 ? 2 : 0);
        const auto objectsStart = metaStart + metaBlock.size();
        char header[headerSize + 1];
        std::snprintf (header, sizeof (header), "BtWg%04x%04x%04x%08llx%016llx", static_cast<unsigned> (version),
                       static_cast<unsigned> (stringMode), static_cast<unsigned> (headerExtra),
                       static_cast<unsigned long long> (objectsStart), static_cast<unsigned long long> (dataEnd.value_or (0)));

        Bytes out;
        for (std::size_t i = 0; i < headerSize; ++i)
            out.push_back (static_cast<std::uint8_t> (header[i]));
        if (version == 3)
            out.resize (out.size() + 2, 0);
        append (out, metaBlock);
        append (out, root);
        append (out, trailing);
        return out;
    }
};

inline BwReadResult read (const Bytes& file) { return readBitwig (file.data(), file.size()); }
} // namespace tonvik::test::bitwig
