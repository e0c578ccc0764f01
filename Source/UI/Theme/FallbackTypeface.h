#pragma once

#include "UI/Theme/FamilyCharacters.h"
#include "UI/Theme/LoadedFace.h"

#include <juce_graphics/juce_graphics.h>

#include <memory>
#include <optional>
#include <vector>

/** A typeface that draws each character its family lacks in the first installed fallback
    family that has it, at the run's size and weight (letters as large as the family's own,
    whatever height each family gives its lines): the framework does no glyph fallback on
    Linux and draws such a character as its missing-glyph box. The look-and-feel hands one out
    for every font, so every text of every window, the framework's own controls among them,
    finds a face that has its characters. A fallback family counts for a character only when
    fontconfig lists it and the face read for it really has the glyph.

    The framework's typefaces ask the look-and-feel's fallback for a character they lack, and
    that fallback is one of these: a call that comes back while this thread is already handing
    a run to another typeface answers with no glyph, so no typeface is asked twice for one run.

    A glyph number is the character it draws, with the face that draws it in the top bits (0
    for the font's own family), so the number alone says what a glyph is. Made once per font
    name and style and then shared; safe to use from any thread. */
class FallbackTypeface final : public juce::Typeface
{
public:
    /** The typeface with the fallback families behind it; the typeface itself when fontconfig
        does not know its family, whose characters are then unknown. */
    static juce::Typeface::Ptr around (juce::Typeface::Ptr own, const juce::StringArray& fallbackFamilies);
    /** The same for a typeface of the named family whose face may call itself otherwise (a face
        read from its file carries the name inside the file), for runs of the weight asked for:
        bold or not, else as the typeface's style says (a face read for a family without a
        bold face is a regular one, though the run is bold). */
    static juce::Typeface::Ptr around (juce::Typeface::Ptr own, const juce::String& ownFamily,
                                       const juce::StringArray& fallbackFamilies, std::optional<bool> bold = std::nullopt);

    /** The character a glyph number of this typeface draws. */
    static juce::juce_wchar characterOf (int glyph) noexcept;
    /** True for a character no family has: it is drawn as the font's own missing-glyph box. */
    static bool drawnWithoutAFace (int glyph) noexcept;

    ~FallbackTypeface() override;

    float getAscent() const override;
    float getDescent() const override;
    float getHeightToPointsFactor() const override;
    float getStringWidth (const juce::String&) override;
    void getGlyphPositions (const juce::String&, juce::Array<int>& glyphs, juce::Array<float>& xOffsets) override;
    bool getOutlineForGlyph (int glyph, juce::Path&) override;
    juce::EdgeTable* getEdgeTableForGlyph (int glyph, const juce::AffineTransform&, float fontHeight) override;
    bool isHinted() const override;

private:
    struct Face
    {
        juce::String family;
        // What fontconfig lists for the family; the face read for it may lack some of it.
        std::shared_ptr<const FamilyCharacters> claimed;
        // Read on first use: most texts never need a fallback.
        std::shared_ptr<const LoadedFace> loaded;
        // What its glyphs are scaled by to match the own family's letters.
        float scale = 1.0f;
        bool read = false;
    };

    FallbackTypeface (juce::Typeface::Ptr own, const juce::String& ownFamily,
                      std::shared_ptr<const FamilyCharacters> ownCharacters, const juce::StringArray& fallbackFamilies,
                      bool bold);

    /** The face that draws the character: 0 when the own family has it or no family does. */
    int faceFor (juce::juce_wchar character);
    bool ownFaceHasAll (const juce::String&);
    /** The fallback, read on first use; unchanged from then on. */
    const Face& readFace (size_t index);
    const LoadedFace* fallbackFace (size_t index);
    juce::Typeface& typefaceOf (int face);
    /** 1 for the own face. */
    float scaleOf (int face);

    juce::Typeface::Ptr own;
    const juce::String ownFamily;
    const bool ownNumbersByCharacter;
    const bool bold;
    std::shared_ptr<const FamilyCharacters> ownCharacters;
    std::vector<Face> fallbacks;
    juce::CriticalSection openLock;

    JUCE_DECLARE_NON_COPYABLE (FallbackTypeface)
};
