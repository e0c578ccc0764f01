#pragma once

#include "Core/PluginIds/ExportPluginState.h"
#include "Core/Data/XmlNode.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/*  The small readers that the plugin states of a Live set share. Live keeps a plugin's saved
    settings as hexadecimal text, wrapped into lines, and its numbers as decimal "Value" texts.
    The size budget is one running total of accepted state bytes per set, limited to
    maxPluginStatesTotalBytes. */
namespace tonvik::ableton
{
/** The largest Live set file whose plugin states are read (256 MiB). */
inline constexpr std::uint64_t maxLiveSetFileBytes = 268435456;

/** Most digits one hexadecimal text converts: two for each byte of the largest state. */
inline constexpr std::size_t maxStateHexDigits = 2 * maxPluginStateBytes;

/** What is left of the size budget after `total` accepted bytes; 0 once the limit is reached
    or passed. */
std::uint64_t budgetLeft (std::uint64_t total) noexcept;

/** Hexadecimal text to bytes, the first digit of a pair in the high half; tabs, line breaks and
    spaces are skipped anywhere. False, with `bytes` untouched, for any other character, an odd
    number of digits or more than maxStateHexDigits; an empty text gives no bytes and true. */
bool hexBytes (std::string_view text, std::vector<std::uint8_t>& bytes);

/** The number of characters that are not tab, line feed, carriage return or space. */
std::size_t compactHexLength (std::string_view text) noexcept;

/** A text of decimal digits only (leading zeros allowed) worth at most 4294967295. */
std::optional<std::uint32_t> decimalU32 (std::string_view text) noexcept;

/** True, with `out` set, when the element has a "Value" that decimalU32 reads. */
bool unsignedNumber (const XmlNode* element, std::uint32_t& out);

/** A buffer element's text, or its "Value" when the text is empty and the attribute exists;
    null for a null element. Borrowed from the element. */
const std::string* bufferText (const XmlNode* element);

/** A state begun for a plugin device: track key, index, format, kind, and enabled from the
    device's own switch. */
ExportPluginState startState (const XmlNode& device, const std::string& trackKey, std::int32_t index, std::string format,
                              std::string kind);
} // namespace tonvik::ableton
