/*
 * Scans the node's attributes in order and returns a pointer into them, null without a match.
 */
#include "Core/DawNode.h"

namespace tonvik
{
const std::string* DawNode::findAttribute (std::string_view attributeName) const noexcept
{
    for (const auto& [attributeKey, value] : attributes)
        if (attributeKey == attributeName)
            return &value;

    return nullptr;
}
} // namespace tonvik
