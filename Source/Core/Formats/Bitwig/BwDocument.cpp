#include "Core/Formats/Bitwig/BwDocument.h"

namespace tonvik
{
std::vector<const BwObject*> BwDocument::childList (const BwObject& object, std::int32_t fieldId) const
{
    std::vector<const BwObject*> children;

    for (const auto& field : fieldsOf (object))
    {
        if (field.fieldId != fieldId)
            continue;

        const auto& value = field.value;
        const std::uint64_t end = std::uint64_t { value.first() } + value.count();

        if (value.kind != BwKind::objectList || end > objectIds.size())
            break;

        children.reserve (value.count());

        for (auto i = value.first(); i < end; ++i)
            children.push_back (this->object (objectIds[i]));

        break;
    }

    return children;
}
} // namespace tonvik
