#include "Core/Formats/Bitwig/BitwigReader.h"

#include "Core/Bytes/BigEndian.h"
#include "Core/Bytes/HexDigit.h"
#include "Core/Bytes/Utf8Sequence.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>

namespace tonvik::bitwig
{
namespace
{
// Bytes per field and per object of streams as projects write them, rounded down: a field id
// with a small number or object takes from 6 to 13 bytes, an object's class id and end 8 more.
constexpr std::uint64_t usualFieldBytes = 8;
constexpr std::uint64_t usualObjectBytes = 40;

// Beyond a stream of this size the tables grow as they fill, so that a huge file of few fields
// cannot claim gigabytes up front.
constexpr std::uint64_t reserveForStreamBytes = 64 << 20;
} // namespace

std::string hexPosition (std::uint64_t position)
{
    char digits[16];
    const auto end = std::to_chars (digits, digits + sizeof (digits), position, 16).ptr;
    return "0x" + std::string (digits, end);
}

/** One reading of one file. After the first error every read yields zero without moving, so
    every loop of the reader ends and the first error stays the one reported. */
class Parser
{
public:
    Parser (const std::uint8_t* data, std::size_t size) noexcept : bytes (data), length (size), limit (size) {}

    BwReadResult read()
    {
        BwReadResult result;

        if (! readHeader())
        {
            result.error = error;
            return result;
        }

        result.dataEnd = dataEnd == 0 ? length : dataEnd;

        // The tables are most of a read's cost. Reserving what a stream of this size usually
        // holds spares the copies and fresh pages of growing them; reserved pages that stay
        // unused are never touched.
        const auto streamBytes = std::min ((result.dataEnd > objectsStart ? result.dataEnd : length) - objectsStart,
                                           reserveForStreamBytes);
        document.fields.reserve (static_cast<std::size_t> (streamBytes / usualFieldBytes));
        document.objects.reserve (static_cast<std::size_t> (streamBytes / usualObjectBytes));

        document.objects.push_back ({});
        position = objectsStart;
        const auto root = readObject (0);
        result.objectEnd = position;

        if (failed)
        {
            result.error = error;
            return result;
        }

        if (root == 0)
        {
            result.error = "kein Wurzelobjekt";
            return result;
        }

        document.root = root;
        readMeta (metaStart);

        if (unresolvedNames)
            dropNamesOfMissingObjects();

        result.document = std::move (document);
        return result;
    }

private:
    const std::uint8_t* bytes;
    std::uint64_t length;
    std::uint64_t position = 0;

    // The end of what may be read: the file's length, or after the first error where it stood,
    // so that one comparison both keeps reads inside the file and stops them after an error.
    std::uint64_t limit = 0;
    bool failed = false;
    std::string error;
    BwDocument document;
    std::uint64_t metaStart = 0;
    std::uint64_t objectsStart = 0;
    std::uint64_t dataEnd = 0;

    // Whether a named object's id named no object yet when it was read: it may name one read
    // later, and only then must every field be looked at once the stream is read.
    bool unresolvedNames = false;

    // Fields and list entries of the values still being read, innermost last: what nested
    // values add in between would otherwise split an object's run in the shared tables.
    decltype (BwDocument::fields) pendingFields;
    std::vector<std::int32_t> pendingIds;
    std::vector<BwMapEntry> pendingEntries;

    [[gnu::noinline]] void fail (std::string_view text)
    {
        if (failed)
            return;

        failed = true;
        limit = position;
        error = std::string (text) + " bei " + hexPosition (position);
    }

    bool need (std::uint64_t count)
    {
        if (count > limit - position)
        {
            fail ("Datei endet mitten in einem Wert");
            return false;
        }

        return true;
    }

    std::uint8_t u8()
    {
        return need (1) ? bytes[position++] : 0;
    }

    std::uint16_t u16()
    {
        if (! need (2))
            return 0;

        position += 2;
        return readBe16 (bytes + position - 2);
    }

    std::uint32_t u32()
    {
        if (! need (4))
            return 0;

        position += 4;
        return readBe32 (bytes + position - 4);
    }

    std::uint64_t u64()
    {
        if (! need (8))
            return 0;

        position += 8;
        return readBe64 (bytes + position - 8);
    }

    std::int32_t i32() { return static_cast<std::int32_t> (u32()); }
    float f32() { return std::bit_cast<float> (u32()); }
    double f64() { return std::bit_cast<double> (u64()); }

    bool readHeader()
    {
        if (length < 40 || std::memcmp (bytes, "BtWg", 4) != 0)
        {
            fail ("keine BtWg-Datei");
            return false;
        }

        std::uint64_t numbers[5] {};
        const int digits[5] { 4, 4, 4, 8, 16 };
        std::uint64_t start = 4;

        for (int n = 0; n < 5; ++n)
        {
            for (int i = 0; i < digits[n]; ++i)
            {
                const auto digit = hexDigitValue (static_cast<char> (bytes[start + static_cast<std::uint64_t> (i)]));

                if (digit < 0)
                {
                    position = start;
                    fail ("Kopf enthaelt keine Hexziffer");
                    return false;
                }

                numbers[n] = numbers[n] * 16 + static_cast<std::uint64_t> (digit);
            }

            start += static_cast<std::uint64_t> (digits[n]);
        }

        position = 40;
        const auto version = static_cast<std::int32_t> (numbers[0]);
        const auto stringMode = static_cast<std::int32_t> (numbers[1]);
        objectsStart = numbers[3];
        dataEnd = numbers[4];

        if (version != 1 && version != 3)
            fail ("Formatversion " + std::to_string (version) + " ist unbekannt");
        else if (stringMode != 0 && stringMode != 2)
            fail ("Zeichenkettenmodus " + std::to_string (stringMode) + " ist unbekannt");
        else if (objectsStart >= length || dataEnd > length)
            fail ("Kopf zeigt hinter das Dateiende");

        if (failed)
            return false;

        // What the two bytes after a version 3 header hold is not known; they are passed over.
        metaStart = version == 3 ? 42 : 40;
        document.formatVersion = version;
        document.stringMode = stringMode;
        document.headerExtra = static_cast<std::int32_t> (numbers[2]);
        return true;
    }

    static void appendLatin1 (std::string& text, const std::uint8_t* from, std::uint64_t count)
    {
        text.reserve (text.size() + count);

        for (std::uint64_t i = 0; i < count; ++i)
        {
            const auto b = from[i];

            if (b < 0x80)
            {
                text += static_cast<char> (b);
            }
            else
            {
                text += static_cast<char> (0xC0 | (b >> 6));
                text += static_cast<char> (0x80 | (b & 0x3F));
            }
        }
    }

    static void appendUtf16 (std::string& text, const std::uint8_t* from, std::uint64_t units)
    {
        for (std::uint64_t i = 0; i < units;)
        {
            std::uint32_t unit = readBe16 (from + 2 * i++);

            if (unit >= 0xD800 && unit <= 0xDBFF && i < units)
            {
                const std::uint32_t low = readBe16 (from + 2 * i);

                if (low >= 0xDC00 && low <= 0xDFFF)
                {
                    unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                    ++i;
                }
            }

            // A lone surrogate keeps its three-byte form, so that no unit of the file is lost.
            appendUtf8Sequence (text, unit);
        }
    }

    /** Where a string's characters lie: Latin-1 bytes, or UTF-16 units when `utf16`. */
    struct StringBytes
    {
        const std::uint8_t* start = nullptr;
        std::uint64_t count = 0;
        bool utf16 = false;
    };

    /** Steps over a string; after an error its characters are none. */
    StringBytes skipString()
    {
        if (document.stringMode == 0)
        {
            if (! need (1))
                return {};

            const auto* start = bytes + position;
            const auto* zero = static_cast<const std::uint8_t*> (std::memchr (start, 0, length - position));

            if (zero == nullptr)
            {
                need (length - position + 1);
                return {};
            }

            const auto count = static_cast<std::uint64_t> (zero - start);
            position += count + 1;
            return { start, count, false };
        }

        const auto announced = u32();
        const bool utf16 = (announced & 0x80000000u) != 0;
        const std::uint64_t count = announced & 0x7FFFFFFFu;

        if (! need (utf16 ? 2 * count : count))
            return {};

        const auto* start = bytes + position;
        position += utf16 ? 2 * count : count;
        return { start, count, utf16 };
    }

    std::string readString()
    {
        const auto found = skipString();
        std::string text;

        if (found.utf16)
            appendUtf16 (text, found.start, found.count);
        else
            appendLatin1 (text, found.start, found.count);

        return text;
    }

    /** The index in the document's strings of the next string, read onto their end. */
    std::uint32_t storeString()
    {
        const auto index = static_cast<std::uint32_t> (document.strings.size());
        document.strings.push_back (readString());
        return index;
    }

    [[gnu::noinline]] void failTooDeep() { fail ("Objektbaum tiefer als " + std::to_string (maxObjectDepth)); }

    [[gnu::noinline]] std::int32_t readReference()
    {
        const auto id = i32();

        if (failed)
            return 0;

        if (id <= 0 || static_cast<std::uint64_t> (id) >= document.objects.size())
        {
            fail ("Verweis auf Objekt " + std::to_string (id) + ", das es nicht gibt");
            return 0;
        }

        return id;
    }

    /** A field id, a type byte and the longest scalar payload, eight bytes. */
    static constexpr std::uint64_t longestScalarField = 13;

    struct Scalar
    {
        BwValue value;
        std::uint64_t size = 0; ///< bytes of payload; 0 when the type is not a scalar
    };

    /** valueOfType's reading of a scalar type whose payload is known to lie at `at`. */
    static Scalar scalarAt (std::uint8_t type, const std::uint8_t* at) noexcept
    {
        switch (type)
        {
            case 1: return { BwValue::ofInteger (BwKind::integer, at[0]), 1 };
            case 2: return { BwValue::ofInteger (BwKind::integer, readBe16 (at)), 2 };
            case 3: return { BwValue::ofInteger (BwKind::integer, static_cast<std::int32_t> (readBe32 (at))), 4 };
            case 4: return { BwValue::ofInteger (BwKind::integer, static_cast<std::int64_t> (readBe64 (at))), 8 };
            case 5: return { BwValue::ofInteger (BwKind::boolean, at[0] != 0 ? 1 : 0), 1 };
            case 6: return { BwValue::ofNumber (std::bit_cast<float> (readBe32 (at))), 4 };
            case 7: return { BwValue::ofNumber (std::bit_cast<double> (readBe64 (at))), 8 };
            default: return {};
        }
    }

    /** True for the value types whose payload may hold objects. */
    static bool mayHoldObjects (std::uint8_t type) noexcept
    {
        return type == 9 || type == 18 || type == 20 || type == 26;
    }

    std::int32_t readObject (int depth)
    {
        const auto classId = i32();

        if (failed)
            return 0;

        if (classId == 3)
            return 0;

        if (classId == 1)
            return readReference();

        if (depth > maxObjectDepth)
        {
            failTooDeep();
            return 0;
        }

        const auto id = static_cast<std::int32_t> (document.objects.size());
        document.objects.push_back ({ classId, 0, 0 });

        // Most fields are one scalar; with room for the longest, none of its reads can run out,
        // so a run of them is taken without the checks of each read. Such fields go straight
        // to the end of the shared table.
        auto& fields = document.fields;
        const auto start = fields.size();
        const auto* const data = bytes;
        const auto end = limit;
        auto at = position;

        while (end - at >= longestScalarField)
        {
            const auto fieldId = static_cast<std::int32_t> (readBe32 (data + at));

            if (fieldId == 0)
            {
                position = at + 4;
                // The run added no objects: this one is still the last.
                auto& object = *(document.objects.end() - 1);
                object.firstField = static_cast<std::uint32_t> (start);
                object.fieldCount = static_cast<std::uint32_t> (fields.size() - start);
                return id;
            }

            const auto scalar = scalarAt (data[at + 4], data + at + 5);

            if (scalar.size == 0)
                break;

            at += 5 + scalar.size;
            fields.push_back ({ fieldId, scalar.value });
        }

        position = at;
        readOtherFields (id, start, depth);
        return id;
    }

    /** The fields of object `id` from the first that the scalar run of readObject left, its
        fields so far being the end of the shared table from `start`. */
    [[gnu::noinline]] void readOtherFields (std::int32_t id, std::size_t start, int depth)
    {
        // Most objects hold no objects; their fields go straight to the end of the shared table.
        // Only once a value that may nest objects comes do this object's fields wait aside.
        auto& fields = document.fields;
        const auto mark = pendingFields.size();
        bool direct = true;

        for (;;)
        {
            std::int32_t fieldId = 0;
            std::uint8_t type = 0;

            if (limit - position >= longestScalarField)
            {
                const auto* at = bytes + position;
                fieldId = static_cast<std::int32_t> (readBe32 (at));

                if (fieldId == 0)
                {
                    position += 4;
                    break;
                }

                type = at[4];

                if (const auto scalar = scalarAt (type, at + 5); scalar.size != 0)
                {
                    position += 5 + scalar.size;
                    (direct ? fields : pendingFields).push_back ({ fieldId, scalar.value });
                    continue;
                }

                position += 5;
            }
            else
            {
                fieldId = i32();

                if (fieldId == 0)
                    break;

                type = u8();

                if (failed)
                    break;
            }

            if (direct && mayHoldObjects (type))
            {
                pendingFields.insert (pendingFields.end(), fields.begin() + static_cast<std::ptrdiff_t> (start), fields.end());
                fields.resize (start);
                direct = false;
            }

            const auto value = valueOfType (type, depth + 1);
            (direct ? fields : pendingFields).push_back ({ fieldId, value });
        }

        if (failed)
        {
            if (direct)
                fields.resize (start);
        }
        else
        {
            auto& object = document.objects[static_cast<std::size_t> (id)];

            if (direct)
            {
                object.firstField = static_cast<std::uint32_t> (start);
                object.fieldCount = static_cast<std::uint32_t> (fields.size() - start);
            }
            else
            {
                object.firstField = static_cast<std::uint32_t> (fields.size());
                object.fieldCount = static_cast<std::uint32_t> (pendingFields.size() - mark);
                fields.insert (fields.end(), pendingFields.begin() + static_cast<std::ptrdiff_t> (mark), pendingFields.end());
            }
        }

        pendingFields.resize (mark);
    }

    /** The count before a list; false, with the error recorded, when it is negative or the
        list's smallest size is not left in the file. */
    bool readCount (std::uint32_t& count, std::uint64_t minimumItemSize, std::string_view negativeError)
    {
        const auto n = i32();

        if (failed)
            return false;

        if (n < 0)
        {
            fail (negativeError);
            return false;
        }

        count = static_cast<std::uint32_t> (n);
        return need (count * minimumItemSize);
    }

    /** A value whose run of `count` entries begins at the end of the table. */
    template <typename Table>
    static BwValue runAtEnd (BwKind kind, const Table& table, std::uint32_t count) noexcept
    {
        return BwValue::ofRun (kind, static_cast<std::uint32_t> (table.size()), count);
    }

    BwValue readFloats (std::uint32_t count)
    {
        const auto value = runAtEnd (BwKind::numberList, document.numbers, count);

        for (std::uint32_t i = 0; i < count; ++i)
            document.numbers.push_back (f32());

        return value;
    }

    std::string identifierText()
    {
        static constexpr char hex[] = "0123456789abcdef";
        std::string text;
        text.reserve (36);

        for (int i = 0; i < 16; ++i)
        {
            if (i == 4 || i == 6 || i == 8 || i == 10)
                text += '-';

            const auto b = bytes[position++];
            text += hex[b >> 4];
            text += hex[b & 15];
        }

        return text;
    }

    BwValue readValue (int depth)
    {
        const auto type = u8();
        return failed ? BwValue {} : valueOfType (type, depth);
    }

    /** The value after its type byte. Inlined where fields are stored, so that the scalars most
        fields hold go straight into their table instead of through a returned value on the stack. */
    [[gnu::always_inline]] BwValue valueOfType (std::uint8_t type, int depth)
    {
        switch (type)
        {
            case 1: return BwValue::ofInteger (BwKind::integer, u8());
            case 2: return BwValue::ofInteger (BwKind::integer, u16());
            case 3: return BwValue::ofInteger (BwKind::integer, i32());
            case 4: return BwValue::ofInteger (BwKind::integer, static_cast<std::int64_t> (u64()));
            case 5: return BwValue::ofInteger (BwKind::boolean, u8() != 0 ? 1 : 0);
            case 6: return BwValue::ofNumber (f32());
            case 7: return BwValue::ofNumber (f64());
            case 10: return {};
            default: return readLargerValue (type, depth);
        }
    }

    /** A value of a type that holds more than one number, or that nests objects. */
    [[gnu::noinline]] BwValue readLargerValue (std::uint8_t type, int depth)
    {
        std::uint32_t count = 0;

        switch (type)
        {
            case 8: return BwValue::ofRun (BwKind::text, storeString(), 1);
            case 9: return BwValue::ofInteger (BwKind::object, readObject (depth));
            case 11: return BwValue::ofInteger (BwKind::object, readReference());
            case 13:
                if (readCount (count, 1, "Bytefeld mit unmoeglicher Laenge"))
                {
                    const auto value = runAtEnd (BwKind::bytes, document.bytes, count);
                    document.bytes.insert (document.bytes.end(), bytes + position, bytes + position + count);
                    position += count;
                    return value;
                }
                return {};
            case 15:
                if (readCount (count, 4, "Zahlenfeld mit unmoeglicher Anzahl"))
                {
                    const auto value = runAtEnd (BwKind::integerList, document.integers, count);

                    for (std::uint32_t i = 0; i < count; ++i)
                        document.integers.push_back (i32());

                    return value;
                }
                return {};
            case 18:
            {
                const auto mark = pendingIds.size();

                for (auto id = readObject (depth + 1); id != 0; id = readObject (depth + 1))
                    pendingIds.push_back (id);

                const auto value = runAtEnd (BwKind::objectList, document.objectIds, static_cast<std::uint32_t> (pendingIds.size() - mark));
                document.objectIds.insert (document.objectIds.end(), pendingIds.begin() + static_cast<std::ptrdiff_t> (mark),
                                           pendingIds.end());
                pendingIds.resize (mark);
                return value;
            }
            case 20: return readMap (depth);
            case 21:
                if (need (16))
                {
                    const auto value = runAtEnd (BwKind::text, document.strings, 1);
                    document.strings.push_back (identifierText());
                    return value;
                }
                return {};
            case 22: return need (16) ? readFloats (4) : BwValue {};
            case 23: return readCount (count, 4, "Gleitkommafeld mit unmoeglicher Anzahl") ? readFloats (count) : BwValue {};
            case 24:
                if (readCount (count, 8, "Gleitkommafeld mit unmoeglicher Anzahl"))
                {
                    const auto value = runAtEnd (BwKind::numberList, document.numbers, count);

                    for (std::uint32_t i = 0; i < count; ++i)
                        document.numbers.push_back (f64());

                    return value;
                }
                return {};
            case 25:
                if (readCount (count, 1, "Textfeld mit unmoeglicher Anzahl"))
                {
                    const auto value = runAtEnd (BwKind::textList, document.strings, count);

                    for (std::uint32_t i = 0; i < count && ! failed; ++i)
                        document.strings.push_back (readString());

                    return value;
                }
                return {};
            case 26:
            {
                std::int32_t id = 0;

                if (need (4) && readBe32 (bytes + position) == 1)
                {
                    // Checked once the whole stream is read: the id may name an object that comes later.
                    position += 4;
                    id = i32();
                    unresolvedNames = unresolvedNames || document.object (id) == nullptr;
                }
                else
                {
                    id = readObject (depth + 1);
                }

                skipString();
                return BwValue::ofInteger (BwKind::namedObject, id);
            }
            default:
                --position;
                fail ("unbekannter Feldtyp " + std::to_string (type));
                return {};
        }
    }

    BwValue readMap (int depth)
    {
        const auto mark = pendingEntries.size();

        for (auto marker = u8(); marker != 0; marker = u8())
        {
            if (marker != 1)
            {
                fail ("unbekannter Kartentyp " + std::to_string (marker));
                break;
            }

            const auto key = storeString();
            pendingEntries.push_back ({ key, readObject (depth + 1) });
        }

        const auto value = runAtEnd (BwKind::map, document.mapEntries, static_cast<std::uint32_t> (pendingEntries.size() - mark));
        document.mapEntries.insert (document.mapEntries.end(), pendingEntries.begin() + static_cast<std::ptrdiff_t> (mark),
                                    pendingEntries.end());
        pendingEntries.resize (mark);
        return value;
    }

    void readMeta (std::uint64_t start)
    {
        if (start >= length)
            return;

        position = start;

        if (i32() == 4 && readString() == "meta")
        {
            for (auto marker = i32(); marker != 0; marker = i32())
            {
                if (marker != 1)
                {
                    fail ("unerwartete Marke im Angabenblock");
                    break;
                }

                auto key = readString();
                const auto value = readValue (0);

                if (failed)
                    break;

                document.meta.emplace_back (std::move (key), value);
            }
        }

        // A damaged meta block costs only its own later entries, never the project.
        failed = false;
        limit = length;
        error.clear();
    }

    void dropNamesOfMissingObjects()
    {
        const auto clear = [this] (BwValue& value)
        {
            if (value.kind == BwKind::namedObject && document.object (value.integer()) == nullptr)
                value = BwValue::ofInteger (BwKind::namedObject, 0);
        };

        for (auto& field : document.fields)
            clear (field.value);

        for (auto& entry : document.meta)
            clear (entry.second);
    }
};
} // namespace tonvik::bitwig

namespace tonvik
{
BwReadResult readBitwig (const std::uint8_t* bytes, std::size_t length)
{
    if (bytes == nullptr)
        length = 0;

    return bitwig::Parser (bytes, length).read();
}
} // namespace tonvik
