#pragma once

#include <atomic>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace tonvik
{
/** A list that reads as a std::vector and that can share one storage with its copies: a
    pattern placed many times then holds its items once. A list made with sharing() shares with
    every copy made of it; any other list holds its items as a vector does, and its copies are
    copies. Every changing member (the non-const ones, iterators and element access included)
    first gives a shared list a storage of its own, so references and iterators taken before a
    copy is made must not be used to change it afterwards. Copies may live on other threads;
    one list is not to be used by two threads at once. */
template <typename T>
class SharedList
{
public:
    using Items = std::vector<T>;
    using value_type = T;
    using size_type = typename Items::size_type;
    using difference_type = typename Items::difference_type;
    using reference = T&;
    using const_reference = const T&;
    using iterator = typename Items::iterator;
    using const_iterator = typename Items::const_iterator;
    using reverse_iterator = typename Items::reverse_iterator;
    using const_reverse_iterator = typename Items::const_reverse_iterator;

    SharedList() noexcept = default;
    SharedList (Items items) noexcept : mine (std::move (items)) {}
    SharedList (std::initializer_list<T> items) : mine (items) {}

    template <typename Iterator>
    SharedList (Iterator first, Iterator last) : mine (first, last)
    {
    }

    /** A list whose copies share `items` until they are changed. */
    static SharedList sharing (Items items)
    {
        SharedList list;
        if (! items.empty())
            list.common = std::make_shared<Items> (std::move (items));
        return list;
    }

    SharedList& operator= (Items replacement)
    {
        *this = SharedList (std::move (replacement));
        return *this;
    }

    SharedList& operator= (std::initializer_list<T> replacement) { return *this = Items (replacement); }

    /** The items as a vector, for callers that take one. */
    const Items& all() const noexcept { return common != nullptr ? *common : mine; }
    operator const Items&() const noexcept { return all(); }

    /** The items as a vector to fill or change, for callers that take one; this list gets its
        own storage first. */
    operator Items&() { return own(); }

    /** True when both lists read the same storage. */
    bool sharesWith (const SharedList& other) const noexcept { return common != nullptr && common == other.common; }

    size_type size() const noexcept { return all().size(); }
    bool empty() const noexcept { return all().empty(); }
    size_type capacity() const noexcept { return all().capacity(); }

    const_iterator begin() const noexcept { return all().begin(); }
    const_iterator end() const noexcept { return all().end(); }
    const_iterator cbegin() const noexcept { return all().begin(); }
    const_iterator cend() const noexcept { return all().end(); }
    const_reverse_iterator rbegin() const noexcept { return all().rbegin(); }
    const_reverse_iterator rend() const noexcept { return all().rend(); }
    const_reference operator[] (size_type i) const { return all()[i]; }
    const_reference at (size_type i) const { return all().at (i); }
    const_reference front() const { return all().front(); }
    const_reference back() const { return all().back(); }
    const T* data() const noexcept { return all().data(); }

    iterator begin() { return own().begin(); }
    iterator end() { return own().end(); }
    reverse_iterator rbegin() { return own().rbegin(); }
    reverse_iterator rend() { return own().rend(); }
    reference operator[] (size_type i) { return own()[i]; }
    reference at (size_type i) { return own().at (i); }
    reference front() { return own().front(); }
    reference back() { return own().back(); }
    T* data() { return own().data(); }

    void push_back (const T& item) { own().push_back (item); }
    void push_back (T&& item) { own().push_back (std::move (item)); }

    template <typename... Args>
    reference emplace_back (Args&&... args)
    {
        return own().emplace_back (std::forward<Args> (args)...);
    }

    void pop_back() { own().pop_back(); }
    void reserve (size_type count) { own().reserve (count); }
    void resize (size_type count) { own().resize (count); }
    void resize (size_type count, const T& item) { own().resize (count, item); }
    void clear() noexcept
    {
        common.reset();
        mine.clear();
    }

    void swap (SharedList& other) noexcept
    {
        common.swap (other.common);
        mine.swap (other.mine);
    }

    template <typename... Args>
    iterator insert (const_iterator at, Args&&... args)
    {
        const auto offset = at - all().begin();
        auto& mine = own();
        return mine.insert (mine.cbegin() + offset, std::forward<Args> (args)...);
    }

    iterator erase (const_iterator at)
    {
        const auto offset = at - all().begin();
        auto& mine = own();
        return mine.erase (mine.cbegin() + offset);
    }

    iterator erase (const_iterator first, const_iterator last)
    {
        const auto from = first - all().begin();
        const auto to = last - all().begin();
        auto& mine = own();
        return mine.erase (mine.cbegin() + from, mine.cbegin() + to);
    }

    template <typename... Args>
    void assign (Args&&... args)
    {
        own().assign (std::forward<Args> (args)...);
    }

    friend bool operator== (const SharedList& a, const SharedList& b) { return a.sharesWith (b) || a.all() == b.all(); }
    friend bool operator== (const SharedList& a, const Items& b) { return a.all() == b; }

private:
    /** This list's own storage, taken from the shared one first: moved when no other list
        reads it any more, else copied. */
    Items& own()
    {
        if (common != nullptr)
        {
            if (common.use_count() == 1)
            {
                // The count is read relaxed: the fence orders the move after whatever another
                // thread's copy read before it let go of the storage.
                std::atomic_thread_fence (std::memory_order_acquire);
                mine = std::move (*common);
            }
            else
                mine = *common;
            common.reset();
        }
        return mine;
    }

    /** The storage shared with copies; null when the items are this list's own. */
    std::shared_ptr<Items> common;
    Items mine;
};
} // namespace tonvik
