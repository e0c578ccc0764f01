#include "Core/Music/RepeatedRecordLists.h"

#include "Core/Music/QuickHash.h"

#include <array>

namespace tonvik
{
std::uint64_t recordListHash (const NoteRecords& list) noexcept
{
    auto hash = mixedHash (0, list.notes.size());

    // A list's notes share few texts (a velocity's, say), each stored once: a field holding the
    // same stored text as the note before has the same hash.
    std::array<std::uint64_t, noteFieldCount> lastTextBits {};
    std::array<std::uint64_t, noteFieldCount> lastTextHash {};
    std::array<bool, noteFieldCount> hasLastText {};
    const auto textHash = [&] (const NoteRecord& note, std::size_t f)
    {
        if (! hasLastText[f] || lastTextBits[f] != note.values[f])
        {
            lastTextBits[f] = note.values[f];
            lastTextHash[f] = quickTextHash (list.storedText (note, static_cast<NoteField> (f)));
            hasLastText[f] = true;
        }
        return lastTextHash[f];
    };

    for (const auto& note : list.notes)
    {
        std::uint64_t words[noteFieldCount];
        for (std::size_t f = 0; f < noteFieldCount; ++f)
        {
            const auto form = note.forms[f];
            const auto value = form == NoteValueForm::text     ? textHash (note, f)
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
