#include "Core/Music/RepeatedRecordLists.h"

#include "Core/Music/QuickHash.h"

namespace tonvik
{
std::uint64_t recordListHash (const NoteRecords& list) noexcept
{
    auto hash = mixedHash (0, list.notes.size());

    for (const auto& note : list.notes)
    {
        std::uint64_t words[noteFieldCount];
        for (std::size_t f = 0; f < noteFieldCount; ++f)
        {
            const auto form = note.forms[f];
            const auto value = form == NoteValueForm::text     ? quickTextHash (list.storedText (note, static_cast<NoteField> (f)))
                             : form == NoteValueForm::absent ? 0
                                                               : note.values[f];
            words[f] = value ^ (static_cast<std::uint64_t> (form) << 60);
        }
        hash = mixedHash (hash, foldedWords (words));
    }
    return hash;
}

const NoteRecords* RecordListIndex::firstEqual (const NoteRecords& list)
{
    const auto [known, added] = byAddress.try_emplace (&list, &list);
    if (! added)
        return known->second;

    const auto hash = recordListHash (list);
    const auto [first, last] = byContent.equal_range (hash);

    for (auto it = first; it != last; ++it)
        if (*it->second == list)
            return known->second = it->second;

    byContent.emplace (hash, &list);
    return &list;
}
} // namespace tonvik
