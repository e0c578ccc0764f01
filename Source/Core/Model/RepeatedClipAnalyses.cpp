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

    void addName (const std::optional<std::string>& text) noexcept
    {
        add (text.has_value() ? 1u : 0u);
        if (text)
            add (quickTextHash (*text));
    }
};

std::uint64_t hashOf (const NoteAnalysisInput& input)
{
    Hash hash;
    hash.add (static_cast<std::uint64_t> (input.usedTicks));
    hash.add (input.labelled ? 1u : 0u);
    hash.add (reinterpret_cast<std::uintptr_t> (input.track));
    hash.addName (input.clip.name);

    hash.add (input.notes.size());
    for (const auto& note : input.notes)
    {
        const auto stored = [] (const std::optional<NoteValue>& number) { return number ? number->storedHash() : 0x5bd1e995u; };
        const std::uint64_t words[] { static_cast<std::uint64_t> (note.time), static_cast<std::uint64_t> (note.duration),
                                      static_cast<std::uint64_t> (note.key) ^ (note.expressions.size() << 8),
                                      note.channel ? static_cast<std::uint64_t> (*note.channel) : 0xffu, stored (note.vel),
                                      stored (note.rel) };
        hash.add (foldedWords (words));
    }
    return hash.value;
}

bool sameStored (const std::optional<NoteValue>& a, const std::optional<NoteValue>& b) noexcept
{
    return a.has_value() == b.has_value() && (! a || a->sameStored (*b));
}

bool sameNotes (const std::vector<UsedNote>& a, const std::vector<UsedNote>& b)
{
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

std::optional<std::size_t> RepeatedClipAnalyses::findOrAdd (const NoteAnalysisInput& input, std::size_t index,
                                                            const std::vector<ClipAnalysis>& analyses)
{
    const auto hash = hashOf (input);
    const auto [first, last] = entries.equal_range (hash);

    for (auto it = first; it != last; ++it)
    {
        const auto& entry = it->second;
        const auto& earlier = analyses[entry.index];

        if (entry.labelled == input.labelled && entry.track == input.track && entry.clip->name == input.clip.name
            && earlier.usedTicks.known && earlier.usedTicks.value == input.usedTicks && earlier.usedNotes.known
            && sameNotes (earlier.usedNotes.value, input.notes))
            return entry.index;
    }

    entries.emplace (hash, Entry { index, input.labelled, &input.clip, input.track });
    return std::nullopt;
}
} // namespace tonvik::tomodel
