#pragma once

#include "Core/Data/NoteRecords.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tonvik
{
/** The fewest notes of a list or clip worth finding again: for fewer, keeping track of what was
    made costs about what making it again does, which a project of many distinct one-note clips
    would pay at every clip. */
inline constexpr std::size_t fewestNotesWorthFindingAgain = 8;

/** A hash of a record list's content: alike for lists that are equal. */
std::uint64_t recordListHash (const NoteRecords& list) noexcept;

/** A hash of a record list's size and its first and last notes: alike for lists that are equal,
    and made in the time of a few notes. */
std::uint64_t recordListEndsHash (const NoteRecords& list) noexcept;

/** The record lists met in one project, each known by the first equal list met. A list is found
    alike only by an equal one (the hash alone decides nothing), once; after that by its address,
    so steps that meet the same lists again compare nothing. Refers to the lists it meets, which
    must outlive it. */
class RecordListIndex
{
public:
    /** The first list met that equals `list`; `list` itself when it is the first. */
    const NoteRecords* firstEqual (const NoteRecords& list);

private:
    /** Lists are first told apart by their size and ends alone: most lists differ there, and
        equal ones are then compared at once instead of each being hashed note by note. Only
        the first few lists of alike ends are kept so; past them, a list is found by the hash
        of all its notes, so that many lists of alike ends cost no comparison with each. */
    static constexpr std::size_t fewOfAlikeEnds = 4;

    std::unordered_map<const NoteRecords*, const NoteRecords*> byAddress;
    std::unordered_map<std::uint64_t, std::vector<const NoteRecords*>> byEnds;
    std::unordered_multimap<std::uint64_t, const NoteRecords*> byContent;
};

/** What is made of record lists, kept for lists that come again: a pattern placed many times is
    made twice, not at every place. What is made of a list is kept only once an equal list comes
    a second time, so lists that come once cost no copy. */
template <typename Made>
class RepeatedRecordLists
{
public:
    /** Finds lists alike in `lists`, which may be shared with other steps and must outlive this;
        in an index of its own when null. */
    explicit RepeatedRecordLists (RecordListIndex* lists = nullptr) : index (lists != nullptr ? *lists : own) {}

    RepeatedRecordLists (const RepeatedRecordLists&) = delete;
    RepeatedRecordLists& operator= (const RepeatedRecordLists&) = delete;

    /** What `make()` gives for `list`, a kept copy when an equal list came before. Nothing is
        kept when `make` throws. */
    template <typename Make>
    Made made (const NoteRecords& list, Make&& make)
    {
        const auto [entry, first] = kept.try_emplace (index.firstEqual (list));
        if (first)
            return make();

        if (! entry->second)
            entry->second = make();
        return *entry->second;
    }

    /** As made(), but what the first `make()` gives is kept at once: for a `Made` whose copies
        share their storage, keeping it costs nothing and no later list is made again. */
    template <typename Make>
    Made shared (const NoteRecords& list, Make&& make)
    {
        auto& entry = kept[index.firstEqual (list)];
        if (! entry)
            entry = make();
        return *entry;
    }

private:
    RecordListIndex own;
    RecordListIndex& index;

    /** By the first equal list; empty until what is made of it is kept. */
    std::unordered_map<const NoteRecords*, std::optional<Made>> kept;
};
} // namespace tonvik
