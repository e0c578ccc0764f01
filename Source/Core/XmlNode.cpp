/*
 * Finds a node's attribute by name through firstAttribute and builds nodes from parts that are
 * moved in.
 */
#include "Core/XmlNode.h"

namespace tonvik
{
const std::string* XmlNode::findAttribute (std::string_view attributeName) const noexcept
{
    return firstAttribute (attributes, attributeName);
}

XmlNode xmlElement (std::string name, AttributeList attributes, std::vector<XmlNode> children)
{
    return XmlNode { std::move (name), std::move (attributes), std::move (children), {} };
}
} // namespace tonvik
