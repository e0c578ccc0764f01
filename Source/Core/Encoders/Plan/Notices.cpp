/*
 * Stores notices as runs of equal texts and lets callers walk them as single entries. Both append
 * forms end in the same merge, which keeps neighbouring runs different and the total in step with
 * the counts.
 */
#include "Core/Encoders/Plan/Notices.h"

#include <algorithm>

namespace tonvikExport
{
Notices::const_iterator& Notices::const_iterator::operator++()
{
    // Past the last repeat the position becomes the next run at repeat 0, the form end() has, so
    // the loop's comparison meets it.
    if (++repeat == run->count)
    {
        ++run;
        repeat = 0;
    }
    return *this;
}

Notices::const_iterator Notices::const_iterator::operator++ (int)
{
    auto before = *this;
    ++*this;
    return before;
}

Notices::Notices (std::initializer_list<std::string> texts)
{
    for (const auto& text : texts)
        push_back (text);
}

void Notices::append (const std::string& text, std::size_t times)
{
    // An empty run would break the iterator, which reads a run's text before checking its count.
    if (times == 0)
        return;
    if (textRuns.empty() || textRuns.back().text != text)
        textRuns.push_back ({ text, 0 });
    textRuns.back().count += times;
    total += times;
}

void Notices::append (const Notices& other)
{
    for (const auto& run : other.textRuns)
        append (run.text, run.count);
}

void Notices::clear() noexcept
{
    textRuns.clear();
    total = 0;
}

const std::string& Notices::operator[] (std::size_t index) const
{
    for (const auto& run : textRuns)
    {
        if (index < run.count)
            return run.text;
        // With runs of 3 and 2, index 4 becomes 1 and falls in the second run.
        index -= run.count;
    }
    return textRuns.back().text;
}

bool Notices::operator== (const std::vector<std::string>& texts) const
{
    return texts.size() == total && std::equal (texts.begin(), texts.end(), begin());
}
} // namespace tonvikExport
