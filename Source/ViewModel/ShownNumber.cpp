/*
 * Turns numbers into shown text by swapping or inserting marks in their plain digits. formOf maps
 * a language name to its marks, current asks the installed translations for that name, and the
 * formatting functions work from the resulting Form, by default looked up afresh at each call.
 * size builds on decimal, so it follows the installed language without taking a form.
 */
#include "ViewModel/ShownNumber.h"

#include "ViewModel/PlaceholderText.h"

namespace
{
bool isPlainNumber (const juce::String& text)
{
    auto p = text.getCharPointer();
    if (*p == '-')
        ++p;
    int digits = 0, point = 0;
    for (; ! p.isEmpty(); ++p)
    {
        if (juce::CharacterFunctions::isDigit (*p))
            ++digits;
        else if (*p == '.' && point == 0 && digits > 0)
            point = digits;
        else
            return false;
    }
    // point holds the count of digits before the mark, so equality here means nothing followed it:
    // "5." is refused, as are ".5", "-" and "1.2.3", while "120" passes with point still 0.
    return digits > 0 && point != digits;
}
} // namespace

namespace ShownNumber
{
Form formOf (const juce::String& languageName)
{
    // The marks of each language's common print usage; a narrow no-break space keeps French
    // and a no-break space keeps Polish groups on one line.
    if (languageName == "German" || languageName == "Italian" || languageName == "Dutch")
        return { ',', '.', 4 };
    if (languageName == "Spanish")
        return { ',', '.', 5 };
    if (languageName == "French")
        return { ',', 0x202f, 4 };
    if (languageName == "Polish")
        return { ',', 0x00a0, 5 };
    return {};
}

Form current()
{
    if (const auto* installed = juce::LocalisedStrings::getCurrentMappings())
        return formOf (installed->getLanguageName());
    return {};
}

juce::String decimal (const juce::String& plain, const Form& form)
{
    if (form.decimalMark == '.' || ! isPlainNumber (plain))
        return plain;
    return plain.replaceCharacter ('.', form.decimalMark);
}

juce::String listSeparator (const Form& form)
{
    return form.decimalMark == ',' ? "; " : ", ";
}

juce::String count (std::int64_t n, const Form& form)
{
    // Through unsigned digits: the most negative number has no positive counterpart.
    const auto magnitude = n < 0 ? 0 - (std::uint64_t) n : (std::uint64_t) n;
    const auto digits = juce::String (magnitude);
    juce::String grouped;
    const int length = digits.length();
    for (int i = 0; i < length; ++i)
    {
        // A mark goes in where a multiple of three digits remains: 14720 has length 5, so only i =
        // 2 gets one. Without i > 0, 123456 would start with a mark.
        if (i > 0 && length >= form.groupFrom && (length - i) % 3 == 0)
            grouped << juce::String::charToString (form.groupMark);
        grouped << juce::String::charToString (digits[i]);
    }
    return n < 0 ? "-" + grouped : grouped;
}

juce::String size (std::int64_t bytes)
{
    if (bytes == 1)
        return TRANS ("1 byte");
    if (bytes < 1024)
        return withPlaceholders (TRANS ("COUNT bytes"), { { "COUNT", juce::String (bytes) } });

    // The quotient is written with a point first, the only mark decimal accepts: 378163 / 1024
    // gives "369.3", then "369,3" in German.
    const auto inUnits = [bytes] (double unit) { return decimal (juce::String ((double) bytes / unit, 1)); };
    constexpr double kilo = 1024.0;
    if (bytes < 1024 * 1024)
        return withPlaceholders (TRANS ("SIZE KB"), { { "SIZE", inUnits (kilo) } });
    if (bytes < 1024 * 1024 * 1024)
        return withPlaceholders (TRANS ("SIZE MB"), { { "SIZE", inUnits (kilo * kilo) } });
    return withPlaceholders (TRANS ("SIZE GB"), { { "SIZE", inUnits (kilo * kilo * kilo) } });
}
} // namespace ShownNumber
