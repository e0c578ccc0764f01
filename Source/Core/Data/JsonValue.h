#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tonvik
{
/** One node of a JSON document as readJson gives it. A plain value that owns its children. */
struct JsonValue
{
    enum class Kind
    {
        null = 0,
        trueValue = 1,
        falseValue = 2,
        number = 3,
        string = 4,
        array = 5,
        object = 6
    };

    // Declared here and defined in the source: deciding inline whether the members can be
    // default-constructed would need std::pair<std::string, JsonValue> complete too early.
    JsonValue() noexcept;

    Kind kind = Kind::null;

    /** A number exactly as written (so the caller picks integer or floating-point reading),
        or a string decoded to UTF-8 (it may hold zero bytes); empty for every other kind.
    */
    std::string text;

    /** The elements of an array, in order. */
    std::vector<JsonValue> items;

    /** The members of an object in document order; repeated names are all kept. */
    std::vector<std::pair<std::string, JsonValue>> members;

    /** The value of the one member named exactly `name`; nullptr when there is none, when the
        name occurs more than once, and for values that are not objects.
    */
    const JsonValue* member (std::string_view name) const noexcept;
};

/** A number written as an optional '-' and decimal digits only, within signed 64 bits;
    nothing for a null pointer, other kinds, fractions, exponents and overflow.
*/
std::optional<std::int64_t> jsonInteger (const JsonValue* value) noexcept;

/** A number's finite value; nothing for a null pointer, other kinds and overflow to infinity. */
std::optional<double> jsonNumber (const JsonValue* value) noexcept;

/** true or false; nothing for a null pointer and every other kind. */
std::optional<bool> jsonBool (const JsonValue* value) noexcept;

/** The text of a string value (owned by `value`); nullptr for a null pointer and every other
    kind, numbers included. A bare nullptr argument picks this overload, not the one below.
*/
const std::string* jsonString (const JsonValue* value) noexcept;

/** `text` as a JSON string literal, quotes included: \b \t \n \f \r \" and \\ escaped, other
    bytes below 0x20 as \u00 and two lower-case hex digits, bytes of invalid UTF-8 first written
    as the text "\xNN" (escapeInvalidUtf8), so that the literal is always valid UTF-8.
    Declared beside the accessor so that the two are always seen as one overload set.
*/
std::string jsonString (std::string_view text);
} // namespace tonvik
