/*
 * Inserts line feeds into text with Chinese or Japanese characters so that the framework's layout
 * breaks it where these scripts allow. withLineBreaks measures character by character, notes where
 * lines must end and rebuilds the attributed text; withBalancedLineBreaks repeats this at smaller
 * widths, and layOut passes the result to the framework. Text that needs no added break comes back
 * as it was.
 */
#include "UI/Theme/TextWrap.h"

#include <limits>
#include <vector>

namespace
{
// Compares whole code points. Hangul syllables and characters above 0xffff fall outside these
// ranges and count as ordinary letters.
bool isCjk (juce::juce_wchar c)
{
    return (c >= 0x3000 && c <= 0x30ff) || (c >= 0x3400 && c <= 0x9fff) || (c >= 0xf900 && c <= 0xfaff)
        || (c >= 0xff00 && c <= 0xffef);
}

// Marks a line must not start with, and those it must not end with.
bool closes (juce::juce_wchar c)
{
    static const juce::String marks = juce::String::fromUTF8 ("\xe3\x80\x81\xe3\x80\x82\xef\xbc\x8c\xef\xbc\x8e\xe3\x83\xbb"
                                                              "\xef\xbc\x9a\xef\xbc\x9b\xef\xbc\x9f\xef\xbc\x81\xe3\x83\xbc"
                                                              "\xef\xbc\x89\xe3\x80\x8d\xe3\x80\x8f\xe3\x80\x91\xe3\x80\x95"
                                                              "\xe3\x80\x89\xe3\x80\x8b\xe2\x80\xa6\xe3\x81\x81\xe3\x81\x83"
                                                              "\xe3\x81\x85\xe3\x81\x87\xe3\x81\x89\xe3\x81\xa3\xe3\x82\x83"
                                                              "\xe3\x82\x85\xe3\x82\x87\xe3\x82\xa1\xe3\x82\xa3\xe3\x82\xa5"
                                                              "\xe3\x82\xa7\xe3\x82\xa9\xe3\x83\x83\xe3\x83\xa3\xe3\x83\xa5"
                                                              "\xe3\x83\xa7),.:;!?%");
    return marks.containsChar (c);
}

bool opens (juce::juce_wchar c)
{
    static const juce::String marks = juce::String::fromUTF8 ("\xef\xbc\x88\xe3\x80\x8c\xe3\x80\x8e\xe3\x80\x90\xe3\x80\x94"
                                                              "\xe3\x80\x88\xe3\x80\x8a(");
    return marks.containsChar (c);
}

// Needs at to be 1 or more, since it looks at the character before. The forbidden places are
// tested first and win over the rest. One CJK neighbour is enough for a break, so a Latin word may
// be parted from the kanji beside it but not split inside. After a blank a break is allowed,
// before one it is not, so blanks stay at the end of the old line.
bool breaksBefore (const std::vector<juce::juce_wchar>& text, size_t at)
{
    const auto before = text[at - 1], here = text[at];
    if (juce::CharacterFunctions::isWhitespace (here) || closes (here) || opens (before))
        return false;
    return juce::CharacterFunctions::isWhitespace (before) || isCjk (before) || isCjk (here);
}
} // namespace

namespace TextWrap
{
juce::AttributedString withLineBreaks (const juce::AttributedString& source, float wrapWidth)
{
    if (source.getWordWrap() == juce::AttributedString::none || wrapWidth <= 0.0f)
        return source;
    std::vector<juce::juce_wchar> text;
    bool anyCjk = false;
    for (auto p = source.getText().getCharPointer(); ! p.isEmpty(); ++p)
    {
        // Whole characters are stored, because the attribute ranges count characters and not
        // bytes.
        text.push_back (*p);
        anyCjk = anyCjk || isCjk (*p);
    }
    if (! anyCjk)
        return source;

    // Each character's attribute, from attributes that follow each other from the start.
    const auto length = text.size();
    // These point into source, which stays unchanged while they are in use.
    std::vector<const juce::AttributedString::Attribute*> attributeOf (length, nullptr);
    size_t covered = 0;
    for (int i = 0; i < source.getNumAttributes(); ++i)
    {
        const auto& attribute = source.getAttribute (i);
        // Ranges 0 to 5 and 5 to 9 pass; 0 to 5 and 6 to 9 leave a gap, and the text is returned
        // as it came, because a character without an attribute has no font to measure with.
        if (attribute.range.getStart() != (int) covered || attribute.range.getEnd() < attribute.range.getStart())
            return source;
        for (auto c = covered; c < juce::jmin (length, (size_t) attribute.range.getEnd()); ++c)
            attributeOf[c] = &attribute;
        covered = (size_t) attribute.range.getEnd();
    }
    if (covered < length)
        return source;

    // Greedy, as the framework fills its lines, with a little room for its kerning.
    const float limit = wrapWidth - 2.0f;
    std::vector<size_t> breaks;
    float lineWidth = 0.0f, widthAtBreak = 0.0f;
    constexpr size_t noBreak = std::numeric_limits<size_t>::max();
    size_t lineStart = 0, lastBreak = noBreak;
    for (size_t at = 0; at < length; ++at)
    {
        const auto c = text[at];
        // A line feed already in the text starts a fresh line, so neither width nor break place
        // carries over.
        if (c == '\n')
        {
            lineStart = at + 1;
            lineWidth = 0.0f;
            lastBreak = noBreak;
            continue;
        }
        // A break at the very start of a line would make an empty one; the test also keeps
        // breaksBefore from looking in front of the text.
        if (at > lineStart && breaksBefore (text, at))
        {
            lastBreak = at;
            widthAtBreak = lineWidth;
        }
        const float width = attributeOf[at]->font.getStringWidthFloat (juce::String::charToString (c));
        // Blanks may hang over the edge without causing a break. With no break place on the line,
        // a long word runs on past the limit. Example: at wrapWidth 100 the limit is 98; eight
        // kanji of 12 px make 96, the ninth would make 108, so a break goes in before it.
        if (lineWidth + width > limit && lastBreak != noBreak && ! juce::CharacterFunctions::isWhitespace (c))
        {
            breaks.push_back (lastBreak);
            lineStart = lastBreak;
            // What stands after the break place moves to the new line and keeps its width: 90 px
            // with the break at 60 leaves 30.
            lineWidth -= widthAtBreak;
            lastBreak = noBreak;
        }
        lineWidth += width;
    }
    if (breaks.empty())
        return source;

    juce::AttributedString broken;
    broken.setJustification (source.getJustification());
    broken.setWordWrap (source.getWordWrap());
    broken.setReadingDirection (source.getReadingDirection());
    broken.setLineSpacing (source.getLineSpacing());
    // The breaks are in rising order, so one index walks through them across all attributes. A
    // break at an attribute's first character goes into that attribute's piece.
    size_t next = 0;
    for (int i = 0; i < source.getNumAttributes(); ++i)
    {
        const auto& attribute = source.getAttribute (i);
        juce::String piece;
        for (auto c = (size_t) attribute.range.getStart(); c < juce::jmin (length, (size_t) attribute.range.getEnd()); ++c)
        {
            if (next < breaks.size() && breaks[next] == c)
            {
                piece << "\n";
                ++next;
            }
            piece << juce::String::charToString (text[c]);
        }
        broken.append (piece, attribute.font, attribute.colour);
    }
    return broken;
}

juce::AttributedString withBalancedLineBreaks (const juce::AttributedString& text, float wrapWidth)
{
    const auto lineCount = [] (const juce::AttributedString& broken)
    {
        // Counts line feeds only; lines the framework would wrap by itself are not seen here.
        int lines = 1;
        for (auto p = broken.getText().getCharPointer(); ! p.isEmpty();)
            lines += p.getAndAdvance() == '\n' ? 1 : 0;
        return lines;
    };
    auto best = withLineBreaks (text, wrapWidth);
    const int lines = lineCount (best);
    if (lines < 2)
        return best;
    // In the framework's steps, so both kinds of text end up alike.
    for (auto width = wrapWidth - 10.0f; width > wrapWidth / 2.0f; width -= 10.0f)
    {
        auto narrower = withLineBreaks (text, width);
        // The first width that changes the count ends the search, and best still holds the last
        // one that kept it.
        if (lineCount (narrower) != lines)
            break;
        best = std::move (narrower);
    }
    return best;
}

void layOut (juce::TextLayout& layout, const juce::AttributedString& text, float wrapWidth)
{
    layout.createLayout (withLineBreaks (text, wrapWidth), wrapWidth);
}
} // namespace TextWrap
