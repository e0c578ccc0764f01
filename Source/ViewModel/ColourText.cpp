/*
 * Parses a stored hex colour strictly, checking its length, the leading "#" and every digit.
 */
#include "ViewModel/ColourText.h"

namespace tonvik
{
namespace
{
    int hexDigit (char c) noexcept
    {
        return juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (unsigned char) c);
    }
} // namespace

std::optional<juce::Colour> readColour (const std::optional<std::string>& text, bool& unreadable)
{
    if (! text)
        return std::nullopt;

    const auto& s = *text;
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
    {
        unreadable = true;
        return std::nullopt;
    }

    std::uint8_t parts[4] = { 0, 0, 0, 255 };
    // Pair `i` starts at character `i * 2 + 1`. Seven characters give three passes and leave alpha
    // at 255; nine give four. In "#FF8000" the second pair, "80", becomes 8 * 16 + 0 = 128.
    for (size_t i = 0; i * 2 + 1 < s.size(); ++i)
    {
        const auto high = hexDigit (s[i * 2 + 1]);
        const auto low = hexDigit (s[i * 2 + 2]);
        if (high < 0 || low < 0)
        {
            unreadable = true;
            return std::nullopt;
        }
        parts[i] = (std::uint8_t) (high * 16 + low);
    }
    return juce::Colour (parts[0], parts[1], parts[2], parts[3]);
}
} // namespace tonvik
