/*
 * Parses a binary property list from memory into a tree of PlistObject values. readBinaryPlist
 * checks size and signature, then Reader takes the table layout from the trailer at the end and
 * descends recursively from the top object. Each step turns an object index into an offset through
 * the table, reads the marker there and checks that the payload ends before the table. Errors
 * travel upwards as text, with an empty string for success. Limits on depth, object count and
 * content size are shared by the whole descent, because a small file can refer to the same object
 * many times.
 */
#include "Core/BinaryPlist.h"

#include "Core/BigEndian.h"
#include "Core/Utf8Sequence.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

namespace tonvik
{
PlistObject::PlistObject() noexcept = default;

const PlistObject* PlistObject::find (const std::string& key) const noexcept
{
    // A linear search in stored order, so the first of several equal keys wins. The pointer refers
    // into `entries` and lasts only as long as they stay unchanged.
    for (const auto& [name, value] : entries)
        if (name == key)
            return &value;
    return nullptr;
}

namespace
{
constexpr std::size_t trailerBytes = 32;
constexpr std::size_t headerBytes = 8;

const std::string invalidOffsetTable = "property list: invalid offset table";

/** Width-n big-endian unsigned number, n from 1 to 8. */
std::uint64_t readBeN (const std::uint8_t* p, std::size_t n)
{
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < n; ++i)
        value = (value << 8) | p[i];
    return value;
}

/*  Layout of a "bplist00" file, numbers big-endian:
      0          "bplist00"
      8          objects, each a marker byte (kind in the high nibble, size or count in the low
                 one; 15 means an integer object follows with the real count) and its payload
      T          offset table: numObjects offsets of offsetSize bytes each
      size - 32  trailer: 6 unused, offsetSize, refSize, numObjects (8), topObject (8), T (8)
    Arrays hold count references of refSize bytes; dictionaries count key references, then
    count value references. A reference is an index into the offset table. */
class Reader
{
public:
    Reader (const std::uint8_t* data, std::size_t length) : bytes (data), size (length) {}

    // Must run first, since it sets the layout fields the other methods use. It reads the trailer
    // at size - 32 without a check of its own, so the caller has to rule out shorter input.
    std::string read (PlistObject& root)
    {
        const auto* trailer = bytes + size - trailerBytes;
        offsetSize = trailer[6];
        refSize = trailer[7];
        objectCount = readBe64 (trailer + 8);
        const auto top = readBe64 (trailer + 16);
        tableOffset = readBe64 (trailer + 24);

        if (offsetSize < 1 || offsetSize > 8 || refSize < 1 || refSize > 8 || objectCount == 0 || top >= objectCount)
            return "property list: invalid trailer";
        // The second test keeps the subtraction in the third from wrapping. Dividing the room by
        // the entry size avoids an overflow in objectCount * offsetSize: with 18 bytes of room and
        // 2-byte offsets, at most 9 objects fit.
        if (tableOffset < headerBytes + 1 || tableOffset > size - trailerBytes
            || (size - trailerBytes - tableOffset) / offsetSize < objectCount)
            return invalidOffsetTable;

        // Room for some sharing of objects, but not for unbounded expansion: 5 objects allow 26
        // reads, unless the fixed maximum is lower.
        budget = std::min (objectCount * 2 + 16, maxBinaryPlistObjects);
        open.assign (static_cast<std::size_t> (objectCount), false);
        return readObject (top, 0, root);
    }

private:
    const std::uint8_t* bytes;
    std::size_t size;
    std::size_t offsetSize = 0, refSize = 0;
    std::uint64_t objectCount = 0, tableOffset = 0;
    // Object reads still permitted. An object is charged again for every reference that leads to
    // it; dictionary keys are not charged here.
    std::uint64_t budget = 0;
    // Total charged so far for strings, keys and data; takeContent keeps it within the limit.
    std::size_t contentBytes = 0;
    // One flag per object index, set while that container is being read, so that a reference back
    // to it is noticed.
    std::vector<bool> open;

    /** The object's offset through the table; checks both the entry and where it points. */
    std::string offsetOf (std::uint64_t index, std::uint64_t& offset) const
    {
        // Tested by division first, because references can be 8 bytes wide and index * offsetSize
        // could otherwise wrap.
        if (index > (size - tableOffset) / offsetSize)
            return invalidOffsetTable;
        const auto entry = tableOffset + index * offsetSize;
        if (entry + offsetSize > size)
            return invalidOffsetTable;
        offset = readBeN (bytes + entry, offsetSize);
        // From here on the marker byte at `offset` can be read without another check, as it lies
        // behind the signature and before the table.
        if (offset < headerBytes || offset >= tableOffset)
            return invalidOffsetTable;
        return {};
    }

    /** The count of a sized object and where its payload starts. */
    std::string countOf (std::uint64_t offset, std::uint64_t& count, std::uint64_t& payload) const
    {
        // A marker 0x53 gives count 3 with the payload at offset + 1. The bytes 5F 10 14 give a
        // 1-byte count of 20 with the payload at offset + 3. On success the payload never starts
        // beyond tableOffset, so callers can subtract it without wrapping.
        const auto low = bytes[offset] & 0x0f;
        payload = offset + 1;
        if (low != 15)
        {
            count = low;
            return {};
        }
        if (payload >= tableOffset || (bytes[payload] & 0xf0) != 0x10 || (bytes[payload] & 0x0f) > 3)
            return "property list: invalid count";
        const std::uint64_t width = std::uint64_t { 1 } << (bytes[payload] & 0x0f);
        if (payload + 1 + width > tableOffset)
            return "property list: invalid count";
        count = readBeN (bytes + payload + 1, static_cast<std::size_t> (width));
        // An 8-byte count is signed: a negative one is as good as too large.
        if (count > size)
            return "property list: invalid count";
        payload += 1 + width;
        return {};
    }

    std::string takeContent (std::uint64_t amount)
    {
        // Compared with what is left instead of adding first, so a large amount cannot overflow
        // the sum.
        if (amount > maxBinaryPlistContentBytes - contentBytes)
            return "property list: too large";
        contentBytes += static_cast<std::size_t> (amount);
        return {};
    }

    /** Strings must stay printable in an XML property list: no control characters but tab,
        line feed and carriage return, no unpaired surrogates, no U+FFFE or U+FFFF. */
    static bool allowedCodePoint (std::uint32_t c)
    {
        if (c < 32)
            return c == '\t' || c == '\n' || c == '\r';
        return ! (c >= 0xD800 && c <= 0xDFFF) && c != 0xFFFE && c != 0xFFFF;
    }

    // Callers pass only kinds 5 (ASCII) and 6 (UTF-16, big-endian); whatever is not 5 is treated
    // as UTF-16.
    std::string readString (std::uint64_t offset, std::string& text)
    {
        const auto kind = bytes[offset] >> 4;
        std::uint64_t count = 0, payload = 0;
        if (auto error = countOf (offset, count, payload); ! error.empty())
            return error;

        if (kind == 0x5)
        {
            // The bounds and the shared limit are checked before the copy, so a false count
            // allocates nothing.
            if (count > tableOffset - payload)
                return "property list: string outside the object area";
            if (auto error = takeContent (count); ! error.empty())
                return error;
            text.assign (reinterpret_cast<const char*> (bytes + payload), static_cast<std::size_t> (count));
            for (const auto c : text)
                if (static_cast<unsigned char> (c) >= 128 || ! allowedCodePoint (static_cast<unsigned char> (c)))
                    return "property list: invalid string";
            return {};
        }

        // The count is in 2-byte units here, hence half the room.
        if (count > (tableOffset - payload) / 2)
            return "property list: string outside the object area";
        // Each UTF-16 unit becomes at most three UTF-8 bytes.
        if (auto error = takeContent (count * 3); ! error.empty())
            return error;
        text.clear();
        const auto* units = bytes + payload;
        for (std::uint64_t i = 0; i < count; ++i)
        {
            std::uint32_t c = readBe16 (units + 2 * i);
            // A high surrogate must be followed by a low one. D83D DE00 becomes 0x10000 + 0xF400 +
            // 0x200 = 0x1F600, and the extra step of `i` skips the second unit. A low surrogate on
            // its own passes this branch and is refused by allowedCodePoint.
            if (c >= 0xD800 && c <= 0xDBFF)
            {
                if (i + 1 >= count)
                    return "property list: invalid string";
                const std::uint32_t low = readBe16 (units + 2 * (i + 1));
                if (low < 0xDC00 || low > 0xDFFF)
                    return "property list: invalid string";
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
            if (! allowedCodePoint (c))
                return "property list: invalid string";
            appendUtf8Sequence (text, c);
        }
        return {};
    }

    // Checks the kind before calling readString, which would take another object's payload for
    // UTF-16.
    std::string readKey (std::uint64_t index, std::string& key)
    {
        std::uint64_t offset = 0;
        if (auto error = offsetOf (index, offset); ! error.empty())
            return error;
        const auto kind = bytes[offset] >> 4;
        if (kind != 0x5 && kind != 0x6)
            return "property list: dictionary key is not a string";
        return readString (offset, key);
    }

    // Reads one object and, through readContainer, everything below it. `object` may be partly
    // filled on an error, so callers keep it only when the returned text is empty.
    std::string readObject (std::uint64_t index, int depth, PlistObject& object)
    {
        if (depth > maxBinaryPlistDepth)
            return "property list: nested too deeply";
        std::uint64_t offset = 0;
        if (auto error = offsetOf (index, offset); ! error.empty())
            return error;
        if (budget == 0)
            return "property list: too many objects";
        --budget;

        const auto marker = bytes[offset];
        const auto kind = marker >> 4;
        const auto low = marker & 0x0f;

        if (marker == 0x08 || marker == 0x09)
        {
            object.kind = PlistObject::Kind::boolean;
            object.boolean = marker == 0x09;
            return {};
        }

        // The low nibble is the power of two of the width, so 0x12 means 4 bytes.
        if (kind == 0x1 && low <= 3)
        {
            const std::size_t width = std::size_t { 1 } << low;
            if (offset + 1 + width > tableOffset)
                return "property list: number outside the object area";
            object.kind = PlistObject::Kind::integer;
            // Shorter numbers are zero-extended: a single byte FF is 255, while eight bytes FF are
            // -1. Only the 8-byte form can be negative.
            object.integer = static_cast<std::int64_t> (readBeN (bytes + offset + 1, width));
            return {};
        }

        if (marker == 0x22 || marker == 0x23)
        {
            const std::size_t width = marker == 0x22 ? 4 : 8;
            if (offset + 1 + width > tableOffset)
                return "property list: number outside the object area";
            double value = 0.0;
            if (width == 4)
            {
                // The bytes are assembled into an integer first and its bit pattern is then
                // copied, which gives the right value on any byte order.
                const auto raw = readBe32 (bytes + offset + 1);
                float single = 0.0f;
                std::memcpy (&single, &raw, sizeof single);
                value = single;
            }
            else
            {
                const auto raw = readBe64 (bytes + offset + 1);
                std::memcpy (&value, &raw, sizeof value);
            }
            if (! std::isfinite (value))
                return "property list: real is not finite";
            object.kind = PlistObject::Kind::real;
            object.real = value;
            return {};
        }

        if (kind == 0x4)
        {
            std::uint64_t count = 0, payload = 0;
            if (auto error = countOf (offset, count, payload); ! error.empty())
                return error;
            if (count > tableOffset - payload)
                return "property list: data outside the object area";
            // A limit for a single data object, in addition to the total that takeContent guards.
            if (count > maxBinaryPlistDataBytes)
                return "property list: data object too large";
            if (auto error = takeContent (count); ! error.empty())
                return error;
            object.kind = PlistObject::Kind::data;
            object.bytes.assign (reinterpret_cast<const char*> (bytes + payload), static_cast<std::size_t> (count));
            return {};
        }

        if (kind == 0x5 || kind == 0x6)
        {
            // Strings and data share the `bytes` member; `kind` tells them apart.
            object.kind = PlistObject::Kind::string;
            return readString (offset, object.bytes);
        }

        if (kind == 0xA || kind == 0xD)
            return readContainer (index, offset, depth, kind == 0xD, object);

        return "property list: unsupported object";
    }

    std::string readContainer (std::uint64_t index, std::uint64_t offset, int depth, bool dictionary, PlistObject& object)
    {
        std::uint64_t count = 0, payload = 0;
        if (auto error = countOf (offset, count, payload); ! error.empty())
            return error;
        const auto references = dictionary ? count * 2 : count;
        // The first test bounds the number of references, so the product with refSize (at most 8)
        // cannot overflow in the second.
        if (references > tableOffset || references * refSize > tableOffset - payload)
            return "property list: references outside the object area";
        // Only a container that is still being read counts as a cycle. The same array used twice
        // side by side is allowed and is simply read twice.
        if (index < open.size() && open[static_cast<std::size_t> (index)])
            return "property list: reference cycle";
        // An index without a flag gets open.size(), which means there is nothing to set or clear;
        // depth and budget still bound such reads.
        const auto mark = index < open.size() ? static_cast<std::size_t> (index) : open.size();
        if (mark < open.size())
            open[mark] = true;

        const auto reference = [&] (std::uint64_t i) { return readBeN (bytes + payload + i * refSize, refSize); };
        std::string error;
        if (dictionary)
        {
            object.kind = PlistObject::Kind::dictionary;
            // Reserves no more than the budget, since each value costs one unit and a claimed
            // count beyond that can never be fulfilled.
            object.entries.reserve (static_cast<std::size_t> (std::min<std::uint64_t> (count, budget)));
            for (std::uint64_t i = 0; i < count && error.empty(); ++i)
            {
                std::pair<std::string, PlistObject> entry;
                // With 2 entries, references 0 and 1 are the keys and 2 and 3 their values, so the
                // value of key i is at count + i.
                error = readKey (reference (i), entry.first);
                if (error.empty())
                    error = readObject (reference (count + i), depth + 1, entry.second);
                if (error.empty())
                    object.entries.push_back (std::move (entry));
            }
        }
        else
        {
            object.kind = PlistObject::Kind::array;
            object.items.reserve (static_cast<std::size_t> (std::min<std::uint64_t> (count, budget)));
            for (std::uint64_t i = 0; i < count && error.empty(); ++i)
            {
                PlistObject item;
                error = readObject (reference (i), depth + 1, item);
                if (error.empty())
                    object.items.push_back (std::move (item));
            }
        }

        // Reached after a failed child too, because the loops end on an error instead of
        // returning.
        if (mark < open.size())
            open[mark] = false;
        return error;
    }
};
} // namespace

BinaryPlistRead readBinaryPlist (const std::uint8_t* bytes, std::size_t size)
{
    BinaryPlistRead result;
    // The order matters: null and size are ruled out before the signature bytes are looked at.
    if (bytes == nullptr || size < minBinaryPlistBytes || size > maxBinaryPlistBytes
        || std::string_view (reinterpret_cast<const char*> (bytes), headerBytes) != "bplist00")
    {
        result.error = "property list not readable";
        return result;
    }

    PlistObject root;
    Reader reader (bytes, size);
    result.error = reader.read (root);
    // The tree is handed over only on success; what was built before an error is discarded.
    if (result.error.empty())
        result.root = std::move (root);
    return result;
}
} // namespace tonvik
