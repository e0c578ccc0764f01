#pragma once

#include "Core/Formats/Bitwig/BwDocument.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace tonvik::bitwig
{
// Look-ups over a read document. A key may repeat within an object: every look-up by key takes
// the first field with that key and ignores the later ones. An id that names no object counts
// as absent. Nothing here fails, throws or copies out of the document.

/** The value of the object's first field with this key, or nullptr. */
const BwValue* firstValue (const BwDocument& document, const BwObject& object, std::int32_t key) noexcept;

/** The entries of childList (object, key) that are objects of this class, in list order. */
std::vector<const BwObject*> listOfClass (const BwDocument& document, const BwObject& object, std::int32_t key,
                                          std::int32_t classId);

/** Calls `visit (child)` for each entry of listOfClass (object, key, classId), in list order,
    without gathering them first. */
template <typename Visit>
void forEachOfClass (const BwDocument& document, const BwObject& object, std::int32_t key, std::int32_t classId, Visit&& visit)
{
    for (const auto id : document.childIds (object, key))
        if (const auto* child = document.object (id); child != nullptr && child->classId == classId)
            visit (*child);
}

/** The object named by the first field of the object, whatever its key, that holds an object
    (kind object; lists are not looked into) of this class; nullptr when there is none or the
    object pointer is nullptr. */
const BwObject* childWithClass (const BwDocument& document, const BwObject* object, std::int32_t classId) noexcept;

/** childWithClass of the object, else the first object of class `classId` inside the first object
    of each wrapper class that the object refers to, wrapper classes in the given order. Only
    one wrapper deep, and only the first wrapper object of each class is looked into. */
const BwObject* throughWrapper (const BwDocument& document, const BwObject* object, std::int32_t classId,
                                std::initializer_list<std::int32_t> wrapperClasses) noexcept;

/** The object that the object's first field with this key names by a single reference
    (kind object), or nullptr. */
const BwObject* referenceOf (const BwDocument& document, const BwObject& object, std::int32_t key) noexcept;

/** True for an object that has at least one field. */
bool hasFields (const BwDocument& document, const BwObject* object) noexcept;

/** The object's id: its place in the document's object table. */
std::int64_t idOf (const BwDocument& document, const BwObject& object) noexcept;

/** Calls `enter (child, fieldKey)` for every object that a walk down from `object` goes on to,
    in field order: the object of a single reference, and every object of a list or a map.
    Only objects stored after `object` are entered, so that the walk does not climb back to
    the object's owners, except through a device chain's list (key 324); objects of class 1401
    are never entered. The caller keeps its own set of visited objects. */
template <typename Enter>
void forEachOwnedObject (const BwDocument& document, const BwObject& object, Enter&& enter)
{
    constexpr std::int32_t chainListKey = 324;
    constexpr std::int32_t neverEnteredClass = 1401;
    const auto self = idOf (document, object);

    const auto consider = [&] (std::int64_t id, std::int32_t key, bool fromChainList)
    {
        const auto* child = document.object (id);

        if (child != nullptr && child->classId != neverEnteredClass && (id > self || fromChainList))
            enter (*child, key);
    };

    for (const auto& field : document.fieldsOf (object))
    {
        const auto& value = field.value;

        if (value.kind == BwKind::object)
        {
            consider (value.integer(), field.fieldId, false);
        }
        else if (value.kind == BwKind::objectList)
        {
            const bool chainList = field.fieldId == chainListKey;
            const std::uint64_t end = std::uint64_t { value.first() } + value.count();

            for (auto i = std::uint64_t { value.first() }; i < end && i < document.objectIds.size(); ++i)
                consider (document.objectIds[i], field.fieldId, chainList);
        }
        else if (value.kind == BwKind::map)
        {
            const std::uint64_t end = std::uint64_t { value.first() } + value.count();

            for (auto i = std::uint64_t { value.first() }; i < end && i < document.mapEntries.size(); ++i)
                consider (document.mapEntries[i].object, field.fieldId, false);
        }
    }
}

/** A depth-first walk down from `start` over forEachOwnedObject, entering each object once:
    `enter (object, fieldKey, context)` is called when the walk first meets the object, with
    the key of the field it came through (0 for `start`) and its own copy of the context of
    the object it came from, which it may change for the objects below. Returning false ends
    the whole walk. `visited` (one flag per object id) may be shared between walks. The walk
    keeps its own stack, so no file can exhaust the call stack. */
template <typename Context, typename Enter>
void walkOwned (const BwDocument& document, const BwObject& start, Context context, std::vector<bool>& visited, Enter&& enter)
{
    struct Step
    {
        const BwObject* object;
        std::int32_t fieldKey;
        Context context;
    };

    visited.resize (document.objects.size(), false);
    std::vector<Step> pending { { &start, 0, std::move (context) } };
    std::vector<std::pair<const BwObject*, std::int32_t>> children;

    while (! pending.empty())
    {
        auto step = std::move (pending.back());
        pending.pop_back();
        const auto id = static_cast<std::size_t> (idOf (document, *step.object));

        if (visited[id])
            continue;

        visited[id] = true;

        if (! enter (*step.object, step.fieldKey, step.context))
            return;

        children.clear();
        forEachOwnedObject (document, *step.object,
                            [&] (const BwObject& child, std::int32_t key) { children.emplace_back (&child, key); });

        for (auto child = children.rbegin(); child != children.rend(); ++child)
            if (! visited[static_cast<std::size_t> (idOf (document, *child->first))])
                pending.push_back ({ child->first, child->second, step.context });
    }
}

/** The text of key K: present when the first field with the key holds one text that is not empty. */
std::optional<std::string_view> textOf (const BwDocument& document, const BwObject& object, std::int32_t key) noexcept;

/** The integer of key K: the first field with the key as an integer, or a boolean as 0 or 1. */
std::optional<std::int64_t> integerOf (const BwDocument& document, const BwObject& object, std::int32_t key) noexcept;

/** The number of key K: the first field with the key as a floating-point value, or an integer
    converted to double. */
std::optional<double> numberOf (const BwDocument& document, const BwObject& object, std::int32_t key) noexcept;

// The two readings of one value are defined here: each note of a clip takes several of them.

/** integerOf's reading of one value; nothing for a nullptr. */
inline std::optional<std::int64_t> integerIn (const BwValue* value) noexcept
{
    if (value == nullptr || (value->kind != BwKind::integer && value->kind != BwKind::boolean))
        return std::nullopt;

    return value->integer();
}

/** numberOf's reading of one value; nothing for a nullptr. */
inline std::optional<double> numberIn (const BwValue* value) noexcept
{
    if (value == nullptr)
        return std::nullopt;

    if (value->kind == BwKind::number)
        return value->number();

    if (value->kind == BwKind::integer)
        return static_cast<double> (value->integer());

    return std::nullopt;
}
} // namespace tonvik::bitwig
