/*
 * Looks up fields and referenced objects in a BwDocument, by key or by class. Missing keys, values
 * of another kind and unresolved references come back as null or an empty optional, so that
 * lookups can be chained. The results of the pointer functions belong to the document and are not
 * to be freed.
 */
#include "Core/Formats/Bitwig/ObjectNavigation.h"

namespace tonvik::bitwig
{
// Searches in stored order, and the first field with the key wins even if its kind is not the one
// the caller wants.
const BwValue* firstValue (const BwDocument& document, const BwObject& object, std::int32_t key) noexcept
{
    for (const auto& field : document.fieldsOf (object))
        if (field.fieldId == key)
            return &field.value;

    return nullptr;
}

std::vector<const BwObject*> listOfClass (const BwDocument& document, const BwObject& object, std::int32_t key,
                                          std::int32_t classId)
{
    auto children = document.childList (object, key);
    // Null children are dropped here, so callers may dereference every entry; the order of the
    // rest is kept.
    std::erase_if (children, [classId] (const BwObject* child) { return child == nullptr || child->classId != classId; });
    return children;
}

// The key of the field plays no part: the first reference to an object of the class is taken. A
// null object gives null, which lets calls be nested.
const BwObject* childWithClass (const BwDocument& document, const BwObject* object, std::int32_t classId) noexcept
{
    if (object == nullptr)
        return nullptr;

    for (const auto& field : document.fieldsOf (*object))
    {
        if (field.value.kind != BwKind::object)
            continue;

        const auto* child = document.object (field.value.integer());

        if (child != nullptr && child->classId == classId)
            return child;
    }

    return nullptr;
}

const BwObject* throughWrapper (const BwDocument& document, const BwObject* object, std::int32_t classId,
                                std::initializer_list<std::int32_t> wrapperClasses) noexcept
{
    if (const auto* direct = childWithClass (document, object, classId))
        return direct;

    if (object == nullptr)
        return nullptr;

    // Wrapper classes are tried in the order given, and only the first object of each is looked
    // into. A missing wrapper passes null to the outer call, which returns null.
    for (const auto wrapperClass : wrapperClasses)
        if (const auto* inside = childWithClass (document, childWithClass (document, object, wrapperClass), classId))
            return inside;

    return nullptr;
}

const BwObject* referenceOf (const BwDocument& document, const BwObject& object, std::int32_t key) noexcept
{
    const auto* value = firstValue (document, object, key);
    return value != nullptr && value->kind == BwKind::object ? document.object (value->integer()) : nullptr;
}

bool hasFields (const BwDocument& document, const BwObject* object) noexcept
{
    return object != nullptr && ! document.fieldsOf (*object).empty();
}

// The id is the position in document.objects, found by subtracting pointers. The object must
// therefore be a reference into that table; a copy would give a meaningless number.
std::int64_t idOf (const BwDocument& document, const BwObject& object) noexcept
{
    return &object - document.objects.data();
}

std::optional<std::string_view> textOf (const BwDocument& document, const BwObject& object, std::int32_t key) noexcept
{
    const auto* value = firstValue (document, object, key);

    // The value holds an index into the string table, which is checked against its size before
    // use.
    if (value == nullptr || value->kind != BwKind::text || value->first() >= document.strings.size())
        return std::nullopt;

    const auto& text = document.strings[value->first()];

    // An empty text counts as missing, so callers need not test for it.
    if (text.empty())
        return std::nullopt;

    return text;
}

std::optional<std::int64_t> integerOf (const BwDocument& document, const BwObject& object, std::int32_t key) noexcept
{
    return integerIn (firstValue (document, object, key));
}

std::optional<double> numberOf (const BwDocument& document, const BwObject& object, std::int32_t key) noexcept
{
    return numberIn (firstValue (document, object, key));
}
} // namespace tonvik::bitwig
