/*
 * Decides whether bytes are a MorningDAW project by parsing them fully as JSON and checking two
 * root members.
 */
#include "Core/Formats/MorningDaw/MorningDawRecognition.h"

#include "Core/Data/JsonReader.h"

namespace tonvik
{
std::optional<JsonValue> parseMorningDaw (const char* text, std::size_t size)
{
    auto read = readJson (text, size);
    // The kind is checked before any member is looked up, so a root that is a list or a number
    // ends here.
    if (! read.value || read.value->kind != JsonValue::Kind::object)
        return std::nullopt;
    const auto* format = jsonString (read.value->member ("format"));
    if (format == nullptr || *format != "mdproject" || ! jsonInteger (read.value->member ("version")))
        return std::nullopt;
    return std::move (read.value);
}

bool looksLikeMorningDaw (const char* text, std::size_t size)
{
    return parseMorningDaw (text, size).has_value();
}
} // namespace tonvik
