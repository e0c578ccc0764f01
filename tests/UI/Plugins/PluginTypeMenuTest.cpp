/*
 * Checks a button that names the chosen plugin type and the menu that picks one. The menu is built
 * from a map of counts per type key; it drops what it cannot list, sorts the rest into two
 * instrument and two effect columns, and answers with keys for the entries under the pointer.
 * Pointer and arrow keys share one focused key, and a click or Return passes a key to `onPick`.
 * Most expectations are pixel positions, so a change to the menu's margins or row height has to be
 * carried through the tests below.
 */
#include "../PaintedText.h"
#include "../UiTestSupport.h"
#include "UI/Theme/Palette.h"
#include "UI/Theme/TextMeasure.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "UI/Plugins/PluginTypeButton.h"
#include "UI/Plugins/PluginTypeMenu.h"

#include <gtest/gtest.h>

using namespace tonvik::test;

namespace
{
// Reduces a column to its keys, in order, so a test can compare the sort and the split between
// columns without the labels and counts.
juce::StringArray keysOf (const std::vector<PluginTypeMenu::Item>& column)
{
    juce::StringArray keys;
    for (const auto& item : column)
        keys.add (item.key);
    return keys;
}

// Returns what the menu returned, as tests also check that a key it does not use is left
// unhandled.
bool press (PluginTypeMenu& menu, int key)
{
    return menu.keyPressed (juce::KeyPress (key));
}
} // namespace

TEST (PluginTypeButton, ReadsTheChosenTypeInTheAccent)
{
    PluginTypeButton button;
    EXPECT_EQ (button.text(), "Type: All");
    // The width is the bold 11 px text plus 38 px for the rest of the button. It follows the text,
    // which is why the test sets the size again after the selection changes.
    EXPECT_EQ (button.preferredWidth(), TextMeasure::width ("Type: All", TonvikLookAndFeel::font (11.0f, true)) + 38);
    button.setSize (button.preferredWidth(), 32);
    juce::Image picture;
    auto text = paintedText (button, &picture);
    EXPECT_EQ (text.colourOf ("Type:All"), Palette::textSecondary);
    EXPECT_EQ (countNear (picture, { 0, 4, button.getWidth(), 24 }, Palette::accent), 0) << "no outline at rest";

    button.setSelection ("Reverb");
    EXPECT_EQ (button.text(), "Type: Reverb");
    button.setSize (button.preferredWidth(), 32);
    text = paintedText (button, &picture);
    EXPECT_EQ (text.colourOf ("Type:Reverb"), Palette::accentBright);
    // The last number is how far a pixel's colour may differ, which lets blended outline pixels
    // count. More than 40 of them must be found where the resting button had none.
    EXPECT_GT (countNear (picture, { 0, 4, button.getWidth(), 24 }, Palette::accent, 12), 40) << "the chosen outline";

    int clicks = 0;
    button.onClick = [&] { ++clicks; };
    // Three releases, one click: the first is a plain release inside, the second carries the drag
    // flag at the same spot, and the third ends at x = 500, beyond the button.
    button.mouseUp (mouseAt (button, { 10.0f, 16.0f }));
    button.mouseUp (mouseAt (button, { 10.0f, 16.0f }, { 10.0f, 16.0f }, true));
    button.mouseUp (mouseAt (button, { 500.0f, 16.0f }));
    EXPECT_EQ (clicks, 1) << "drags and releases outside are no clicks";
}

TEST (PluginTypeMenu, SubtypesFillTwoColumnsPerRoleByCount)
{
    // "bogus" is no known type and "gate" has a count of 0, so both are dropped. Three effects
    // remain, 5 + 2 + 1 = 8, the number passed last. The first column of a role takes the odd
    // entry: two keys go to column 2 and one to column 3. Columns 0 and 1 belong to the
    // instruments and stay empty.
    const PluginTypeMenu menu ({ { "reverb", 5 }, { "delay", 2 }, { "compressor", 1 }, { "bogus", 9 }, { "gate", 0 } }, 0, {}, 0, 8);
    const auto& columns = menu.itemColumns();
    EXPECT_TRUE (columns[0].empty() && columns[1].empty());
    EXPECT_EQ (keysOf (columns[2]), juce::StringArray ({ "reverb", "delay" }));
    EXPECT_EQ (keysOf (columns[3]), juce::StringArray { "compressor" });
    EXPECT_EQ (menu.rows(), 2);
    EXPECT_GE (menu.columnItemWidth(), 156);
    // Two rows of 22 px plus 140 px for everything above and below them: 44 + 140 = 184.
    EXPECT_EQ (menu.getHeight(), 184);
    // The 62 px are two outer margins of 14, a gap of 6 inside each role's pair of columns and 22
    // between the roles: 28 + 12 + 22.
    EXPECT_EQ (menu.getWidth(), 4 * menu.columnItemWidth() + 62);

    // The order is by count first, so "synthesizer" with 3 leads. "sampler" and "piano" both have
    // 1 and are ordered by label, which puts "piano" second in column 0 and leaves "sampler" for
    // column 1.
    const PluginTypeMenu ties ({ { "compressor", 2 }, { "analyzer", 2 }, { "synthesizer", 3 }, { "sampler", 1 }, { "piano", 1 } }, 1, {}, 5, 4);
    EXPECT_EQ (keysOf (ties.itemColumns()[2]), juce::StringArray { "analyzer" }) << "equal counts by label, ignoring case";
    EXPECT_EQ (keysOf (ties.itemColumns()[3]), juce::StringArray { "compressor" });
    EXPECT_EQ (keysOf (ties.itemColumns()[0]), juce::StringArray ({ "synthesizer", "piano" }));
    EXPECT_EQ (keysOf (ties.itemColumns()[1]), juce::StringArray { "sampler" });
}

TEST (PluginTypeMenu, EntriesUnderThePointer)
{
    PluginTypeMenu menu ({ { "reverb", 5 }, { "delay", 2 }, { "compressor", 1 }, { "synthesizer", 4 } }, 0, "reverb", 4, 8);
    const int iw = menu.columnItemWidth(), w = menu.getWidth();
    struct Case
    {
        juce::Point<int> at;
        const char* key;
    };
    // The points sit on the edges of entries, where right and bottom edges are exclusive. Rows
    // start at y = 104 and are 22 high, so y = 125 is still "reverb" and 126 is "delay". Column 2
    // starts at x = 2 * iw + 42 and column 3 at 3 * iw + 48, with the pixel before it in the gap.
    // The second instrument column is empty here, so its first pixel is "invalid" as well.
    const Case cases[] = {
        { { 14, 14 }, "" },           { { w - 15, 35 }, "" },         { { w - 14, 20 }, "invalid" },   { { 20, 40 }, "invalid" },
        { { 20, 48 }, "role:instrument" }, { { 20, 91 }, "role:effect" }, { { 20, 104 }, "synthesizer" },
        { { 20, 126 }, "invalid" },   { { iw + 20, 104 }, "invalid" }, { { 2 * iw + 42, 104 }, "reverb" },
        { { 2 * iw + 42, 125 }, "reverb" }, { { 2 * iw + 42, 126 }, "delay" }, { { 3 * iw + 48, 104 }, "compressor" }, { { 3 * iw + 47, 104 }, "invalid" },
        { { 20, 22 * 2 + 120 }, "invalid" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (menu.keyAt (c.at), c.key) << c.at.toString();
    EXPECT_EQ (menu.orderedKeys(), juce::StringArray ({ "", "role:instrument", "role:effect", "synthesizer", "reverb", "delay", "compressor" }))
        << "no \"Type not known\" while no plugin lacks a type";

    const auto text = paintedText (menu);
    EXPECT_EQ (text.colourOf ("Reverb"), Palette::accentBright) << "the type chosen now";
    EXPECT_EQ (text.colourOf ("Delay"), Palette::text);
    EXPECT_TRUE (text.has ("Typenotknown0")) << "drawn with its 0 all the same";

    // Hovering an entry moves the keyboard focus along, while leaving it for a gap changes the
    // hovered key alone. Arrow keys therefore go on from the last entry the pointer touched.
    menu.mouseMove (mouseAt (menu, { 20.0f, 60.0f }));
    EXPECT_EQ (menu.hovered(), "role:instrument");
    EXPECT_EQ (menu.focused(), "role:instrument");
    menu.mouseMove (mouseAt (menu, { 20.0f, 40.0f }));
    EXPECT_EQ (menu.hovered(), "invalid");
    EXPECT_EQ (menu.focused(), "role:instrument") << "the keyboard position stays";
    menu.mouseMove (mouseAt (menu, { 20.0f, 22.0f * 2 + 120 }));
    EXPECT_EQ (menu.hovered(), "invalid") << "\"Type not known\" cannot be hovered";

    juce::StringArray picked;
    menu.onPick = [&] (const juce::String& key) { picked.add (key); };
    menu.mouseUp (mouseAt (menu, { 20.0f, 22.0f * 2 + 120 }));
    // The position lies on "reverb", so it is the drag flag that keeps this release from picking.
    menu.mouseUp (mouseAt (menu, { (float) (2 * iw + 50), 110.0f }, { 20.0f, 20.0f }, true));
    EXPECT_TRUE (picked.isEmpty()) << "nor clicked; a drag is no click";
    menu.mouseUp (mouseAt (menu, { (float) (2 * iw + 50), 130.0f }));
    EXPECT_EQ (picked, juce::StringArray { "delay" });
}

TEST (PluginTypeMenu, ArrowKeysWrapAndReturnPicks)
{
    // A count of 3 for plugins without a type puts "unknown" at the end of the key order, which
    // makes it reachable with the arrow keys.
    PluginTypeMenu menu ({ { "reverb", 5 }, { "synthesizer", 4 } }, 3, {}, 4, 5);
    juce::StringArray picked;
    menu.onPick = [&] (const juce::String& key) { picked.add (key); };
    const auto keys = menu.orderedKeys();
    EXPECT_EQ (keys.getReference (keys.size() - 1), "unknown");

    EXPECT_TRUE (press (menu, juce::KeyPress::upKey));
    EXPECT_EQ (menu.focused(), "unknown") << "up from the first key wraps to the last";
    EXPECT_TRUE (press (menu, juce::KeyPress::downKey));
    EXPECT_EQ (menu.focused(), "");
    // Right and left step through the same single list as down and up; they do not jump between
    // columns. Two steps from the first key pass "role:instrument" and reach "role:effect".
    EXPECT_TRUE (press (menu, juce::KeyPress::rightKey));
    EXPECT_TRUE (press (menu, juce::KeyPress::rightKey));
    EXPECT_EQ (menu.focused(), "role:effect");
    EXPECT_EQ (menu.hovered(), "role:effect");
    EXPECT_TRUE (press (menu, juce::KeyPress::leftKey));
    EXPECT_EQ (menu.focused(), "role:instrument");
    EXPECT_TRUE (press (menu, juce::KeyPress::returnKey));
    EXPECT_EQ (picked, juce::StringArray { "role:instrument" });
    EXPECT_FALSE (press (menu, 'a'));

    // There are four keys here and "delay" is not among them. The results are those of a search
    // index of -1: up gives -1 - 1 + 4 = 2, "role:effect", and down gives 0, the first key.
    PluginTypeMenu stale ({ { "reverb", 5 } }, 0, "delay", 0, 5);
    EXPECT_TRUE (press (stale, juce::KeyPress::upKey));
    EXPECT_EQ (stale.focused(), "role:effect") << "from a key not in the list, up gives the next to last";
    PluginTypeMenu stale2 ({ { "reverb", 5 } }, 0, "delay", 0, 5);
    EXPECT_TRUE (press (stale2, juce::KeyPress::downKey));
    EXPECT_EQ (stale2.focused(), "") << "and down the first";
}

TEST (PluginTypeMenu, ArrowKeysScrollTheMenuInsideAViewport)
{
    std::map<juce::String, int> counts;
    for (const char* key : { "synthesizer", "sampler", "drums", "piano", "bass", "guitar", "vocal", "reverb", "delay" })
        counts[key] = 1;
    auto* menu = new PluginTypeMenu (counts, 1, {}, 7, 2);
    juce::Viewport viewport;
    // The viewport owns the menu from here on and deletes it, so the raw pointer is valid just as
    // long as the viewport lives.
    viewport.setViewedComponent (menu, true);
    viewport.setSize (300, 120);
    // Thirteen keys are listed: "All types", two roles, nine types and "unknown". Twelve steps
    // down from the first reach the last one, and the thirteenth, further down, wraps around.
    for (int i = 0; i < 3 + 9; ++i)
        press (*menu, juce::KeyPress::downKey);
    EXPECT_EQ (menu->focused(), "unknown");
    const auto unknown = menu->entryBounds ("unknown");
    // With columns of at least 156 px the menu is wider than the 300 px view, so an entry across
    // it can never fit whole. Its first pixel column stands for its start.
    EXPECT_TRUE (viewport.getViewArea().contains (unknown.withWidth (1))) << "the start of an entry wider than the view";
    EXPECT_EQ (viewport.getViewArea().getBottom(), unknown.getBottom()) << "scrolled just far enough";
    press (*menu, juce::KeyPress::downKey);
    EXPECT_EQ (viewport.getViewArea().getPosition(), juce::Point<int> (14, 14)) << "back at \"All types\"";
    press (*menu, juce::KeyPress::downKey);
    EXPECT_EQ (viewport.getViewArea().getPosition(), juce::Point<int>()) << "a role entry shows the menu's corner";
}
