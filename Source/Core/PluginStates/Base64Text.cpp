#include "Core/PluginStates/Base64Text.h"

#include "Core/PluginIds/ExportPluginState.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace tonvik
{
namespace
{
constexpr std::string_view juceAlphabet = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+";

constexpr auto standardValues = base64ValuesOf (standardBase64Alphabet);
constexpr auto juceValues = base64ValuesOf (juceAlphabet);

constexpr std::size_t maxJuceCountDigits = 10;

bool decodeStandard (std::string_view text, std::vector<std::uint8_t>& out, std::size_t maxBytes)
{
    std::uint32_t group = 0;
    int held = 0, padding = 0;

    for (const char c : text)
    {
        if (c == '\t' || c == '\n' || c == '\r' || c == ' ')
            continue;
        if (c == '=')
        {
            ++padding;
            continue;
        }
        const auto value = standardValues[static_cast<unsigned char> (c)];
        if (value < 0 || padding > 0)
            return false;
        group = (group << 6) | static_cast<std::uint32_t> (value);
        if (++held == 4)
        {
            if (out.size() > maxBytes || maxBytes - out.size() < 3)
                return false;
            out.push_back (static_cast<std::uint8_t> (group >> 16));
            out.push_back (static_cast<std::uint8_t> (group >> 8));
            out.push_back (static_cast<std::uint8_t> (group));
            group = 0;
            held = 0;
        }
    }

    if (padding > 2 || held == 1 || (held == 0 && padding > 0) || (held == 3 && padding == 2))
        return false;
    if (held == 0)
        return true;

    // The tail's bytes are counted as they are, so that a text of exactly maxBytes decodes.
    const auto tail = static_cast<std::size_t> (held - 1);
    if (maxBytes - out.size() < tail)
        return false;
    group <<= 6 * (4 - held);
    out.push_back (static_cast<std::uint8_t> (group >> 16));
    if (held == 3)
        out.push_back (static_cast<std::uint8_t> (group >> 8));
    return true;
}

/** Occurrences of the word at every position, overlapping ones included. */
int occurrences (const std::vector<std::uint8_t>& block, std::string_view word)
{
    int count = 0;
    for (std::size_t i = 0; i + word.size() <= block.size(); ++i)
        if (std::memcmp (block.data() + i, word.data(), word.size()) == 0)
            ++count;
    return count;
}
} // namespace

bool decodeBase64 (std::string_view text, std::vector<std::uint8_t>& out, std::size_t maxBytes)
{
    out.clear();
    if (decodeStandard (text, out, maxBytes))
        return true;
    out.clear();
    return false;
}

bool decodeJuceBase64 (std::string_view text, std::vector<std::uint8_t>& out)
{
    const auto dot = text.find ('.');
    if (dot == std::string_view::npos || dot < 1 || dot > maxJuceCountDigits)
        return false;

    std::uint64_t size = 0;
    for (const char c : text.substr (0, dot))
    {
        if (c < '0' || c > '9')
            return false;
        size = size * 10 + static_cast<std::uint64_t> (c - '0');
    }
    if (size < 1 || size > maxPluginStateBytes)
        return false;

    const auto characters = text.substr (dot + 1);
    const auto bits = 8 * size;
    if (characters.size() != (bits + 4) / 6)
        return false;

    out.assign (static_cast<std::size_t> (size), 0);
    std::uint64_t bit = 0;
    for (const char c : characters)
    {
        const auto value = juceValues[static_cast<unsigned char> (c)];
        if (value < 0)
            return false;
        for (int k = 0; k < 6; ++k, ++bit)
        {
            if ((value & (1 << k)) == 0)
                continue;
            if (bit >= bits)
                return false;
            out[static_cast<std::size_t> (bit / 8)] |= static_cast<std::uint8_t> (1u << (bit % 8));
        }
    }
    return true;
}

bool layoutHasNoAudioInput (std::string_view text)
{
    std::vector<std::uint8_t> block;
    if (! decodeJuceBase64 (text, block) || block.size() < 11)
        return false;

    static constexpr std::uint8_t head[] = { 'L', 'A', 'Y', 'O', 'U', 'T', 0, 0, 1 };
    if (! std::equal (std::begin (head), std::end (head), block.begin()))
        return false;

    if (occurrences (block, "INPUTS") != 0 || occurrences (block, "OUTPUTS") != 1)
        return false;

    static constexpr std::uint8_t outputList[] = { 1, 'O', 'U', 'T', 'P', 'U', 'T', 'S', 0 };
    return block.size() >= 18 && std::equal (std::begin (outputList), std::end (outputList), block.begin() + 9);
}

void appendBase64 (std::string& out, const std::uint8_t* bytes, std::size_t size)
{
    out.reserve (out.size() + (size + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= size; i += 3)
    {
        const std::uint32_t group = (std::uint32_t { bytes[i] } << 16) | (std::uint32_t { bytes[i + 1] } << 8) | bytes[i + 2];
        for (int shift = 18; shift >= 0; shift -= 6)
            out += standardBase64Alphabet[(group >> shift) & 63];
    }
    if (i < size)
    {
        const bool two = i + 1 < size;
        const std::uint32_t group = (std::uint32_t { bytes[i] } << 16) | (two ? std::uint32_t { bytes[i + 1] } << 8 : 0);
        out += standardBase64Alphabet[(group >> 18) & 63];
        out += standardBase64Alphabet[(group >> 12) & 63];
        out += two ? standardBase64Alphabet[(group >> 6) & 63] : '=';
        out += '=';
    }
}
} // namespace tonvik
