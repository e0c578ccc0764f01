/*
 * Resolves the ids that childIds finds into pointers into the `objects` table.
 */
#include "Core/Formats/Bitwig/BwDocument.h"

namespace tonvik
{
std::vector<const BwObject*> BwDocument::childList (const BwObject& object, std::int32_t fieldId) const
{
    const auto ids = childIds (object, fieldId);
    std::vector<const BwObject*> children;
    children.reserve (ids.size());

    // The parameter `object` hides the method of that name, so the call needs `this->`.
    for (const auto id : ids)
        children.push_back (this->object (id));

    return children;
}
} // namespace tonvik
