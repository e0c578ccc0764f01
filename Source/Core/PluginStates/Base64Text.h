#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tonvik
{
inline constexpr std::string_view standardBase64Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

/** Each character's value in an alphabet of up to 64 characters, or -1. */
constexpr std::array<signed char, 256> base64ValuesOf (std::string_view alphabet)
{
    std::array<signed char, 256> values {};
    values.fill (-1);
    for (std::size_t i = 0; i < alphabet.size(); ++i)
        values[static_cast<unsigned char> (alphabet[i])] = static_cast<signed char> (i);
    return values;
}

/** Decodes standard base64 (A-Z, a-z, 0-9, "+", "/"). Tabs, line breaks and spaces are skipped
    anywhere; "=" padding is optional but nothing may follow it. Fails, with `out` emptied, for
    any other character, a lone trailing character, padding after a complete group or more
    than two "=", and an output of more than `maxBytes` bytes (readers pass maxPluginStateBytes). */
bool decodeBase64 (std::string_view text, std::vector<std::uint8_t>& out, std::size_t maxBytes);

/** Decodes the memory-block text that JUCE-based hosts write: the byte count S (1 to
    maxPluginStateBytes, 1 to 10 digits), ".", then exactly ceil(8 S / 6) characters of
    ".ABC...XYZabc...xyz0123456789+", six bits each, least significant first. On success `out`
    holds exactly S bytes; on failure its contents are not to be used. */
bool decodeJuceBase64 (std::string_view text, std::vector<std::uint8_t>& out);

/** True when a saved bus layout (the memory-block text of a JUCE plugin's layout) lists output
    buses and no input buses: "LAYOUT" and two zero bytes, 1, 1, "OUTPUTS" and a zero byte, with
    "INPUTS" nowhere in the block and "OUTPUTS" only once. */
bool layoutHasNoAudioInput (std::string_view text);

/** Appends the standard base64 text of the bytes, "=" padded, on one line. */
void appendBase64 (std::string& out, const std::uint8_t* bytes, std::size_t size);
} // namespace tonvik
