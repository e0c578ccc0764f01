#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tonvik
{
/** True when the text is one or more ASCII digits and nothing else. */
bool allDigits (std::string_view text) noexcept;

/** The whole text as a decimal integer: an optional leading "-" and digits, nothing else.
    Nothing on any other text and on overflow of 64 signed bits. */
std::optional<std::int64_t> readStrictInteger (std::string_view text) noexcept;

/** True when the whole text is an XML Schema double literal: "INF", "-INF", "NaN", or an
    optional sign, digits with an optional fraction (at least one digit) and an optional
    exponent. No white space anywhere. */
bool isXsDouble (std::string_view text) noexcept;

/** As isXsDouble, but not "INF", "-INF" or "NaN". */
bool isFiniteXsDouble (std::string_view text) noexcept;

/** The finite value of an XML Schema double text, whatever the user's locale; absent for
    anything else, including overflow ("1e400"). Underflow reads as 0. */
std::optional<double> readFiniteDouble (std::string_view text) noexcept;

/** The text with the fewest significant digits (1 to 17) that reads back to exactly x.
    Positional when the decimal exponent lies from -6 to 20; otherwise "1.5e-7" / "1e+21"
    form when allowExponent, else absent. Absent for infinities and NaN; 0 and -0 give "0". */
std::optional<std::string> shortestNumberText (double x, bool allowExponent);

/** An attribute's number text in a converted tree: shortestNumberText with the exponent form
    allowed, or the empty text where that gives none. */
std::string numberAttributeText (double x);

/** The shortest digits of x written without exponent, however many zeros that needs;
    absent for infinities and NaN. */
std::optional<std::string> plainNumberText (double x);

/** plainNumberText's text appended to `out`, for writers of many numbers: nearly always made
    in place, without a string of its own. False, with nothing appended, where it has none. */
bool appendPlainNumberText (std::string& out, double x);

/** Whether plainNumberText gives this very text for the value it reads as, known from the text
    alone: a plain decimal of at most 15 significant digits, without sign, leading zeros,
    trailing fraction zeros or a bare point, such as "91.90625". A writer that would read a
    number and write it again can keep such a text. False may still be such a text. */
bool isShortPlainNumberText (std::string_view text) noexcept;

/** A decimal number text with trailing fraction zeros (and a bare point) removed:
    "120.500" gives "120.5", "120.000" gives "120". Other texts come back unchanged. */
std::string withoutTrailingZeros (std::string_view text);

/** A tempo text rounded to three decimals ("120.0005" gives "120.001"); an unreadable text
    comes back unchanged. */
std::string tempoText (std::string_view text);

/** Nearest whole number, halves away from zero; -0 becomes +0. Absent for infinities and NaN. */
std::optional<double> roundHalfAway (double x) noexcept;
} // namespace tonvik
