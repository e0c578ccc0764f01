#pragma once

#include "Core/Data/NoteRecords.h"

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>

namespace tonvik
{
/** A hash of a record list's content: alike for lists that are equal. */
std::uint64_t recordListHash (const NoteRecords& list) noexcept;

/** What is made of record lists, kept for lists that come again: a pattern placed many times is
    made twice, not at every place. A list is found again only by an equal one (the hash alone
    decides nothing); what is made of it is kept only once it comes a second time, so lists that
    come once cost no copy. Refers to the lists it meets, which must outlive it. */
template <typename Made>
class RepeatedRecordLists
{
public:
    /** What `make()` gives for `list`, a kept copy when the list came before. Nothing is kept
        when `make` throws. */
    template <typename Make>
    Made made (const NoteRecords& list, Make&& make)
    {
        const auto hash = recordListHash (list);
        const auto [first, last] = entries.equal_range (hash);

        for (auto it = first; it != last; ++it)
        {
            auto& entry = it->second;
            if (entry.list != &list && ! (*entry.list == list))
                continue;

            if (! entry.made)
                entry.made = make();
            return *entry.made;
        }

        entries.emplace (hash, Entry { &list, std::nullopt });
        return make();
    }

private:
    struct Entry
    {
        const NoteRecords* list = nullptr;
        std::optional<Made> made;
    };

    std::unordered_multimap<std::uint64_t, Entry> entries;
};
} // namespace tonvik
