/*
 * Turns an answer body into a headline, three paragraphs and three to five reasons, and compares
 * its numbers with those of the page that was sent. Both sides of the comparison go through
 * numbersIn, so digits and separators are normalised alike before they are matched as text. The
 * page side is gathered by allTexts, which leaves out the parts the user wrote.
 */
#include "MusicDna/Summary/DnaSummaryCheck.h"

namespace
{
// All or nothing: one element that is not a string, or is blank after trimming, rejects the whole
// list. An empty array gives an empty list, whose size the caller judges.
std::optional<juce::StringArray> stringList (const juce::var& value)
{
    const auto* array = value.getArray();
    if (array == nullptr)
        return std::nullopt;
    juce::StringArray list;
    for (const auto& element : *array)
    {
        if (! element.isString())
            return std::nullopt;
        const auto text = element.toString().trim();
        if (text.isEmpty())
            return std::nullopt;
        list.add (text);
    }
    return list;
}

// Walks the page recursively and skips the two named members at whatever depth they occur. Only
// string values count, so a figure must be in the page as text to be found. The line break after
// each text keeps "12" and "5" from being read as 125.
void allTexts (const juce::var& value, juce::String& out)
{
    if (value.isString())
        out << value.toString() << "\n";
    else if (const auto* array = value.getArray())
        for (const auto& element : *array)
            allTexts (element, out);
    else if (auto* object = value.getDynamicObject())
        for (const auto& member : object->getProperties())
            if (member.name != juce::Identifier ("about_you") && member.name != juce::Identifier ("project_names"))
                allTexts (member.value, out);
}

juce::juce_wchar normalised (juce::juce_wchar c)
{
    if (c >= 0xFF10 && c <= 0xFF19)
        return '0' + (c - 0xFF10);
    switch (c)
    {
        case 0xFF05: return '%';
        case 0xFF0C: return ',';
        case 0xFF0E: return '.';
        default: return c;
    }
}

bool isDigit (juce::juce_wchar c)
{
    return c >= '0' && c <= '9';
}
} // namespace

namespace DnaSummaryCheck
{
std::optional<MusicDnaSummaryText> parse (const juce::String& answer)
{
    // Malformed JSON gives a void value whose properties are all empty, so it is refused by the
    // headline test.
    const auto body = juce::JSON::parse (answer);
    MusicDnaSummaryText text;
    text.headline = body.getProperty ("headline", {}).toString().trim();
    if (text.headline.isEmpty())
        return std::nullopt;

    const auto paragraphs = stringList (body.getProperty ("paragraphs", {}));
    if (! paragraphs || paragraphs->size() != 3)
        return std::nullopt;
    const auto why = stringList (body.getProperty ("why", {}));
    if (! why || why->size() < 3 || why->size() > 5)
        return std::nullopt;

    text.paragraphs = *paragraphs;
    text.why = *why;
    return text;
}

Numbers numbersIn (const juce::String& text)
{
    // JUCE strings decode malformed UTF-8 leniently; what is left of it holds no digit.
    std::vector<juce::juce_wchar> chars;
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
        chars.push_back (normalised (p.getAndAdvance()));

    Numbers found;
    const auto n = chars.size();
    for (std::size_t i = 0; i < n;)
    {
        if (! isDigit (chars[i]))
        {
            ++i;
            continue;
        }
        juce::String number;
        auto j = i;
        while (j < n && isDigit (chars[j]))
            number += juce::String::charToString (chars[j++]);
        // A separator joins two digit runs only when a digit follows it, and only once per number:
        // "3." gives 3, "1,5" gives 1.5, and "1,234.5" gives 1.234 and then 5.
        if (j + 1 < n && (chars[j] == '.' || chars[j] == ',') && isDigit (chars[j + 1]))
        {
            number += ".";
            ++j;
            while (j < n && isDigit (chars[j]))
                number += juce::String::charToString (chars[j++]);
        }
        found.all.insert (number);

        // Looks past plain, no-break and narrow no-break spaces, so "45 %" counts as a percentage
        // too. Only k moves; the scan goes on from j.
        auto k = j;
        while (k < n && (chars[k] == 0x20 || chars[k] == 0xA0 || chars[k] == 0x202F))
            ++k;
        if (k < n && chars[k] == '%')
            found.percent.insert (number);
        i = j;
    }
    return found;
}

bool numbersPlausible (const MusicDnaSummaryText& text, const juce::var& page)
{
    juce::String sent;
    allTexts (page, sent);
    const auto answer = text.headline + "\n" + text.paragraphs.joinIntoString ("\n") + "\n" + text.why.joinIntoString ("\n");

    const auto have = numbersIn (sent);
    const auto said = numbersIn (answer);
    // The match is by text, not by value: "50.0" is not found when the page holds only "50". A
    // percentage needs a percentage in the page, so "12 songs" does not support "12%".
    for (const auto& number : said.all)
        if (have.all.count (number) == 0)
            return false;
    for (const auto& number : said.percent)
        if (have.percent.count (number) == 0)
            return false;
    return true;
}
} // namespace DnaSummaryCheck
