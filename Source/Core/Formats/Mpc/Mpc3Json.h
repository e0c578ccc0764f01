#pragma once

#include "Core/Data/JsonValue.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace tonvik::mpc
{
/** The member `name` of an object when it is an object itself; nullptr otherwise, also for a
    null `value`, so that lookups chain. */
const JsonValue* objectMember (const JsonValue* value, std::string_view name);

/** The same for a member that is an array. */
const JsonValue* arrayMember (const JsonValue* value, std::string_view name);

/** The members of an object by name, for many lookups in one object; a name that stands more
    than once maps to nullptr, as member() treats it. */
std::unordered_map<std::string_view, const JsonValue*> membersByName (const JsonValue& object);

/** The text of a string member; empty when it is missing or no string. */
std::string textMember (const JsonValue& object, std::string_view name);
} // namespace tonvik::mpc
