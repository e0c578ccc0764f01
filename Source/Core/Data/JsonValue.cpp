#include "Core/Data/JsonValue.h"

#include "Core/Bytes/NumberText.h"
#include "Core/Bytes/Utf8Sequence.h"

namespace tonvik
{
JsonValue::JsonValue() noexcept = default;

const JsonValue* JsonValue::member (std::string_view name) const noexcept
{
    const JsonValue* found = nullptr;

    for (const auto& [memberName, value] : members)
    {
        // The first byte settles nearly every other name without a call to compare the rest.
        if (memberName.size() != name.size() || (! name.empty() && memberName[0] != name[0]) || memberName != name)
            continue;

        // A repeated name is ambiguous: which one a writer meant cannot be known.
        if (found != nullptr)
            return nullptr;

        found = &value;
    }

    return found;
}

std::optional<std::int64_t> jsonInteger (const JsonValue* value) noexcept
{
    if (value == nullptr || value->kind != JsonValue::Kind::number)
        return std::nullopt;

    std::string_view digits = value->text;
    const bool negative = digits.starts_with ('-');

    if (negative)
        digits.remove_prefix (1);

    if (digits.empty())
        return std::nullopt;

    // Up to 18 digits cannot leave 64 bits, so only longer ones need the overflow check per digit.
    if (digits.size() <= 18)
    {
        std::uint64_t magnitude = 0;
        for (char c : digits)
        {
            if (c < '0' || c > '9')
                return std::nullopt;
            magnitude = magnitude * 10 + (std::uint64_t) (c - '0');
        }
        return negative ? -(std::int64_t) magnitude : (std::int64_t) magnitude;
    }

    const std::uint64_t limit = negative ? 9223372036854775808ull : 9223372036854775807ull;
    std::uint64_t magnitude = 0;

    for (char c : digits)
    {
        if (c < '0' || c > '9')
            return std::nullopt;

        const auto digit = (std::uint64_t) (c - '0');

        if (magnitude > (limit - digit) / 10)
            return std::nullopt;

        magnitude = magnitude * 10 + digit;
    }

    if (! negative)
        return (std::int64_t) magnitude;

    // The smallest value has no positive counterpart, so it cannot be negated as a signed number.
    return (std::int64_t) (0 - magnitude);
}

std::optional<double> jsonNumber (const JsonValue* value) noexcept
{
    if (value == nullptr || value->kind != JsonValue::Kind::number)
        return std::nullopt;

    return readFiniteDouble (value->text);
}

std::optional<bool> jsonBool (const JsonValue* value) noexcept
{
    if (value == nullptr)
        return std::nullopt;

    if (value->kind == JsonValue::Kind::trueValue)
        return true;

    if (value->kind == JsonValue::Kind::falseValue)
        return false;

    return std::nullopt;
}

const std::string* jsonString (const JsonValue* value) noexcept
{
    if (value == nullptr || value->kind != JsonValue::Kind::string)
        return nullptr;

    return &value->text;
}

std::string jsonString (std::string_view raw)
{
    static constexpr char hexDigits[] = "0123456789abcdef";
    // JSON holds only UTF-8: raw bytes of a file name or a file are shown as "\xNN".
    const auto text = isValidUtf8 (raw) ? std::string (raw) : escapeInvalidUtf8 (raw);
    std::string literal;
    literal.reserve (text.size() + 2);
    literal += '"';

    for (char c : text)
    {
        switch (c)
        {
            case '\b': literal += "\\b"; break;
            case '\t': literal += "\\t"; break;
            case '\n': literal += "\\n"; break;
            case '\f': literal += "\\f"; break;
            case '\r': literal += "\\r"; break;
            case '"':  literal += "\\\""; break;
            case '\\': literal += "\\\\"; break;

            default:
            {
                const auto byte = (unsigned char) c;

                if (byte < 0x20)
                {
                    literal += "\\u00";
                    literal += hexDigits[byte >> 4];
                    literal += hexDigits[byte & 0xF];
                }
                else
                {
                    literal += c;
                }
            }
        }
    }

    literal += '"';
    return literal;
}
} // namespace tonvik
