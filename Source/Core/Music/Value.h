#pragma once

#include "Core/Music/ModelEnums.h"

#include <string>
#include <type_traits>
#include <utility>

namespace tonvik
{
/** A computed or read value, or the short reason why there is none.

    Stored as a value column (NULL when not known) and a reason column (NULL when known).
    Reasons are short German texts such as "nicht gerechnet" or "fehler".
*/
template <typename T>
struct Value
{
    /** True when `value` holds a result. */
    bool known = false;

    /** Meaningful only when `known`. */
    T value {};

    Origin origin = Origin::file;

    /** Why there is no value; empty when `known`. */
    std::string reason;

    /** A known value with its origin and no reason. */
    static Value of (T v, Origin from = Origin::file)
    {
        Value result;
        result.known = true;
        result.value = std::move (v);
        result.origin = from;
        return result;
    }

    /** No value, for the given reason; the value stays default-constructed. */
    static Value none (std::string why, Origin from = Origin::file)
    {
        Value result;
        result.origin = from;
        result.reason = std::move (why);
        return result;
    }

    /** Takes a value of another type that this one's type is made from, as a list that is
        shared where the other was a plain vector. */
    template <typename U>
        requires (! std::is_same_v<U, T> && std::is_constructible_v<T, U &&>)
    Value& operator= (Value<U>&& other)
    {
        known = other.known;
        value = T (std::move (other.value));
        origin = other.origin;
        reason = std::move (other.reason);
        return *this;
    }

    bool operator== (const Value&) const = default;
};
} // namespace tonvik
