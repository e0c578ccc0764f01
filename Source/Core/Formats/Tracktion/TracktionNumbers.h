#pragma once

#include "Core/Formats/Tracktion/TracktionEdit.h"
#include "Core/Bytes/NumberText.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>

namespace tonvik
{
/** How many ASCII digits the 8 bytes from `at` begin with (0 to 8), and their value. */
inline std::size_t leadingDigits (const unsigned char* at, std::uint64_t& value)
{
    std::uint64_t word = 0;
    std::memcpy (&word, at, 8);
    const auto x = word ^ 0x3030303030303030u;
    // A byte is no digit where it is 10 or more after the XOR: adding 0x76 sets its top bit, or
    // it had it. Carries leave only bytes above the first one that is no digit.
    const auto nonDigits = ((x + 0x7676767676767676u) | x) & 0x8080808080808080u;
    const auto count = nonDigits == 0 ? 8 : static_cast<std::size_t> (std::countr_zero (nonDigits)) / 8;
    if (count == 0)
    {
        value = 0;
        return 0;
    }
    // The digits to the top, so the bytes below read as leading zeros; then pairs, fours, eight.
    auto v = count == 8 ? x : x << (64 - 8 * count);
    v = (v * 10) + (v >> 8);
    constexpr std::uint64_t mask = 0x000000FF000000FF, mul1 = 0x000F424000000064, mul2 = 0x0000271000000001;
    value = (((v & mask) * mul1) + (((v >> 16) & mask) * mul2)) >> 32;
    return count;
}

/** digits / 10^fraction (fraction at most 19) rounded once to the nearest double, as any
    correctly rounding reader gives it; false where that is not told cheaply.

    The 64-bit quotient of two exact extended numbers is rounded once; rounding it again to 53
    bits can only go wrong where it lands on the midpoint of two doubles, and those are left. */
inline bool tracktionLongQuotient (std::uint64_t digits, std::size_t fraction, double& value)
{
    if constexpr (std::numeric_limits<long double>::digits != 64 || std::endian::native != std::endian::little)
    {
        return false;
    }
    else
    {
        static constexpr std::array<long double, 20> powersOfTen { 1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,
                                                                   1e7L,  1e8L,  1e9L,  1e10L, 1e11L, 1e12L, 1e13L,
                                                                   1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L };
        // Below 2^63 the digits load exactly, where an unsigned load past it would take an
        // addition. The quotient is right at the x87 unit's default extended precision (and at
        // double precision); the systems this runs on never lower it further.
        if (digits > static_cast<std::uint64_t> (std::numeric_limits<std::int64_t>::max()))
            return false;
        const long double quotient = static_cast<long double> (static_cast<std::int64_t> (digits)) / powersOfTen[fraction];
        std::uint64_t significand = 0;
        std::memcpy (&significand, &quotient, sizeof significand);
        if ((significand & 0x7FF) == 0x400)
            return false;
        value = static_cast<double> (quotient);
        return true;
    }
}

/** From `at`, a plain decimal: an optional "-", digits, then optionally "." and digits, 1 to 19
    digits in all. Gives where it ends with `value` set, or null where no such decimal begins
    at `at` (more digits, or none) or its value is not told cheaply. The caller still checks
    what follows.

    Edits write nearly every number so. For these the value is readFiniteDouble's to the bit:
    up to 15 digits, both take the digits (below 2^53) and the power of ten as exact doubles
    and divide once; longer ones are rounded correctly by both. */
inline const unsigned char* scanTracktionDecimal (const unsigned char* at, const unsigned char* end, double& value)
{
    static constexpr std::array<double, 16> powersOfTen { 1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                          1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15 };
    static constexpr std::array<std::uint64_t, 8> wholePowers { 1, 10, 100, 1000, 10000, 100000, 1000000, 10000000 };
    // Up to 19 digits fit in 64 bits.
    constexpr std::size_t maxDigits = 15, maxLongDigits = 19;
    const bool negative = at < end && *at == '-';
    at += negative ? 1 : 0;
    std::uint64_t digits = 0;
    std::size_t count = 0, fraction = 0;
    // Runs of up to 7 digits either side of the point are read a word at a time where 16 bytes
    // lie ahead; anything longer by the bytes.
    std::uint64_t whole = 0, part = 0;
    std::size_t wholeCount = 0, partCount = 0;
    bool quick = std::endian::native == std::endian::little && end - at >= 16 && (wholeCount = leadingDigits (at, whole)) < 8;
    if (quick && at[wholeCount] == '.')
        quick = (partCount = leadingDigits (at + wholeCount + 1, part)) < 8;
    if (quick)
    {
        digits = whole * wholePowers[partCount] + part;
        count = wholeCount + partCount;
        fraction = partCount;
        at += wholeCount + (at[wholeCount] == '.' ? 1 + partCount : 0);
    }
    else
    {
        for (; at < end && static_cast<unsigned char> (*at - '0') < 10; ++at, ++count)
            digits = digits * 10 + static_cast<unsigned> (*at - '0');
        if (at < end && *at == '.')
            for (++at; at < end && static_cast<unsigned char> (*at - '0') < 10; ++at, ++count, ++fraction)
                digits = digits * 10 + static_cast<unsigned> (*at - '0');
    }
    if (count == 0 || count > maxLongDigits)
        return nullptr;
    if (count > maxDigits)
    {
        double magnitude = 0;
        if (! tracktionLongQuotient (digits, fraction, magnitude))
            return nullptr;
        value = negative ? -magnitude : magnitude;
        return at;
    }
    // A whole number skips the division by 1, which changes nothing but costs the most.
    const auto magnitude = fraction == 0 ? static_cast<double> (digits) : static_cast<double> (digits) / powersOfTen[fraction];
    value = negative ? -magnitude : magnitude;
    return at;
}

/** readFiniteDouble of the text, NaN where that gives nothing; plain decimals take the quick scan. */
inline double tracktionNumber (std::string_view text)
{
    const auto* begin = reinterpret_cast<const unsigned char*> (text.data());
    const auto* end = begin + text.size();
    double value = 0;
    if (const auto* stop = scanTracktionDecimal (begin, end, value); stop == end && stop != nullptr)
        return value;
    return readFiniteDouble (text).value_or (tracktionUnread);
}
} // namespace tonvik
