/*
 * Turns doubles into short decimal text and reads them back independently of the user's locale,
 * checking the text against the XML Schema double form on the way in. Writing and reading are tied
 * together: shortestNumberText takes its digits from shortestDigits, which accepts a candidate
 * only when readFiniteDouble returns the very same value. The reader checks the grammar first and
 * leaves the conversion to strtod_l. Numbers that cannot be written give an empty result, while
 * the functions that tidy existing text hand it back unchanged when they cannot improve it.
 */
#include "Core/NumberText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace tonvik
{
namespace
{
    bool isDigit (char c) noexcept { return c >= '0' && c <= '9'; }

    // The conversion must not see the user's decimal comma, so it runs in a "C" locale
    // of its own, made once and kept for the life of the process.
    locale_t cNumericLocale() noexcept
    {
        static const locale_t locale = newlocale (LC_ALL_MASK, "C", static_cast<locale_t> (nullptr));
        return locale;
    }

    // The digits and decimal exponent of x (positive, finite) with p significant digits,
    // correctly rounded, as printf's "%.*e" would give them.
    struct Digits
    {
        std::string digits;
        int exponent = 0;
    };

    // Expects a positive value, because a sign would be dropped with the other non-digits.
    // Precision counts significant digits, whereas to_chars counts those after the point, hence
    // the minus one: 1250 at precision 3 prints as "1.25e+03" and gives digits "125", exponent 3.
    Digits scientificDigits (double a, int precision)
    {
        std::array<char, 64> buffer {};
        const auto result = std::to_chars (buffer.data(), buffer.data() + buffer.size(), a,
                                           std::chars_format::scientific, precision - 1);
        const std::string_view text (buffer.data(), static_cast<std::size_t> (result.ptr - buffer.data()));

        Digits d;
        const auto e = text.find ('e');
        for (auto c : text.substr (0, e))
            if (isDigit (c))
                d.digits.push_back (c);

        // atoi takes the sign and leading zeros, so "+03" gives 3; the temporary string supplies
        // the terminator that a view lacks.
        d.exponent = std::atoi (std::string (text.substr (e + 1)).c_str());
        return d;
    }

    // "1.25" from the digits "125": the first digit, then the point and the rest when there is a rest.
    std::string mantissaText (const std::string& digits)
    {
        std::string text (1, digits[0]);
        if (digits.size() > 1)
            text.append (".").append (digits, 1);
        return text;
    }

    std::string exponentForm (const Digits& d)
    {
        return mantissaText (d.digits).append ("e").append (std::to_string (d.exponent));
    }

    // Digits D with the first digit at decimal exponent E, without exponent notation.
    std::string positional (const std::string& digits, int exponent)
    {
        // With digits "125", exponent -2 gives "0.0125" (one zero after the point), exponent 1
        // gives "12.5", and exponent 4 gives "12500" (4 - 3 + 1 = 2 zeros appended).
        const auto n = static_cast<int> (digits.size());
        std::string text;
        if (exponent < 0)
            text.append ("0.").append (static_cast<std::size_t> (-exponent - 1), '0').append (digits);
        else if (exponent < n - 1)
            text.append (digits, 0, static_cast<std::size_t> (exponent + 1))
                .append (".")
                .append (digits, static_cast<std::size_t> (exponent + 1));
        else
            text.append (digits).append (static_cast<std::size_t> (exponent - n + 1), '0');
        return text;
    }

    // Smallest precision whose correctly rounded form reads back exactly. No precision below
    // the length of the shortest round-trip digits can succeed, so the search starts there.
    std::optional<Digits> shortestDigits (double a)
    {
        std::array<char, 64> buffer {};
        const auto shortest = std::to_chars (buffer.data(), buffer.data() + buffer.size(), a,
                                             std::chars_format::scientific);
        int firstPrecision = 0;
        for (auto* c = buffer.data(); c != shortest.ptr && *c != 'e'; ++c)
            if (isDigit (*c))
                ++firstPrecision;

        // 17 significant digits are enough to tell any two doubles apart, so a higher precision
        // would gain nothing.
        for (int p = std::max (1, firstPrecision); p <= 17; ++p)
        {
            auto d = scientificDigits (a, p);
            if (const auto back = readFiniteDouble (exponentForm (d)); back && *back == a)
                return d;
        }
        return std::nullopt;
    }
} // namespace

bool isXsDouble (std::string_view text) noexcept
{
    if (text == "INF" || text == "-INF" || text == "NaN")
        return true;

    std::size_t i = 0;
    const auto n = text.size();
    if (i < n && (text[i] == '+' || text[i] == '-'))
        ++i;

    // Digits on both sides of the point share one count, so "5." and ".5" pass while "." and a
    // lone sign fail.
    std::size_t digits = 0;
    while (i < n && isDigit (text[i]))
        ++i, ++digits;

    if (i < n && text[i] == '.')
    {
        ++i;
        while (i < n && isDigit (text[i]))
            ++i, ++digits;
    }

    if (digits == 0)
        return false;

    if (i < n && (text[i] == 'e' || text[i] == 'E'))
    {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-'))
            ++i;

        std::size_t exponentDigits = 0;
        while (i < n && isDigit (text[i]))
            ++i, ++exponentDigits;

        if (exponentDigits == 0)
            return false;
    }

    // Anything left over, even a blank, makes the text invalid; nothing is trimmed.
    return i == n;
}

bool isFiniteXsDouble (std::string_view text) noexcept
{
    return isXsDouble (text) && text != "INF" && text != "-INF" && text != "NaN";
}

std::optional<double> readFiniteDouble (std::string_view text) noexcept
{
    if (! isFiniteXsDouble (text))
        return std::nullopt;

    if (text.front() == '+')
        text.remove_prefix (1);

    // strtod wants a terminated text; number texts are short, long ones are rare.
    std::array<char, 128> small {};
    std::string large;
    const char* begin = nullptr;
    // Strictly less, so that at least one of the zeros the array was filled with remains as
    // terminator: 127 characters still fit.
    if (text.size() < small.size())
    {
        std::copy (text.begin(), text.end(), small.begin());
        begin = small.data();
    }
    else
    {
        // The assignment may allocate and throw; escaping a noexcept function, that would end the
        // process.
        try
        {
            large.assign (text);
        }
        catch (...)
        {
            return std::nullopt;
        }
        begin = large.c_str();
    }

    char* end = nullptr;
    const double value = strtod_l (begin, &end, cNumericLocale());
    // The grammar check sets no limit on size: "1e999" passes it but converts to infinity and is
    // refused here.
    if (end != begin + text.size() || ! std::isfinite (value))
        return std::nullopt;

    return value;
}

std::optional<std::string> shortestNumberText (double x, bool allowExponent)
{
    if (! std::isfinite (x))
        return std::nullopt;
    // Minus zero compares equal to zero, so it is written without its sign. Later steps can rely
    // on a non-zero value.
    if (x == 0.0)
        return "0";

    const auto d = shortestDigits (std::fabs (x));
    if (! d)
        return std::nullopt;

    std::string text (x < 0 ? "-" : "");
    // Inside this window the number is written out, so 1e-6 becomes "0.000001". Outside it the
    // exponent form starts, with a plus sign for large values only: "1e+21", but "1e-7". Without
    // permission for an exponent such values give nothing.
    if (d->exponent >= -6 && d->exponent <= 20)
        text.append (positional (d->digits, d->exponent));
    else if (allowExponent)
        text.append (mantissaText (d->digits))
            .append (d->exponent >= 0 ? "e+" : "e")
            .append (std::to_string (d->exponent));
    else
        return std::nullopt;

    return text;
}

std::string numberAttributeText (double x)
{
    return shortestNumberText (x, true).value_or (std::string());
}

// Undoes the exponent form by laying the mantissa digits out again: "1.5e-7" gives digits "15" and
// exponent -7, hence "0.00000015".
std::optional<std::string> plainNumberText (double x)
{
    auto s = shortestNumberText (x, true);
    if (! s)
        return std::nullopt;

    const auto e = s->find ('e');
    if (e == std::string::npos)
        return s;

    std::string_view mantissa (s->data(), e);
    std::string text;
    if (! mantissa.empty() && mantissa.front() == '-')
    {
        text = "-";
        mantissa.remove_prefix (1);
    }

    std::string digits;
    for (auto c : mantissa)
        if (c != '.')
            digits.push_back (c);

    const int exponent = std::atoi (s->c_str() + e + 1);
    return text.append (positional (digits, exponent));
}

std::string withoutTrailingZeros (std::string_view text)
{
    if (! isFiniteXsDouble (text))
        return std::string (text);

    const auto point = text.find ('.');
    // Text with an exponent is left alone, as is text without a digit before the point: cutting
    // ".0" down to the point would leave nothing.
    if (point == std::string_view::npos || point == 0 || ! isDigit (text[point - 1])
        || text.find_first_of ("eE") != std::string_view::npos)
        return std::string (text);

    auto end = text.size();
    while (end > point + 1 && text[end - 1] == '0')
        --end;
    // When only zeros followed the point, the point goes too: "3.000" becomes "3", while "120.500"
    // keeps "120.5".
    if (end == point + 1)
        end = point;

    return std::string (text.substr (0, end));
}

std::string tempoText (std::string_view text)
{
    const auto v = readFiniteDouble (text);
    if (! v)
        return std::string (text);

    // Rounds to three decimals: "120.0004" becomes 120000 thousandths and then "120". Either step
    // can give nothing, the first when the product overflows, the second when the result would
    // need an exponent; the text is then only stripped of its zeros.
    if (const auto rounded = roundHalfAway (*v * 1000.0))
        if (auto s = shortestNumberText (*rounded / 1000.0, false))
            return *s;

    return withoutTrailingZeros (text);
}

std::optional<double> roundHalfAway (double x) noexcept
{
    if (! std::isfinite (x))
        return std::nullopt;

    // Comparing the fraction avoids adding 0.5 to x, a sum that may itself round up:
    // 0.49999999999999994 + 0.5 gives 1.0. Halves move away from zero, so 2.5 gives 3 and -2.5
    // gives -3.
    const double t = std::trunc (x);
    double r = t;
    if (x - t >= 0.5)
        r = t + 1.0;
    else if (x - t <= -0.5)
        r = t - 1.0;

    // Truncating -0.3 gives minus zero; this turns it into plain zero.
    return r == 0.0 ? 0.0 : r;
}

bool allDigits (std::string_view text) noexcept
{
    if (text.empty())
        return false;
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

} // namespace tonvik
