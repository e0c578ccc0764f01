#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

/*  Reading a record's whole and decimal values from the start of some bytes, for NoteRecord's
    setters and for readers that take a value in the pass that finds its end. Inline, since a
    reader calls them for nearly every byte of a note.

    A decimal value packs its digits as one whole number (below 10^15, so 50 bits), how many of
    them follow the point (0 to 15) and the sign; the number of a "-0" is -0, as its text reads. */
namespace tonvik::noteruns
{
constexpr int maxDecimalDigits = 15;
constexpr int decimalScaleShift = 52;
constexpr std::uint64_t decimalDigitsMask = (std::uint64_t (1) << 50) - 1;
constexpr std::uint64_t decimalNegativeBit = std::uint64_t (1) << 63;

inline bool isDigit (char c) noexcept
{
    return c >= '0' && c <= '9';
}

/** The whole part of a number text: an optional '-', then digits. */
struct WholePart
{
    bool negative = false;
    const char* first = nullptr; // the first digit, or where it should be
    const char* next = nullptr;  // the first byte after the digits
    std::uint64_t digits = 0;    // wraps around for a long run: callers refuse runs that long

    std::ptrdiff_t length() const noexcept { return next - first; }

    /** No digits, or a leading zero before more. */
    bool malformed() const noexcept { return length() == 0 || (*first == '0' && length() > 1); }
};

inline WholePart wholePartOf (const char* first, const char* last) noexcept
{
    WholePart whole;
    whole.negative = first < last && *first == '-';
    whole.first = first + (whole.negative ? 1 : 0);
    for (whole.next = whole.first; whole.next < last && isDigit (*whole.next); ++whole.next)
        whole.digits = whole.digits * 10 + static_cast<std::uint64_t> (*whole.next - '0');
    return whole;
}

/** A value read from the start of some bytes: where its text stopped (the first byte that
    cannot go on it, or the end), null where the form refuses that text; and the value's bits. */
struct ValueRun
{
    const char* next = nullptr;
    std::uint64_t bits = 0;
};

/** A whole value: no sign but '-', no leading zero, 18 digits at most. */
inline ValueRun wholeRun (const char* first, const char* last) noexcept
{
    const auto whole = wholePartOf (first, last);

    // "-0" would print as "0".
    if (whole.malformed() || whole.length() > 18 || (whole.negative && *whole.first == '0'))
        return {};

    const auto magnitude = static_cast<std::int64_t> (whole.digits);
    return { whole.next, std::bit_cast<std::uint64_t> (whole.negative ? -magnitude : magnitude) };
}

/** A decimal value: an optional '-', a whole part without leading zeros ("0" alone allowed),
    then optionally a point and at least one digit; at most 15 digits besides a lone whole "0". */
inline ValueRun decimalRun (const char* first, const char* last) noexcept
{
    const auto whole = wholePartOf (first, last);
    if (whole.malformed())
        return {};

    const auto* s = whole.next;
    auto digits = whole.digits;
    std::ptrdiff_t scale = 0;

    if (s < last && *s == '.')
    {
        const auto* fraction = ++s;
        for (; s < last && isDigit (*s); ++s)
            digits = digits * 10 + static_cast<std::uint64_t> (*s - '0');
        scale = s - fraction;

        if (scale == 0)
            return {};
    }

    if ((*whole.first == '0' ? 0 : whole.length()) + scale > maxDecimalDigits)
        return {};

    return { s, digits | (static_cast<std::uint64_t> (scale) << decimalScaleShift) | (whole.negative ? decimalNegativeBit : 0) };
}
} // namespace tonvik::noteruns
