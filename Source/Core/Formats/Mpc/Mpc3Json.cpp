/*
 * Looks up JSON members by name and kind, so that a missing member or one of another kind comes
 * back as nullptr or empty text and nested lookups need no check at each step.
 */
#include "Core/Formats/Mpc/Mpc3Json.h"

namespace tonvik::mpc
{
namespace
{
const JsonValue* memberOfKind (const JsonValue* value, std::string_view name, JsonValue::Kind kind)
{
    const auto* member = value != nullptr ? value->member (name) : nullptr;
    return member != nullptr && member->kind == kind ? member : nullptr;
}
} // namespace

const JsonValue* objectMember (const JsonValue* value, std::string_view name)
{
    return memberOfKind (value, name, JsonValue::Kind::object);
}

const JsonValue* arrayMember (const JsonValue* value, std::string_view name)
{
    return memberOfKind (value, name, JsonValue::Kind::array);
}

std::unordered_map<std::string_view, const JsonValue*> membersByName (const JsonValue& object)
{
    // The keys are views and the values pointers into `object`, so the map is usable only while
    // that object lives unchanged.
    std::unordered_map<std::string_view, const JsonValue*> byName;
    byName.reserve (object.members.size());
    for (const auto& [name, value] : object.members)
        if (const auto [place, added] = byName.emplace (name, &value); ! added)
            place->second = nullptr;
    return byName;
}

std::string textMember (const JsonValue& object, std::string_view name)
{
    const auto* text = jsonString (object.member (name));
    return text != nullptr ? *text : std::string {};
}
} // namespace tonvik::mpc
