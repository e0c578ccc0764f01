#include "Core/Bytes/NumberText.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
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

    // The digits and exponent of a "%e"-style text such as "1.25e-07".
    Digits digitsOf (std::string_view text)
    {
        Digits d;
        const auto e = text.find ('e');
        for (auto c : text.substr (0, e))
            if (isDigit (c))
                d.digits.push_back (c);

        auto exponent = text.substr (e + 1);
        if (! exponent.empty() && exponent.front() == '+')
            exponent.remove_prefix (1);
        std::from_chars (exponent.data(), exponent.data() + exponent.size(), d.exponent);
        return d;
    }

    Digits scientificDigits (double a, int precision)
    {
        std::array<char, 64> buffer {};
        const auto result = std::to_chars (buffer.data(), buffer.data() + buffer.size(), a,
                                           std::chars_format::scientific, precision - 1);
        return digitsOf ({ buffer.data(), static_cast<std::size_t> (result.ptr - buffer.data()) });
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

    // Digits D with the first digit at decimal exponent E, without exponent notation, after `text`.
    void appendPositional (std::string& text, std::string_view digits, int exponent)
    {
        const auto n = static_cast<int> (digits.size());
        text.reserve (text.size() + static_cast<std::size_t> (std::max (n, exponent + 1) + std::max (0, -exponent) + 2));
        if (exponent < 0)
            text.append ("0.").append (static_cast<std::size_t> (-exponent - 1), '0').append (digits);
        else if (exponent < n - 1)
            text.append (digits.substr (0, static_cast<std::size_t> (exponent + 1)))
                .append (".")
                .append (digits.substr (static_cast<std::size_t> (exponent + 1)));
        else
            text.append (digits).append (static_cast<std::size_t> (exponent - n + 1), '0');
    }

    std::string positional (const std::string& digits, int exponent)
    {
        std::string text;
        appendPositional (text, digits, exponent);
        return text;
    }

    // Where the values next to x lie equally far on both sides, the shortest digits that read
    // back are the correctly rounded ones. Only at a power of two, whose lower neighbour is
    // nearer, may the two part.
    bool evenlySpaced (double a) noexcept
    {
        const auto bits = std::bit_cast<std::uint64_t> (a);
        return (bits & 0xFFFFFFFFFFFFFu) != 0 || (bits >> 52) <= 1;
    }

    // The positional text of x (finite, not 0, evenly spaced) straight from the library's shortest
    // digits, made in place without the search: writers give tens of thousands of numbers.
    std::optional<std::string> quickPositional (double x)
    {
        std::array<char, 32> scientific {};
        const auto end = std::to_chars (scientific.data(), scientific.data() + scientific.size(), std::fabs (x),
                                        std::chars_format::scientific).ptr;
        std::array<char, 20> digits {};
        std::size_t n = 0;
        const char* c = scientific.data();
        for (; c != end && *c != 'e'; ++c)
            if (isDigit (*c) && n < digits.size())
                digits[n++] = *c;
        if (c == end || n == 0)
            return std::nullopt;
        ++c;
        const bool negativeExponent = c != end && *c == '-';
        if (c != end && (*c == '-' || *c == '+'))
            ++c;
        int exponent = 0;
        for (; c != end && isDigit (*c); ++c)
            exponent = exponent * 10 + (*c - '0');
        if (negativeExponent)
            exponent = -exponent;
        if (exponent < -6 || exponent > 20)
            return std::nullopt;

        // At most a sign, "0." and five zeros, or 21 places and a point: the layout of appendPositional.
        std::array<char, 48> text {};
        std::size_t length = 0;
        const auto put = [&] (char ch) { text[length++] = ch; };
        const auto count = static_cast<int> (n);
        if (x < 0)
            put ('-');
        if (exponent < 0)
        {
            put ('0');
            put ('.');
            for (int i = 0; i < -exponent - 1; ++i)
                put ('0');
            for (std::size_t i = 0; i < n; ++i)
                put (digits[i]);
        }
        else if (exponent < count - 1)
        {
            for (int i = 0; i < count; ++i)
            {
                put (digits[static_cast<std::size_t> (i)]);
                if (i == exponent)
                    put ('.');
            }
        }
        else
        {
            for (std::size_t i = 0; i < n; ++i)
                put (digits[i]);
            for (int i = 0; i < exponent - count + 1; ++i)
                put ('0');
        }
        return std::string (text.data(), length);
    }

    double readBackSlowly (const std::string& text);

    // The library's correctly rounded parser gives the same value as the exact one, only faster;
    // the exact one answers where the library refuses (a result below the normal range).
    bool readsBack (const Digits& d, double a)
    {
        const auto text = exponentForm (d);
        double back = 0.0;
        const auto [end, status] = std::from_chars (text.data(), text.data() + text.size(), back);
        if (status == std::errc() && end == text.data() + text.size())
            return back == a;
        return readBackSlowly (text) == a;
    }

    // Smallest precision whose correctly rounded form reads back exactly. No precision below
    // the length of the shortest round-trip digits can succeed, so the search starts there.
    std::optional<Digits> shortestDigits (double a)
    {
        std::array<char, 64> buffer {};
        const auto shortest = std::to_chars (buffer.data(), buffer.data() + buffer.size(), a,
                                             std::chars_format::scientific);
        const auto roundTrip = digitsOf ({ buffer.data(), static_cast<std::size_t> (shortest.ptr - buffer.data()) });
        const int firstPrecision = static_cast<int> (roundTrip.digits.size());

        // Evenly spaced, the search below would find the round-trip digits first.
        if (evenlySpaced (a))
            return roundTrip;

        for (int p = std::max (1, firstPrecision); p <= 17; ++p)
        {
            auto d = scientificDigits (a, p);
            if (readsBack (d, a))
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

    return i == n;
}

bool isFiniteXsDouble (std::string_view text) noexcept
{
    return isXsDouble (text) && text != "INF" && text != "-INF" && text != "NaN";
}

namespace
{
    constexpr std::array<double, 23> exactPowersOfTen { 1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22 };

    /** The value of a finite double text the C library reads to the end, rounded as strtod
        rounds; absent on overflow. Only for texts already checked as finite XML Schema doubles. */
    std::optional<double> readLongDouble (std::string_view text) noexcept
    {
        if (text.front() == '+')
            text.remove_prefix (1);

        double value = 0.0;
        const auto [end, status] = std::from_chars (text.data(), text.data() + text.size(), value);
        if (status == std::errc() && end == text.data() + text.size())
            return value;

        // Out of range: overflow is refused, and strtod gives what an underflow reads as.
        std::array<char, 128> small {};
        std::string large;
        const char* begin = nullptr;
        if (text.size() < small.size())
        {
            std::copy (text.begin(), text.end(), small.begin());
            begin = small.data();
        }
        else
        {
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

        char* stop = nullptr;
        const double slow = strtod_l (begin, &stop, cNumericLocale());
        if (stop != begin + text.size() || ! std::isfinite (slow))
            return std::nullopt;

        return slow;
    }
} // namespace

// One pass checks the form and gathers the digits. When the digits fit in 53 bits and the
// decimal exponent lies from -22 to 22, the digits and the power of ten are both exact doubles,
// and the one multiplication or division rounds correctly, exactly as strtod does.
std::optional<double> readFiniteDouble (std::string_view text) noexcept
{
    constexpr std::uint64_t exactDigits = std::uint64_t (1) << 53;
    const auto n = text.size();
    std::size_t i = 0;
    const bool negative = n > 0 && text[0] == '-';
    if (n > 0 && (text[0] == '-' || text[0] == '+'))
        ++i;

    std::uint64_t digits = 0;
    int significant = 0, scale = 0;
    std::size_t digitCount = 0;
    bool small = true;
    const auto take = [&] (char c, bool inFraction)
    {
        ++digitCount;
        if (digits != 0 || c != '0')
            small = small && ++significant <= 16;
        if (small)
        {
            digits = digits * 10 + static_cast<std::uint64_t> (c - '0');
            scale -= inFraction ? 1 : 0;
        }
    };

    for (; i < n && isDigit (text[i]); ++i)
        take (text[i], false);

    if (i < n && text[i] == '.')
        for (++i; i < n && isDigit (text[i]); ++i)
            take (text[i], true);

    if (digitCount == 0)
        return std::nullopt;

    if (i < n && (text[i] == 'e' || text[i] == 'E'))
    {
        ++i;
        bool negativeExponent = false;
        if (i < n && (text[i] == '+' || text[i] == '-'))
            negativeExponent = text[i++] == '-';

        int exponent = 0;
        std::size_t exponentDigits = 0;
        for (; i < n && isDigit (text[i]); ++i, ++exponentDigits)
            if (exponentDigits < 3)
                exponent = exponent * 10 + (text[i] - '0');

        if (exponentDigits == 0)
            return std::nullopt;

        small = small && exponentDigits <= 3;
        scale += negativeExponent ? -exponent : exponent;
    }

    if (i != n)
        return std::nullopt;

    if (! small || digits > exactDigits || scale < -22 || scale > 22)
        return readLongDouble (text);

    const auto magnitude = static_cast<double> (digits);
    const double value = scale < 0 ? magnitude / exactPowersOfTen[static_cast<std::size_t> (-scale)]
                                   : magnitude * exactPowersOfTen[static_cast<std::size_t> (scale)];
    return negative ? -value : value;
}

std::optional<std::string> shortestNumberText (double x, bool allowExponent)
{
    if (! std::isfinite (x))
        return std::nullopt;
    if (x == 0.0)
        return "0";
    if (evenlySpaced (std::fabs (x)))
        if (auto quick = quickPositional (x))
            return quick;

    const auto d = shortestDigits (std::fabs (x));
    if (! d)
        return std::nullopt;

    if (d->exponent >= -6 && d->exponent <= 20)
    {
        std::string text (x < 0 ? "-" : "");
        appendPositional (text, d->digits, d->exponent);
        return text;
    }

    if (! allowExponent)
        return std::nullopt;

    return std::string (x < 0 ? "-" : "")
        .append (mantissaText (d->digits))
        .append (d->exponent >= 0 ? "e+" : "e")
        .append (std::to_string (d->exponent));
}

std::string numberAttributeText (double x)
{
    return shortestNumberText (x, true).value_or (std::string());
}

namespace
{
    /** Room for the digits the quick ways below give: a sign, 31 whole digits and a point
        with ten places at most, or the library's fixed form below 1e15. */
    using QuickDigits = std::array<char, 40>;

    /** The text of a number of at most ten binary places below 2^31 (a grid position, a step
        of a split tempo ramp): its exact decimal, which is its shortest text when it has at
        most 15 significant digits, as no other text of so few digits reads back to it. Its
        end in `text`; null for any other number. */
    char* fewPlacesText (double x, QuickDigits& text)
    {
        constexpr double places = 1024.0;
        constexpr std::uint64_t placeInTenBillionths = 9765625;
        constexpr int digitsThatComeBack = 15;

        const double scaled = std::fabs (x) * places;
        if (! (scaled < 2147483648.0 * places) || std::floor (scaled) != scaled)
            return nullptr;
        const auto units = static_cast<std::uint64_t> (scaled);
        char* at = text.data();
        if (units == 0)
        {
            *at++ = '0';
            return at;
        }

        if (x < 0)
            *at++ = '-';
        const auto whole = units >> 10;
        const auto digitsFrom = at;
        if (whole != 0 || (units & 1023) == 0)
            at = std::to_chars (at, text.data() + text.size(), whole).ptr;
        int significant = whole != 0 ? static_cast<int> (at - digitsFrom) : 0;

        if (auto fraction = (units & 1023) * placeInTenBillionths; fraction != 0)
        {
            if (whole == 0)
                *at++ = '0';
            *at++ = '.';
            char digits[10];
            for (int i = 9; i >= 0; --i, fraction /= 10)
                digits[i] = static_cast<char> ('0' + fraction % 10);
            int last = 9;
            while (digits[last] == '0')
                --last;
            int first = 0;
            while (whole == 0 && digits[first] == '0')
                ++first;
            significant += last + 1 - (whole == 0 ? first : 0);
            for (int i = 0; i <= last; ++i)
                *at++ = digits[i];
        }
        if (significant > digitsThatComeBack)
            return nullptr;
        return at;
    }

    /** Where the two quick ways do not serve: the shortest text, its exponent written out. */
    std::optional<std::string> spelledOutNumberText (double x)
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
} // namespace

bool appendPlainNumberText (std::string& out, double x)
{
    QuickDigits text;
    if (const auto* end = fewPlacesText (x, text))
    {
        out.append (text.data(), (std::size_t) (end - text.data()));
        return true;
    }

    // Here the library's shortest fixed form is the shortest digits laid out without an
    // exponent, as below, and made in one step: writers give hundreds of thousands of numbers.
    if (const auto size = std::fabs (x); size >= 1e-5 && size < 1e15)
    {
        const auto end = std::to_chars (text.data(), text.data() + text.size(), x, std::chars_format::fixed).ptr;
        out.append (text.data(), (std::size_t) (end - text.data()));
        return true;
    }

    const auto spelled = spelledOutNumberText (x);
    if (! spelled)
        return false;
    out += *spelled;
    return true;
}

std::optional<std::string> plainNumberText (double x)
{
    std::string text;
    if (! appendPlainNumberText (text, x))
        return std::nullopt;
    return text;
}

bool isShortPlainNumberText (std::string_view text) noexcept
{
    // A decimal of 15 significant digits or fewer comes back from the double nearest to it, so
    // the double's shortest digits are its own; far below 1 the doubles thin out and it may not.
    constexpr std::size_t digitsThatComeBack = 15;
    constexpr std::size_t mostLeadingZeros = 300;
    const auto point = text.find ('.');
    const auto whole = text.substr (0, point);
    const auto fraction = point == std::string_view::npos ? std::string_view() : text.substr (point + 1);
    if (whole.empty() || ! allDigits (whole) || (whole.size() > 1 && whole.front() == '0'))
        return false;
    if (point != std::string_view::npos && (fraction.empty() || ! allDigits (fraction) || fraction.back() == '0'))
        return false;
    if (whole != "0")
        return whole.size() + fraction.size() <= digitsThatComeBack;
    const auto zeros = fraction.find_first_not_of ('0');
    return zeros != std::string_view::npos && zeros <= mostLeadingZeros && fraction.size() - zeros <= digitsThatComeBack;
}

std::string withoutTrailingZeros (std::string_view text)
{
    if (! isFiniteXsDouble (text))
        return std::string (text);

    const auto point = text.find ('.');
    if (point == std::string_view::npos || point == 0 || ! isDigit (text[point - 1])
        || text.find_first_of ("eE") != std::string_view::npos)
        return std::string (text);

    auto end = text.size();
    while (end > point + 1 && text[end - 1] == '0')
        --end;
    if (end == point + 1)
        end = point;

    return std::string (text.substr (0, end));
}

std::string tempoText (std::string_view text)
{
    const auto v = readFiniteDouble (text);
    if (! v)
        return std::string (text);

    if (const auto rounded = roundHalfAway (*v * 1000.0))
        if (auto s = shortestNumberText (*rounded / 1000.0, false))
            return *s;

    return withoutTrailingZeros (text);
}

std::optional<double> roundHalfAway (double x) noexcept
{
    if (! std::isfinite (x))
        return std::nullopt;

    const double t = std::trunc (x);
    double r = t;
    if (x - t >= 0.5)
        r = t + 1.0;
    else if (x - t <= -0.5)
        r = t - 1.0;

    return r == 0.0 ? 0.0 : r;
}

std::optional<std::int64_t> readStrictInteger (std::string_view text) noexcept
{
    std::int64_t value = 0;
    const auto* end = text.data() + text.size();
    const auto [rest, error] = std::from_chars (text.data(), end, value);

    if (error != std::errc() || rest != end)
        return std::nullopt;

    return value;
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

namespace
{
    double readBackSlowly (const std::string& text)
    {
        return readFiniteDouble (text).value_or (std::nan (""));
    }
} // namespace
} // namespace tonvik
