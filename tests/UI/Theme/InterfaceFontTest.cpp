#include "UI/Theme/InterfaceFont.h"

#include <gtest/gtest.h>

// A name of Chinese, Japanese and Latin letters takes its glyphs from two families whose faces
// hold the baseline at different heights: every glyph still stands on the line's one baseline,
// and the line sits in its area as the justification says.
TEST (InterfaceFont, RunsOfAFallbackFamilyStandOnTheLinesOneBaseline)
{
    const auto text = juce::String::fromUTF8 ("\xe5\xa4\xa7\xe5\x90\xb9-\xe3\x83\x86\xe3\x82\xb9\xe3\x83\x88 Mix");
    const auto han = juce::String::fromUTF8 ("\xe5\xa4\xa7\xe5\x90\xb9");
    if (InterfaceFont::familyCovers (InterfaceFont::family(), han) || InterfaceFont::familyFor (han) == InterfaceFont::family())
        GTEST_SKIP() << "the interface family draws the test's characters itself, or no fallback family of this machine does";

    const juce::Rectangle<int> area (10, 20, 400, 32);
    const auto font = InterfaceFont::make (12.0f, true);
    const struct
    {
        const char* name;
        juce::Justification justification;
    } placements[] = { { "left", juce::Justification::centredLeft },
                       { "centred", juce::Justification::centred },
                       { "right", juce::Justification::centredRight } };
    for (const auto& placement : placements)
    {
        SCOPED_TRACE (placement.name);
        auto glyphs = InterfaceFont::lineGlyphs (text, area, font, placement.justification);
        ASSERT_GT (glyphs.getNumGlyphs(), 0);
        const auto baseline = glyphs.getGlyph (0).getBaselineY();
        float top = baseline;
        float bottom = baseline;
        bool hanDrawn = false;
        for (int i = 0; i < glyphs.getNumGlyphs(); ++i)
        {
            const auto& glyph = glyphs.getGlyph (i);
            EXPECT_FLOAT_EQ (glyph.getBaselineY(), baseline) << "glyph " << i;
            // A glyph's box runs from its font's ascent above the baseline to its descent below.
            top = juce::jmin (top, glyph.getTop());
            bottom = juce::jmax (bottom, glyph.getBottom());
            hanDrawn = hanDrawn || han.containsChar (glyph.getCharacter());
        }
        EXPECT_TRUE (hanDrawn);
        EXPECT_NEAR (top - (float) area.getY(), (float) area.getBottom() - bottom, 0.5f)
            << "the line is centred in its height";

        const auto left = glyphs.getGlyph (0).getLeft();
        const auto right = glyphs.getGlyph (glyphs.getNumGlyphs() - 1).getRight();
        if (placement.justification.testFlags (juce::Justification::left))
            EXPECT_NEAR (left, (float) area.getX(), 0.5f);
        else if (placement.justification.testFlags (juce::Justification::right))
            EXPECT_NEAR (right, (float) area.getRight(), 0.5f);
        else
            EXPECT_NEAR ((left + right) / 2.0f, (float) area.getCentreX(), 0.5f);
    }
}
