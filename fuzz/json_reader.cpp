// Any bytes must give either a value or one error text that ends in an offset inside the text.
#include "Core/Data/JsonReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{
void touch (const tonvik::JsonValue& value)
{
    (void) tonvik::jsonInteger (&value);
    (void) tonvik::jsonNumber (&value);
    (void) tonvik::jsonBool (&value);

    if (const auto* text = tonvik::jsonString (&value))
    {
        // A decoded string written back as a literal must read back to the same bytes.
        const auto literal = tonvik::jsonString (*text);
        const auto again = tonvik::readJson (literal.data(), literal.size());
        if (! again.value || again.value->text != *text)
            std::abort();
    }

    for (const auto& item : value.items)
        touch (item);

    for (const auto& [name, member] : value.members)
    {
        (void) value.member (name);
        touch (member);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto result = tonvik::readJson (reinterpret_cast<const char*> (data), size);

    if (result.value.has_value() == ! result.error.empty())
        std::abort();

    if (result.value)
    {
        touch (*result.value);
        return 0;
    }

    const std::string marker = " an Stelle ";
    const auto at = result.error.rfind (marker);
    if (at == std::string::npos || std::stoull (result.error.substr (at + marker.size())) > size)
        std::abort();

    return 0;
}
