#pragma once

#include "Core/Data/NoteRecords.h"
#include "Core/Music/NoteValue.h"

#include <optional>

namespace tonvik
{
namespace detail
{
NoteValue storedNoteValue (const NoteRecords& list, const NoteRecord& note, NoteField field);
}

/** A record's field as the model holds it, its number kept as a number; absent where the
    record's field is. A long stored text that the same thread took from records a moment before
    (converters store one text for many notes, or the same text for each) shares that copy, so it
    costs no allocation per note. */
inline std::optional<NoteValue> noteValueOf (const NoteRecords& list, const NoteRecord& note, NoteField field)
{
    switch (const auto form = note.form (field))
    {
        case NoteValueForm::absent: return std::nullopt;
        case NoteValueForm::text:   return detail::storedNoteValue (list, note, field);
        default:                    return NoteValue::ofBits (form, note.values[static_cast<std::size_t> (field)]);
    }
}

/** noteValueOf over the records of one list. */
class NoteValueReader
{
public:
    explicit NoteValueReader (const NoteRecords& records) : list (records) {}

    std::optional<NoteValue> operator() (const NoteRecord& note, NoteField field) { return noteValueOf (list, note, field); }

private:
    const NoteRecords& list;
};
} // namespace tonvik
