#pragma once

// Internal to the DAWproject check: copies of texts that must outlast the element they came from.

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace tonvik::dawcheck
{
/** Keeps copies of short texts in a few large blocks. A check keeps an id or a track reference
    of most elements, and a string of its own for each would be an allocation each. Copies never
    move, so the views it gives stay valid as long as the store. */
class TextStore
{
public:
    std::string_view keep (std::string_view text)
    {
        if (text.empty())
            return {};

        if (text.size() > room)
        {
            const auto size = std::max (blockSize, text.size());
            blocks.push_back (std::make_unique_for_overwrite<char[]> (size));
            next = blocks.back().get();
            room = size;
        }

        std::memcpy (next, text.data(), text.size());
        const std::string_view kept (next, text.size());
        next += text.size();
        room -= text.size();
        return kept;
    }

private:
    static constexpr std::size_t blockSize = 16384;

    std::vector<std::unique_ptr<char[]>> blocks;
    char* next = nullptr;
    std::size_t room = 0;
};
} // namespace tonvik::dawcheck
