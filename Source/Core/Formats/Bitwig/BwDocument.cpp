#include "Core/Formats/Bitwig/BwDocument.h"

namespace tonvik
{
const BwObject* BwDocument::object (std::int64_t id) const noexcept
{
    if (id <= 0 || static_cast<std::uint64_t> (id) >= objects.size())
        return nullptr;

    return &objects[static_cast<std::size_t> (id)];
}

std::span<const BwField> BwDocument::fieldsOf (const BwObject& object) const noexcept
{
    const std::uint64_t end = std::uint64_t { object.firstField } + object.fieldCount;

    if (end > fields.size())
        return {};

    return { fields.data() + object.firstField, object.fieldCount };
}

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
