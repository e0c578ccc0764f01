#include "Core/XmlNode.h"

namespace tonvik
{
const std::string* XmlNode::findAttribute (std::string_view attributeName) const noexcept
{
    return firstAttribute (attributes, attributeName);
}
} // namespace tonvik
