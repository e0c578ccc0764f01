#include "Core/XmlNode.h"

namespace tonvik
{
const std::string* XmlNode::findAttribute (std::string_view attributeName) const noexcept
{
    for (const auto& [attributeKey, value] : attributes)
        if (attributeKey == attributeName)
            return &value;

    return nullptr;
}
} // namespace tonvik
