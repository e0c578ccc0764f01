/*
 * Renders the settings row and the settings sidebar to images and reads pixels back, and calls
 * their mouse and key handlers directly. rowsWith reduces an image to the band of rows showing one
 * palette colour, which is how text positions are checked. The Sidebar fixture appends what
 * onSelect reports to chosen, so a test can tell a choice made by input from a selection set by
 * code. The mouse and key steps build on each other: each expectation depends on the selection
 * left by the step before.
 */
#include "UI/Theme/Palette.h"
#include "UI/Widgets/Settings/SettingRow.h"
#include "UI/Widgets/Settings/SettingsSidebar.h"
#include "PaintedText.h"
#include "UiTestSupport.h"

#include <gtest/gtest.h>

using namespace tonvik::test;

namespace
{
// The rows of the image that hold a visible pixel of the colour, as [first, last].
juce::Range<int> rowsWith (const juce::Image& image, juce::Colour colour, int left = 0, int right = 0)
{
    // Both ends stay -1 when nothing matches, so a caller has to check getStart() before trusting
    // the other numbers.
    int first = -1, last = -1;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = left; x < (right > 0 ? right : image.getWidth()); ++x)
            if (const auto p = image.getPixelAt (x, y); p.getAlpha() > 40 && near (p.withAlpha (1.0f), colour, 12))
            {
                // One match settles the row, hence the break. Alpha is dropped for the comparison,
                // so anti-aliased glyph edges still count as the text colour.
                first = first < 0 ? y : first;
                last = y;
                break;
            }
    // The end is the last matching row itself, not one past it: rows 20 to 29 give a getLength()
    // of 9.
    return { first, last };
}
} // namespace

TEST (SettingRow, LabelCentredAloneOrAboveItsExplanation)
{
    SettingRow row;
    row.setSize (500, 60);
    row.setLabel ("Show tooltips");
    EXPECT_EQ (row.getTitle(), "Show tooltips");
    EXPECT_EQ (row.getDescription(), "Show tooltips");

    // The search stops at x 200, so it covers just the left part of the row.
    const auto single = rowsWith (render (row), Palette::text, 0, 200);
    ASSERT_GE (single.getStart(), 0);
    EXPECT_NEAR ((single.getStart() + single.getEnd()) / 2.0, 30.0, 3.0) << "one 20-px line centred in 60";

    row.setExplanation ("Short help over buttons and cells.");
    EXPECT_EQ (row.getDescription(), "Show tooltips. Short help over buttons and cells.");
    const auto image = render (row);
    const auto label = rowsWith (image, Palette::text, 0, 200);
    const auto explanation = rowsWith (image, Palette::textMuted, 0, 200);
    // Both lines form a block 38 px high. Centred in 60 it starts at row 11; the label has 20 px,
    // rows 11 to 30, and the explanation begins at 31 or lower.
    EXPECT_GE (label.getStart(), (60 - 38) / 2);
    EXPECT_LT (label.getEnd(), (60 - 38) / 2 + 20);
    EXPECT_GE (explanation.getStart(), (60 - 38) / 2 + 20);
    // Row 59 is the last one of 60, where the bottom border is drawn.
    EXPECT_EQ (image.getPixelAt (250, 59), Palette::outline);

    row.setBottomBorder (false);
    EXPECT_TRUE (render (row).getPixelAt (250, 59).isTransparent());
}

// An explanation longer than its line (a longer language) takes a second line within the row
// instead of losing its end.
TEST (SettingRow, ALongExplanationTakesASecondLine)
{
    SettingRow row;
    // 454 px for the texts beside the control's 240.
    row.setSize (700, 48);
    row.setLabel ("Sample names for Music DNA");
    const juce::String text = "The description service of this program also gets the names of your most used samples and "
                              "instruments. Off: none of them ever leave your computer.";
    row.setExplanation (text);
    const auto image = render (row);
    const auto explanation = rowsWith (image, Palette::textMuted, 0, 454);
    ASSERT_GE (explanation.getStart(), 0);
    // A length above 16 means at least 18 rows from the first to the last, because the end is
    // inclusive.
    EXPECT_GT (explanation.getLength(), 16) << "two lines";
    EXPECT_LT (explanation.getEnd(), 48);
    EXPECT_GT (rowsWith (image, Palette::text).getStart(), -1);
    // The pixels show that there are two lines but not that the words are complete, so the painted
    // text is searched for the whole string.
    EXPECT_TRUE (paintedText (row).has (text)) << paintedText (row).all();
}

TEST (SettingRow, DisabledTextsFadeButTheRuleStays)
{
    SettingRow row;
    row.setSize (500, 40);
    row.setLabel ("Wide label");
    row.setEnabled (false);
    const auto image = render (row);
    // Takes the highest alpha, since glyph edges are weaker than the text's real opacity. Row 39
    // is left out because the border there keeps full strength. 0.38 * 255 is 96.9, so 93 to 100
    // pass.
    int strongest = 0;
    for (int y = 0; y < 39; ++y)
        for (int x = 0; x < 200; ++x)
            strongest = juce::jmax (strongest, (int) image.getPixelAt (x, y).getAlpha());
    EXPECT_NEAR (strongest, 0.38 * 255, 4);
    EXPECT_EQ (image.getPixelAt (10, 39), Palette::outline);
}

TEST (SettingRow, ControlsSitRightAndCentred)
{
    SettingRow row;
    row.setSize (600, 50);
    // The controls live on the stack, so the row must not delete them.
    juce::Component toggle, choice;
    // A height of 0 selects the default of 28. The control then sits at x 600 - 40 = 560 and y (50
    // - 28) / 2 = 11.
    row.setControl (&toggle, 40, 0);
    EXPECT_EQ (row.controlHeight(), 28);
    EXPECT_EQ (toggle.getBounds(), juce::Rectangle<int> (560, 11, 40, 28));
    EXPECT_EQ (toggle.getParentComponent(), &row);

    row.setControl (&choice, 240, 32);
    EXPECT_EQ (toggle.getParentComponent(), nullptr) << "the old control leaves the row";
    EXPECT_EQ (choice.getBounds(), juce::Rectangle<int> (360, 9, 240, 32));

    row.setSize (100, 50); // narrower than the control: centred on the row
    // (100 - 240) / 2 is -70, so the control sticks out equally on both sides.
    EXPECT_EQ (choice.getBounds(), juce::Rectangle<int> (-70, 9, 240, 32));

    row.setControl (nullptr);
    EXPECT_EQ (row.getNumChildComponents(), 0);
    // Both start as the opposite of what is expected, so the test fails if the call leaves them
    // untouched.
    bool clicks = true, children = false;
    row.getInterceptsMouseClicks (clicks, children);
    EXPECT_FALSE (clicks);
    EXPECT_TRUE (children);
}

//==============================================================================
namespace
{
struct Sidebar
{
    Sidebar()
    {
        bar.setSize (200, 300);
        bar.setItems ({ "General", "Audio", "MIDI", "Shortcuts" });
        // The callback keeps this, so a Sidebar must stay where it was built and not be copied.
        bar.onSelect = [this] (int i) { chosen.push_back (i); };
    }
    SettingsSidebar bar;
    std::vector<int> chosen;
};
} // namespace

TEST (SettingsSidebar, MouseAndKeysChooseOtherItemsOnly)
{
    Sidebar s;
    EXPECT_EQ (s.bar.getTitle(), "Settings");
    // Item i starts at y 16 + 32 * i and is 30 high; item 2 is therefore at 80. The 10 px margins
    // leave 180 of the 200 px width.
    EXPECT_EQ (s.bar.itemArea (2), juce::Rectangle<int> (10, 80, 180, 30));

    // The clicks run in order on one sidebar, so selected is the state after all clicks so far.
    // Audio covers y 48 to 77, which puts 47 in the gap.
    const struct { float x, y; int selected; } clicks[] = {
        { 50, 50, 1 },  // Audio
        { 50, 50, 1 },  // the selected item again
        { 50, 47, 1 },  // the 2-px gap between items
        { 9, 85, 1 },   // left of the items
        { 190, 85, 1 }, // right edge is excluded
        { 189, 85, 2 },
        { 50, 200, 2 }, // below the last item
    };
    for (const auto& c : clicks)
    {
        s.bar.mouseDown (mouseAt (s.bar, { c.x, c.y }));
        EXPECT_EQ (s.bar.selected(), c.selected) << c.x << "," << c.y;
    }
    // Seven clicks give two reports: clicking the selected item or missing the items is silent.
    EXPECT_EQ (s.chosen, (std::vector<int> { 1, 2 }));

    const juce::KeyPress up (juce::KeyPress::upKey), down (juce::KeyPress::downKey);
    s.chosen.clear();
    // Starts from item 2, left by the last click: down goes to 3, the second down stays there, up
    // returns to 2.
    EXPECT_TRUE (s.bar.keyPressed (down));
    EXPECT_TRUE (s.bar.keyPressed (down)); // at the last item: consumed, nothing chosen
    EXPECT_TRUE (s.bar.keyPressed (up));
    EXPECT_FALSE (s.bar.keyPressed (juce::KeyPress (juce::KeyPress::upKey, juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_FALSE (s.bar.keyPressed (juce::KeyPress ('a')));
    EXPECT_EQ (s.chosen, (std::vector<int> { 3, 2 }));

    s.bar.setSelected (0);
    EXPECT_TRUE (s.bar.keyPressed (up));
    EXPECT_EQ (s.chosen.size(), 2u) << "up on the first item";

    // 20 px less the two margins of 10 leaves no width. y 50 would be in the second item, so a hit
    // would show as 1.
    SettingsSidebar narrow;
    narrow.setItems ({ "One", "Two" });
    narrow.setSize (20, 100);
    narrow.mouseDown (mouseAt (narrow, { 10, 50 }));
    EXPECT_EQ (narrow.selected(), 0) << "below 21 px wide no item is hit";
}

TEST (SettingsSidebar, ItemsAndValuesWithoutCallbacks)
{
    Sidebar s;
    s.bar.setSelected (3);
    s.bar.setSelected (7);
    s.bar.setSelected (-1);
    EXPECT_EQ (s.bar.selected(), 3) << "out-of-range selections are ignored";
    // Item 3 no longer exists in the shorter list, so the selection returns to 0. Below, item 1
    // still exists and is kept.
    s.bar.setItems ({ "General", "Audio" });
    EXPECT_EQ (s.bar.selected(), 0);
    s.bar.setItems ({ "General", "Audio", "MIDI" });
    s.bar.setSelected (1);
    s.bar.setItems ({ "General", "Audio" });
    EXPECT_EQ (s.bar.selected(), 1);
    EXPECT_TRUE (s.chosen.empty());

    // Values only for the items that have one, ending 22 px from the right edge.
    s.bar.setValues ({ "", "48 kHz" });
    const auto image = render (s.bar);
    // The right part of item i, from x 100, away from where its label starts.
    const auto itemRows = [] (int i) { return juce::Rectangle<int> (100, 16 + 32 * i, 90, 30); };
    EXPECT_FALSE (contains (image.getClippedImage (itemRows (0)), Palette::textFaint, 12));
    int darkOnAccent = 0; // the selected item's value, in onAccent over the accent fill
    // Item 1 covers y 48 to 77, and x stops at 178, which is 200 - 22. The count is meaningful
    // only while the accent's own red is 120 or more, as the fill would otherwise be counted too.
    for (int x = 120; x < 178; ++x)
        for (int y = 52; y < 74; ++y)
            darkOnAccent += image.getPixelAt (x, y).getRed() < 120 ? 1 : 0;
    EXPECT_GT (darkOnAccent, 15);
    EXPECT_TRUE (near (image.getPixelAt (15, 16 + 32 + 15), Palette::accent)) << "selected fill";
    EXPECT_EQ (image.getPixelAt (199, 5), Palette::outline);
    EXPECT_EQ (image.getPixelAt (100, 5), Palette::inset);
}
