#include "Core/PluginStates/Vst3ClassIdRecovery.h"

#include "Core/Bytes/HexDigit.h"

#include <algorithm>
#include <vector>

namespace tonvik
{
namespace
{
constexpr std::uint32_t firstPrintable = 32, lastPrintable = 126;
constexpr std::uint32_t printableCount = lastPrintable - firstPrintable + 1;
constexpr std::string_view idCharacters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr std::size_t nameBytes = 9;
constexpr int guidOrder[16] = { 3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15 };

/** 31 to the power k, wrapping at 32 bits. */
constexpr std::uint32_t power31 (int k)
{
    std::uint32_t p = 1;
    for (int i = 0; i < k; ++i)
        p *= 31;
    return p;
}

constexpr std::uint32_t signedByte (std::uint8_t b)
{
    return static_cast<std::uint32_t> (static_cast<std::int32_t> (static_cast<std::int8_t> (b)));
}

std::optional<std::uint32_t> hashValue (std::string_view text)
{
    if (text.empty() || text.size() > 8)
        return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : text)
    {
        const auto digit = hexDigitValue (c);
        if (digit < 0)
            return std::nullopt;
        value = (value << 4) | static_cast<std::uint32_t> (digit);
    }
    return value;
}

std::uint32_t wordAt (const Vst3ClassIdBytes& id, int word)
{
    const auto* p = id.data() + 4 * word;
    return (std::uint32_t { p[0] } << 24) | (std::uint32_t { p[1] } << 16) | (std::uint32_t { p[2] } << 8) | p[3];
}

void putWord (Vst3ClassIdBytes& id, int word, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        id[static_cast<std::size_t> (4 * word + i)] = static_cast<std::uint8_t> (value >> (24 - 8 * i));
}

/** The accepted candidates: the first one, and whether a second was seen. */
struct Found
{
    std::optional<Vst3ClassIdBytes> id;
    bool ambiguous = false;

    void add (const Vst3ClassIdBytes& candidate)
    {
        if (id)
            ambiguous = true;
        else
            id = candidate;
    }
};

// Wrapped VST2 plugins: "VST", four open bytes a b c d, the lower-cased name. The word hash is
// linear in the open bytes, so the share of the last two is looked up for each choice of the
// first two instead of trying all 95^4 of them.
void searchWrappedVst2 (std::uint32_t wantedWord, std::uint32_t wantedByte, std::string_view name, Found& found)
{
    Vst3ClassIdBytes id {};
    id[0] = 'V';
    id[1] = 'S';
    id[2] = 'T';
    for (std::size_t i = 0; i < nameBytes && i < name.size(); ++i)
    {
        const auto c = static_cast<std::uint8_t> (name[i]);
        id[7 + i] = c >= 'A' && c <= 'Z' ? static_cast<std::uint8_t> (c - 'A' + 'a') : c;
    }

    const auto fixedShare = classIdWordHash (id); // the open bytes are still zero
    constexpr auto w0Factor = power31 (3), w1Factor = power31 (2);

    struct Pair
    {
        std::uint32_t share;
        std::uint8_t c, d;
    };
    std::vector<Pair> lastTwo;
    lastTwo.reserve (printableCount * printableCount);
    for (std::uint32_t c = firstPrintable; c <= lastPrintable; ++c)
        for (std::uint32_t d = firstPrintable; d <= lastPrintable; ++d)
            lastTwo.push_back ({ ((c << 16) | (d << 8)) * w1Factor, static_cast<std::uint8_t> (c), static_cast<std::uint8_t> (d) });
    std::sort (lastTwo.begin(), lastTwo.end(), [] (const Pair& x, const Pair& y) { return x.share < y.share; });

    for (std::uint32_t a = firstPrintable; a <= lastPrintable; ++a)
        for (std::uint32_t b = firstPrintable; b <= lastPrintable; ++b)
        {
            const auto need = wantedWord - fixedShare - a * w0Factor - (b << 24) * w1Factor;
            auto match = std::lower_bound (lastTwo.begin(), lastTwo.end(), need,
                                           [] (const Pair& p, std::uint32_t value) { return p.share < value; });
            for (; match != lastTwo.end() && match->share == need; ++match)
            {
                id[3] = static_cast<std::uint8_t> (a);
                id[4] = static_cast<std::uint8_t> (b);
                id[5] = match->c;
                id[6] = match->d;
                if (classIdByteHash (id, false) == wantedByte || classIdByteHash (id, true) == wantedByte)
                    found.add (id);
                if (found.ambiguous)
                    return;
            }
        }
}

// JUCE-built plugins: eight fixed bytes, four id characters, four printable bytes. The last
// word follows from the word hash once the characters are chosen. Byte k of that word (from the
// low end) depends only on the last k + 1 characters, so the characters are chosen from the
// last one on and a choice whose byte is not printable is dropped with all it would lead to.
void searchJuceBuilt (std::uint32_t wantedWord, std::uint32_t wantedByte, Found& found)
{
    Vst3ClassIdBytes id { 0xAB, 0xCD, 0xEF, 0x01, 0x91, 0x82, 0xFA, 0xEB };
    const auto open = wantedWord - classIdWordHash (id); // 31 * w2 + w3

    // Bytes 8 to 15 stand in the same place in both orders, so each order's hash is its own
    // head of the first eight bytes plus one shared tail.
    const auto storedTail = wantedByte - classIdByteHash (id, false);
    const auto guidTail = wantedByte - classIdByteHash (id, true);
    const auto printableAt = [] (std::uint32_t word, int shift) { return ((word >> shift) & 0xff) - firstPrintable < printableCount; };

    for (const char c3 : idCharacters)
    {
        const auto share3 = std::uint32_t (c3) * 31u;
        if (! printableAt (open - share3, 0))
            continue;
        for (const char c2 : idCharacters)
        {
            const auto share2 = share3 + (std::uint32_t (c2) << 8) * 31u;
            if (! printableAt (open - share2, 8))
                continue;
            for (const char c1 : idCharacters)
            {
                const auto share1 = share2 + (std::uint32_t (c1) << 16) * 31u;
                if (! printableAt (open - share1, 16))
                    continue;
                for (const char c0 : idCharacters)
                {
                    const auto last = open - share1 - (std::uint32_t (c0) << 24) * 31u;
                    if (! printableAt (last, 24))
                        continue;
                    const auto tail = std::uint32_t (c0) * power31 (7) + std::uint32_t (c1) * power31 (6)
                                    + std::uint32_t (c2) * power31 (5) + std::uint32_t (c3) * power31 (4)
                                    + (last >> 24) * power31 (3) + ((last >> 16) & 0xff) * power31 (2)
                                    + ((last >> 8) & 0xff) * power31 (1) + (last & 0xff);
                    if (tail != storedTail && tail != guidTail)
                        continue;
                    putWord (id, 2, (std::uint32_t (c0) << 24) | (std::uint32_t (c1) << 16) | (std::uint32_t (c2) << 8) | std::uint32_t (c3));
                    putWord (id, 3, last);
                    found.add (id);
                    if (found.ambiguous)
                        return;
                }
            }
        }
    }
}
} // namespace

std::uint32_t classIdWordHash (const Vst3ClassIdBytes& id) noexcept
{
    return ((wordAt (id, 0) * 31 + wordAt (id, 1)) * 31 + wordAt (id, 2)) * 31 + wordAt (id, 3);
}

std::uint32_t classIdByteHash (const Vst3ClassIdBytes& id, bool guid) noexcept
{
    std::uint32_t hash = 0;
    for (int i = 0; i < 16; ++i)
        hash = hash * 31 + signedByte (id[static_cast<std::size_t> (guid ? guidOrder[i] : i)]);
    return hash;
}

std::optional<std::string> recoverVst3ClassId (std::string_view byteHashText, std::string_view wordHashText,
                                               std::string_view name)
{
    const auto wantedByte = hashValue (byteHashText);
    const auto wantedWord = hashValue (wordHashText);
    if (! wantedByte || ! wantedWord || *wantedWord == 0)
        return std::nullopt;

    Found found;
    searchWrappedVst2 (*wantedWord, *wantedByte, name, found);
    if (! found.ambiguous)
        searchJuceBuilt (*wantedWord, *wantedByte, found);
    if (! found.id || found.ambiguous)
        return std::nullopt;

    std::string text;
    for (const auto b : *found.id)
        appendHexByte (text, b);
    return text;
}
} // namespace tonvik
