/*
 * Reads child texts and short decimal numbers for the MPC readers, answering with an empty
 * optional instead of an error.
 */
#include "Core/Formats/Mpc/MpcXml.h"

#include "Core/Bytes/NumberText.h"

namespace tonvik::mpc
{
std::optional<std::string> childText (const XmlNode& element, std::string_view name)
{
    const auto* child = firstChild (element, name);
    if (child == nullptr)
        return std::nullopt;
    return child->text;
}

std::optional<std::int32_t> shortNumber (std::string_view text)
{
    // Six digits reach 999999 at most, so the sum below cannot overflow.
    if (text.empty() || text.size() > 6 || ! allDigits (text))
        return std::nullopt;
    std::int32_t value = 0;
    for (const auto c : text)
        value = value * 10 + (c - '0');
    return value;
}
} // namespace tonvik::mpc
