#pragma once

// How deep a read tree goes, for the targets that check a reader's depth limit.

#include <algorithm>

namespace fuzzing
{
/** The levels of `node` and its deepest line of descendants; a leaf is one level. */
template <typename Node>
int levelsOf (const Node& node)
{
    int deepest = 0;
    for (const auto& child : node.children)
        deepest = std::max (deepest, levelsOf (child));
    return deepest + 1;
}
} // namespace fuzzing
