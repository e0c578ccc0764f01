#pragma once

#include <atomic>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <type_traits>
#include <vector>

/** A growing list kept in fixed-size chunks that copies share: a copy costs one pointer per
    chunk, not one per item, so a scan's list of thousands of files can be handed to every
    poll. A write to a copy first takes its own copy of the one chunk it touches, so copies
    already handed out keep the items they saw. One list is used by one thread at a time;
    copies may live on other threads. */
template <typename Item>
class SharedChunks
{
    static constexpr std::size_t chunkShift = 6;
    static constexpr std::size_t chunkItems = std::size_t { 1 } << chunkShift;
    using Chunk = std::vector<Item>;

public:
    /** Walks one chunk's items by pointer and steps to the next chunk at its end. */
    template <bool writable>
    class Iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Item;
        using difference_type = std::ptrdiff_t;
        using pointer = std::conditional_t<writable, Item*, const Item*>;
        using reference = std::conditional_t<writable, Item&, const Item&>;

        Iterator() = default;
        reference operator*() const { return *at; }
        pointer operator->() const { return at; }
        Iterator& operator++()
        {
            if (++at == stop && chunk != last)
                enter (chunk + 1);
            return *this;
        }
        Iterator operator++ (int)
        {
            auto before = *this;
            ++*this;
            return before;
        }
        bool operator== (const Iterator& other) const { return at == other.at; }

    private:
        friend class SharedChunks;
        using Place = const std::shared_ptr<Chunk>*;

        /** At the first item, or past the last one when `atEnd`; no chunks, no items. */
        Iterator (const std::vector<std::shared_ptr<Chunk>>& chunks, bool atEnd)
        {
            if (chunks.empty())
                return;
            last = chunks.data() + chunks.size() - 1;
            enter (atEnd ? last : chunks.data());
            if (atEnd)
                at = stop;
        }

        void enter (Place next)
        {
            chunk = next;
            at = (*chunk)->data();
            stop = at + (*chunk)->size();
        }

        Place chunk = nullptr, last = nullptr;
        Item *at = nullptr, *stop = nullptr;
    };

    SharedChunks() = default;
    SharedChunks (std::initializer_list<Item> items)
    {
        for (const auto& item : items)
            push_back (item);
    }

    std::size_t size() const noexcept { return count; }
    bool empty() const noexcept { return count == 0; }

    /** Only the list of chunks grows ahead: items come one chunk at a time. */
    void reserve (std::size_t items) { chunks.reserve ((items + chunkItems - 1) >> chunkShift); }

    void push_back (Item item)
    {
        if ((count & (chunkItems - 1)) == 0)
        {
            auto fresh = std::make_shared<Chunk>();
            fresh->reserve (chunkItems);
            chunks.push_back (std::move (fresh));
        }
        own (count >> chunkShift).push_back (std::move (item));
        ++count;
    }

    const Item& operator[] (std::size_t i) const { return (*chunks[i >> chunkShift])[i & (chunkItems - 1)]; }
    Item& operator[] (std::size_t i) { return own (i >> chunkShift)[i & (chunkItems - 1)]; }

    Iterator<false> begin() const { return { chunks, false }; }
    Iterator<false> end() const { return { chunks, true }; }

    /** Writing through these may touch any item, so every chunk is made this list's own. */
    Iterator<true> begin()
    {
        for (std::size_t c = 0; c < chunks.size(); ++c)
            own (c);
        return { chunks, false };
    }
    Iterator<true> end() { return { chunks, true }; }

private:
    Chunk& own (std::size_t chunk)
    {
        auto& held = chunks[chunk];
        if (held.use_count() != 1)
        {
            auto copy = std::make_shared<Chunk>();
            copy->reserve (chunkItems);
            copy->assign (held->begin(), held->end());
            held = std::move (copy);
        }
        else
        {
            // A copy on another thread may have let go of this chunk just now: its reads of
            // the items must be over before this list writes them.
            std::atomic_thread_fence (std::memory_order_acquire);
        }
        return *held;
    }

    std::vector<std::shared_ptr<Chunk>> chunks;
    std::size_t count = 0;
};
