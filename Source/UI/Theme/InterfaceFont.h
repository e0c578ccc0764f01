#pragma once

#include <juce_graphics/juce_graphics.h>

/** Chooses the one typeface family of the interface. Linux has no single "system" UI font,
    so we name an installed family ourselves: a Latin family by default and a CJK family while
    the interface speaks Japanese (the framework does no glyph fallback here, so a Latin-only
    family would draw Japanese texts as nothing). Message thread only. */
namespace InterfaceFont
{
/** Family for Latin-script languages, in order of preference. */
inline const juce::StringArray latinFamilies { "Inter", "DejaVu Sans" };

/** Families that carry Japanese glyphs as well as Latin, in order of preference: proportional
    ones first, as Latin names in a monospaced face look typed, not set. */
inline const juce::StringArray japaneseFamilies { "Noto Sans CJK JP", "IPAPGothic", "IPAGothic" };

/** The family for a language code ("en", "de", "ja", ...) among the installed families: the
    first preferred one that is installed, else the framework's default sans-serif name. */
juce::String chooseFamily (const juce::String& languageCode, const juce::StringArray& installed);

/** Tells the font which interface language is in use; called when the language is applied.
    Also updates the installed TonvikLookAndFeel, so framework controls follow. */
void setLanguage (const juce::String& languageCode);

/** Uses this family from now on, whatever is installed, until the language changes. Tools that
    take reference pictures pin one so the pictures do not depend on the machine's fonts. */
void pinFamily (const juce::String& familyName);

/** The family in use now (resolved once per language against the installed fonts). */
juce::String family();

/** A font of the interface family: height in pixels, "Bold" or "Regular". */
juce::Font make (float heightInPixels, bool bold);

/** Families tried, in order, for a text the interface family cannot draw: symbols first,
    then Japanese, then the Chinese families of the common distributions. */
inline const juce::StringArray fallbackFamilies { "DejaVu Sans",       "Noto Sans CJK JP",    "IPAGothic",          "IPAPGothic",
                                                  "Noto Sans CJK SC",  "Noto Sans CJK TC",    "WenQuanYi Zen Hei", "WenQuanYi Micro Hei",
                                                  "Droid Sans Fallback" };

/** Whether an installed family has a glyph for every character of the text (blanks and
    line breaks aside). False for a family that is not installed. */
bool familyCovers (const juce::String& familyName, const juce::String& text);

/** The family that draws this text: the interface family when it covers it, else the first
    installed fallback that does, else the interface family. */
juce::String familyFor (const juce::String& text);

/** make() in the family that draws this text. */
juce::Font makeFor (const juce::String& text, float heightInPixels, bool bold);

/** Whether the font draws bold: by its flag or by a style named so ("Bold", "SemiBold"). */
bool isBold (const juce::Font& font);

/** The glyphs of one line of text in the font's family, each run of characters the family lacks
    in a fallback family that has them, at the same size and weight, all on one baseline, placed
    in the area by the justification. */
juce::GlyphArrangement lineGlyphs (const juce::String& text, juce::Rectangle<int> area, const juce::Font& font,
                                   juce::Justification justification);

/** Draws one line of text like Graphics::drawText (clipped, never shortened), but each run of
    characters the font's family lacks in a fallback family that has them, at the same size
    and weight. */
void drawLine (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area, const juce::Font& font,
               juce::Colour colour, juce::Justification justification);
} // namespace InterfaceFont
