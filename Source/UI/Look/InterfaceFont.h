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

/** Families that carry Japanese glyphs as well as Latin, in order of preference. */
inline const juce::StringArray japaneseFamilies { "Noto Sans CJK JP", "IPAGothic", "IPAPGothic" };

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
} // namespace InterfaceFont
