/*
 * Decodes one XML reference at the front of a text and tests a text for blankness.
 * readXmlReference tries the predefined entities, then reads digits through digitValue up to the
 * semicolon. Each rejection returns a default XmlReference, whose length 0 tells the caller that
 * no reference was accepted.
 */
#include "Core/Data/XmlSyntax.h"

namespace tonvik
{
namespace
{
// The -1 ends the digit run in readXmlReference; letters count only in base 16.
int digitValue (char c, std::uint32_t base) noexcept
{
    if (c >= '0' && c <= '9')
        return c - '0';

    if (base == 16)
    {
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    }

    return -1;
}
} // namespace

XmlReference readXmlReference (std::string_view rest) noexcept
{
    struct Entity
    {
        std::string_view text;
        char character;
    };
    static constexpr Entity predefined[] = { { "&amp;", '&' }, { "&lt;", '<' }, { "&gt;", '>' }, { "&quot;", '"' }, { "&apos;", '\'' } };

    for (const auto& entity : predefined)
        if (rest.starts_with (entity.text))
            return { entity.text.size(), static_cast<std::uint32_t> (entity.character), false };

    if (rest.size() < 2 || rest[1] != '#')
        return {};

    std::size_t i = 2;
    std::uint32_t base = 10;
    bool upperCaseHex = false;

    if (i < rest.size() && (rest[i] == 'x' || rest[i] == 'X'))
    {
        base = 16;
        upperCaseHex = rest[i] == 'X';
        ++i;
    }

    const auto firstDigit = i;
    std::uint32_t value = 0;

    for (; i < rest.size(); ++i)
    {
        const int digit = digitValue (rest[i], base);

        if (digit < 0)
            break;

        // Checked before adding so that a long run of digits cannot wrap around.
        if (value > (0x10FFFFu - static_cast<std::uint32_t> (digit)) / base)
            return {};

        // For "&#x41;" the value runs 0, 4, 65, and the returned length is 6.
        value = value * base + static_cast<std::uint32_t> (digit);
    }

    // Turns away "&#;", a text that ends before its semicolon, and "&#0;".
    if (i == firstDigit || i >= rest.size() || rest[i] != ';' || ! isXmlCharacter (value))
        return {};

    return { i + 1, value, upperCaseHex };
}

bool isXmlBlank (std::string_view text) noexcept
{
    // An empty text skips the loop and counts as blank.
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
            return false;

    return true;
}
} // namespace tonvik
