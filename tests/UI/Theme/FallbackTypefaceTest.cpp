#include "UI/Theme/FallbackTypeface.h"
#include "UI/Theme/InterfaceFont.h"
#include "UI/Theme/TonvikLookAndFeel.h"

#include <gtest/gtest.h>

namespace
{
const juce::String monospaced = "DejaVu Sans Mono";

juce::Typeface::Ptr systemTypeface (const juce::String& family)
{
    return juce::Typeface::createSystemTypefaceFor (juce::Font (family, "Regular", 12.0f));
}

juce::String cjkFamily()
{
    for (const auto& family : InterfaceFont::fallbackFamilies)
        if (FamilyCharacters::of (family)->has (0x66f8))
            return family;
    return {};
}

juce::Rectangle<int> inkOf (juce::Typeface& typeface, int glyph)
{
    std::unique_ptr<juce::EdgeTable> table (typeface.getEdgeTableForGlyph (glyph, juce::AffineTransform::scale (40.0f), 40.0f));
    return table != nullptr ? table->getMaximumBounds() : juce::Rectangle<int>();
}
} // namespace

TEST (FallbackTypeface, CharactersTheFamilyLacksAreDrawnByAFamilyThatHasThem)
{
    const auto cjk = cjkFamily();
    if (! FamilyCharacters::of (monospaced)->installed() || cjk.isEmpty() || FamilyCharacters::of (monospaced)->has (0x66f8))
        GTEST_SKIP() << "needs " << monospaced << " without Japanese and a family with it";

    auto typeface = FallbackTypeface::around (systemTypeface (monospaced), InterfaceFont::fallbackFamilies);
    ASSERT_NE (dynamic_cast<FallbackTypeface*> (typeface.get()), nullptr);
    // "書き出し Beta" and a private-use character that no family has.
    const auto text = juce::String::fromUTF8 ("\xe6\x9b\xb8\xe3\x81\x8d\xe5\x87\xba\xe3\x81\x97 Beta\xee\x80\x80");
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    typeface->getGlyphPositions (text, glyphs, offsets);
    ASSERT_EQ (glyphs.size(), text.length()) << "one glyph a character";
    ASSERT_EQ (offsets.size(), glyphs.size() + 1);
    EXPECT_FLOAT_EQ (typeface->getStringWidth (text), offsets.getLast());

    auto own = systemTypeface (monospaced);
    auto fallback = systemTypeface (cjk);
    for (int i = 0; i < glyphs.size(); ++i)
    {
        const auto character = text[i];
        const int glyph = glyphs[i];
        SCOPED_TRACE (juce::String::toHexString ((int) character));
        EXPECT_EQ (FallbackTypeface::characterOf (glyph), character);
        EXPECT_GE (offsets[i + 1], offsets[i]) << "runs follow each other";
        if (character == 0xe000)
        {
            EXPECT_TRUE (FallbackTypeface::drawnWithoutAFace (glyph));
            continue;
        }
        EXPECT_FALSE (FallbackTypeface::drawnWithoutAFace (glyph));
        if (character > 0x2000)
        {
            EXPECT_NE (glyph, (int) character) << "drawn by a fallback face";
            EXPECT_EQ (inkOf (*typeface, glyph), inkOf (*fallback, (int) character)) << "the fallback family's own glyph";
            EXPECT_NE (inkOf (*typeface, glyph), inkOf (*own, (int) character)) << "not the missing-glyph box";
        }
        else
        {
            EXPECT_EQ (glyph, (int) character) << "the font's own glyph, numbered as the framework numbers it";
        }
    }

    // A text the family draws whole is laid out by the family itself.
    juce::Array<int> ownGlyphs, plainGlyphs;
    juce::Array<float> ownOffsets, plainOffsets;
    typeface->getGlyphPositions ("Tonvik 1.0", ownGlyphs, ownOffsets);
    own->getGlyphPositions ("Tonvik 1.0", plainGlyphs, plainOffsets);
    EXPECT_EQ (ownGlyphs, plainGlyphs);
    EXPECT_EQ (ownOffsets, plainOffsets);
}

TEST (FallbackTypeface, TheLookAndFeelHandsItOutForEveryInstalledFamilyAndLeavesUnknownOnesAlone)
{
    TonvikLookAndFeel lf;
    juce::LookAndFeel::setDefaultLookAndFeel (&lf);
    juce::Typeface::clearTypefaceCache();

    const juce::Font interfaceFont = TonvikLookAndFeel::font (13.0f, false);
    if (FamilyCharacters::of (interfaceFont.getTypefaceName())->installed())
    {
        EXPECT_NE (dynamic_cast<FallbackTypeface*> (interfaceFont.getTypefacePtr().get()), nullptr);
    }
    if (FamilyCharacters::of (monospaced)->installed())
    {
        EXPECT_NE (dynamic_cast<FallbackTypeface*> (juce::Font (monospaced, 12.0f, juce::Font::plain).getTypefacePtr().get()), nullptr);
    }

    // A family fontconfig does not know has no known characters: it stays as the framework makes it,
    // and measuring in it still ends.
    const juce::Font unknown ("No Such Family", 12.0f, juce::Font::plain);
    EXPECT_EQ (dynamic_cast<FallbackTypeface*> (unknown.getTypefacePtr().get()), nullptr);
    EXPECT_GE (unknown.getStringWidthFloat (juce::String::fromUTF8 ("a\xe6\x9b\xb8\n")), 0.0f);

    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    juce::Typeface::clearTypefaceCache();
}
