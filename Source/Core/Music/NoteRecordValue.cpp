#include "Core/Music/NoteRecordValue.h"

namespace tonvik
{
std::optional<NoteValue> noteValueOf (const NoteRecords& list, const NoteRecord& note, NoteField field)
{
    switch (const auto form = note.form (field))
    {
        case NoteValueForm::absent: return std::nullopt;
        case NoteValueForm::text:   return NoteValue (list.storedText (note, field));
        default:                    return NoteValue::ofBits (form, note.values[static_cast<std::size_t> (field)]);
    }
}
std::optional<NoteValue> NoteValueReader::operator() (const NoteRecord& note, NoteField field)
{
    const auto slot = static_cast<std::size_t> (field);
    if (note.forms[slot] != NoteValueForm::text)
        return noteValueOf (list, note, field);

    if (! lastValue[slot] || lastText[slot] != note.values[slot])
    {
        lastValue[slot] = NoteValue (list.storedText (note, field));
        lastText[slot] = note.values[slot];
    }
    return lastValue[slot];
}
} // namespace tonvik
