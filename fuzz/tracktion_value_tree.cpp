// Any bytes as a binary value tree: a tree comes back exactly when no error does, and it is no
// deeper than the reader's level limit.
#include "Core/Formats/Tracktion/TracktionValueTree.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace
{
int levels (const tonvik::XmlNode& node)
{
    int deepest = 0;
    for (const auto& child : node.children)
        deepest = std::max (deepest, levels (child));
    return deepest + 1;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto result = tonvik::readTracktionValueTreeBinary (data, size);
    if (result.root.has_value() == ! result.errors.empty())
        std::abort();
    if (result.root && (result.root->name != "EDIT" || levels (*result.root) > tonvik::maxTracktionTreeLevels))
        std::abort();
    return 0;
}
