/*
 * Builds compact JSON text by joining pieces that jsonString has quoted and escaped.
 */
#include "Core/Formats/Ableton/JsonText.h"

#include "Core/Data/JsonValue.h"

namespace tonvik::ableton
{
std::string jsonEscaped (std::string_view text)
{
    auto literal = jsonString (text);
    // Strips the two surrounding quotes.
    return literal.substr (1, literal.size() - 2);
}

std::string jsonObject (const std::vector<JsonPair>& pairs)
{
    std::string out = "{";

    for (const auto& [key, value] : pairs)
    {
        // A size above 1 means a pair already follows the opening brace.
        if (out.size() > 1)
            out += ',';

        out += jsonString (key);
        out += ':';
        out += value ? jsonString (*value) : std::string ("null");
    }

    return out + "}";
}
} // namespace tonvik::ableton
