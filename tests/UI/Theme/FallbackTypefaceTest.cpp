#include "UI/Theme/FallbackTypeface.h"
#include "UI/Theme/InterfaceFont.h"
#include "UI/Theme/LoadedFace.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "Support/TestSupport.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <map>

namespace
{
// Families of the test's own font set, renamed so that the framework knows none of them and no
// other test's cache has seen them.
const juce::String mono = "Tonvik Test Mono";
const juce::String claimer = "Tonvik Test Claimer"; // claims U+66F8, which its face lacks
const juce::String collected = "Tonvik Test Collection"; // the second face of a collection file

// "書き Beta" and a private-use character that no face of the set has.
const juce::String mixedText = juce::String::fromUTF8 ("\xe6\x9b\xb8\xe3\x81\x8d Beta\xee\x80\x80");

juce::File installedFile (const juce::String& family, int weight = 80)
{
    juce::File found;
    if (FcPattern* pattern = FcNameParse ((const FcChar8*) (family + ":weight=" + juce::String (weight) + ":slant=0:width=100").toRawUTF8()))
    {
        if (FcObjectSet* objects = FcObjectSetBuild (FC_FILE, nullptr))
        {
            if (FcFontSet* fonts = FcFontList (nullptr, pattern, objects))
            {
                FcChar8* file = nullptr;
                if (fonts->nfont > 0 && FcPatternGetString (fonts->fonts[0], FC_FILE, 0, &file) == FcResultMatch)
                    found = juce::File (juce::String::fromUTF8 ((const char*) file));
                FcFontSetDestroy (fonts);
            }
            FcObjectSetDestroy (objects);
        }
        FcPatternDestroy (pattern);
    }
    return found.getFileExtension().equalsIgnoreCase (".ttf") ? found : juce::File();
}

juce::uint32 read32 (const juce::MemoryBlock& b, size_t at)
{
    const auto* p = static_cast<const juce::uint8*> (b.getData()) + at;
    return (juce::uint32 (p[0]) << 24) | (juce::uint32 (p[1]) << 16) | (juce::uint32 (p[2]) << 8) | p[3];
}

void write32 (juce::MemoryBlock& b, size_t at, juce::uint32 v)
{
    auto* p = static_cast<juce::uint8*> (b.getData()) + at;
    p[0] = juce::uint8 (v >> 24);
    p[1] = juce::uint8 (v >> 16);
    p[2] = juce::uint8 (v >> 8);
    p[3] = juce::uint8 (v);
}

// A font collection of single-face files: each face's tables keep their place in its own
// bytes, and their positions, which a collection counts from its start, move by that start.
juce::MemoryBlock collectionOf (const std::vector<juce::MemoryBlock>& faces)
{
    const size_t head = 12 + 4 * faces.size();
    juce::MemoryBlock out;
    out.setSize (head, true);
    std::memcpy (out.getData(), "ttcf", 4);
    write32 (out, 4, 0x00010000);
    write32 (out, 8, (juce::uint32) faces.size());
    for (size_t f = 0; f < faces.size(); ++f)
    {
        auto face = faces[f];
        const auto start = (juce::uint32) ((out.getSize() + 3) & ~size_t (3));
        out.setSize (start, true);
        const auto tables = (size_t) ((read32 (face, 4) >> 16) & 0xffff);
        for (size_t t = 0; t < tables; ++t)
            write32 (face, 12 + 16 * t + 8, read32 (face, 12 + 16 * t + 8) + start);
        write32 (out, 12 + 4 * f, start);
        out.append (face.getData(), face.getSize());
    }
    return out;
}

/** fontconfig's fonts, while it lives, are the test's own: DejaVu Sans Mono, DejaVu Sans and
    IPAGothic under names of their own, whatever the machine has installed besides. */
class TestFontSet
{
public:
    TestFontSet()
    {
        const auto monoFile = installedFile ("DejaVu Sans Mono");
        const auto sansFile = installedFile ("DejaVu Sans");
        const auto boldSansFile = installedFile ("DejaVu Sans", 200);
        const auto serifFile = installedFile ("DejaVu Serif");
        const auto japaneseFile = installedFile ("IPAGothic");
        if (! monoFile.existsAsFile() || ! sansFile.existsAsFile() || ! boldSansFile.existsAsFile() || ! serifFile.existsAsFile()
            || ! japaneseFile.existsAsFile())
            return;

        const juce::File folder (tonvik::test::freshFolder ("fonts").string());
        const auto fonts = folder.getChildFile ("fonts");
        fonts.createDirectory();
        monoFile.copyFileTo (fonts.getChildFile ("mono.ttf"));
        sansFile.copyFileTo (fonts.getChildFile ("claimer.ttf"));
        boldSansFile.copyFileTo (fonts.getChildFile ("claimer-bold.ttf"));
        files = { { mono, monoFile }, { claimer, sansFile }, { collected, japaneseFile } };
        juce::MemoryBlock serif, japanese;
        serifFile.loadFileAsData (serif);
        japaneseFile.loadFileAsData (japanese);
        const auto collection = collectionOf ({ serif, japanese });
        fonts.getChildFile ("collection.ttc").replaceWithData (collection.getData(), collection.getSize());

        const auto rename = [] (const char* from, const juce::String& to, const char* more = "")
        {
            return juce::String ("<match target=\"scan\"><test name=\"family\"><string>") + from
                   + "</string></test><edit name=\"family\" mode=\"assign_replace\"><string>" + to + "</string></edit>" + more
                   + "</match>";
        };
        const juce::String conf = "<?xml version=\"1.0\"?><!DOCTYPE fontconfig SYSTEM \"fonts.dtd\"><fontconfig><dir>"
                                  + fonts.getFullPathName() + "</dir><cachedir>" + folder.getChildFile ("cache").getFullPathName()
                                  + "</cachedir>" + rename ("DejaVu Sans Mono", mono)
                                  + rename ("DejaVu Sans", claimer,
                                            "<edit name=\"charset\" mode=\"assign\"><plus><name>charset</name>"
                                            "<charset><int>0x66f8</int></charset></plus></edit>")
                                  + rename ("IPAGothic", collected) + "</fontconfig>";

        ownSet = FcConfigCreate();
        if (ownSet == nullptr || ! FcConfigParseAndLoadFromMemory (ownSet, (const FcChar8*) conf.toRawUTF8(), FcTrue)
            || ! FcConfigBuildFonts (ownSet))
            return;
        previous = FcConfigReference (nullptr);
        ready = FcConfigSetCurrent (ownSet) == FcTrue;
    }

    ~TestFontSet()
    {
        if (previous != nullptr)
        {
            FcConfigSetCurrent (previous);
            FcConfigDestroy (previous);
        }
        if (ownSet != nullptr)
            FcConfigDestroy (ownSet);
    }

    bool isReady() const { return ready; }

    /** How tall the framework makes a family's face, in ems, read from its file. */
    float heightInEms (const juce::String& family) const
    {
        float height = 0.0f;
        FT_Library library = nullptr;
        if (FT_Init_FreeType (&library) != 0)
            return height;
        FT_Face face = nullptr;
        if (FT_New_Face (library, files.at (family).getFullPathName().toRawUTF8(), 0, &face) == 0)
        {
            height = (float) (face->ascender - face->descender) / (float) face->units_per_EM;
            FT_Done_Face (face);
        }
        FT_Done_FreeType (library);
        return height;
    }

private:
    std::map<juce::String, juce::File> files;
    FcConfig* ownSet = nullptr;
    FcConfig* previous = nullptr;
    bool ready = false;
};

#define SKIP_WITHOUT_FONT_SET(set)                                                                                             \
    if (! (set).isReady())                                                                                                     \
    GTEST_SKIP() << "needs DejaVu Sans and its bold face, DejaVu Sans Mono, DejaVu Serif and IPAGothic (scripts/setup installs them)"

/** The glyph's ink at a font height of 40, times `scale`. */
juce::Rectangle<int> inkOf (juce::Typeface& typeface, int glyph, float scale = 1.0f)
{
    std::unique_ptr<juce::EdgeTable> table (
        typeface.getEdgeTableForGlyph (glyph, juce::AffineTransform::scale (scale).scaled (40.0f), 40.0f * scale));
    return table != nullptr ? table->getMaximumBounds() : juce::Rectangle<int>();
}

juce::Typeface::Ptr loaded (const juce::String& family, bool bold = false)
{
    auto face = LoadedFace::of (family, bold);
    return face != nullptr ? face->typeface() : nullptr;
}

float advanceOf (juce::Typeface& typeface, juce::juce_wchar character)
{
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    typeface.getGlyphPositions (juce::String::charToString (character), glyphs, offsets);
    return offsets.isEmpty() ? 0.0f : offsets.getLast();
}
} // namespace

TEST (FallbackTypeface, CharactersTheFamilyLacksAreDrawnByAFamilyThatHasThem)
{
    TestFontSet fonts;
    SKIP_WITHOUT_FONT_SET (fonts);
    auto own = loaded (mono);
    auto collection = loaded (collected);
    ASSERT_NE (own, nullptr);
    ASSERT_NE (collection, nullptr) << "a face of a collection file is read";
    ASSERT_FALSE (LoadedFace::of (claimer, false)->has (0x66f8)) << "the claimer's face lacks what it claims";

    // The claimer comes first, so a character it claims but lacks tests that it is passed over.
    auto typeface = FallbackTypeface::around (own, mono, { claimer, collected });
    ASSERT_NE (dynamic_cast<FallbackTypeface*> (typeface.get()), nullptr);
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    typeface->getGlyphPositions (mixedText, glyphs, offsets);
    ASSERT_EQ (glyphs.size(), mixedText.length()) << "one glyph a character";
    ASSERT_EQ (offsets.size(), glyphs.size() + 1);
    EXPECT_FLOAT_EQ (typeface->getStringWidth (mixedText), offsets.getLast());

    for (int i = 0; i < glyphs.size(); ++i)
    {
        const auto character = mixedText[i];
        const int glyph = glyphs[i];
        SCOPED_TRACE (juce::String::toHexString ((int) character));
        EXPECT_EQ (FallbackTypeface::characterOf (glyph), character);
        EXPECT_GE (offsets[i + 1], offsets[i]) << "runs follow each other";
        if (character == 0xe000)
        {
            EXPECT_TRUE (FallbackTypeface::drawnWithoutAFace (glyph));
            EXPECT_FALSE (inkOf (*typeface, glyph).isEmpty()) << "drawn as the missing-glyph box";
            EXPECT_EQ (inkOf (*typeface, glyph), inkOf (*own, (int) character));
            continue;
        }
        EXPECT_FALSE (FallbackTypeface::drawnWithoutAFace (glyph));
        if (character > 0x2000)
        {
            // The collection face's own glyph, its letters as large as the family's own.
            const auto scale = fonts.heightInEms (collected) / fonts.heightInEms (mono);
            EXPECT_NE (glyph, (int) character) << "drawn by a fallback face";
            EXPECT_EQ (inkOf (*typeface, glyph), inkOf (*collection, (int) character, scale)) << "the collection face's own glyph";
            EXPECT_NE (inkOf (*typeface, glyph), inkOf (*own, (int) character)) << "not the missing-glyph box";
            EXPECT_NEAR (offsets[i + 1] - offsets[i], scale * advanceOf (*collection, character), 1.0e-4f);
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

TEST (FallbackTypeface, AFallbackFacesLettersHaveTheRunsSizeAndWeight)
{
    TestFontSet fonts;
    SKIP_WITHOUT_FONT_SET (fonts);
    // A Japanese family, whose face is 1 em tall, lacks the Hebrew letter alef; the family that
    // draws it makes its lines 1.16 ems tall, and so its letters smaller at one font height.
    const juce::juce_wchar alef = 0x5d0;
    ASSERT_FALSE (LoadedFace::of (collected, false)->has (alef));
    const auto scale = fonts.heightInEms (claimer) / fonts.heightInEms (collected);
    ASSERT_GT (scale, 1.1f);

    const auto glyphOf = [&] (juce::Typeface& typeface)
    {
        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        typeface.getGlyphPositions (juce::String::charToString (alef), glyphs, offsets);
        return glyphs.isEmpty() ? 0 : glyphs.getFirst();
    };
    for (const bool bold : { false, true })
    {
        SCOPED_TRACE (bold ? "bold" : "regular");
        // As the look-and-feel makes it for a font of the family: the family has no bold face,
        // so a bold run's own face is the regular one, and the run asks for bold.
        auto typeface = FallbackTypeface::around (loaded (collected, bold), collected, { claimer }, bold);
        ASSERT_NE (dynamic_cast<FallbackTypeface*> (typeface.get()), nullptr);
        const int glyph = glyphOf (*typeface);
        auto same = loaded (claimer, bold), other = loaded (claimer, ! bold);
        ASSERT_NE (same, nullptr);
        ASSERT_NE (other, nullptr);
        EXPECT_EQ (inkOf (*typeface, glyph), inkOf (*same, (int) alef, scale)) << "the run's size and weight";
        EXPECT_NE (inkOf (*typeface, glyph), inkOf (*other, (int) alef, scale)) << "not the other weight";
        EXPECT_NE (inkOf (*typeface, glyph), inkOf (*same, (int) alef)) << "not the size of the fallback's own lines";
        EXPECT_NEAR (advanceOf (*typeface, alef), scale * advanceOf (*same, alef), 1.0e-4f);
    }
}

TEST (FallbackTypeface, TheLookAndFeelHandsItOutForEveryInstalledFamilyAndLeavesUnknownOnesAlone)
{
    TestFontSet fonts;
    SKIP_WITHOUT_FONT_SET (fonts);
    TonvikLookAndFeel lf;
    juce::LookAndFeel::setDefaultLookAndFeel (&lf);
    juce::Typeface::clearTypefaceCache();

    EXPECT_NE (dynamic_cast<FallbackTypeface*> (juce::Font (mono, 12.0f, juce::Font::plain).getTypefacePtr().get()), nullptr);

    // A family only fontconfig knows, in a collection file: the look-and-feel reads its face, so
    // it draws its own glyphs instead of handing every character on.
    const auto writing = juce::String::fromUTF8 ("\xe6\x9b\xb8");
    const juce::Font collectionFont (collected, 12.0f, juce::Font::plain);
    auto collection = collectionFont.getTypefacePtr();
    ASSERT_NE (collection, nullptr);
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    collection->getGlyphPositions (writing, glyphs, offsets);
    ASSERT_EQ (glyphs.size(), 1);
    EXPECT_GT (offsets.getLast(), 0.0f);
    EXPECT_EQ (inkOf (*collection, glyphs[0]), inkOf (*loaded (collected), 0x66f8));

    // A framework typeface without a face asks the look-and-feel's fallback for every character;
    // that fallback hands the run on, and nothing is asked twice, so measuring ends.
    auto faceless = juce::Typeface::createSystemTypefaceFor (collectionFont);
    EXPECT_GE (faceless->getStringWidth (mixedText), 0.0f);
    juce::Array<int> facelessGlyphs;
    juce::Array<float> facelessOffsets;
    faceless->getGlyphPositions (mixedText, facelessGlyphs, facelessOffsets);
    EXPECT_EQ (facelessGlyphs.size(), mixedText.length());

    // A family fontconfig does not know has no known characters: it stays as the framework makes it,
    // and measuring in it still ends.
    const juce::Font unknown ("No Such Family", 12.0f, juce::Font::plain);
    EXPECT_EQ (dynamic_cast<FallbackTypeface*> (unknown.getTypefacePtr().get()), nullptr);
    EXPECT_GE (unknown.getStringWidthFloat (juce::String::fromUTF8 ("a\xe6\x9b\xb8\n")), 0.0f);

    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    juce::Typeface::clearTypefaceCache();
}

TEST (FallbackTypeface, AFaceMovesToTheFrontOfItsCollectionAndOtherBytesAreRefused)
{
    juce::MemoryBlock first, second;
    first.setSize (64, true);
    second.setSize (80, true);
    write32 (first, 0, 0x00010000);
    write32 (second, 0, 0x00010000);
    const auto collection = collectionOf ({ first, second });
    const auto moved = LoadedFace::withFaceFirst (collection, 1);
    ASSERT_EQ (moved.getSize(), collection.getSize());
    EXPECT_EQ (read32 (moved, 12), read32 (collection, 16));
    EXPECT_EQ (read32 (moved, 16), read32 (collection, 12));

    EXPECT_TRUE (LoadedFace::withFaceFirst (collection, 2).isEmpty()) << "no such face";
    EXPECT_TRUE (LoadedFace::withFaceFirst (collection, -1).isEmpty());
    EXPECT_TRUE (LoadedFace::withFaceFirst (first, 1).isEmpty()) << "a single-face file";
    juce::MemoryBlock cut (collection.getData(), 14);
    EXPECT_TRUE (LoadedFace::withFaceFirst (cut, 1).isEmpty()) << "the list of faces is cut short";
    juce::MemoryBlock boasting (collection);
    write32 (boasting, 8, 0xffffffffu);
    EXPECT_TRUE (LoadedFace::withFaceFirst (boasting, 1).isEmpty()) << "more faces than bytes";
}

TEST (FallbackTypeface, ATypefaceAskedBackForARunItHandedOnAnswersWithNoGlyph)
{
    TestFontSet fonts;
    SKIP_WITHOUT_FONT_SET (fonts);
    // Wraps the framework's typefaces as they come, faceless ones too, and makes a faceless one
    // the framework's fallback: each would hand the run to the other for ever.
    struct Wrapping final : juce::LookAndFeel_V4
    {
        juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override
        {
            return FallbackTypeface::around (juce::LookAndFeel_V4::getTypefaceForFont (font), font.getTypefaceName(), { claimer });
        }
    };
    Wrapping lf;
    juce::LookAndFeel::setDefaultLookAndFeel (&lf);
    juce::Typeface::clearTypefaceCache();
    const auto fallbackBefore = juce::Font::getFallbackFontName();
    juce::Font::setFallbackFontName (collected);

    const juce::Font font (collected, 12.0f, juce::Font::plain);
    auto typeface = font.getTypefacePtr();
    ASSERT_NE (dynamic_cast<FallbackTypeface*> (typeface.get()), nullptr);
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    typeface->getGlyphPositions (mixedText, glyphs, offsets);
    EXPECT_EQ (glyphs.size(), mixedText.length());
    EXPECT_GE (typeface->getStringWidth (mixedText), 0.0f);
    juce::Path outline;
    typeface->getOutlineForGlyph (glyphs.getFirst(), outline);
    std::unique_ptr<juce::EdgeTable> (typeface->getEdgeTableForGlyph (glyphs.getFirst(), {}, 12.0f));

    juce::Font::setFallbackFontName (fallbackBefore);
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    juce::Typeface::clearTypefaceCache();
}
