#pragma once

// A small writer of binary property lists for tests: objects are appended one by one and
// referred to by their index; every trailer field can be overridden to make broken files.

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace tonvik::test
{
class PlistBuilder
{
public:
    using Bytes = std::vector<std::uint8_t>;

    /** Width of object references inside arrays and dictionaries. */
    std::size_t refSize = 1;

    /** Trailer fields written in place of the true ones. */
    std::optional<std::uint64_t> objectCount, topObject, tableOffset;
    std::optional<std::uint8_t> offsetSize;

    /** Appends one object given as its raw bytes (marker first) and returns its index. */
    std::size_t raw (Bytes object)
    {
        objects.push_back (std::move (object));
        return objects.size() - 1;
    }

    std::size_t boolean (bool value) { return raw ({ static_cast<std::uint8_t> (value ? 0x09 : 0x08) }); }

    /** An integer of 1 << widthPower bytes. */
    std::size_t integer (std::uint64_t value, int widthPower = 3)
    {
        Bytes object { static_cast<std::uint8_t> (0x10 | widthPower) };
        putBe (object, value, std::size_t { 1 } << widthPower);
        return raw (std::move (object));
    }

    std::size_t real (double value)
    {
        std::uint64_t bits = 0;
        std::memcpy (&bits, &value, sizeof bits);
        Bytes object { 0x23 };
        putBe (object, bits, 8);
        return raw (std::move (object));
    }

    std::size_t single (float value)
    {
        std::uint32_t bits = 0;
        std::memcpy (&bits, &value, sizeof bits);
        Bytes object { 0x22 };
        putBe (object, bits, 4);
        return raw (std::move (object));
    }

    std::size_t ascii (const std::string& text)
    {
        auto object = sized (0x5, text.size());
        object.insert (object.end(), text.begin(), text.end());
        return raw (std::move (object));
    }

    std::size_t utf16 (const std::vector<std::uint16_t>& units)
    {
        auto object = sized (0x6, units.size());
        for (const auto unit : units)
            putBe (object, unit, 2);
        return raw (std::move (object));
    }

    std::size_t data (const Bytes& content)
    {
        auto object = sized (0x4, content.size());
        object.insert (object.end(), content.begin(), content.end());
        return raw (std::move (object));
    }

    std::size_t array (const std::vector<std::size_t>& items) { return raw (arrayObject (items)); }

    /** Reserves an index now so that containers can refer to it before it is filled. */
    std::size_t placeholder() { return raw ({ 0x08 }); }
    void fill (std::size_t index, Bytes object) { objects[index] = std::move (object); }

    Bytes arrayObject (const std::vector<std::size_t>& items)
    {
        auto object = sized (0xA, items.size());
        for (const auto item : items)
            putBe (object, item, refSize);
        return object;
    }

    Bytes dictionaryObject (const std::vector<std::pair<std::size_t, std::size_t>>& entries)
    {
        auto object = sized (0xD, entries.size());
        for (const auto& entry : entries)
            putBe (object, entry.first, refSize);
        for (const auto& entry : entries)
            putBe (object, entry.second, refSize);
        return object;
    }

    std::size_t dictionary (const std::vector<std::pair<std::size_t, std::size_t>>& entries)
    {
        return raw (dictionaryObject (entries));
    }

    /** The whole file with `top` as its root. */
    Bytes build (std::size_t top) const
    {
        Bytes file { 'b', 'p', 'l', 'i', 's', 't', '0', '0' };
        std::vector<std::uint64_t> offsets;
        for (const auto& object : objects)
        {
            offsets.push_back (file.size());
            file.insert (file.end(), object.begin(), object.end());
        }
        const auto table = file.size();
        std::size_t width = 1;
        while (width < 8 && (file.size() >> (8 * width)) != 0)
            ++width;
        for (const auto offset : offsets)
            putBe (file, offset, width);
        file.insert (file.end(), 6, 0);
        file.push_back (offsetSize.value_or (static_cast<std::uint8_t> (width)));
        file.push_back (static_cast<std::uint8_t> (refSize));
        putBe (file, objectCount.value_or (objects.size()), 8);
        putBe (file, topObject.value_or (top), 8);
        putBe (file, tableOffset.value_or (table), 8);
        return file;
    }

    static void putBe (Bytes& out, std::uint64_t value, std::size_t width)
    {
        for (std::size_t i = width; i-- > 0;)
            out.push_back (static_cast<std::uint8_t> (value >> (8 * i)));
    }

private:
    std::vector<Bytes> objects;

    /** A marker with its count, in the low nibble or as a following integer object. */
    static Bytes sized (std::uint8_t kind, std::size_t count)
    {
        if (count < 15)
            return { static_cast<std::uint8_t> ((kind << 4) | count) };
        Bytes object { static_cast<std::uint8_t> ((kind << 4) | 0x0f), 0x12 };
        putBe (object, count, 4);
        return object;
    }
};
} // namespace tonvik::test
