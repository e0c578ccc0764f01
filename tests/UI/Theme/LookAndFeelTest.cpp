/*
 * Checks the colours and fonts that TonvikLookAndFeel hands to the framework, and the family
 * choice in InterfaceFont that those fonts rest on. Most tests build a look and feel on the stack
 * and compare its answers with fixed values or with a plain juce::LookAndFeel_V4; one paints a
 * text editor and searches its pixels. The interface language and the default look and feel are
 * global to the process, so the test that changes them ends by setting the language to "en" and
 * the default to null.
 */
#include "UI/Theme/InterfaceFont.h"
#include "UI/Theme/Palette.h"
#include "UI/Theme/TonvikLookAndFeel.h"

#include <gtest/gtest.h>

namespace
{
TEST (LookAndFeel, FrameworkColoursComeFromThePalette)
{
    TonvikLookAndFeel lf;
    // The expected colours are literal ARGB values, so a changed palette entry fails here instead
    // of moving both sides of the comparison together.
    const struct { int id; juce::uint32 argb; } cases[] = {
        { juce::ResizableWindow::backgroundColourId, 0xFF17191C },
        { juce::DocumentWindow::textColourId, 0xFFE6E8EA },
        { juce::TextButton::buttonColourId, 0xFF1A1D21 },
        { juce::TextButton::buttonOnColourId, 0xFFFF8C00 },
        { juce::TextButton::textColourOnId, 0xFF1C1206 },
        { juce::TextEditor::backgroundColourId, 0xFF121417 },
        { juce::TextEditor::focusedOutlineColourId, 0xFFFF8C00 },
        { juce::TextEditor::highlightColourId, 0xFFA85C00 },
        { juce::TextEditor::highlightedTextColourId, 0xFFFFFFFF },
        { juce::ComboBox::arrowColourId, 0xFF8B9099 },
        { juce::PopupMenu::backgroundColourId, 0xFF212429 },
        { juce::PopupMenu::textColourId, 0xFFE6E8EA },
        { juce::PopupMenu::highlightedBackgroundColourId, 0xFF2A1F10 },
        { juce::PopupMenu::highlightedTextColourId, 0xFFFFA12E },
        { juce::ScrollBar::thumbColourId, 0xFF454B56 },
        { juce::Slider::trackColourId, 0xFFFF8C00 },
        { juce::Slider::thumbColourId, 0xFFFFA12E },
        { juce::Slider::textBoxHighlightColourId, 0xFF2A1F10 },
        { juce::TooltipWindow::outlineColourId, 0xFF333840 },
        { juce::AlertWindow::backgroundColourId, 0xFF212429 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (lf.findColour (c.id).getARGB(), c.argb) << "colour id 0x" << std::hex << c.id;

    // Identifiers we do not name keep the framework's dark scheme.
    juce::LookAndFeel_V4 framework;
    // These identifiers belong to different enum types, so the casts give the braced list the
    // single element type that the loop needs.
    for (const int id : { (int) juce::ListBox::backgroundColourId, (int) juce::ToggleButton::tickColourId,
                          (int) juce::Slider::rotarySliderFillColourId })
        EXPECT_EQ (lf.findColour (id), framework.findColour (id));
}

TEST (LookAndFeel, TextButtonFontIsSmallOnlyAtExactly28Pixels)
{
    TonvikLookAndFeel lf;
    juce::LookAndFeel_V4 framework;
    juce::TextButton button ("x");
    const auto at28 = lf.getTextButtonFont (button, 28);
    EXPECT_FLOAT_EQ (at28.getHeight(), 12.0f);
    EXPECT_FALSE (at28.isBold());
    EXPECT_EQ (at28.getTypefaceName(), InterfaceFont::family());
    // The heights on either side tie the small font to one value: a condition such as "28 or less"
    // would fail at 27, and "28 or more" at 29.
    for (const int height : { 27, 29 })
        EXPECT_FLOAT_EQ (lf.getTextButtonFont (button, height).getHeight(),
                         framework.getTextButtonFont (button, height).getHeight());
}

TEST (LookAndFeel, BoldAndRegularDifferOnlyInWeight)
{
    const auto bold = TonvikLookAndFeel::font (13.0f, true);
    const auto regular = TonvikLookAndFeel::font (13.0f, false);
    EXPECT_EQ (bold.getTypefaceName(), regular.getTypefaceName());
    EXPECT_FLOAT_EQ (bold.getHeight(), 13.0f);
    EXPECT_FLOAT_EQ (regular.getHeight(), 13.0f);
    EXPECT_EQ (bold.getTypefaceStyle(), "Bold");
    EXPECT_EQ (regular.getTypefaceStyle(), "Regular");
    // The family must exist here, or every text of the interface would draw nothing.
    EXPECT_TRUE (juce::Font::findAllTypefaceNames().contains (regular.getTypefaceName()))
        << regular.getTypefaceName();
    // A width above zero shows that the typeface yields glyphs, which its name in the list alone
    // does not.
    EXPECT_GT (regular.getStringWidthFloat ("Tonvik"), 0.0f);
}

TEST (LookAndFeel, FamilyFollowsLanguageAndWhatIsInstalled)
{
    const juce::String defaultSans = juce::Font::getDefaultSansSerifFontName();
    // The installed families are passed in, so all but the default name is independent of the
    // machine. The chooser's own preference decides, not the order of the list: for "ja",
    // IPAPGothic wins although IPAGothic stands before it. When no listed family suits the
    // language, the default sans-serif name comes back.
    const struct { const char* language; juce::StringArray installed; juce::String expected; } cases[] = {
        { "en", { "DejaVu Sans", "Inter", "IPAGothic" }, "Inter" },
        { "de", { "DejaVu Sans" }, "DejaVu Sans" },
        { "ja", { "Inter", "IPAGothic" }, "IPAGothic" },
        { "ja", { "Inter", "IPAGothic", "IPAPGothic" }, "IPAPGothic" }, // proportional before monospaced
        { "ja", { "Inter", "IPAGothic", "Noto Sans CJK JP" }, "Noto Sans CJK JP" },
        { "ja", { "Inter" }, defaultSans },
        { "en", {}, defaultSans },
        { "en", { "inter" }, defaultSans }, // family names are matched exactly
    };
    for (const auto& c : cases)
        EXPECT_EQ (InterfaceFont::chooseFamily (c.language, c.installed), c.expected)
            << c.language << " / " << c.installed.joinIntoString (",");
}

TEST (LookAndFeel, TextsTheInterfaceFamilyLacksGoToAFamilyThatHasThem)
{
    // The bytes go through fromUTF8 because juce::String's plain char constructor expects ASCII.
    const auto japanese = juce::String::fromUTF8 ("\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e");
    const auto arrow = juce::String::fromUTF8 ("\xe2\x96\xb8 Read more");
    // The skip leaves the test at once, so the Latin checks below also run only where a family
    // with Japanese glyphs is installed.
    if (! InterfaceFont::familyCovers (InterfaceFont::familyFor (japanese), japanese))
        GTEST_SKIP() << "no installed family has Japanese glyphs";

    // A text that the interface family can draw stays with it, and so does an empty one, which has
    // no character to be lacking.
    EXPECT_EQ (InterfaceFont::familyFor ("Deutsch"), InterfaceFont::family());
    EXPECT_EQ (InterfaceFont::familyFor (""), InterfaceFont::family());
    for (const auto& text : { japanese, arrow })
        EXPECT_TRUE (InterfaceFont::familyCovers (InterfaceFont::familyFor (text), text)) << text;
    EXPECT_FALSE (InterfaceFont::familyCovers ("No Such Family", "a"));
    // A line feed or a blank inside a text must not count as a character that the family lacks.
    EXPECT_TRUE (InterfaceFont::familyCovers (InterfaceFont::family(), "Tonvik\n finds"));

}

TEST (LookAndFeel, SelectedTextIsWhiteOnAccentDeep)
{
    // Declared before the editor, so that it is destroyed after it.
    TonvikLookAndFeel lf;
    juce::TextEditor editor;
    editor.setLookAndFeel (&lf);
    editor.setBounds (0, 0, 200, 30);
    // Large bold letters have strokes thick enough to cover whole pixels. Thin ones could leave
    // only blended edge pixels and no pure white for the search to find.
    editor.setFont (TonvikLookAndFeel::font (20.0f, true));
    editor.setText ("MMMMMMMM", false);
    editor.selectAll();
    const auto image = editor.createComponentSnapshot (editor.getLocalBounds(), false, 1.0f);
    // Without the keyboard focus the framework lays the highlight at half strength.
    const auto highlight = Palette::inset.overlaidWith (Palette::accentDeep.withMultipliedAlpha (0.5f));
    // Two steps of tolerance in each channel absorb the rounding of the half-strength blend. The
    // white of the text is compared exactly instead.
    const auto near = [] (juce::Colour a, juce::Colour b)
    {
        return std::abs (a.getRed() - b.getRed()) <= 2 && std::abs (a.getGreen() - b.getGreen()) <= 2
            && std::abs (a.getBlue() - b.getBlue()) <= 2;
    };
    bool sawHighlight = false, sawWhite = false;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto pixel = image.getPixelAt (x, y);
            sawHighlight |= near (pixel, highlight);
            sawWhite |= pixel.getARGB() == 0xFFFFFFFF;
        }
    EXPECT_TRUE (sawHighlight);
    EXPECT_TRUE (sawWhite);
    // The framework asserts when a look and feel is deleted while a component still uses it, so
    // the editor lets go of it first.
    editor.setLookAndFeel (nullptr);
}
} // namespace

namespace
{
TEST (LookAndFeel, LanguageChangeReachesTheInstalledLookAndFeel)
{
    TonvikLookAndFeel lf;
    // Installed before the language changes, so the checks below show that the change reaches an
    // object that already exists.
    juce::LookAndFeel::setDefaultLookAndFeel (&lf);
    InterfaceFont::setLanguage ("ja");
    const auto japanese = InterfaceFont::family();
    // The expectation comes from the chooser and the families really installed, so it also holds
    // on a machine without a Japanese family, where the default sans-serif name is chosen.
    EXPECT_EQ (japanese, InterfaceFont::chooseFamily ("ja", juce::Font::findAllTypefaceNames()));
    EXPECT_EQ (TonvikLookAndFeel::font (12.0f, false).getTypefaceName(), japanese);
    // A font made from a height alone names no family of its own, so the look and feel has to
    // resolve it to the interface family.
    EXPECT_EQ (lf.getTypefaceForFont (juce::Font (12.0f))->getName(), japanese) << "framework default font";
    InterfaceFont::setLanguage ("en");
    EXPECT_EQ (lf.getTypefaceForFont (juce::Font (12.0f))->getName(), InterfaceFont::family());
    // The framework keeps only a pointer to the default, which would dangle once lf leaves this
    // scope.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}
} // namespace
