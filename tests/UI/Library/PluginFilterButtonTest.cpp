/*
 * Checks the plugin filter button in its three forms: no filter, a filter with a project count,
 * and a filter waiting for the plugin scan. setFilter decides the title and the widths the button
 * asks for, while the width it is given decides how much of the text is painted. With a filter
 * set, the rightmost 24 px become a clear area with its own callback; the rest still opens the
 * popup. Colours are read back from painted text and pixels, also for the disabled button.
 */
#include "UI/Library/PluginFilterButton.h"
#include "UI/Theme/Palette.h"
#include "UI/Theme/TextMeasure.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "UI/PaintedText.h"
#include "UI/UiTestSupport.h"

#include <gtest/gtest.h>

using namespace tonvik::test;
using Kind = PluginFilterButton::Kind;

namespace
{
// juce::String reads a plain char pointer as ASCII, so text beyond that has to go through
// CharPointer_UTF8.
const juce::String dot = juce::String (juce::CharPointer_UTF8 ("\xc2\xb7"));

juce::Font regular() { return TonvikLookAndFeel::font (11.0f, false); }
juce::Font bold() { return TonvikLookAndFeel::font (11.0f, true); }

/** A button that logs its click and its clear. */
struct Logged : PluginFilterButton
{
    Logged()
    {
        onClick = [this] { log.add ("popup"); };
        onClear = [this] { log.add ("clear"); };
        // At 220 px the clear area begins at x = 220 - 24 = 196, which the click cases below rely
        // on.
        setSize (220, 28);
        setVisible (true);
    }

    // The handlers are called directly, at half of the 28 px height, so the log can be read
    // without running a message loop.
    void press (float x) { mouseDown (mouseWith (*this, { x, 14.0f }, juce::ModifierKeys::leftButtonModifier)); }
    void release (float x) { mouseUp (mouseWith (*this, { x, 14.0f }, juce::ModifierKeys::leftButtonModifier)); }

    juce::StringArray log;
};

/** Whether some pixel of the area is the exact colour at full strength. */
bool hasPure (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
{
    // Edges blend with the background, so a single pixel close to the colour is enough. A faded
    // drawing should have none.
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (near (image.getPixelAt (x, y), colour, 6))
                return true;
    return false;
}
} // namespace

TEST (PluginFilterButton, TextsAndWidths)
{
    PluginFilterButton button;
    EXPECT_EQ (button.buttonText(), "Plugins");
    EXPECT_EQ (button.getTitle(), "Plugins");
    EXPECT_EQ (button.minimumWidth(), 88);
    EXPECT_EQ (button.preferredWidth(), TextMeasure::width ("Plugins", regular()) + 48);

    // The prefix "Plugin: " belongs to Kind::Plugin alone, and only a count of 1 takes the
    // singular; 0 is written as "0 projects".
    const struct { Kind kind; const char* name; int count; const char* title; } cases[] = {
        { Kind::Plugin, "Diva", 7, "Plugin: Diva \xc2\xb7 7 projects" },
        { Kind::Plugin, "Diva", 1, "Plugin: Diva \xc2\xb7 1 project" },
        { Kind::AnyPlugins, "With a plugin list", 0, "With a plugin list \xc2\xb7 0 projects" },
        { Kind::MissingPlugins, "Missing plugins", 12, "Missing plugins \xc2\xb7 12 projects" },
    };
    for (const auto& c : cases)
    {
        button.setFilter (c.name, c.count, c.kind, false);
        const auto title = juce::String (juce::CharPointer_UTF8 (c.title));
        EXPECT_EQ (button.getTitle(), title);
        const auto counted = dot + " " + (c.count == 1 ? juce::String ("1 project") : juce::String (c.count) + " projects");
        // The minimum holds room for the count but does not depend on the name, so a long name
        // cannot force the button wider.
        EXPECT_EQ (button.minimumWidth(), TextMeasure::width (counted, regular()) + 125) << title;
        const int prefix = c.kind == Kind::Plugin ? TextMeasure::width ("Plugin: ", bold()) : 0;
        // The preferred width does include the name, and measures all parts in bold.
        EXPECT_EQ (button.preferredWidth(), prefix + TextMeasure::width (c.name, bold()) + TextMeasure::width (counted, bold()) + 85) << title;
    }

    // While waiting, both the prefix and the count are left out, so the 7 passed here appears
    // nowhere.
    button.setFilter ("Diva", 7, Kind::Plugin, true);
    EXPECT_EQ (button.getTitle(), "Diva (waiting for the plugin scan)");
    EXPECT_EQ (button.preferredWidth(), TextMeasure::width ("Diva (waiting for the plugin scan)", bold()) + 79);
}

TEST (PluginFilterButton, TheClearAreaClearsOnlyWhenReleasedInside)
{
    Logged button;
    // Without a filter the right end is part of the button.
    button.press (215.0f);
    button.release (215.0f);
    EXPECT_EQ (button.log, juce::StringArray { "popup" });
    button.log.clear();

    button.setFilter ("Diva", 7, Kind::Plugin, false);
    // Press and release both matter: 210 to 200 stays inside the area and clears, while 210 to 150
    // leaves it and does nothing, not even open the popup.
    const struct { float pressAt, releaseAt; const char* expected; } cases[] = {
        { 210.0f, 200.0f, "clear" },  // inside the rightmost 24 px
        { 210.0f, 150.0f, "" },       // released outside it
        { 100.0f, 100.0f, "popup" },  // the rest opens the popup
        { 196.0f, 196.0f, "clear" },  // the area's first column
        { 195.0f, 195.0f, "popup" },  // just left of it
    };
    for (const auto& c : cases)
    {
        button.press (c.pressAt);
        EXPECT_EQ (button.isDown(), juce::String (c.expected) == "popup") << c.pressAt << ": no press look in the clear area";
        button.release (c.releaseAt);
        // Joining the whole log also catches a click that fires both callbacks, which would read
        // "popup,clear" or the reverse.
        EXPECT_EQ (button.log.joinIntoString (","), c.expected) << c.pressAt << " -> " << c.releaseAt;
        button.log.clear();
    }
}

TEST (PluginFilterButton, PaintsWhatIsFiltered)
{
    PluginFilterButton button;
    button.setSize (200, 28);
    auto painted = paintedText (button);
    EXPECT_EQ (painted.colourOf ("Plugins"), Palette::text);

    button.setFilter ("Diva", 7, Kind::Plugin, false);
    // The narrowest width at which the prefix is still painted; one pixel less, as tested below,
    // drops it.
    const int wide = TextMeasure::width ("Plugin:", regular()) + button.minimumWidth() + 6;
    button.setSize (wide, 28);
    painted = paintedText (button);
    EXPECT_EQ (painted.colourOf ("Plugin:"), Palette::accentBright);
    EXPECT_EQ (painted.colourOf ("Diva"), Palette::accent);
    EXPECT_EQ (painted.colourOf ("7projects"), Palette::accentBright);
    EXPECT_TRUE (painted.has (juce::String::fromUTF8 ("\xc3\x97"))) << "the clear mark";

    button.setSize (wide - 1, 28);
    painted = paintedText (button);
    EXPECT_FALSE (painted.has ("Plugin:")) << "too narrow for the prefix";
    EXPECT_TRUE (painted.has ("Diva"));
    // The title keeps the full text even when the painted text is shortened.
    EXPECT_EQ (button.getTitle(), juce::String (juce::CharPointer_UTF8 ("Plugin: Diva \xc2\xb7 7 projects")));

    button.setFilter ("Diva", 7, Kind::Plugin, true);
    // Sized after setFilter, because the preferred width follows the new text.
    button.setSize (button.preferredWidth(), 28);
    painted = paintedText (button);
    EXPECT_EQ (painted.colourOf ("Diva(waitingforthepluginscan)"), Palette::accentBright);
    EXPECT_FALSE (painted.has ("projects")) << "no count while waiting";

    button.setFilter ("Missing plugins", 3, Kind::MissingPlugins, false);
    button.setSize (button.preferredWidth(), 28);
    EXPECT_FALSE (paintedText (button).has ("Plugin:"));
}

TEST (PluginFilterButton, DisabledFadesTheContentButNotTheFrame)
{
    PluginFilterButton button;
    button.setFilter ("Diva", 7, Kind::Plugin, false);
    button.setSize (260, 28);
    // Positions are counted from the right edge: the separator is at 260 - 32 = 228 and the
    // chevron area starts at 214.
    const int separator = 260 - 30 - 2;
    const juce::Rectangle<int> glyphArea (9, 8, 12, 12), chevronArea (260 - 46, 10, 9, 8);

    // The enabled picture comes first to prove that both areas do contain the accent colour.
    // Without it, the checks for faded pixels would also pass on a wrongly placed area.
    juce::Image enabledPicture;
    const auto enabledText = paintedText (button, &enabledPicture);
    EXPECT_TRUE (hasPure (enabledPicture, glyphArea, Palette::accent));
    EXPECT_TRUE (hasPure (enabledPicture, chevronArea, Palette::accent));
    EXPECT_EQ (enabledText.colourOf ("Diva").getAlpha(), 255);

    button.setEnabled (false);
    juce::Image picture;
    const auto painted = paintedText (button, &picture);
    // An alpha of 97 out of 255 is about 38 percent; the tolerance of 1 allows for rounding.
    for (const auto* text : { "Plugin:", "Diva", "7projects" })
        EXPECT_NEAR (painted.colourOf (text).getAlpha(), 97, 1) << text;
    EXPECT_FALSE (hasPure (picture, glyphArea, Palette::accent)) << "the glyph fades";
    EXPECT_FALSE (hasPure (picture, chevronArea, Palette::accent)) << "the chevron fades";
    // Compared exactly, unlike the outline and the separator, which get a small tolerance.
    EXPECT_EQ (picture.getPixelAt (120, 3), Palette::accentTint) << "background at full strength";
    EXPECT_TRUE (near (picture.getPixelAt (120, 0), Palette::accent, 8)) << "outline at full strength";
    EXPECT_TRUE (near (picture.getPixelAt (separator, 14), Palette::accentDeep, 8)) << "separator at full strength";
}
