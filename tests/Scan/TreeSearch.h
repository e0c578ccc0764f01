#pragma once

// Looking into the DAWproject-shaped tree a reader gave its check.

#include "Core/Data/XmlNode.h"

#include <string_view>

namespace tonvik::test
{
/** How many elements of this name the tree holds, the node itself included. */
inline int countNamed (const XmlNode& node, std::string_view name)
{
    int n = node.name == name ? 1 : 0;
    for (const auto& child : node.children)
        n += countNamed (child, name);
    return n;
}

/** The first element of this name in document order, or null. */
inline const XmlNode* firstNamed (const XmlNode& node, std::string_view name)
{
    if (node.name == name)
        return &node;
    for (const auto& child : node.children)
        if (const auto* found = firstNamed (child, name))
            return found;
    return nullptr;
}
} // namespace tonvik::test
