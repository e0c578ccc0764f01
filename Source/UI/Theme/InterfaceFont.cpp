/*
 * Keeps the interface's font family and draws single lines that may need several families.
 * Language and family live in one shared Choice without a lock; the family is worked out when
 * first asked for and forgotten when the language changes. For drawing, drawLine leaves a text its
 * font covers to the framework, and otherwise has lineGlyphs split it into runs by family and set
 * them on a common baseline.
 */
#include "UI/Theme/InterfaceFont.h"

#include "UI/Theme/FaceHeight.h"
#include "UI/Theme/FamilyCharacters.h"
#include "UI/Theme/TonvikLookAndFeel.h"

#include <utility>
#include <vector>

namespace InterfaceFont
{
namespace
{
// An empty family means it has not been resolved yet for this language.
struct Choice
{
    juce::String language { "en" };
    juce::String family;
};

Choice& current()
{
    static Choice choice;
    return choice;
}
} // namespace

juce::String chooseFamily (const juce::String& languageCode, const juce::StringArray& installed)
{
    const auto& preferred = languageCode == "ja" ? japaneseFamilies : latinFamilies;
    for (const auto& name : preferred)
        if (installed.contains (name))
            return name;
    return juce::Font::getDefaultSansSerifFontName();
}

void setLanguage (const juce::String& languageCode)
{
    auto& choice = current();
    // Setting the same language again changes nothing, so a pinned family survives it.
    if (choice.language != languageCode)
    {
        choice.language = languageCode;
        // Must come before the call to family() below, which would otherwise return the old
        // language's family.
        choice.family.clear();
        // The installed look-and-feel hands the family to the framework's own controls too.
        if (auto* lf = dynamic_cast<TonvikLookAndFeel*> (&juce::LookAndFeel::getDefaultLookAndFeel()))
            lf->setDefaultSansSerifTypefaceName (family());
    }
}

void pinFamily (const juce::String& familyName)
{
    current().family = familyName;
    if (auto* lf = dynamic_cast<TonvikLookAndFeel*> (&juce::LookAndFeel::getDefaultLookAndFeel()))
        lf->setDefaultSansSerifTypefaceName (familyName);
}

juce::String family()
{
    auto& choice = current();
    if (choice.family.isEmpty())
        choice.family = chooseFamily (choice.language, juce::Font::findAllTypefaceNames());
    return choice.family;
}

juce::Font make (float heightInPixels, bool bold)
{
    return juce::Font (family(), bold ? "Bold" : "Regular", heightInPixels);
}

bool familyCovers (const juce::String& familyName, const juce::String& text)
{
    return FamilyCharacters::of (familyName)->hasAll (text);
}

// Chooses one family for the whole text: a text whose characters are spread over two families,
// with none covering them all, falls back to the interface family. lineGlyphs avoids this by
// asking character by character.
juce::String familyFor (const juce::String& text)
{
    const auto interfaceFamily = family();
    if (familyCovers (interfaceFamily, text))
        return interfaceFamily;
    for (const auto& name : fallbackFamilies)
        if (familyCovers (name, text))
            return name;
    return interfaceFamily;
}

juce::Font makeFor (const juce::String& text, float heightInPixels, bool bold)
{
    return juce::Font (familyFor (text), bold ? "Bold" : "Regular", heightInPixels);
}
} // namespace InterfaceFont

namespace InterfaceFont
{
namespace
{
    /** The family a font draws in, the framework's default name standing for the interface's. */
    juce::String familyOf (const juce::Font& font)
    {
        return font.getTypefaceName() == juce::Font::getDefaultSansSerifFontName() ? family() : font.getTypefaceName();
    }
} // namespace

bool isBold (const juce::Font& font)
{
    return font.isBold() || font.getTypefaceStyle().containsIgnoreCase ("bold");
}

// Works in three steps: cut the text into runs of one family, lay the runs side by side from x 0,
// then move the whole line to its place in the area.
juce::GlyphArrangement lineGlyphs (const juce::String& text, juce::Rectangle<int> area, const juce::Font& font,
                                   juce::Justification justification)
{
    const auto primary = familyOf (font);
    const bool bold = isBold (font);
    std::vector<std::pair<juce::String, juce::Font>> runs;
    juce::String run;
    juce::String runFamily = primary;
    // Closes the current run. With a primary face of 1.0 em and a fallback of 1.45, a font height
    // of 20 becomes 29 for the fallback run.
    const auto flush = [&]
    {
        // Each family at the height that gives its letters the size of the primary family's.
        if (run.isNotEmpty())
            runs.emplace_back (run, juce::Font (runFamily, font.getTypefaceStyle(),
                                                font.getHeight() * FaceHeight::scaleBetween (primary, runFamily, bold)));
        run.clear();
    };
    for (auto t = text.getCharPointer(); ! t.isEmpty();)
    {
        const auto character = juce::String::charToString (t.getAndAdvance());
        // The font's own family comes first, then the interface family, then the fallbacks. A
        // character none of them has ends up in the interface family.
        auto wanted = familyCovers (primary, character) ? primary : familyFor (character);
        // A space stays in the run it follows. Any installed family counts as covering it, so
        // without this each space in a fallback passage would switch back to the primary family
        // and split the run.
        if (character == " ")
            wanted = runFamily;
        if (wanted != runFamily)
        {
            // The old run has to be stored before runFamily changes, since flush builds its font
            // from that name.
            flush();
            runFamily = wanted;
        }
        run << character;
    }
    flush();

    // One baseline for every run, below the tallest ascent: the framework's own layout puts
    // each run under its own font's ascent, so a fallback face sat lower than its neighbours.
    float ascent = 0.0f;
    float descent = 0.0f;
    for (const auto& [runText, runFont] : runs)
    {
        ascent = juce::jmax (ascent, runFont.getAscent());
        descent = juce::jmax (descent, runFont.getDescent());
    }
    juce::GlyphArrangement glyphs;
    float x = 0.0f;
    for (const auto& [runText, runFont] : runs)
    {
        glyphs.addLineOfText (runFont, runText, x, ascent);
        x += runFont.getStringWidthFloat (runText);
    }
    // The line is placed as a box as wide as all runs and as high as the tallest ascent plus the
    // deepest descent. A box of 100 by 20 centred in an area of 200 by 30 moves by 50 and 5 from
    // the area's corner.
    const auto placed = justification.appliedToRectangle (juce::Rectangle<float> (x, ascent + descent), area.toFloat());
    glyphs.moveRangeOfGlyphs (0, -1, placed.getX(), placed.getY());
    return glyphs;
}

void drawLine (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area, const juce::Font& font,
               juce::Colour colour, juce::Justification justification)
{
    g.setColour (colour);
    g.setFont (font);
    const auto primary = familyOf (font);
    // A family that is not installed covers nothing, so its texts take the run-by-run path below.
    if (familyCovers (primary, text))
    {
        g.drawText (text, area, justification, false);
        return;
    }

    // Restores the caller's clip region on return; the clip keeps a line that is too long inside
    // the area, as drawText does above.
    juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (area);
    lineGlyphs (text, area, font, justification).draw (g);
}
} // namespace InterfaceFont
