#include "Core/Formats/MorningDaw/MorningDawRecognition.h"

#include "Core/JsonReader.h"

namespace tonvik
{
bool looksLikeMorningDaw (const char* text, std::size_t size)
{
    const auto read = readJson (text, size);
    if (! read.value || read.value->kind != JsonValue::Kind::object)
        return false;
    const auto* format = jsonString (read.value->member ("format"));
    return format != nullptr && *format == "mdproject" && jsonInteger (read.value->member ("version")).has_value();
}
} // namespace tonvik
