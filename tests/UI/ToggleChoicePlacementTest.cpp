/*
 * Checks a toggle whose knob slides over time, a choice button with its popup menu, and the rule
 * that decides where a window opens. Clicks and slides move on only while messages are handled, so
 * the toggle tests pump the message loop until a condition holds or a limit runs out. The choice's
 * menu is built and read item by item without being opened. The window rule depends only on its
 * three arguments, so a table of cases covers it.
 */
#include "Support/MessagePump.h"
#include "DrawnFamilies.h"
#include "UI/Theme/InterfaceFont.h"
#include "UI/Theme/Palette.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "UI/Widgets/TonvikChoice.h"
#include "UI/Widgets/TonvikToggle.h"
#include "UI/Widgets/WindowPlacement.h"
#include "UiTestSupport.h"

#include <gtest/gtest.h>

using namespace tonvik::test;

namespace
{
TEST (TonvikToggle, SetOnIsSilentAndClickReportsTheNewState)
{
    TonvikToggle toggle;
    std::vector<bool> reported;
    toggle.onChange = [&] (bool on)
    {
        EXPECT_EQ (toggle.isOn(), on) << "state changes before the callback";
        reported.push_back (on);
    };

    // The second argument asks for the slide. Without it the knob stands at its end at once, and
    // no message needs to run.
    toggle.setOn (true, false);
    EXPECT_TRUE (toggle.isOn());
    EXPECT_FLOAT_EQ (toggle.knobPosition(), 1.0f) << "without animation the knob jumps";
    EXPECT_TRUE (reported.empty());

    // triggerClick only posts the click, so the callback cannot arrive until messages are pumped.
    toggle.triggerClick();
    pumpMessagesUntil ([&] { return ! reported.empty(); }, 1000);
    ASSERT_EQ (reported.size(), 1u);
    EXPECT_FALSE (reported[0]);
    // Compared exactly: the slide has to finish on 0, the off end, and not merely close to it.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return toggle.knobPosition() == 0.0f; }, 2000));
}

TEST (TonvikToggle, ClickMidSlideStartsFromTheKnob)
{
    TonvikToggle toggle;
    toggle.setOn (true, true);
    // Waits until the knob has visibly left 0, so that the click below falls in the middle of the
    // slide.
    pumpMessagesUntil ([&] { return toggle.knobPosition() > 0.3f; }, 1000);
    // Called directly, this acts at once. A posted click would let the knob slide further before
    // it was handled.
    toggle.clicked(); // back to off while still sliding
    pumpMessagesFor (20);
    const float mid = toggle.knobPosition();
    EXPECT_GT (mid, 0.05f) << "did not jump to the end";
    EXPECT_LT (mid, 1.0f);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return toggle.knobPosition() == 0.0f; }, 2000));
}

TEST (TonvikToggle, DrawsTrackInStateColoursAndFadesWhenDisabled)
{
    TonvikToggle toggle;
    toggle.setSize (40, 24);
    // This point lies on the middle row near the left end, where the track has to show in both
    // states, clear of the knob. Each call paints the toggle afresh.
    const auto trackPixel = [&] { return render (toggle).getPixelAt (4, 12); };
    EXPECT_TRUE (near (trackPixel(), Palette::outline, 2));
    toggle.setOn (true, false);
    EXPECT_TRUE (near (trackPixel(), Palette::accent, 2));
    toggle.setEnabled (false);
    // The image starts transparent, so the pixel's alpha is the strength of the drawing: 0.38 *
    // 255 is 96.9, and 96 to 98 pass. render ignores the component's own alpha level, so the fade
    // has to come from the painting itself.
    EXPECT_NEAR (render (toggle).getPixelAt (4, 12).getAlpha(), 0.38f * 255.0f, 1.5f);
}

TEST (TonvikChoice, ItemsSelectionAndPickRules)
{
    TonvikChoice choice ("Format");
    std::vector<int> picks;
    choice.onChange = [&] (int index) { picks.push_back (index); };
    choice.setEmptyText ("Choose");

    // Index 5 is outside the three items, so nothing is selected and the empty text takes the
    // place of a choice.
    choice.setItems ({ "WAV", "AIFF", "FLAC" }, 5);
    EXPECT_EQ (choice.selectedIndex(), -1);
    EXPECT_EQ (choice.getButtonText(), "Choose");
    EXPECT_EQ (choice.getTooltip(), "Format: Choose");

    choice.setItems ({ "WAV", "AIFF", "FLAC" }, 1);
    EXPECT_EQ (choice.selectedText(), "AIFF");
    EXPECT_EQ (choice.getTitle(), "Format");
    EXPECT_TRUE (picks.empty()) << "setItems calls nothing";

    choice.setItemEnabled (2, false);
    choice.setItemEnabled (9, false); // ignored
    // Item 1 is already selected, item 2 is disabled, and 3 and -1 lie outside the valid range of
    // 0 to 2.
    for (const int ignored : { 1, 2, 3, -1 })
        choice.chooseForTest (ignored);
    EXPECT_TRUE (picks.empty()) << "same, disabled and out-of-range picks change nothing";

    choice.chooseForTest (0);
    EXPECT_EQ (picks, std::vector<int> { 0 });
    EXPECT_EQ (choice.getButtonText(), "WAV");

    // The menu ticks the chosen item and greys the disabled one.
    const auto menu = choice.buildMenu();
    juce::PopupMenu::MenuItemIterator it (menu);
    std::vector<std::tuple<int, bool, bool>> items;
    while (it.next())
        items.emplace_back (it.getItem().itemID, it.getItem().isEnabled, it.getItem().isTicked);
    // Each menu id is the item's index plus one, because the framework uses id 0 for "nothing
    // chosen". After the pick of index 0 the tick is on id 1, and the disabled index 2 appears as
    // id 3.
    const std::vector<std::tuple<int, bool, bool>> expected { { 1, true, true }, { 2, true, false }, { 3, false, false } };
    EXPECT_EQ (items, expected);
}

TEST (TonvikChoice, AnItemInAScriptTheInterfaceFamilyLacksDrawsInOneThatHasIt)
{
    const auto japanese = juce::String::fromUTF8 ("\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e");
    // The case needs a gap to fill: the interface family must lack these characters and another
    // installed family must have them.
    if (InterfaceFont::familyCovers (InterfaceFont::family(), japanese)
        || ! InterfaceFont::familyCovers (InterfaceFont::familyFor (japanese), japanese))
        GTEST_SKIP() << "needs a Latin interface family and an installed Japanese one";

    TonvikLookAndFeel lf;
    TonvikChoice choice ("Language");
    choice.setLookAndFeel (&lf);
    choice.setItems ({ "English", "Deutsch", japanese }, 2);
    const auto menu = choice.buildMenu();
    juce::PopupMenu::MenuItemIterator it (menu);
    int japaneseItems = 0;
    while (it.next())
    {
        const auto& item = it.getItem();
        if (item.text != japanese)
        {
            EXPECT_EQ (item.customComponent, nullptr) << item.text << " is drawn by the menu itself";
            continue;
        }
        ++japaneseItems;
        EXPECT_TRUE (item.isTicked);
        EXPECT_EQ (item.itemID, 3);
        ASSERT_NE (item.customComponent, nullptr);
        auto& drawn = *item.customComponent;
        // Outside an open menu the component has no parent to take a look and feel from, so it is
        // given one here and released from it after painting.
        drawn.setLookAndFeel (&lf);
        int width = 0, height = 0;
        drawn.getIdealSize (width, height);
        // Three characters side by side make the item wider than it is tall. The size is then
        // applied by hand, since no menu lays the item out.
        EXPECT_GT (width, height);
        drawn.setSize (width, height);
        const auto families = drawnFamilies ([&] (juce::Graphics& g) { drawn.paintEntireComponent (g, false); }, width, height);
        EXPECT_EQ (families.size(), 3) << "one glyph a character";
        for (const auto& family : families)
            EXPECT_TRUE (InterfaceFont::familyCovers (family, japanese)) << family;
        drawn.setLookAndFeel (nullptr);
    }
    // Without this count the test would also pass if the Japanese item never appeared in the menu.
    EXPECT_EQ (japaneseItems, 1);
    choice.setLookAndFeel (nullptr);
}

// A saved point is kept when neither coordinate is negative and at least 100 px across and 30 px
// down stay on screen, or the whole window if it is smaller. Otherwise the window is centred. The
// last check uses a screen that starts at x 1280, so the centred x is 1280 + 500 - 50 = 1730.
TEST (WindowPlacement, SavedPointNeedsEnoughOfTheWindowOnScreen)
{
    const juce::Rectangle<int> screen (0, 0, 1280, 800);
    // Half of what is left over on each axis: (1280 - 400) / 2 = 440 and (800 - 300) / 2 = 250.
    const juce::Point<int> centredBig (440, 250); // a 400 x 300 window centred
    // The cases stand in pairs around each limit. At y 770 the window shows 800 - 770 = 30 px and
    // stays; at 771 it shows 29 and is centred. The 80 x 20 window at (1200, 780) ends exactly at
    // the screen's corner, while one pixel further right sends it to the centre, (600, 390).
    const struct { std::optional<juce::Point<int>> saved; juce::Rectangle<int> window; juce::Point<int> expected; } cases[] = {
        { juce::Point<int> (100, 100), { 400, 300 }, { 100, 100 } },
        { juce::Point<int> (1181, 100), { 400, 300 }, centredBig }, // 99 px showing
        { juce::Point<int> (1180, 100), { 400, 300 }, { 1180, 100 } }, // 100 px showing
        { juce::Point<int> (100, 771), { 400, 300 }, centredBig },
        { juce::Point<int> (100, 770), { 400, 300 }, { 100, 770 } },
        { juce::Point<int> (-1, 100), { 400, 300 }, centredBig },
        { juce::Point<int> (100, -1), { 400, 300 }, centredBig },
        { std::nullopt, { 400, 300 }, centredBig },
        { juce::Point<int> (1200, 780), { 80, 20 }, { 1200, 780 } }, // a small window, wholly inside
        { juce::Point<int> (1201, 780), { 80, 20 }, { 600, 390 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (WindowPlacement::position (c.saved, c.window, screen), c.expected)
            << (c.saved ? c.saved->toString() : juce::String ("none")) << " " << c.window.toString();

    // A screen area that does not start at the origin, with an odd size.
    EXPECT_EQ (WindowPlacement::position (std::nullopt, { 101, 51 }, { 1280, 0, 1001, 601 }),
               juce::Point<int> (1280 + 500 - 50, 300 - 25));
}
} // namespace
