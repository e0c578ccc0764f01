#include "Core/DawTree/DawCheckState.h"
#include "Core/DawTree/DawProjectSubset.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace tonvik::dawcheck
{
namespace
{
struct FieldRule
{
    NoteField field;
    DawValueType type;
    bool required;
};

/** The Note rule's attributes as record fields, made once from the rule itself. */
const std::vector<FieldRule>& noteFieldRules()
{
    static const auto rules = []
    {
        std::vector<FieldRule> made;
        if (const auto* rule = dawProjectRule ("Note"))
            for (const auto& attribute : rule->attributes)
                for (std::size_t f = 0; f < noteFieldCount; ++f)
                    if (noteFieldName (static_cast<NoteField> (f)) == attribute.name)
                        made.push_back ({ static_cast<NoteField> (f), attribute.type, attribute.required });
        return made;
    }();

    return rules;
}

/** Whether the field's text passes acceptsValue, made as text only for a form and type that
    cannot be settled from the number. */
bool fits (const NoteRecords& list, const NoteRecord& note, const FieldRule& rule)
{
    const auto form = note.form (rule.field);

    if (rule.type == DawValueType::Text)
        return true;

    if (form == NoteValueForm::text)
        return acceptsValue (rule.type, list.storedText (note, rule.field));

    // Whole and decimal digits always read as a finite number, and a shortest text exactly when
    // its number is finite; only a positional one needs its number made.
    if (rule.type == DawValueType::Decimal)
    {
        if (form == NoteValueForm::shortest)
            return std::isfinite (std::bit_cast<double> (note.values[static_cast<std::size_t> (rule.field)]));
        if (form == NoteValueForm::positional)
            return positionalExists (std::bit_cast<double> (note.values[static_cast<std::size_t> (rule.field)]));
        return form == NoteValueForm::whole || form == NoteValueForm::decimal || noteValueNumber (list, note, rule.field).has_value();
    }

    if (rule.type == DawValueType::Integer && form == NoteValueForm::whole)
    {
        const auto value = note.whole (rule.field);
        return value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max();
    }

    return acceptsValue (rule.type, noteValueText (list, note, rule.field).value_or (""));
}

/** The largest magnitude and the smallest one above zero (as bits) of a field that holds a
    double in every note. */
struct Magnitudes
{
    std::uint64_t largest = 0;
    std::uint64_t smallestAboveZero = std::numeric_limits<std::uint64_t>::max();
};

Magnitudes magnitudesOf (const std::vector<NoteRecord>& notes, std::size_t slot) noexcept
{
    // The bits of a double without its sign order as its magnitude does, with the infinities
    // and NaNs above every finite number; zero minus one wraps to the largest, out of the way.
    constexpr auto magnitudeMask = ~(std::uint64_t (1) << 63);
    std::uint64_t largest = 0;
    std::uint64_t belowSmallest = std::numeric_limits<std::uint64_t>::max();
    for (const auto& note : notes)
    {
        const auto magnitude = note.values[slot] & magnitudeMask;
        largest = std::max (largest, magnitude);
        belowSmallest = std::min (belowSmallest, magnitude - 1);
    }
    return { largest, belowSmallest == std::numeric_limits<std::uint64_t>::max() ? belowSmallest : belowSmallest + 1 };
}

/** True when every note of the list passes the Note rule, settled from a few figures of each
    field. Nearly every list holds each field in one form, and then a field's extremes decide
    for all its values at once; false only means that the notes are to be judged one by one. */
bool allKeptAtOnce (const NoteRecords& list)
{
    const auto& notes = list.notes;
    if (notes.empty())
        return true;

    const auto forms = notes.front().forms;
    for (const auto& note : notes)
        if (note.forms != forms)
            return false;

    for (const auto& rule : noteFieldRules())
    {
        const auto slot = static_cast<std::size_t> (rule.field);
        const auto form = forms[slot];

        if (form == NoteValueForm::absent)
        {
            if (rule.required)
                return false;
            continue;
        }

        if (rule.type == DawValueType::Text)
            continue;

        if (rule.type == DawValueType::Decimal && (form == NoteValueForm::whole || form == NoteValueForm::decimal))
            continue;

        if (rule.type == DawValueType::Decimal && form == NoteValueForm::shortest)
        {
            if (magnitudesOf (notes, slot).largest >= std::bit_cast<std::uint64_t> (std::numeric_limits<double>::infinity()))
                return false;
            continue;
        }

        // The range inside which positionalExists needs no digits.
        if (rule.type == DawValueType::Decimal && form == NoteValueForm::positional)
        {
            const auto magnitudes = magnitudesOf (notes, slot);
            if (magnitudes.largest >= std::bit_cast<std::uint64_t> (1e20)
                || magnitudes.smallestAboveZero < std::bit_cast<std::uint64_t> (1e-5))
                return false;
            continue;
        }

        if (rule.type == DawValueType::Integer && form == NoteValueForm::whole)
        {
            auto lowest = std::numeric_limits<std::int64_t>::max();
            auto highest = std::numeric_limits<std::int64_t>::min();
            for (const auto& note : notes)
            {
                const auto value = std::bit_cast<std::int64_t> (note.values[slot]);
                lowest = std::min (lowest, value);
                highest = std::max (highest, value);
            }
            if (lowest < std::numeric_limits<std::int32_t>::min() || highest > std::numeric_limits<std::int32_t>::max())
                return false;
            continue;
        }

        return false;
    }

    return true;
}

/** Whether the notes of one list pass the Note rule. Whether a value fits depends on its form
    and bits alone (a text's bits name its place in the list's own storage), and a list's notes
    share most of their values: the last value of each field that fitted is not judged again. */
class NoteCheck
{
public:
    explicit NoteCheck (const NoteRecords& records) : list (records) {}

    bool kept (const NoteRecord& note)
    {
        for (const auto& rule : rules)
        {
            const auto slot = static_cast<std::size_t> (rule.field);
            const auto form = note.forms[slot];
            if (form == NoteValueForm::absent)
            {
                if (rule.required)
                    return false;
                continue;
            }

            if (form == fittedForms[slot] && note.values[slot] == fittedBits[slot])
                continue;

            if (! fits (list, note, rule))
                return false;

            fittedForms[slot] = form;
            fittedBits[slot] = note.values[slot];
        }

        return true;
    }

private:
    const NoteRecords& list;
    const std::vector<FieldRule>& rules = noteFieldRules();

    // Absent stands for nothing remembered: an absent value never reaches the comparison.
    std::array<NoteValueForm, noteFieldCount> fittedForms { NoteValueForm::absent, NoteValueForm::absent, NoteValueForm::absent,
                                                            NoteValueForm::absent, NoteValueForm::absent, NoteValueForm::absent };
    std::array<std::uint64_t, noteFieldCount> fittedBits {};
};
} // namespace

void keepNoteRecords (const XmlNode& notes, DawNode& out, CheckState& state)
{
    if (notes.noteRecords.empty())
        return;

    const auto& list = *notes.noteRecords.list;
    const auto count = list.notes.size();

    // Equal lists keep the same notes: a list equal to one kept whole shares that one. A short
    // list is judged sooner than found among the others, and is only known again by its address.
    const auto* first = count >= fewestNotesWorthFindingAgain ? state.lists.firstEqual (list) : &list;
    if (const auto kept = state.wholeLists.find (first); kept != state.wholeLists.end())
    {
        out.noteRecords.list = *kept->second;
        return;
    }

    // Nearly every list keeps all its notes and is then shared as it is.
    NoteCheck check (list);
    std::size_t firstDropped = allKeptAtOnce (list) ? count : 0;
    while (firstDropped < count && check.kept (list.notes[firstDropped]))
        ++firstDropped;

    if (firstDropped == count)
    {
        // The source keeps its handle, even one handed over, for the lists equal to this one.
        state.wholeLists.try_emplace (&list, &notes.noteRecords.list);
        out.noteRecords = notes.noteRecords;
        return;
    }

    auto remaining = std::make_shared<NoteRecords>();
    remaining->texts = list.texts;
    remaining->order = list.order;
    remaining->notes.reserve (count - 1);
    remaining->notes.assign (list.notes.begin(), list.notes.begin() + static_cast<std::ptrdiff_t> (firstDropped));

    for (auto i = firstDropped + 1; i < count; ++i)
        if (check.kept (list.notes[i]))
            remaining->notes.push_back (list.notes[i]);

    state.droppedParts += static_cast<int> (count - remaining->notes.size());
    out.noteRecords.list = std::move (remaining);
}
} // namespace tonvik::dawcheck
