/*
 * Looks an attribute up by passing the node's own list to firstAttribute.
 */
#include "Core/DawTree/DawNode.h"

namespace tonvik
{
const std::string* DawNode::findAttribute (std::string_view attributeName) const noexcept
{
    return firstAttribute (attributes, attributeName);
}
} // namespace tonvik
