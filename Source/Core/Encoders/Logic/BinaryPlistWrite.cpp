/*
 * Serialises a property tree in two passes. The first counts the objects, because all references
 * share one width, which must be known before a container's record can be made. The second walks
 * the tree depth-first, giving each object and each dictionary key a number and a finished record.
 * The records are then joined behind the signature while their offsets are noted for the table,
 * and the trailer closes the file. Count and walk must agree on what is one object, or the
 * reference width and the trailer go wrong.
 */
#include "Core/Encoders/Logic/BinaryPlistWrite.h"

#include "Core/Bytes/Utf8Sequence.h"

#include <bit>
#include <string>

namespace tonvikExport
{
namespace
{
using Bytes = std::vector<std::uint8_t>;
using tonvik::PlistObject;

void appendBe (Bytes& out, std::uint64_t value, int width)
{
    for (int shift = (width - 1) * 8; shift >= 0; shift -= 8)
        out.push_back (static_cast<std::uint8_t> (value >> shift));
}

int widthFor (std::uint64_t largest)
{
    // Only powers of two come out, which the integer marker relies on; zero still takes one byte.
    return largest <= 0xFF ? 1 : largest <= 0xFFFF ? 2 : largest <= 0xFFFFFFFF ? 4 : 8;
}

void appendInteger (Bytes& out, std::int64_t value)
{
    // Shorter integers are read unsigned, so anything negative takes all eight bytes.
    const auto width = value < 0 ? 8 : widthFor (static_cast<std::uint64_t> (value));
    // The low nibble is the base-two logarithm of the width: 300 needs two bytes and becomes 11 01
    // 2C.
    out.push_back (static_cast<std::uint8_t> (0x10 | std::countr_zero (static_cast<unsigned> (width))));
    appendBe (out, static_cast<std::uint64_t> (value), width);
}

void appendHead (Bytes& out, std::uint8_t kind, std::size_t count)
{
    if (count < 15)
    {
        out.push_back (static_cast<std::uint8_t> (kind | count));
        return;
    }
    // The count follows as a whole integer object, marker included: 20 data bytes begin 4F 10 14.
    out.push_back (static_cast<std::uint8_t> (kind | 0x0F));
    appendInteger (out, static_cast<std::int64_t> (count));
}

void appendString (Bytes& out, const std::string& text)
{
    bool ascii = true;
    for (const auto c : text)
        ascii = ascii && static_cast<unsigned char> (c) < 0x80;
    if (ascii)
    {
        appendHead (out, 0x50, text.size());
        out.insert (out.end(), text.begin(), text.end());
        return;
    }

    // The count is in UTF-16 units, not bytes: a lone é is two UTF-8 bytes but is written 61 00
    // E9.
    const auto units = tonvik::utf16Units (text);
    appendHead (out, 0x60, units.size());
    for (const auto unit : units)
        appendBe (out, unit, 2);
}

std::size_t countObjects (const PlistObject& object)
{
    std::size_t count = 1;
    for (const auto& item : object.items)
        count += countObjects (item);
    // The extra one is the key, which gets a record of its own.
    for (const auto& entry : object.entries)
        count += 1 + countObjects (entry.second);
    return count;
}

struct Writer
{
    int refSize = 1;
    std::vector<Bytes> objects;

    std::size_t reserve()
    {
        objects.emplace_back();
        return objects.size() - 1;
    }

    std::size_t addKey (const std::string& key)
    {
        const auto index = reserve();
        appendString (objects[index], key);
        return index;
    }

    std::size_t add (const PlistObject& object)
    {
        // The number is taken before the children are visited, so the root is 0 and a parent comes
        // before its contents. The record is built apart and stored by index at the end, since the
        // recursion grows the list meanwhile.
        const auto index = reserve();
        Bytes record;
        switch (object.kind)
        {
            case PlistObject::Kind::boolean: record.push_back (object.boolean ? 0x09 : 0x08); break;
            case PlistObject::Kind::integer: appendInteger (record, object.integer); break;
            case PlistObject::Kind::real:
                record.push_back (0x23);
                appendBe (record, std::bit_cast<std::uint64_t> (object.real), 8);
                break;
            case PlistObject::Kind::data:
                appendHead (record, 0x40, object.bytes.size());
                record.insert (record.end(), object.bytes.begin(), object.bytes.end());
                break;
            case PlistObject::Kind::string: appendString (record, object.bytes); break;
            case PlistObject::Kind::array:
            {
                std::vector<std::size_t> refs;
                for (const auto& item : object.items)
                    refs.push_back (add (item));
                appendHead (record, 0xA0, refs.size());
                for (const auto ref : refs)
                    appendBe (record, ref, refSize);
                break;
            }
            case PlistObject::Kind::dictionary:
            {
                // As the root, {a: 1, b: 2} numbers its keys 1 and 3 and its values 2 and 4, so
                // the record is D2 01 03 02 04.
                std::vector<std::size_t> keys, values;
                for (const auto& [key, value] : object.entries)
                {
                    keys.push_back (addKey (key));
                    values.push_back (add (value));
                }
                appendHead (record, 0xD0, keys.size());
                for (const auto* refs : { &keys, &values })
                    for (const auto ref : *refs)
                        appendBe (record, ref, refSize);
                break;
            }
        }
        objects[index] = std::move (record);
        return index;
    }
};
} // namespace

std::vector<std::uint8_t> writeBinaryPlist (const tonvik::PlistObject& root)
{
    const auto count = countObjects (root);
    Writer writer;
    // The largest index decides, not the number of objects: 256 objects still fit one-byte
    // references. The root makes the count at least one, so the subtraction can't wrap.
    writer.refSize = widthFor (count - 1);
    writer.objects.reserve (count);
    writer.add (root);

    Bytes out { 'b', 'p', 'l', 'i', 's', 't', '0', '0' };
    std::vector<std::uint64_t> offsets;
    offsets.reserve (count);
    for (const auto& object : writer.objects)
    {
        offsets.push_back (out.size());
        out.insert (out.end(), object.begin(), object.end());
    }

    const auto tableStart = static_cast<std::uint64_t> (out.size());
    // Offsets only grow, so the last is the largest; the root guarantees that there is one.
    const auto offsetSize = widthFor (offsets.back());
    for (const auto offset : offsets)
        appendBe (out, offset, offsetSize);

    out.insert (out.end(), 6, 0);
    out.push_back (static_cast<std::uint8_t> (offsetSize));
    out.push_back (static_cast<std::uint8_t> (writer.refSize));
    appendBe (out, count, 8);
    appendBe (out, 0, 8);
    appendBe (out, tableStart, 8);
    return out;
}
} // namespace tonvikExport
