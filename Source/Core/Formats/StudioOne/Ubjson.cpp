/*
 * Decodes UBJSON, a binary form of JSON in which a one-byte marker precedes each value, either
 * into a whole tree or step by step. Both ways run on a Cursor that checks the remaining length
 * before it reads. A marker is consumed first and then handed to the function that reads what
 * follows it. Faults travel as a UbjsonFailure up to the entry points: readUbjson turns one into
 * an error text, and a UbjsonWalk step returns false and leaves its position where it was.
 */
#include "Core/Formats/StudioOne/Ubjson.h"

#include <bit>
#include <cstring>

namespace tonvik
{
namespace
{
/** The one error of a read; it unwinds the recursion and never leaves readUbjson. */
struct UbjsonFailure
{
    // The complete message, with the byte position already in it; readUbjson hands it out
    // unchanged.
    std::string text;
};

// Being marked as never returning lets the switch in readTypedValue end its refusing cases without
// a break.
[[noreturn]] void fail (const char* what, std::size_t position)
{
    throw UbjsonFailure { std::string ("Studio One: ") + what + " at byte " + std::to_string (position) };
}

// Borrows the bytes and keeps `position` at or below `length`; the check in `need` relies on that.
struct Cursor
{
    const std::uint8_t* bytes;
    std::size_t length;
    std::size_t position = 0;

    // Compares with the remaining bytes instead of adding to the position, so a huge length from
    // the input cannot wrap around. With length 10 and position 8, a request for 3 fails because
    // only 2 are left.
    void need (std::size_t n) const
    {
        if (n > length - position)
            fail ("length runs past the end", position);
    }

    std::uint8_t byte()
    {
        need (1);
        return bytes[position++];
    }

    // The most significant byte comes first: 01 2C gives 1 * 256 + 44 = 300. `n` may be at most 8,
    // or the upper bytes are shifted out.
    std::uint64_t bigEndian (std::size_t n)
    {
        need (n);
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < n; ++i)
            value = (value << 8) | bytes[position + i];
        position += n;
        return value;
    }
};

/** The integer behind the markers i, U, I, l and L; false for any other marker. */
bool readInteger (Cursor& cursor, std::uint8_t marker, std::int64_t& value)
{
    // The cast to the exact width restores the sign before widening: the byte FF is -1 after 'i'
    // but 255 after 'U'. An unknown marker consumes nothing, so the caller can go on to test it
    // for other types.
    switch (marker)
    {
        case 'i': value = static_cast<std::int8_t> (cursor.bigEndian (1)); return true;
        case 'U': value = static_cast<std::uint8_t> (cursor.bigEndian (1)); return true;
        case 'I': value = static_cast<std::int16_t> (cursor.bigEndian (2)); return true;
        case 'l': value = static_cast<std::int32_t> (cursor.bigEndian (4)); return true;
        case 'L': value = static_cast<std::int64_t> (cursor.bigEndian (8)); return true;
        default: return false;
    }
}

// Reads a length and that many bytes, the form shared by object keys and by strings after their
// 'S'. The result is a view into the input and lives only as long as those bytes.
std::string_view keyText (Cursor& cursor, std::uint8_t lengthMarker)
{
    const auto markerAt = cursor.position - 1;
    std::int64_t length = 0;
    if (! readInteger (cursor, lengthMarker, length))
        fail ("unexpected length type", markerAt);
    // Must come before the cast to unsigned, which would turn -1 into an enormous count. A length
    // of zero is valid and gives an empty text.
    if (length < 0)
        fail ("negative length", cursor.position);
    cursor.need (static_cast<std::uint64_t> (length));
    const std::string_view text (reinterpret_cast<const char*> (cursor.bytes + cursor.position), static_cast<std::size_t> (length));
    cursor.position += static_cast<std::size_t> (length);
    return text;
}

// Copies the text, so that a finished tree does not depend on the input bytes.
std::string readKey (Cursor& cursor, std::uint8_t lengthMarker)
{
    return std::string (keyText (cursor, lengthMarker));
}

// 'N' is a filler that carries no value. Input that ends within such a run fails in byte().
std::uint8_t markerAfterNoOps (Cursor& cursor)
{
    auto marker = cursor.byte();
    while (marker == 'N')
        marker = cursor.byte();
    return marker;
}

// Expects the marker to be consumed already, and `depth` to count the containers around this
// value. It calls itself for the contents of arrays and objects.
UbjsonValue readTypedValue (Cursor& cursor, std::uint8_t marker, int depth)
{
    using Kind = UbjsonValue::Kind;
    const auto markerAt = cursor.position - 1;
    UbjsonValue value;
    if (readInteger (cursor, marker, value.integer))
    {
        value.kind = Kind::integer;
        return value;
    }
    switch (marker)
    {
        case 'Z': value.kind = Kind::null; return value;
        case 'T': value.kind = Kind::trueValue; return value;
        case 'F': value.kind = Kind::falseValue; return value;
        case 'd':
            value.kind = Kind::number;
            // Reinterprets the bits as a float and then widens it: 3F 80 00 00 becomes 1.0.
            value.number = std::bit_cast<float> (static_cast<std::uint32_t> (cursor.bigEndian (4)));
            return value;
        case 'D':
            value.kind = Kind::number;
            value.number = std::bit_cast<double> (cursor.bigEndian (8));
            return value;
        case 'C':
            value.kind = Kind::character;
            value.text.assign (1, static_cast<char> (cursor.byte()));
            return value;
        case 'S':
            value.kind = Kind::string;
            value.text = readKey (cursor, cursor.byte());
            return value;
        case '[':
        case '{':
            // Bounds the recursion, and so the stack that nested input can use. If the limit were
            // 2, [[1]] would read, since the number at depth 2 is no container, but a third '['
            // would fail.
            if (depth >= maxUbjsonDepth)
                fail ("nesting too deep", cursor.position);
            break;
        case '#': fail ("type # not supported", markerAt);
        case '$': fail ("type $ not supported", markerAt);
        case 'H': fail ("type H not supported", markerAt);
        default: fail ("unknown type character", markerAt);
    }

    if (marker == '[')
    {
        value.kind = Kind::array;
        // No element count is stored, so the array runs until its closing marker; input that ends
        // earlier fails in byte().
        for (auto next = markerAfterNoOps (cursor); next != ']'; next = markerAfterNoOps (cursor))
            value.items.push_back (readTypedValue (cursor, next, depth + 1));
        return value;
    }
    value.kind = Kind::object;
    for (auto next = markerAfterNoOps (cursor); next != '}'; next = markerAfterNoOps (cursor))
    {
        // A key has no 'S' before it: `next` is already the marker of its length. Fillers may
        // stand before the key and between key and value. Repeated keys are all kept, in order.
        auto key = readKey (cursor, next);
        auto member = readTypedValue (cursor, markerAfterNoOps (cursor), depth + 1);
        value.members.push_back ({ std::move (key), std::move (member) });
    }
    return value;
}

/** Passes over the value after `marker`, refusing what readTypedValue refuses. */
void skipTypedValue (Cursor& cursor, std::uint8_t marker, int depth)
{
    // Integers are decoded and dropped, which moves the cursor past them by the same rules as a
    // real read.
    std::int64_t ignored = 0;
    if (readInteger (cursor, marker, ignored))
        return;
    switch (marker)
    {
        case 'Z':
        case 'T':
        case 'F': return;
        case 'd': cursor.need (4); cursor.position += 4; return;
        case 'D': cursor.need (8); cursor.position += 8; return;
        case 'C': cursor.byte(); return;
        // Uses the view and not readKey, so a skipped string costs no copy.
        case 'S': keyText (cursor, cursor.byte()); return;
        case '[':
        case '{':
            if (depth >= maxUbjsonDepth)
                fail ("nesting too deep", cursor.position);
            break;
        default:
            // Not a value: readTypedValue gives the fault's text.
            readTypedValue (cursor, marker, depth);
            return;
    }
    if (marker == '[')
    {
        for (auto next = markerAfterNoOps (cursor); next != ']'; next = markerAfterNoOps (cursor))
            skipTypedValue (cursor, next, depth + 1);
        return;
    }
    for (auto next = markerAfterNoOps (cursor); next != '}'; next = markerAfterNoOps (cursor))
    {
        keyText (cursor, next);
        skipTypedValue (cursor, markerAfterNoOps (cursor), depth + 1);
    }
}
} // namespace

// Searches from the front, so the first of several equal keys wins. A value that is no object
// gives null, which lets callers look up without testing the kind.
const UbjsonValue* UbjsonValue::find (std::string_view key) const noexcept
{
    if (kind != Kind::object)
        return nullptr;
    for (const auto& [name, value] : members)
        if (name == key)
            return &value;
    return nullptr;
}

// Integers beyond 2^53 may be rounded by the conversion. Text is not parsed, so the string "3"
// gives nothing.
std::optional<double> UbjsonValue::asNumber() const noexcept
{
    if (kind == Kind::integer)
        return static_cast<double> (integer);
    if (kind == Kind::number)
        return number;
    return std::nullopt;
}

// A null pointer counts as empty input, so the first step returns false and nothing is
// dereferenced.
UbjsonWalk::UbjsonWalk (const std::uint8_t* bytes_, std::size_t length_) noexcept
    : bytes (bytes_), length (bytes_ == nullptr ? 0 : length_)
{
}

// Each step runs on a copy of the position, kept only when the step succeeds.
bool UbjsonWalk::marker (std::uint8_t& next)
{
    Cursor cursor { bytes, length, position };
    try
    {
        next = markerAfterNoOps (cursor);
    }
    catch (const UbjsonFailure&)
    {
        return false;
    }
    position = cursor.position;
    return true;
}

// Call after marker() has returned the length marker. The text is a view into the walked bytes.
bool UbjsonWalk::key (std::uint8_t lengthMarker, std::string_view& text)
{
    Cursor cursor { bytes, length, position };
    try
    {
        text = keyText (cursor, lengthMarker);
    }
    catch (const UbjsonFailure&)
    {
        return false;
    }
    position = cursor.position;
    return true;
}

// True with an empty `value` means that something other than a number was there and has been
// passed over whole, containers included. False means a fault, and `value` then keeps its former
// content.
bool UbjsonWalk::number (std::uint8_t marker, int depth, std::optional<double>& value)
{
    Cursor cursor { bytes, length, position };
    try
    {
        std::int64_t integer = 0;
        if (readInteger (cursor, marker, integer))
            value = static_cast<double> (integer);
        else if (marker == 'd')
            value = std::bit_cast<float> (static_cast<std::uint32_t> (cursor.bigEndian (4)));
        else if (marker == 'D')
            value = std::bit_cast<double> (cursor.bigEndian (8));
        else
        {
            skipTypedValue (cursor, marker, depth);
            value.reset();
        }
    }
    catch (const UbjsonFailure&)
    {
        return false;
    }
    position = cursor.position;
    return true;
}

// `depth` comes from the caller, who counts the containers already entered, so that the nesting
// limit also holds for a subtree.
bool UbjsonWalk::value (std::uint8_t marker, int depth, UbjsonValue& value)
{
    Cursor cursor { bytes, length, position };
    try
    {
        value = readTypedValue (cursor, marker, depth);
    }
    catch (const UbjsonFailure&)
    {
        return false;
    }
    position = cursor.position;
    return true;
}

UbjsonReadResult readUbjson (const std::uint8_t* bytes, std::size_t length)
{
    UbjsonReadResult result;
    Cursor cursor { bytes, bytes == nullptr ? 0 : length };
    try
    {
        auto value = readTypedValue (cursor, markerAfterNoOps (cursor), 0);
        // Fillers after the value count as extra data too: for the two bytes 'Z' 'N' the position
        // is 1 and the length 2, so the read fails at byte 1.
        if (cursor.position != cursor.length)
            fail ("extra data after the top-level value", cursor.position);
        // Set only after the last check, so a result never carries both a value and an error.
        result.value = std::move (value);
    }
    catch (const UbjsonFailure& failure)
    {
        result.error = failure.text;
    }
    return result;
}
} // namespace tonvik
