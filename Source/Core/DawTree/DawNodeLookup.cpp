/*
 * Searches one node's own lists front to back and stops at the first match, never descending into
 * grandchildren.
 */
#include "Core/DawTree/DawNodeLookup.h"

#include <algorithm>

namespace tonvik::tomodel
{
std::optional<std::string> text (const DawNode& node, std::string_view attributeName)
{
    // Copied out, so the result outlives the node; a present but empty attribute gives an empty
    // string, not nothing.
    if (const auto* value = node.findAttribute (attributeName))
        return *value;

    return std::nullopt;
}

bool hasUnsupported (const DawNode& node, std::string_view entry)
{
    return std::find (node.unsupported.begin(), node.unsupported.end(), entry) != node.unsupported.end();
}

const DawNode* firstChild (const DawNode& node, std::string_view name)
{
    for (const auto& child : node.children)
        if (child.name == name)
            return &child;

    return nullptr;
}
} // namespace tonvik::tomodel
