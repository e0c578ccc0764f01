/*
 * Looks up members of a JSON object and hands them out typed, with a missing member and one of the
 * wrong kind both giving nothing. The readers go through mdField, which accepts a null object, so
 * callers can pass on a failed lookup untested. Where missing and invalid must be told apart,
 * readMdColor and readText ask mdField first and count only the invalid ones.
 */
#include "Core/Formats/MorningDaw/MdFields.h"

namespace tonvik
{
const JsonValue* mdField (const JsonValue* value, std::string_view key) noexcept
{
    return value != nullptr ? value->member (key) : nullptr;
}

std::optional<std::int64_t> mdInteger (const JsonValue* value, std::string_view key) noexcept
{
    return jsonInteger (mdField (value, key));
}

std::optional<double> mdNumber (const JsonValue* value, std::string_view key) noexcept
{
    return jsonNumber (mdField (value, key));
}

std::optional<std::string> mdText (const JsonValue* value, std::string_view key, std::size_t maxBytes, bool allowLineBreaks)
{
    const auto* text = jsonString (mdField (value, key));
    if (text == nullptr || text->size() > maxBytes)
        return std::nullopt;
    for (const auto c : *text)
    {
        // Where char is signed, UTF-8 bytes from 0x80 up would be negative and wrongly fail the
        // test for below 0x20.
        const auto byte = static_cast<unsigned char> (c);
        const bool lineBreak = byte == '\t' || byte == '\n' || byte == '\r';
        if ((byte < 0x20 && ! (allowLineBreaks && lineBreak)) || byte == 0x7f)
            return std::nullopt;
    }
    return *text;
}

const std::vector<JsonValue>* mdList (const JsonValue* value, std::string_view key) noexcept
{
    const auto* member = mdField (value, key);
    return member != nullptr && member->kind == JsonValue::Kind::array ? &member->items : nullptr;
}

std::optional<std::string> readMdColor (const JsonValue* object, std::string_view key, MdCounts& counts)
{
    const auto* member = mdField (object, key);
    if (member == nullptr)
        return std::nullopt;
    const auto value = jsonInteger (member);
    if (value && *value == 0)
        return std::nullopt;
    if (! value || *value < 0 || *value > 0xffffffffLL || (*value >> 24) != 0xff)
    {
        ++counts.unreadable;
        return std::nullopt;
    }
    // 0xff332211 gives "#112233": shift 0 takes 0x11, shift 8 takes 0x22 and shift 16 takes 0x33.
    static constexpr char digits[] = "0123456789abcdef";
    std::string color = "#";
    for (const int shift : { 0, 8, 16 }) // red is the low byte
    {
        const auto byte = static_cast<unsigned> (*value >> shift) & 0xffu;
        color += digits[byte >> 4];
        color += digits[byte & 0xfu];
    }
    return color;
}

namespace morningdaw
{
std::string readText (const JsonValue* value, std::string_view key, std::size_t maxBytes, bool allowLineBreaks, MdCounts& counts)
{
    // A missing key has to leave before mdText, whose empty result does not tell missing from
    // invalid.
    if (mdField (value, key) == nullptr)
        return {};
    if (auto text = mdText (value, key, maxBytes, allowLineBreaks))
        return std::move (*text);
    ++counts.unreadable;
    return {};
}
} // namespace morningdaw
} // namespace tonvik
