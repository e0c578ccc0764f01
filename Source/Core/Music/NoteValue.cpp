#include "Core/Music/NoteValue.h"

#include "Core/Music/QuickHash.h"

#include "Core/Bytes/NumberText.h"
#include "Core/Data/NoteRecords.h"

#include <atomic>
#include <bit>
#include <new>
#include <cmath>
#include <cstring>
#include <ostream>

namespace tonvik
{
namespace
{
/** A kept text too long to lie inside the value. Copies of a value share one block, which is
    never changed after it is made: notes that play one long velocity text take it without an
    allocation each, and its number is read once, not at every ask. */
struct LongText
{
    std::atomic<std::uint32_t> owners { 1 };

    // Read at the first ask; threads that ask at once store the same bits.
    enum : std::uint8_t { unread, finite, notFinite };
    mutable std::atomic<std::uint8_t> numberState { unread };
    mutable std::atomic<std::uint64_t> numberBits { 0 };

    std::size_t size = 0;

    const char* chars() const noexcept { return reinterpret_cast<const char*> (this + 1); }
    std::string_view text() const noexcept { return { chars(), size }; }

    std::optional<double> number() const noexcept
    {
        auto state = numberState.load (std::memory_order_acquire);
        if (state == unread)
        {
            const auto read = readFiniteDouble (text());
            numberBits.store (std::bit_cast<std::uint64_t> (read.value_or (0.0)), std::memory_order_relaxed);
            state = read ? finite : notFinite;
            numberState.store (state, std::memory_order_release);
        }
        if (state == notFinite)
            return std::nullopt;
        return std::bit_cast<double> (numberBits.load (std::memory_order_relaxed));
    }
};

LongText* makeLongText (std::string_view text)
{
    auto* memory = ::operator new (sizeof (LongText) + text.size());
    auto* block = new (memory) LongText;
    block->size = text.size();
    std::memcpy (reinterpret_cast<char*> (block + 1), text.data(), text.size());
    return block;
}
} // namespace

NoteValue::NoteValue (std::string_view text)
{
    zero();
    if (text.size() <= insideRoom)
    {
        if (! text.empty())
            std::memcpy (storage, text.data(), text.size());
        size = static_cast<std::uint8_t> (text.size());
        return;
    }

    auto* block = makeLongText (text);
    std::memcpy (storage, &block, sizeof (block));
    size = onHeap;
}

const void* NoteValue::longText() const noexcept
{
    const void* block = nullptr;
    std::memcpy (&block, storage, sizeof (block));
    return block;
}

void NoteValue::freeLongText() noexcept
{
    auto* block = static_cast<LongText*> (const_cast<void*> (longText()));
    if (block->owners.fetch_sub (1, std::memory_order_acq_rel) == 1)
    {
        block->~LongText();
        ::operator delete (block);
    }
}

void NoteValue::copyLongText (const NoteValue& other)
{
    const auto* block = static_cast<const LongText*> (other.longText());
    const_cast<LongText*> (block)->owners.fetch_add (1, std::memory_order_relaxed);
    takeBytes (other);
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

std::string_view NoteValue::keptText() const noexcept
{
    if (kind != NoteValueForm::text)
        return {};
    if (size != onHeap)
        return { storage, size };

    return static_cast<const LongText*> (longText())->text();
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
        return size == onHeap ? static_cast<const LongText*> (longText())->number() : readFiniteDouble (keptText());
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

bool NoteValue::numberPrintsEmpty() const
{
    // Only a number without digits (an infinity, NaN, a positional value too large or small for
    // plain digits) prints as the empty text.
    switch (kind)
    {
        case NoteValueForm::shortest:
        case NoteValueForm::positional: return ! noteValueNumber (kind, bits()).has_value();
        default:                        return text().empty();
    }
}

bool NoteValue::sameStored (const NoteValue& other) const noexcept
{
    if (kind != other.kind)
        return false;
    if (kind != NoteValueForm::text)
        return bits() == other.bits();
    // Copies of one long text share its block.
    if (onTheHeap() && other.onTheHeap() && longText() == other.longText())
        return true;
    return keptText() == other.keptText();
}

std::uint64_t NoteValue::keptTextHash() const noexcept
{
    return quickTextHash (keptText());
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
