#include "Core/Data/NoteRecords.h"

#include "Core/Bytes/NumberText.h"
#include "Core/Data/NoteValueRuns.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace tonvik
{
namespace
{
using namespace noteruns;

constexpr std::size_t slot (NoteField field) noexcept
{
    return static_cast<std::size_t> (field);
}

StoredNoteText unpacked (std::uint64_t bits) noexcept
{
    return { static_cast<std::uint32_t> (bits >> 32), static_cast<std::uint32_t> (bits & 0xFFFFFFFFu) };
}

constexpr std::array<double, maxDecimalDigits + 1> exactPowersOfTen { 1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                                      1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15 };

int decimalScale (std::uint64_t bits) noexcept
{
    return static_cast<int> ((bits >> decimalScaleShift) & 0xF);
}

// Digits and scale are both exact doubles, so the one division rounds as readFiniteDouble's
// own quick road does for the same text.
double decimalNumber (std::uint64_t bits) noexcept
{
    const auto magnitude = static_cast<double> (bits & decimalDigitsMask) / exactPowersOfTen[static_cast<std::size_t> (decimalScale (bits))];
    return (bits & decimalNegativeBit) != 0 ? -magnitude : magnitude;
}

std::string decimalText (std::uint64_t bits)
{
    // Written from the last digit back: the digits after the point, the point, then the whole
    // part, at least its one digit.
    std::array<char, 24> buffer {};
    auto* last = buffer.data() + buffer.size();
    auto* first = last;
    auto digits = bits & decimalDigitsMask;
    const auto scale = decimalScale (bits);

    for (int i = 0; i < scale; ++i, digits /= 10)
        *--first = static_cast<char> ('0' + digits % 10);
    if (scale > 0)
        *--first = '.';
    do
        *--first = static_cast<char> ('0' + digits % 10);
    while ((digits /= 10) != 0);
    if ((bits & decimalNegativeBit) != 0)
        *--first = '-';

    return std::string (first, last);
}

/** Makes the run the field's value of `form` when it took all of `text`; false, leaving the
    field as it was, otherwise. */
bool takeRunOfAllText (NoteRecord& note, NoteField field, const ValueRun& run, std::string_view text, NoteValueForm form) noexcept
{
    if (run.next == nullptr || run.next != text.data() + text.size())
        return false;

    note.values[slot (field)] = run.bits;
    note.forms[slot (field)] = form;
    return true;
}
} // namespace

bool positionalExists (double x)
{
    if (! std::isfinite (x))
        return false;

    const auto magnitude = std::fabs (x);
    if (magnitude == 0.0 || (magnitude >= 1e-5 && magnitude < 1e20))
        return true;

    return shortestNumberText (x, false).has_value();
}

namespace
{
/** The text of a number that is a whole number of sixteenths below 10^10, as the shortest
    digits give it: its exact decimals are so few that no shorter digits read back to it. Beat
    times of most formats are such numbers, and this is far quicker than the digit search. */
std::optional<std::string> sixteenthsText (double x)
{
    const auto sixteenths = x * 16.0;
    if (! (std::fabs (x) < 1e10) || sixteenths != std::floor (sixteenths))
        return std::nullopt;

    const auto count = static_cast<std::int64_t> (std::fabs (sixteenths));
    std::array<char, 32> buffer {};
    auto* end = buffer.data();
    if (x < 0.0)
        *end++ = '-';
    end = std::to_chars (end, buffer.data() + buffer.size(), count / 16).ptr;

    // A sixteenth is 0.0625: four decimals at most, their trailing zeros left off.
    if (auto decimals = static_cast<int> (count % 16) * 625; decimals != 0)
    {
        *end++ = '.';
        for (int place = 1000; decimals != 0; place /= 10)
        {
            *end++ = static_cast<char> ('0' + decimals / place);
            decimals %= place;
        }
    }

    return std::string (buffer.data(), end);
}
} // namespace

std::string_view noteFieldName (NoteField field) noexcept
{
    switch (field)
    {
        case NoteField::time:     return "time";
        case NoteField::duration: return "duration";
        case NoteField::channel:  return "channel";
        case NoteField::key:      return "key";
        case NoteField::vel:      return "vel";
        case NoteField::rel:      return "rel";
    }

    return {};
}

double NoteRecord::number (NoteField field) const noexcept
{
    return std::bit_cast<double> (values[slot (field)]);
}

std::int64_t NoteRecord::whole (NoteField field) const noexcept
{
    return std::bit_cast<std::int64_t> (values[slot (field)]);
}

bool NoteRecord::setWholeText (NoteField field, std::string_view text) noexcept
{
    return takeRunOfAllText (*this, field, wholeRun (text.data(), text.data() + text.size()), text, NoteValueForm::whole);
}

bool NoteRecord::setDecimalText (NoteField field, std::string_view text) noexcept
{
    return takeRunOfAllText (*this, field, decimalRun (text.data(), text.data() + text.size()), text, NoteValueForm::decimal);
}

StoredNoteText NoteRecords::store (std::string_view text)
{
    // Offsets are 32 bits: a list's texts past 4 GB are kept empty rather than wrapped.
    constexpr auto limit = std::numeric_limits<std::uint32_t>::max();
    if (texts.size() > limit || text.size() > limit - texts.size())
        return {};

    const StoredNoteText stored { static_cast<std::uint32_t> (texts.size()), static_cast<std::uint32_t> (text.size()) };
    texts.append (text);
    return stored;
}

void NoteRecords::setText (NoteRecord& note, NoteField field, std::string_view text)
{
    setStoredText (note, field, store (text));
}

std::string_view NoteRecords::storedText (const NoteRecord& note, NoteField field) const noexcept
{
    if (note.form (field) != NoteValueForm::text)
        return {};

    const auto stored = unpacked (note.values[slot (field)]);
    if (stored.start > texts.size() || stored.size > texts.size() - stored.start)
        return {};

    return std::string_view (texts).substr (stored.start, stored.size);
}

bool NoteRecords::operator== (const NoteRecords& other) const
{
    if (notes.size() != other.notes.size() || order != other.order)
        return false;

    // Lists made alike store their texts alike: then a note with the same bits in every field
    // holds the same texts, and only the notes that differ in their bits are compared by text.
    const bool sameStorage = texts == other.texts;

    // Lists made alike most often hold alike bytes as well, which one comparison settles; the
    // bytes between a record's fields may differ for equal notes, which the loop then sees.
    if (sameStorage && (notes.empty() || std::memcmp (notes.data(), other.notes.data(), notes.size() * sizeof (NoteRecord)) == 0))
        return true;

    for (std::size_t i = 0; i < notes.size(); ++i)
    {
        const auto& a = notes[i];
        const auto& b = other.notes[i];
        if (sameStorage && a.values == b.values && a.forms == b.forms)
            continue;

        for (std::size_t f = 0; f < noteFieldCount; ++f)
        {
            const auto field = static_cast<NoteField> (f);
            if (a.forms[f] != b.forms[f])
                return false;

            const bool same = a.forms[f] == NoteValueForm::text ? storedText (a, field) == other.storedText (b, field)
                                                                 : a.forms[f] == NoteValueForm::absent || a.values[f] == b.values[f];
            if (! same)
                return false;
        }
    }

    return true;
}

std::optional<std::string> noteValueText (NoteValueForm form, std::uint64_t bits)
{
    const auto x = std::bit_cast<double> (bits);
    switch (form)
    {
        case NoteValueForm::whole:      return std::to_string (std::bit_cast<std::int64_t> (bits));
        case NoteValueForm::shortest:
            if (auto quick = sixteenthsText (x))
                return quick;
            return numberAttributeText (x);

        case NoteValueForm::positional:
            if (auto quick = sixteenthsText (x))
                return quick;
            return shortestNumberText (x, false).value_or ("");
        case NoteValueForm::decimal:    return decimalText (bits);
        case NoteValueForm::absent:
        case NoteValueForm::text:       break;
    }

    return std::nullopt;
}

std::optional<double> noteValueNumber (NoteValueForm form, std::uint64_t bits)
{
    // The shortest digits read back to exactly the number, except that -0 is written "0".
    const auto exact = [] (double x) { return x == 0.0 ? 0.0 : x; };
    const auto x = std::bit_cast<double> (bits);

    switch (form)
    {
        case NoteValueForm::whole:      return static_cast<double> (std::bit_cast<std::int64_t> (bits));
        case NoteValueForm::shortest:   return std::isfinite (x) ? std::optional<double> (exact (x)) : std::nullopt;
        case NoteValueForm::positional: return positionalExists (x) ? std::optional<double> (exact (x)) : std::nullopt;
        case NoteValueForm::decimal:    return decimalNumber (bits);
        case NoteValueForm::absent:
        case NoteValueForm::text:       break;
    }

    return std::nullopt;
}

std::optional<std::string> noteValueText (const NoteRecords& list, const NoteRecord& note, NoteField field)
{
    if (note.form (field) == NoteValueForm::text)
        return std::string (list.storedText (note, field));
    return noteValueText (note.form (field), note.values[slot (field)]);
}

std::optional<double> noteValueNumber (const NoteRecords& list, const NoteRecord& note, NoteField field)
{
    if (note.form (field) == NoteValueForm::text)
        return readFiniteDouble (list.storedText (note, field));
    return noteValueNumber (note.form (field), note.values[slot (field)]);
}

bool SharedNoteRecords::operator== (const SharedNoteRecords& other) const
{
    if (empty() || other.empty())
        return empty() == other.empty();

    return list == other.list || *list == *other.list;
}
} // namespace tonvik
