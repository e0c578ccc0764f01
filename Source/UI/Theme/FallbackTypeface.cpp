/*
 * Wraps a typeface so that each character its family lacks is drawn by a fallback family, scaled
 * to match. Layout cuts a text into runs that one face draws and packs face and character into
 * every glyph number; the outline and edge-table calls unpack that number to find the same face
 * again. Fallback faces are read from their files on first use, under openLock, and then stay as
 * they are. A per-thread counter marks the time a run is with another typeface, so that a call
 * coming back in is answered with nothing instead of recursing.
 */
#include "UI/Theme/FallbackTypeface.h"

#include "UI/Theme/FaceHeight.h"

namespace
{
// Characters reach 0x10FFFF, 21 bits; the face takes the bits from 24 on, so a glyph number
// stays positive.
constexpr int faceShift = 24;
constexpr int characterMask = (1 << faceShift) - 1;
// The face number of a character that no family has.
constexpr int noFace = 127;

// 'A' (0x41) in face 1 becomes 0x01000041; with noFace it is 0x7f000041, still a positive int.
int glyphOf (juce::juce_wchar character, int face)
{
    return (face << faceShift) | ((int) character & characterMask);
}

int faceOf (int glyph)
{
    return (glyph >> faceShift) & 0x7f;
}

// Blanks, line breaks and other controls have no glyph in any family and draw no box either.
bool isInvisible (juce::juce_wchar c)
{
    // faceFor gives these to the own face, so they neither load a fallback nor count as
    // undrawable.
    return c < 0x20 || (c >= 0x7f && c < 0xa0) || juce::CharacterFunctions::isWhitespace (c) || (c >= 0x200b && c <= 0x200f)
           || c == 0xfeff;
}

// The framework's typefaces on this platform number their glyphs by character.
bool numbersByCharacter (juce::Typeface& typeface)
{
    return dynamic_cast<juce::CustomTypeface*> (&typeface) != nullptr;
}

// Turns a character into the number the given typeface itself uses. One that does not number by
// character is asked to lay out that single character, and its first glyph is taken; 0 when it
// returns none.
int faceGlyph (juce::Typeface& typeface, juce::juce_wchar character)
{
    if (numbersByCharacter (typeface))
        return (int) character;
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    typeface.getGlyphPositions (juce::String::charToString (character), glyphs, offsets);
    return glyphs.isEmpty() ? 0 : glyphs.getFirst();
}

// How many runs this thread is handing to other typefaces just now.
thread_local int handedOn = 0;

// Counts up for one scope and down again on every way out of it, early returns included. The
// counter belongs to the thread, so other threads drawing at the same time are not turned away.
struct HandingOn
{
    HandingOn() { ++handedOn; }
    ~HandingOn() { --handedOn; }
    HandingOn (const HandingOn&) = delete;
    HandingOn& operator= (const HandingOn&) = delete;
};

// A framework typeface that lacks a character asks the look-and-feel's fallback, which is one
// of ours: asked back while we hand it a run, we have nothing better to give.
bool askedBack()
{
    return handedOn > 0;
}
} // namespace

juce::Typeface::Ptr FallbackTypeface::around (juce::Typeface::Ptr own, const juce::StringArray& fallbackFamilies)
{
    if (own == nullptr)
        return own;
    // The name is copied out first because the next line moves the pointer away.
    const auto family = own->getName();
    return around (std::move (own), family, fallbackFamilies);
}

juce::Typeface::Ptr FallbackTypeface::around (juce::Typeface::Ptr own, const juce::String& ownFamily,
                                              const juce::StringArray& fallbackFamilies, std::optional<bool> bold)
{
    if (own == nullptr)
        return own;
    auto characters = FamilyCharacters::of (ownFamily);
    if (! characters->installed())
        return own;
    // Read before the typeface is moved into the new object.
    const bool boldRun = bold.value_or (own->getStyle().containsIgnoreCase ("bold"));
    return new FallbackTypeface (std::move (own), ownFamily, std::move (characters), fallbackFamilies, boldRun);
}

// The base class reads name and style before the pointer is moved, and the member own is declared
// ahead of ownNumbersByCharacter, whose initialiser dereferences it. Reordering the members would
// break that.
FallbackTypeface::FallbackTypeface (juce::Typeface::Ptr ownTypeface, const juce::String& family,
                                    std::shared_ptr<const FamilyCharacters> characters, const juce::StringArray& fallbackFamilies,
                                    bool boldRun)
    : juce::Typeface (ownTypeface->getName(), ownTypeface->getStyle()),
      own (std::move (ownTypeface)),
      ownFamily (family),
      ownNumbersByCharacter (numbersByCharacter (*own)),
      bold (boldRun),
      ownCharacters (std::move (characters))
{
    for (const auto& fallbackFamily : fallbackFamilies)
    {
        // At most 126 fallbacks are taken, so the highest face number is 126 and never meets
        // noFace, 127.
        if (fallbackFamily == ownFamily || (int) fallbacks.size() >= noFace - 1)
            continue;
        auto familyCharacters = FamilyCharacters::of (fallbackFamily);
        // Families that are not installed get no entry, so a face number is the place among the
        // installed ones plus one. The list does not change after the constructor, which keeps the
        // numbers and the references from readFace valid.
        if (familyCharacters->installed())
            fallbacks.push_back ({ fallbackFamily, std::move (familyCharacters), nullptr, 1.0f, false });
    }
}

FallbackTypeface::~FallbackTypeface() = default;

juce::juce_wchar FallbackTypeface::characterOf (int glyph) noexcept
{
    return (juce::juce_wchar) (glyph & characterMask);
}

bool FallbackTypeface::drawnWithoutAFace (int glyph) noexcept
{
    return faceOf (glyph) == noFace;
}

float FallbackTypeface::getAscent() const { return own->getAscent(); }
float FallbackTypeface::getDescent() const { return own->getDescent(); }
float FallbackTypeface::getHeightToPointsFactor() const { return own->getHeightToPointsFactor(); }
bool FallbackTypeface::isHinted() const { return own->isHinted(); }

// Loads the face and its scale once, under the lock. The reference is used after the lock is
// released, which works because nothing writes to the entry once read is set.
const FallbackTypeface::Face& FallbackTypeface::readFace (size_t index)
{
    auto& fallback = fallbacks[index];
    const juce::ScopedLock sl (openLock);
    if (! fallback.read)
    {
        fallback.loaded = LoadedFace::of (fallback.family, bold);
        // Letters of the run's size: the framework makes each face as tall as the font.
        fallback.scale = FaceHeight::scaleBetween (ownFamily, fallback.family, bold);
        // Set even when no face could be loaded, so a failing file is not tried again for each
        // character.
        fallback.read = true;
    }
    return fallback;
}

const LoadedFace* FallbackTypeface::fallbackFace (size_t index)
{
    return readFace (index).loaded.get();
}

float FallbackTypeface::scaleOf (int face)
{
    // noFace lies above every fallback number, so it takes this branch too and the missing-glyph
    // box keeps its size.
    if (face == 0 || face > (int) fallbacks.size())
        return 1.0f;
    return readFace ((size_t) face - 1).scale;
}

// Picks the first fallback, in list order, that has the character. The listed characters are
// checked first since that needs no font file; only a family that claims the character is loaded,
// and the loaded face must confirm it. A character nobody has gets noFace instead of 0, which is
// how drawnWithoutAFace recognises it.
int FallbackTypeface::faceFor (juce::juce_wchar character)
{
    if (ownCharacters->has (character) || isInvisible (character))
        return 0;
    for (size_t i = 0; i < fallbacks.size(); ++i)
        if (fallbacks[i].claimed->has (character))
            if (const auto* face = fallbackFace (i); face != nullptr && face->has (character))
                return (int) i + 1;
    return noFace;
}

bool FallbackTypeface::ownFaceHasAll (const juce::String& text)
{
    for (auto t = text.getCharPointer(); ! t.isEmpty();)
        if (faceFor (t.getAndAdvance()) != 0)
            return false;
    return true;
}

juce::Typeface& FallbackTypeface::typefaceOf (int face)
{
    // Characters without a face go to the own typeface, which draws its missing-glyph box for
    // them.
    if (face == 0 || face > (int) fallbacks.size())
        return *own;
    // faceFor() chose this face only once it was read.
    const auto* loaded = fallbackFace ((size_t) face - 1);
    return loaded != nullptr ? *loaded->typeface() : *own;
}

float FallbackTypeface::getStringWidth (const juce::String& text)
{
    if (askedBack())
        return 0.0f;
    if (ownFaceHasAll (text))
    {
        // Held only for this block: getGlyphPositions below refuses to work while the counter is
        // up, so widening the scope would make mixed texts measure 0.
        const HandingOn handing;
        return own->getStringWidth (text);
    }
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    getGlyphPositions (text, glyphs, offsets);
    return offsets.isEmpty() ? 0.0f : offsets.getLast();
}

void FallbackTypeface::getGlyphPositions (const juce::String& text, juce::Array<int>& glyphs, juce::Array<float>& xOffsets)
{
    if (askedBack())
    {
        // Offsets number one more than glyphs, so an empty answer still carries the starting 0.
        xOffsets.add (0.0f);
        return;
    }
    const HandingOn handing;
    // Here the typeface's own numbers are already the characters, which equals glyphOf with face
    // 0, so they can pass through unchanged. Any other typeface has to go through the runs below
    // to get its numbers packed.
    if (ownNumbersByCharacter && ownFaceHasAll (text))
    {
        own->getGlyphPositions (text, glyphs, xOffsets);
        return;
    }

    // Runs of characters one face draws, each laid out by that face, one after the other.
    xOffsets.add (0.0f);
    float x = 0.0f;
    auto t = text.getCharPointer();
    while (! t.isEmpty())
    {
        const auto runStart = t;
        const int face = faceFor (*t);
        int length = 0;
        // The first character always matches its own face, so each run takes at least one
        // character and the outer loop ends.
        while (! t.isEmpty() && faceFor (*t) == face)
        {
            t.getAndAdvance();
            ++length;
        }
        juce::Array<int> runGlyphs;
        juce::Array<float> runOffsets;
        // Only the offsets of this layout are used; the glyph numbers are made afresh from the
        // characters below.
        typefaceOf (face).getGlyphPositions (juce::String (runStart, t), runGlyphs, runOffsets);
        if (runOffsets.isEmpty())
            runOffsets.add (0.0f);
        const auto scale = scaleOf (face);

        auto c = runStart;
        for (int i = 0; i < length; ++i)
        {
            glyphs.add (glyphOf (c.getAndAdvance(), face));
            // Offsets are scaled and then shifted to the run's start: with x 20, scale 1.45 and
            // run offsets 0, 10, 20, the glyphs end at 34.5 and 49. The index is clamped because a
            // face may return fewer offsets than characters; the remaining ones then share the
            // last position.
            xOffsets.add (x + scale * runOffsets[juce::jmin (i + 1, runOffsets.size() - 1)]);
        }
        x = xOffsets.getLast();
    }
}

bool FallbackTypeface::getOutlineForGlyph (int glyph, juce::Path& path)
{
    if (askedBack())
        return false;
    const auto face = faceOf (glyph);
    auto& typeface = typefaceOf (face);
    const auto scale = scaleOf (face);
    const HandingOn handing;
    if (! typeface.getOutlineForGlyph (faceGlyph (typeface, characterOf (glyph)), path))
        return false;
    // Scaling is about the origin, so the glyph keeps its place on the baseline while its size
    // changes.
    if (scale != 1.0f)
        path.applyTransform (juce::AffineTransform::scale (scale));
    return true;
}

juce::EdgeTable* FallbackTypeface::getEdgeTableForGlyph (int glyph, const juce::AffineTransform& transform, float fontHeight)
{
    if (askedBack())
        return nullptr;
    const auto face = faceOf (glyph);
    auto& typeface = typefaceOf (face);
    const auto scale = scaleOf (face);
    const HandingOn handing;
    // The face's scale comes before the caller's transform; the other way round, the glyph's
    // position would be scaled as well. The font height is passed on scaled to agree with it.
    return typeface.getEdgeTableForGlyph (faceGlyph (typeface, characterOf (glyph)),
                                          juce::AffineTransform::scale (scale).followedBy (transform), fontHeight * scale);
}
