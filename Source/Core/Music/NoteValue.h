#pragma once

#include "Core/Data/NoteValueForm.h"
#include "Core/Music/QuickHash.h"

#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace tonvik
{
/** A number of a note as the source gave it: either the number with the form that gives back
    exactly its text, or the source's own text. The text is made only when asked for, and the
    number is read without a text wherever the form allows. Two values are equal when their
    texts are. Sixteen bytes; a kept text of up to 14 bytes lies inside the value. */
class NoteValue
{
public:
    /** The longest kept text that lies inside the value; a longer one lies in a block that
        copies share. */
    static constexpr std::size_t insideRoom = 14;

    /** The empty text. */
    NoteValue() noexcept { zero(); }

    /** A kept text. */
    NoteValue (std::string_view text);
    NoteValue (const std::string& text) : NoteValue (std::string_view (text)) {}
    NoteValue (const char* text) : NoteValue (std::string_view (text)) {}

    NoteValue (const NoteValue& other)
    {
        if (other.onTheHeap())
            copyLongText (other);
        else
            takeBytes (other);
    }

    NoteValue (NoteValue&& other) noexcept
    {
        takeBytes (other);
        other.zero();
    }

    NoteValue& operator= (const NoteValue& other)
    {
        if (this != &other)
        {
            release();
            if (other.onTheHeap())
                copyLongText (other);
            else
                takeBytes (other);
        }
        return *this;
    }

    NoteValue& operator= (NoteValue&& other) noexcept
    {
        if (this != &other)
        {
            release();
            takeBytes (other);
            other.zero();
        }
        return *this;
    }

    ~NoteValue()
    {
        if (onTheHeap())
            freeLongText();
    }

    /** A whole number, written in plain decimal digits. */
    static NoteValue ofWhole (std::int64_t value) noexcept;

    /** A number that reads as `form` (shortest or positional, as NoteRecords' forms do). */
    static NoteValue ofNumber (double value, NoteValueForm form = NoteValueForm::shortest) noexcept;

    /** A value of a number form (whole, shortest, positional or decimal) held as its 8 bytes, as a
        NoteRecord holds it. */
    static NoteValue ofBits (NoteValueForm form, std::uint64_t bits) noexcept
    {
        NoteValue result;
        if (form == NoteValueForm::whole || form == NoteValueForm::shortest || form == NoteValueForm::positional
            || form == NoteValueForm::decimal)
        {
            result.setBits (bits);
            result.kind = form;
        }
        return result;
    }

    /** whole, shortest, positional, decimal or text; never absent. */
    NoteValueForm form() const noexcept { return kind; }

    /** The text this value stands for. */
    std::string text() const;

    /** The finite number the text reads as (readFiniteDouble), without making the text where
        the form allows. */
    std::optional<double> number() const;

    /** The whole number the text spells as an optional "-" and decimal digits and nothing else
        (readStrictInteger), without making the text where the form allows. */
    std::optional<std::int64_t> wholeNumber() const;

    /** The kept text of a text value; empty for any other form. */
    std::string_view keptText() const noexcept;

    /** True when the text is empty. Inline for the forms that settle it at once, as every
        note's velocity is asked. */
    bool empty() const
    {
        if (kind == NoteValueForm::text)
            return size == 0;
        if (kind == NoteValueForm::whole || kind == NoteValueForm::decimal)
            return false;
        return numberPrintsEmpty();
    }

    /** Makes this the empty text. */
    void clear() noexcept { release(); }

    /** True when both hold the same form and the same number bits or kept text. Stricter than
        "==", which finds a whole 100 and the kept text "100" equal because their texts are. */
    bool sameStored (const NoteValue& other) const noexcept;

    /** A hash of the value as stored: alike for values that are sameStored. Inline, as a list's
        notes are hashed value by value. */
    std::uint64_t storedHash() const noexcept
    {
        return kind != NoteValueForm::text ? mixedHash (bits(), static_cast<std::uint64_t> (kind)) : keptTextHash();
    }

    friend bool operator== (const NoteValue& a, const NoteValue& b);
    friend bool operator== (const NoteValue& a, std::string_view b);
    friend bool operator== (const NoteValue& a, const std::string& b) { return a == std::string_view (b); }
    friend bool operator== (const NoteValue& a, const char* b) { return a == std::string_view (b); }

private:
    static constexpr std::uint8_t onHeap = 0xFF;

    bool onTheHeap() const noexcept { return kind == NoteValueForm::text && size == onHeap; }

    // memset and memcpy, not loops over the bytes: a loop over chars that may overlap is
    // copied byte by byte, and every note's values pass through here several times.
    void zero() noexcept
    {
        std::memset (storage, 0, insideRoom);
        size = 0;
        kind = NoteValueForm::text;
    }

    void takeBytes (const NoteValue& other) noexcept
    {
        std::memcpy (storage, other.storage, insideRoom);
        size = other.size;
        kind = other.kind;
    }

    void release() noexcept
    {
        if (onTheHeap())
            freeLongText();
        zero();
    }

    bool numberPrintsEmpty() const;
    void copyLongText (const NoteValue& other);
    void freeLongText() noexcept;
    const void* longText() const noexcept;
    std::uint64_t keptTextHash() const noexcept;

    std::uint64_t bits() const noexcept
    {
        std::uint64_t value = 0;
        std::memcpy (&value, storage, sizeof (value));
        return value;
    }

    void setBits (std::uint64_t value) noexcept { std::memcpy (storage, &value, sizeof (value)); }

    // Numbers: their bits in the first 8 bytes. Kept texts: the bytes themselves, or a pointer
    // to a shared block that holds the text, its size and its number. Unaligned, so that an
    // optional value takes 17 bytes, not 24: a note holds three.
    char storage[insideRoom];
    std::uint8_t size = 0;
    NoteValueForm kind = NoteValueForm::text;
};

std::ostream& operator<< (std::ostream& out, const NoteValue& value);
} // namespace tonvik
