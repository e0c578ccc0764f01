/*
 * Checks how TextWrap adds line feeds to attributed text so that Japanese wraps within a width
 * while other text passes through unchanged. The helpers read the result in two ways: linesOf goes
 * through withLineBreaks and returns the characters of each line, and widestLine goes through
 * layOut and measures the lines. Where the breaks fall depends on the glyph widths of the
 * installed family, so the tests check properties of the lines and not their exact contents.
 */
#include "UI/Theme/InterfaceFont.h"
#include "UI/Theme/TextWrap.h"
#include "UI/Theme/TonvikLookAndFeel.h"

#include <gtest/gtest.h>

namespace
{
// Word wrap is switched on because withLineBreaks leaves a text set to no wrapping as it is.
juce::AttributedString wrapped (const juce::String& text, const juce::Font& font)
{
    juce::AttributedString attributed (text);
    attributed.setFont (font);
    attributed.setWordWrap (juce::AttributedString::byWord);
    return attributed;
}

// Returns the characters of each line after layout. Every added line feed shifts the later indexes
// by one, so cutting the runs out of the original text would give the wrong characters.
juce::StringArray linesOf (const juce::AttributedString& text, float width)
{
    // The runs count in the text as laid out, with its line feeds.
    const auto laidOut = TextWrap::withLineBreaks (text, width);
    juce::TextLayout layout;
    layout.createLayout (laidOut, width);
    juce::StringArray lines;
    for (const auto& line : layout)
    {
        juce::String shown;
        // A line holds one run for each stretch of equal font and colour, so its runs are joined
        // in order.
        for (const auto* run : line.runs)
            shown << laidOut.getText().substring (run->stringRange.getStart(), run->stringRange.getEnd());
        lines.add (shown);
    }
    return lines;
}

// Measures the lines as they were laid out, so a break placed too late shows up as a width above
// the limit. A layout without lines gives 0.
float widestLine (const juce::AttributedString& text, float width)
{
    juce::TextLayout layout;
    TextWrap::layOut (layout, text, width);
    float widest = 0.0f;
    for (const auto& line : layout)
        widest = juce::jmax (widest, line.getLineBoundsX().getLength());
    return widest;
}
} // namespace

// A Japanese sentence has no blanks to wrap at: it wraps between its characters within the
// width, never before a closing mark, and keeps its Latin words and its own line feeds whole.
TEST (TextWrap, JapaneseWrapsBetweenItsCharactersWithinTheWidth)
{
    // The language is set before the font is made, because font() takes the family that is current
    // at the call.
    InterfaceFont::setLanguage ("ja");
    const auto font = TonvikLookAndFeel::font (13.0f, false);
    // Adjacent literals are joined before fromUTF8 reads them, so a piece may end in the middle of
    // a character, as the sixth does. "MIDI" can follow an escape directly because M is no hex
    // digit; a letter from A to F would be read as part of the escape.
    const auto sentence = juce::String::fromUTF8 ("\xe3\x83\x97\xe3\x83\xad\xe3\x82\xb8\xe3\x82\xa7\xe3\x82\xaf\xe3\x83\x88"
                                                  "\xe3\x81\xaf\xe3\x82\xa2\xe3\x83\xac\xe3\x83\xb3\xe3\x82\xb8\xe3\x83\xa1"
                                                  "\xe3\x83\xb3\xe3\x83\x88\xe3\x81\xa7\xe9\x96\x8b\xe3\x81\x8d\xe3\x81\xbe"
                                                  "\xe3\x81\x99\xe3\x80\x82\xe9\x9a\xa3\xe3\x81\xae\xe3\x82\xbf\xe3\x83\x96"
                                                  "\xe3\x81\xab\xe3\x81\xaf\xe3\x80\x81\xe3\x82\xb5\xe3\x83\xb3\xe3\x83\x97"
                                                  "\xe3\x83\xab\xe3\x80\x81MIDI \xe3\x82\xaf\xe3\x83\xaa\xe3\x83\x83\xe3\x83"
                                                  "\x97\xe3\x80\x81\xe3\x82\xbb\xe3\x83\x83\xe3\x82\xb7\xe3\x83\xa7\xe3\x83"
                                                  "\xb3\xe3\x81\x8c\xe4\xb8\xa6\xe3\x81\xb3\xe3\x81\xbe\xe3\x81\x99\xe3\x80\x82");
    const auto text = wrapped (sentence, font);
    // Several widths move the breaks to different places in the sentence, so the rules for marks
    // and Latin words are tried at more than one position.
    for (const float width : { 60.0f, 97.0f, 150.0f, 230.0f })
    {
        const auto lines = linesOf (text, width);
        EXPECT_GT (lines.size(), 1) << width;
        EXPECT_LE (widestLine (text, width), width) << width;
        // The added feeds are taken out before the comparison; the sentence itself has none.
        EXPECT_EQ (lines.joinIntoString ({}).removeCharacters ("\n"), sentence) << "every character once, in order";
        for (const auto& line : lines)
        {
            // Blanks and feeds before the first visible character are skipped. An empty line gives
            // the zero terminator, which equals neither mark.
            const auto first = line.trimStart()[0];
            EXPECT_FALSE (first == 0x3001 || first == 0x3002) << "a line opens with a closing mark at " << width;
            EXPECT_FALSE (line.endsWith ("MI") || line.endsWith ("MID")) << "the Latin word is cut at " << width;
        }
    }
    const auto withFeed = wrapped (juce::String::fromUTF8 ("\xe9\x96\x8b\xe3\x81\x8f\n\xe9\x96\x89\xe3\x81\x98\xe3\x82\x8b"), font);
    EXPECT_EQ (linesOf (withFeed, 400.0f).size(), 2) << "its own line feed only";
    // The language is global, so it is set to English again for the tests that run after this one.
    InterfaceFont::setLanguage ("en");
}

// Other texts, and texts that do not wrap, are laid out as the framework lays them out.
TEST (TextWrap, OtherTextsStayAsTheFrameworkWrapsThem)
{
    const auto font = TonvikLookAndFeel::font (13.0f, false);
    // This sentence is much wider than 120 px, yet no feed may be added, because the framework can
    // wrap it at its blanks.
    const auto latin = wrapped ("Projects open on their arrangement. The tabs next to it list samples and clips.", font);
    EXPECT_EQ (TextWrap::withLineBreaks (latin, 120.0f).getText(), latin.getText());

    auto single = wrapped (juce::String::fromUTF8 ("\xe9\x96\x8b\xe3\x81\x8f\xe9\x96\x8b\xe3\x81\x8f\xe9\x96\x8b\xe3\x81\x8f"), font);
    // At 10 px this text would need breaks if wrapping were on, so the unchanged result comes from
    // the wrap mode.
    single.setWordWrap (juce::AttributedString::none);
    EXPECT_EQ (TextWrap::withLineBreaks (single, 10.0f).getText(), single.getText());

    // Two fonts and colours keep their characters when the lines break.
    juce::AttributedString two;
    two.setWordWrap (juce::AttributedString::byWord);
    two.append (juce::String::fromUTF8 ("\xe3\x82\xa2\xe3\x82\xa2\xe3\x82\xa2\xe3\x82\xa2\xe3\x82\xa2"), font, juce::Colours::red);
    two.append (juce::String::fromUTF8 ("\xe3\x82\xa4\xe3\x82\xa4\xe3\x82\xa4\xe3\x82\xa4\xe3\x82\xa4"), font.boldened(), juce::Colours::blue);
    const auto broken = TextWrap::withLineBreaks (two, 40.0f);
    // The next lines read attributes 0 and 1, so the test stops here if the count differs. Added
    // feeds must widen the existing ranges and not create attributes of their own.
    ASSERT_EQ (broken.getNumAttributes(), 2);
    EXPECT_EQ (broken.getAttribute (0).colour, juce::Colours::red);
    EXPECT_TRUE (broken.getAttribute (1).font.isBold());
    EXPECT_EQ (broken.getText().removeCharacters ("\n"), two.getText());
    // Without this check, a text returned with no breaks at all would pass the comparisons above.
    EXPECT_TRUE (broken.getText().containsChar ('\n'));
}
