/*
 * Helpers shared by the plugin state readers: strict hexadecimal and decimal parsing, the size
 * budget left and the common start of a state. Parsers signal bad input by false or an empty
 * result, and output parameters are then left as they were.
 */
#include "Core/Formats/Ableton/States/LiveStateReaders.h"

#include "Core/Formats/Ableton/LiveDevices.h"
#include "Core/Bytes/HexDigit.h"

#include <charconv>

namespace tonvik::ableton
{
namespace
{
constexpr bool isBlank (char c) noexcept
{
    return c == '\t' || c == '\n' || c == '\r' || c == ' ';
}
} // namespace

std::uint64_t budgetLeft (std::uint64_t total) noexcept
{
    // Clamped at 0, because the unsigned subtraction would otherwise wrap round to a huge budget.
    return total >= maxPluginStatesTotalBytes ? 0 : maxPluginStatesTotalBytes - total;
}

bool hexBytes (std::string_view text, std::vector<std::uint8_t>& bytes)
{
    // Counted first, so that a text too long is refused before anything is allocated.
    const auto digits = compactHexLength (text);

    // The count covers every character that is not blank; wrong ones are found in the loop below.
    if (digits % 2 != 0 || digits > maxStateHexDigits)
        return false;

    std::vector<std::uint8_t> out;
    out.reserve (digits / 2);
    // Holds the first digit of a pair, or -1 between pairs. "4F" stores 4, then appends 4 * 16 +
    // 15 = 79. Blanks may even split a pair, and the even count ensures that no digit is left
    // over.
    int high = -1;

    for (const auto c : text)
    {
        if (isBlank (c))
            continue;

        const auto value = hexDigitValue (c);

        if (value < 0)
            return false;

        if (high < 0)
        {
            high = value;
            continue;
        }

        out.push_back (static_cast<std::uint8_t> ((high << 4) | value));
        high = -1;
    }

    bytes = std::move (out);
    return true;
}

std::size_t compactHexLength (std::string_view text) noexcept
{
    std::size_t count = 0;

    for (const auto c : text)
        if (! isBlank (c))
            ++count;

    return count;
}

std::optional<std::uint32_t> decimalU32 (std::string_view text) noexcept
{
    if (text.empty() || text.front() < '0' || text.front() > '9')
        return std::nullopt;

    std::uint32_t value = 0;
    const auto* end = text.data() + text.size();
    const auto [rest, error] = std::from_chars (text.data(), end, value);

    // "12a" fails for its leftover character and "4294967296" for exceeding 32 bits.
    if (error != std::errc() || rest != end)
        return std::nullopt;

    return value;
}

bool unsignedNumber (const XmlNode* element, std::uint32_t& out)
{
    const auto* text = element != nullptr ? element->findAttribute ("Value") : nullptr;
    const auto value = text != nullptr ? decimalU32 (*text) : std::nullopt;

    if (! value)
        return false;

    out = *value;
    return true;
}

const std::string* bufferText (const XmlNode* element)
{
    if (element == nullptr)
        return nullptr;

    // Element text wins over the "Value" attribute. With neither, the empty text is returned, so
    // null means only that the element is missing. The pointer leads into the tree and must not
    // outlive it.
    if (element->text.empty())
        if (const auto* value = element->findAttribute ("Value"))
            return value;

    return &element->text;
}

ExportPluginState startState (const XmlNode& device, const std::string& trackKey, std::int32_t index, std::string format,
                              std::string kind)
{
    ExportPluginState state;
    state.trackKey = trackKey;
    state.trackIndex = index;
    state.format = std::move (format);
    state.stateKind = std::move (kind);
    // This is the device's own switch; a switched-off rack around it is handled in
    // appendTrackDevices.
    state.enabled = deviceSwitch (device);
    return state;
}
} // namespace tonvik::ableton
