#include "Core/Music/NoteValue.h"

#include "Core/Bytes/NumberText.h"
#include "Core/Data/NoteRecords.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <ostream>

namespace tonvik
{
namespace
{
/** A kept text too long to lie inside the value: its size, then its bytes. */
char* heapBlock (std::string_view text)
{
    auto* block = new char[sizeof (std::size_t) + text.size()];
    const auto size = text.size();
    std::memcpy (block, &size, sizeof (size));
    std::memcpy (block + sizeof (size), text.data(), text.size());
    return block;
}

std::string_view heapText (const char* block) noexcept
{
    std::size_t size = 0;
    std::memcpy (&size, block, sizeof (size));
    return { block + sizeof (size), size };
}
} // namespace

NoteValue::NoteValue (std::string_view text)
{
    zero();
    if (text.size() <= inlineRoom)
    {
        if (! text.empty())
            std::memcpy (storage, text.data(), text.size());
        size = static_cast<std::uint8_t> (text.size());
        return;
    }

    auto* block = heapBlock (text);
    std::memcpy (storage, &block, sizeof (block));
    size = onHeap;
}

void NoteValue::freeLongText() noexcept
{
    char* block = nullptr;
    std::memcpy (&block, storage, sizeof (block));
    delete[] block;
}

void NoteValue::copyLongText (const NoteValue& other)
{
    zero();
    auto* block = heapBlock (other.keptText());
    std::memcpy (storage, &block, sizeof (block));
    size = onHeap;
}

std::uint64_t NoteValue::bits() const noexcept
{
    std::uint64_t value = 0;
    std::memcpy (&value, storage, sizeof (value));
    return value;
}

void NoteValue::setBits (std::uint64_t value) noexcept
{
    std::memcpy (storage, &value, sizeof (value));
}

NoteValue NoteValue::ofWhole (std::int64_t value) noexcept
{
    NoteValue result;
    result.setBits (std::bit_cast<std::uint64_t> (value));
    result.kind = NoteValueForm::whole;
    return result;
}

NoteValue NoteValue::ofNumber (double value, NoteValueForm form) noexcept
{
    NoteValue result;
    result.setBits (std::bit_cast<std::uint64_t> (value));
    result.kind = form == NoteValueForm::positional ? NoteValueForm::positional : NoteValueForm::shortest;
    return result;
}

NoteValue NoteValue::ofBits (NoteValueForm form, std::uint64_t bits) noexcept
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

std::string_view NoteValue::keptText() const noexcept
{
    if (kind != NoteValueForm::text)
        return {};
    if (size != onHeap)
        return { storage, size };

    const char* block = nullptr;
    std::memcpy (&block, storage, sizeof (block));
    return heapText (block);
}

std::string NoteValue::text() const
{
    if (kind == NoteValueForm::text)
        return std::string (keptText());
    return noteValueText (kind, bits()).value_or ("");
}

std::optional<double> NoteValue::number() const
{
    if (kind == NoteValueForm::text)
        return readFiniteDouble (keptText());
    return noteValueNumber (kind, bits());
}

std::optional<std::int64_t> NoteValue::wholeNumber() const
{
    if (kind == NoteValueForm::whole)
        return std::bit_cast<std::int64_t> (bits());

    if (kind == NoteValueForm::shortest || kind == NoteValueForm::positional)
    {
        // Below 2^53 a whole number's shortest digits are all of its digits; above, they may not be.
        const auto x = std::bit_cast<double> (bits());
        if (std::fabs (x) < 9007199254740992.0)
            return x == std::trunc (x) ? std::optional<std::int64_t> (static_cast<std::int64_t> (x)) : std::nullopt;
    }

    if (kind == NoteValueForm::text)
        return readStrictInteger (keptText());
    return readStrictInteger (text());
}

bool NoteValue::empty() const
{
    switch (kind)
    {
        case NoteValueForm::text:       return size == 0;
        case NoteValueForm::whole:      return false;
        default:                        return text().empty();
    }
}

bool operator== (const NoteValue& a, const NoteValue& b)
{
    if (a.kind == NoteValueForm::text && b.kind == NoteValueForm::text)
        return a.keptText() == b.keptText();

    if (a.kind == b.kind && a.bits() == b.bits())
        return true;

    // Distinct whole numbers never share a text; any other pair may (-0 and 0, NaN and infinity).
    if (a.kind == NoteValueForm::whole && b.kind == NoteValueForm::whole)
        return false;

    return a.kind == NoteValueForm::text ? b == a.keptText() : a == b.text();
}

bool operator== (const NoteValue& a, std::string_view b)
{
    if (a.kind == NoteValueForm::text)
        return a.keptText() == b;
    return a.text() == b;
}

std::ostream& operator<< (std::ostream& out, const NoteValue& value)
{
    return out << value.text();
}
} // namespace tonvik
