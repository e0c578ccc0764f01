#include "Core/Music/RepeatedRecordLists.h"

#include "Core/Music/QuickHash.h"

#include <array>

namespace tonvik
{
namespace
{
/** A note's fields as the words a list hash takes: a text by its own hash, wherever it is
    stored, an absent field as nothing, any other by its bits; each marked with its form. */
std::uint64_t noteWords (const NoteRecords& list, const NoteRecord& note) noexcept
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
    return foldedWords (words);
}
} // namespace

std::uint64_t recordListEndsHash (const NoteRecords& list) noexcept
{
    auto hash = mixedHash (0, list.notes.size());
    if (! list.notes.empty())
        hash = mixedHash (mixedHash (hash, noteWords (list, list.notes.front())), noteWords (list, list.notes.back()));
    return hash;
}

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

    auto& alikeEnds = byEnds[recordListEndsHash (list)];
    for (const auto* earlier : alikeEnds)
        if (*earlier == list)
            return known->second = earlier;

    if (alikeEnds.size() < fewOfAlikeEnds)
    {
        alikeEnds.push_back (&list);
        return &list;
    }

    const auto hash = recordListHash (list);
    const auto [first, last] = byContent.equal_range (hash);

    for (auto it = first; it != last; ++it)
        if (*it->second == list)
            return known->second = it->second;

    byContent.emplace (hash, &list);
    return &list;
}
} // namespace tonvik
