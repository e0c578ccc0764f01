#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <vector>

namespace tonvik
{
/** Room for `count` values: in `stack` when they fit, else in `heap`. A clip or sample has a
    few names, which then need no allocation each time. */
template <typename T, std::size_t few>
std::span<T> fewItems (std::array<T, few>& stack, std::vector<T>& heap, std::size_t count)
{
    if (count <= few)
        return { stack.data(), count };

    heap.resize (count);
    return { heap.data(), count };
}
} // namespace tonvik
