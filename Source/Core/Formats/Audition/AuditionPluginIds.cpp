/*
 * Translates a rack component id into the program's plugin identifier, choosing the parser by the
 * id's two-character prefix. Both parsers start from "unknown", set the format once the text has
 * the right form, and fill the identifier only after the decoded bytes pass a second test. A known
 * format with an empty identifier is therefore a regular result that callers must expect.
 */
#include "Core/Formats/Audition/AuditionPluginIds.h"

#include "Core/Bytes/HexDigit.h"
#include "Core/PluginIds/PluginIdText.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace tonvik
{
namespace
{
// The printable ASCII range, blank included. The parameter is unsigned so that bytes from 0x80 up
// compare as large values and not as negative ones.
bool printable (unsigned char c) noexcept
{
    return c >= 0x20 && c <= 0x7e;
}

/** A decimal number below 2^32 as its four bytes, most significant first. */
bool fourChars (std::string_view text, std::string& code)
{
    if (! isDecimalDigits (text))
        return false;
    std::uint64_t value = 0;
    for (const char c : text)
    {
        value = value * 10 + static_cast<std::uint64_t> (c - '0');
        // Checked after each digit, so the 64-bit value cannot wrap however long the text is.
        if (value > 0xffffffffu)
            return false;
    }
    code.clear();
    // 1635083896 is 0x61756678 and gives "aufx".
    for (int shift = 24; shift >= 0; shift -= 8)
        code += static_cast<char> ((value >> shift) & 0xff);
    return true;
}

// Takes the three codes off the front one by one; the format stays "unknown" unless all three can
// be read.
AuditionPlugin audioUnit (std::string_view rest)
{
    AuditionPlugin plugin { "unknown", {} };
    std::array<std::string, 3> codes;
    for (std::size_t i = 0; i < codes.size(); ++i)
    {
        const auto blank = rest.find (' ');
        const bool last = i + 1 == codes.size();
        // The first two codes must have a blank behind them and the third must not, so two codes
        // fail as well as four.
        if (last != (blank == std::string_view::npos))
            return plugin;
        if (! fourChars (rest.substr (0, blank), codes[i]))
            return plugin;
        rest = last ? std::string_view() : rest.substr (blank + 1);
    }
    // From here the form is right; an unprintable code only costs the identifier.
    plugin.format = "au";
    for (const auto& code : codes)
        for (const char c : code)
            if (! printable (static_cast<unsigned char> (c)))
                return plugin;
    plugin.pluginId = "au:" + codes[0] + ":" + codes[1] + ":" + codes[2];
    return plugin;
}

/** The class ids Audition names: "VST" and four printable characters, then printable or zero
    bytes; or the fixed head that the VST3 wrappers of VST2 plugins use. */
bool knownClassShape (const std::array<unsigned char, 16>& bytes)
{
    constexpr std::array<unsigned char, 8> wrapperHead { 0xAB, 0xCD, 0xEF, 0x01, 0x91, 0x82, 0xFA, 0xEB };
    if (std::equal (wrapperHead.begin(), wrapperHead.end(), bytes.begin()))
        return true;
    if (bytes[0] != 'V' || bytes[1] != 'S' || bytes[2] != 'T')
        return false;
    for (std::size_t i = 3; i < 7; ++i)
        if (! printable (bytes[i]))
            return false;
    for (std::size_t i = 7; i < bytes.size(); ++i)
        if (bytes[i] != 0 && ! printable (bytes[i]))
            return false;
    return true;
}

// Decodes the digits into 16 bytes and writes them back in one spelling, so the case of the digits
// in the session does not matter.
AuditionPlugin vst3 (std::string_view rest)
{
    AuditionPlugin plugin { "unknown", {} };
    constexpr std::size_t groupLength = 8;
    // 4 * 8 + 3 = 35 characters: 32 digits and three blanks.
    constexpr std::size_t textLength = 4 * groupLength + 3;
    if (rest.size() != textLength)
        return plugin;
    std::array<unsigned char, 16> bytes {};
    std::size_t digits = 0;
    for (std::size_t i = 0; i < rest.size(); ++i)
    {
        // True at positions 8, 17 and 26, where the blanks stand.
        if (i % (groupLength + 1) == groupLength)
        {
            if (rest[i] != ' ')
                return plugin;
            continue;
        }
        const auto value = hexDigitValue (rest[i]);
        if (value < 0)
            return plugin;
        // Two digits fill one byte, the first moving up by four bits: "5" and then "6" give 0x56,
        // the letter "V".
        bytes[digits / 2] = static_cast<unsigned char> (bytes[digits / 2] << 4 | value);
        ++digits;
    }
    plugin.format = "vst3";
    if (! knownClassShape (bytes))
        return plugin;
    plugin.pluginId = "vst3:";
    for (const auto byte : bytes)
        appendHexByte (plugin.pluginId, byte);
    return plugin;
}
} // namespace

AuditionPlugin describeAuditionPlugin (std::string_view componentId)
{
    if (componentId.starts_with ("4:"))
        return audioUnit (componentId.substr (2));
    if (componentId.starts_with ("3:"))
        return vst3 (componentId.substr (2));
    return { "unknown", {} };
}
} // namespace tonvik
