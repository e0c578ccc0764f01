/*
 * Finds, for each clip about to be analysed, an earlier one whose results can be used again. A
 * lookup goes from cheap to dear: number of notes and used ticks, then hashes, then a comparison
 * of the notes themselves. Hashes only pick candidates, and the notes compared are those kept in
 * `analyses`, so each clip's analysis must be stored at its index before the next call.
 */
#include "Core/Model/RepeatedClipAnalyses.h"

#include "Core/Music/QuickHash.h"

#include <string_view>

namespace tonvik::tomodel
{
namespace
{
struct Hash
{
    std::uint64_t value = 0;

    void add (std::uint64_t word) noexcept { value = mixedHash (value, word); }

    // The leading 1 or 0 keeps a missing name apart from an empty one.
    void addName (const std::optional<std::string>& text) noexcept
    {
        add (text.has_value() ? 1u : 0u);
        if (text)
            add (quickTextHash (*text));
    }
};

std::uint64_t hashOfNotes (const std::vector<UsedNote>& notes)
{
    Hash hash;
    hash.add (notes.size());
    for (const auto& note : notes)
    {
        const auto stored = [] (const std::optional<NoteValue>& number) { return number ? number->storedHash() : 0x5bd1e995u; };
        // Of the expressions only their number enters the hash, above the low eight bits: key 60
        // with 2 expressions gives 60 ^ 512 = 572. Notes that differ only inside their expressions
        // therefore collide, and `sameNotes` tells them apart.
        const std::uint64_t words[] { static_cast<std::uint64_t> (note.time), static_cast<std::uint64_t> (note.duration),
                                      static_cast<std::uint64_t> (note.key) ^ (note.expressions.size() << 8),
                                      note.channel ? static_cast<std::uint64_t> (*note.channel) : 0xffu, stored (note.vel),
                                      stored (note.rel) };
        hash.add (foldedWords (words));
    }
    return hash.value;
}

// The ticks are mixed in after the list's hash is made, so one shared list played for 3840 and for
// 7680 ticks is hashed once and still gives two keys.
std::uint64_t notesHashOf (std::int64_t usedTicks, std::uint64_t listHash)
{
    Hash hash;
    hash.add (static_cast<std::uint64_t> (usedTicks));
    hash.add (listHash);
    return hash.value;
}

inline std::uint64_t inputHashOf (std::uint64_t notesHash, bool labelled, const Track* track, const Clip& clip)
{
    Hash hash;
    hash.add (notesHash);
    hash.add (labelled ? 1u : 0u);
    // The track counts by its address, so this hash means something only while the tracks stay in
    // place.
    hash.add (reinterpret_cast<std::uintptr_t> (track));
    hash.addName (clip.name);
    return hash.value;
}

bool sameStored (const std::optional<NoteValue>& a, const std::optional<NoteValue>& b) noexcept
{
    // Two missing values are equal; `b` is read only when both are present.
    return a.has_value() == b.has_value() && (! a || a->sameStored (*b));
}

bool sameNotes (const std::vector<UsedNote>& a, const std::vector<UsedNote>& b)
{
    // Clips that share one list need no walk through its notes.
    if (&a == &b)
        return true;
    if (a.size() != b.size())
        return false;

    for (std::size_t i = 0; i < a.size(); ++i)
    {
        const auto& x = a[i];
        const auto& y = b[i];
        if (x.time != y.time || x.key != y.key || x.duration != y.duration || x.channel != y.channel
            || ! sameStored (x.vel, y.vel) || ! sameStored (x.rel, y.rel) || x.expressions != y.expressions)
            return false;
    }
    return true;
}
} // namespace

std::uint64_t RepeatedClipAnalyses::listHashOf (const std::vector<UsedNote>& notes, std::size_t index,
                                               const std::vector<ClipAnalysis>& analyses)
{
    // An address alone may be a list freed and another made in its place; it is known again
    // only while the analysis it was met for still keeps that very list.
    if (const auto known = hashOfList.find (&notes); known != hashOfList.end())
    {
        const auto keeper = known->second.index;
        if (keeper < analyses.size() && analyses[keeper].usedNotes.known && &analyses[keeper].usedNotes.value.all() == &notes)
            return known->second.hash;
    }

    const auto hash = hashOfNotes (notes);
    // Overwrites an entry whose address now belongs to another list; a plain insert would leave
    // the old hash in place.
    hashOfList.insert_or_assign (&notes, ListHash { index, hash });
    return hash;
}

// Makes up the entry of a clip that was left waiting. Its ticks and notes are read from its
// finished analysis, and the verdict slot it was given earlier is passed on, so that a judgement
// it has put there reaches later clips.
void RepeatedClipAnalyses::addHashed (std::size_t index, bool labelled, const Clip& clip, const Track* track,
                                      std::optional<noteJudge::NoteVerdict>* verdict, const std::vector<ClipAnalysis>& analyses)
{
    const auto& analysis = analyses[index];
    const auto notesHash = notesHashOf (analysis.usedTicks.value, listHashOf (analysis.usedNotes.value.all(), index, analyses));
    entries.emplace (inputHashOf (notesHash, labelled, track, clip), Entry { index, labelled, &clip, track });
    firstOfNotes.emplace (notesHash, NotesEntry { index, verdict });
}

EarlierAnalyses RepeatedClipAnalyses::findOrAdd (const NoteAnalysisInput& input, std::size_t index,
                                                 const std::vector<ClipAnalysis>& analyses)
{
    // Clips of other numbers of notes or used ticks never have equal notes: the first long clip
    // of each is hashed only once a second comes, as long clips are seldom alike. Short ones,
    // mostly patterns placed again and again, are hashed at once.
    if (input.notes.size() >= fewestNotesHashedLater)
    {
        const auto [alike, firstOfSize] = bySize.try_emplace ({ input.usedTicks, input.notes.size() });
        if (firstOfSize)
        {
            auto* verdict = &verdicts.emplace_back();
            alike->second = Unhashed { index, input.labelled, &input.clip, input.track, verdict };
            return { std::nullopt, std::nullopt, verdict };
        }
        if (const auto waiting = alike->second)
        {
            // With 100 notes and 3840 ticks, the first clip only waits here; the second enters the
            // first under its hashes and then looks itself up; from the third on the slot is empty
            // and the lookup follows at once. `waiting` is a copy, so it outlives the reset.
            alike->second.reset();
            addHashed (waiting->index, waiting->labelled, *waiting->clip, waiting->track, waiting->verdict, analyses);
        }
    }

    const auto sameNotesAs = [&] (std::size_t earlierIndex)
    {
        const auto& earlier = analyses[earlierIndex];
        return earlier.usedTicks.known && earlier.usedTicks.value == input.usedTicks && earlier.usedNotes.known
            && sameNotes (earlier.usedNotes.value, input.notes);
    };

    const auto notesHash = notesHashOf (input.usedTicks, listHashOf (input.notes, index, analyses));
    const auto inputHash = inputHashOf (notesHash, input.labelled, input.track, input.clip);
    const auto [first, last] = entries.equal_range (inputHash);

    for (auto it = first; it != last; ++it)
    {
        const auto& entry = it->second;
        if (entry.labelled == input.labelled && entry.track == input.track && entry.clip->name == input.clip.name
            && sameNotesAs (entry.index))
            return { entry.index, std::nullopt, nullptr };
    }

    // Entered even if only the notes turn out to be known: after clip 0 named "A" and clip 1 named
    // "B" with the same notes and track, a clip 2 named "B" finds clip 1 as `same`.
    entries.emplace (inputHash, Entry { index, input.labelled, &input.clip, input.track });

    const auto [firstNotes, lastNotes] = firstOfNotes.equal_range (notesHash);
    for (auto it = firstNotes; it != lastNotes; ++it)
        if (sameNotesAs (it->second.index))
            return { std::nullopt, it->second.index, it->second.verdict };

    auto* verdict = &verdicts.emplace_back();
    // Reached only when no earlier clip has these notes, so each distinct pair of notes and ticks
    // keeps one entry and one verdict slot.
    firstOfNotes.emplace (notesHash, NotesEntry { index, verdict });
    return { std::nullopt, std::nullopt, verdict };
}
} // namespace tonvik::tomodel
