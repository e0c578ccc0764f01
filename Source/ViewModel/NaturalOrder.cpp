#include "ViewModel/NaturalOrder.h"

#include <optional>

namespace
{
// The framework's order walks both texts once, front to back, and answers from what it has
// read. Here every character read is checked to be ASCII, for which the C library's classes
// are the standard ones; the first that is not gives up, and the framework answers instead.
struct Ascii
{
    const unsigned char* at;

    bool plain() const noexcept { return *at < 0x80; }
    bool space() const noexcept { return *at == ' ' || (*at >= 9 && *at <= 13); }
    bool digit() const noexcept { return *at >= '0' && *at <= '9'; }
};

bool letterOrDigit (unsigned char c) noexcept
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

unsigned char upper (unsigned char c) noexcept
{
    return c >= 'a' && c <= 'z' ? (unsigned char) (c - 'a' + 'A') : c;
}

/** Digits run against digits: the longer run is larger, else the first differing digit
    decides. */
std::optional<int> compareRight (Ascii a, Ascii b) noexcept
{
    for (int bias = 0;; ++a.at, ++b.at)
    {
        if (! a.plain() || ! b.plain())
            return std::nullopt;
        const bool digitA = a.digit(), digitB = b.digit();
        if (! digitA && ! digitB)
            return bias;
        if (! digitA)
            return -1;
        if (! digitB)
            return 1;
        if (*a.at != *b.at && bias == 0)
            bias = *a.at < *b.at ? -1 : 1;
    }
}

/** Runs with a leading zero compare as fractions: the first differing digit decides. */
std::optional<int> compareLeft (Ascii a, Ascii b) noexcept
{
    for (;; ++a.at, ++b.at)
    {
        if (! a.plain() || ! b.plain())
            return std::nullopt;
        const bool digitA = a.digit(), digitB = b.digit();
        if (! digitA && ! digitB)
            return 0;
        if (! digitA)
            return -1;
        if (! digitB)
            return 1;
        if (*a.at != *b.at)
            return *a.at < *b.at ? -1 : 1;
    }
}

std::optional<int> compareAscii (Ascii a, Ascii b) noexcept
{
    for (bool first = true;; first = false)
    {
        // Equal letters and marks decide nothing, and names share long runs of them.
        const auto* const before = a.at;
        while (*a.at == *b.at && *a.at > ' ' && *a.at < 0x80 && ! a.digit())
        {
            ++a.at;
            ++b.at;
        }
        if (a.at != before)
            first = false;

        if (! a.plain() || ! b.plain())
            return std::nullopt;
        const bool spaceA = a.space(), spaceB = b.space();
        if (! first && spaceA != spaceB)
        {
            if (*a.at == 0)
                return -1;
            if (*b.at == 0)
                return 1;
            return spaceB ? 1 : -1;
        }
        for (; spaceA && a.space(); ++a.at) {}
        for (; spaceB && b.space(); ++b.at) {}
        if (! a.plain() || ! b.plain())
            return std::nullopt;

        if (a.digit() && b.digit())
        {
            const auto result = *a.at == '0' || *b.at == '0' ? compareLeft (a, b) : compareRight (a, b);
            if (! result)
                return std::nullopt;
            if (*result != 0)
                return result;
        }

        auto ca = *a.at++;
        auto cb = *b.at++;
        if (ca != cb)
        {
            ca = upper (ca);
            cb = upper (cb);
        }
        if (ca == cb)
        {
            if (ca == 0)
                return 0;
            continue;
        }
        const bool wordA = letterOrDigit (ca), wordB = letterOrDigit (cb);
        if (wordB && ! wordA)
            return -1;
        if (wordA && ! wordB)
            return 1;
        return ca < cb ? -1 : 1;
    }
}
} // namespace

int compareNaturalIgnoringCase (const juce::String& a, const juce::String& b) noexcept
{
    const auto text = [] (const juce::String& s) { return Ascii { reinterpret_cast<const unsigned char*> (s.toRawUTF8()) }; };
    if (const auto result = compareAscii (text (a), text (b)))
        return *result;
    return a.compareNatural (b, false);
}
