#pragma once

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

namespace tonvikExport
{
/** The notices of an export in the order they were given, read as a list of texts. A notice can
    stand once per note, so a run of equal texts keeps its text once with a count: adding,
    copying and reading a run costs the same for a hundred thousand notes as for one. */
class Notices
{
public:
    /** Equal texts in a row; neighbouring runs always differ. */
    struct Run
    {
        std::string text;
        std::size_t count = 0;

        bool operator== (const Run&) const = default;
    };

    class const_iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::string;
        using difference_type = std::ptrdiff_t;
        using pointer = const std::string*;
        using reference = const std::string&;

        const_iterator() = default;

        reference operator*() const { return run->text; }
        pointer operator->() const { return &run->text; }
        const_iterator& operator++();
        const_iterator operator++ (int);
        bool operator== (const const_iterator& other) const { return run == other.run && repeat == other.repeat; }

    private:
        friend class Notices;
        const_iterator (const Run* run, std::size_t repeat) : run (run), repeat (repeat) {}

        const Run* run = nullptr;
        std::size_t repeat = 0;
    };
    using iterator = const_iterator;
    using value_type = std::string;
    using size_type = std::size_t;

    Notices() = default;
    Notices (std::initializer_list<std::string> texts);

    void push_back (const std::string& text) { append (text, 1); }

    template <typename... Args>
    void emplace_back (Args&&... args)
    {
        append (std::string (std::forward<Args> (args)...), 1);
    }

    /** Adds the text `times` times at the end. */
    void append (const std::string& text, std::size_t times);

    /** Adds every notice of `other` at the end. */
    void append (const Notices& other);

    void clear() noexcept;

    /** How many notices, each repeat counted. */
    std::size_t size() const noexcept { return total; }
    bool empty() const noexcept { return total == 0; }

    /** The notices must not be empty. */
    const std::string& front() const { return textRuns.front().text; }
    const std::string& back() const { return textRuns.back().text; }

    /** The notice at `index` (below size()); found by walking the runs. */
    const std::string& operator[] (std::size_t index) const;

    const std::vector<Run>& runs() const noexcept { return textRuns; }

    const_iterator begin() const { return { textRuns.data(), 0 }; }
    const_iterator end() const { return { textRuns.data() + textRuns.size(), 0 }; }

    bool operator== (const Notices& other) const { return textRuns == other.textRuns; }
    bool operator== (const std::vector<std::string>& texts) const;

private:
    std::vector<Run> textRuns;
    std::size_t total = 0;
};
} // namespace tonvikExport
