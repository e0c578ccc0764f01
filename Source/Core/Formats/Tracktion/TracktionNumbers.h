#pragma once

#include "Core/Formats/Tracktion/TracktionEdit.h"
#include "Core/Bytes/NumberText.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace tonvik
{
/** From `at`, a plain decimal: an optional "-", digits, then optionally "." and digits, 1 to 15
    digits in all. Gives where it ends with `value` set, or null where no such decimal begins
    at `at` (more digits, or none). The caller still checks what follows.

    Edits write nearly every number so. For these the value is readFiniteDouble's to the bit:
    both take the digits (below 2^53) and the power of ten as exact doubles and divide once. */
inline const unsigned char* scanTracktionDecimal (const unsigned char* at, const unsigned char* end, double& value)
{
    static constexpr std::array<double, 16> powersOfTen { 1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                          1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15 };
    constexpr std::size_t maxDigits = 15;
    const bool negative = at < end && *at == '-';
    at += negative ? 1 : 0;
    std::uint64_t digits = 0;
    std::size_t count = 0, fraction = 0;
    for (; at < end && static_cast<unsigned char> (*at - '0') < 10; ++at, ++count)
        digits = digits * 10 + static_cast<unsigned> (*at - '0');
    if (at < end && *at == '.')
        for (++at; at < end && static_cast<unsigned char> (*at - '0') < 10; ++at, ++count, ++fraction)
            digits = digits * 10 + static_cast<unsigned> (*at - '0');
    if (count == 0 || count > maxDigits)
        return nullptr;
    const auto magnitude = static_cast<double> (digits) / powersOfTen[fraction];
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
