/*
 * Checks a bar of filter chips: their names, wrapping, clicks, tooltips, hover and colours. Chip 0
 * is All and chip i stands for entry i - 1, which the index arithmetic in the tests relies on.
 * setEntries fills the bar and setSize gives the wrapping its width; the tests then ask for chip
 * bounds and aim mouse events and pixel reads at them. A click is only reported, so a changed
 * choice shows once the owner passes entries with new selected flags.
 */
#include "UI/Library/DawFilterBar.h"
#include "UI/Theme/Palette.h"
#include "UI/Theme/TextMeasure.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "UI/UiTestSupport.h"

#include <gtest/gtest.h>

using namespace tonvik::test;
using Entry = DawFilterBar::Entry;

namespace
{
/** A bar with its clicks recorded. */
struct Chips : DawFilterBar
{
    // Both callbacks write into one list, so a test sees the order of the clicks as well as their
    // number.
    Chips()
    {
        onAllChipClicked = [this] { clicks.add ("all"); };
        onDawChipClicked = [this] (const juce::String& key) { clicks.add (key); };
    }
    juce::StringArray clicks;
};

// The counts add up to 163, the total that the tests pass for the All chip.
std::vector<Entry> fiveDaws()
{
    return { { "ableton", 3, false }, { "reaper", 12, false }, { "bitwig", 7, false }, { "logic", 1, false },
             { "flstudio", 140, false } };
}

// Sends the release alone: the bar acts on mouseUp without a press before it.
void release (DawFilterBar& bar, juce::Point<int> at, juce::ModifierKeys mods = {})
{
    bar.mouseUp (mouseWith (bar, at.toFloat(), mods));
}
} // namespace

TEST (DawFilterBar, NamesFromTheOneTable)
{
    // The last two rows are keys without a name of their own: an unknown key comes back unchanged,
    // and an empty one stays empty.
    const struct
    {
        const char* key;
        const char* name;
    } cases[] = {
        { "ableton", "Ableton Live" }, { "kcs", "KCS" },       { "c64", "Commodore 64" },      { "dawproject", "DAWproject" },
        { "reason", "Reason" },        { "sonar", "Cakewalk Sonar" }, { "digitalperformer", "Digital Performer" },
        { "studioone", "Studio One" }, { "unheard-of", "unheard-of" }, { "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (DawFilterBar::dawName (c.key), c.name) << c.key;
}

TEST (DawFilterBar, ReasonIsNeverTranslatedWhileOtherNamesAre)
{
    // The mapping offers "Grund" for Reason, which has to be ignored. The tooltip is translated as
    // a whole pattern before NAME and COUNT are filled in, so "NAME hat COUNT" becomes "Ableton
    // Live (T) hat 3".
    juce::LocalisedStrings::setCurrentMappings (new juce::LocalisedStrings (
        "language: Test\n\"Reason\" = \"Grund\"\n\"Ableton Live\" = \"Ableton Live (T)\"\n\"NAME: COUNT projects\" = \"NAME hat COUNT\"\n",
        false));
    EXPECT_EQ (DawFilterBar::dawName ("reason"), "Reason");
    EXPECT_EQ (DawFilterBar::dawName ("ableton"), "Ableton Live (T)");

    DawFilterBar bar;
    bar.setSize (300, 100);
    bar.setEntries ({ { "ableton", 3, false } }, 3);
    EXPECT_EQ (bar.tooltipAt (bar.chipBoundsForTest (1).getCentre()), "Ableton Live (T) hat 3");
    juce::LocalisedStrings::setCurrentMappings (nullptr);
}

TEST (DawFilterBar, ChipsWrapAtTheColumnWidth)
{
    DawFilterBar bar;
    EXPECT_EQ (bar.heightForWidth (160), 0) << "no entries, no chips";
    EXPECT_EQ (bar.chipBoundsForTest (0), juce::Rectangle<int>());

    bar.setSize (160, 200);
    bar.setEntries (fiveDaws(), 163);
    const auto countWidth = [] (int n) { return TextMeasure::width (juce::String (n), TonvikLookAndFeel::font (10.0f, false)); };
    const auto all = bar.chipBoundsForTest (0);
    EXPECT_EQ (all.getPosition(), juce::Point<int> (8, 6));
    EXPECT_EQ (all.getWidth(), TextMeasure::width ("All", TonvikLookAndFeel::font (11.0f, true)) + countWidth (163) + 30);
    EXPECT_EQ (all.getHeight(), 24);

    int lastTop = 0;
    for (int i = 1; i <= 5; ++i)
    {
        const auto chip = bar.chipBoundsForTest (i);
        const auto previous = bar.chipBoundsForTest (i - 1);
        // Only the count changes the width of these chips; the DAW's name adds nothing to it.
        EXPECT_EQ (chip.getWidth(), countWidth (fiveDaws()[(size_t) i - 1].count) + 43) << i;
        EXPECT_LE (chip.getRight(), 152) << i << ": inside the line's right margin";
        // A chip either follows its neighbour after 4 px or opens a line at x 8, 28 px lower: 24
        // px of chip and 4 px of gap. The limit of 152 above is 160 less the same 8 px.
        if (chip.getY() == previous.getY())
            EXPECT_EQ (chip.getX(), previous.getRight() + 4) << i;
        else
            EXPECT_EQ (chip, chip.withPosition (8, previous.getY() + 28)) << i << ": a new line";
        lastTop = chip.getY();
    }
    EXPECT_GT (lastTop, 6) << "six chips do not fit one 160 px line";
    EXPECT_EQ (bar.heightForWidth (160), lastTop + 24 + 7);
    EXPECT_EQ (bar.chipBoundsForTest (6), juce::Rectangle<int>());

    // Narrower than any chip: each still sits at x 8, one to a line.
    bar.setSize (30, 200);
    for (int i = 0; i <= 5; ++i)
        EXPECT_EQ (bar.chipBoundsForTest (i).getPosition(), juce::Point<int> (8, 6 + 28 * i)) << i;
    // The sixth chip starts at 6 + 28 * 5 = 146; its 24 px and 7 px below it make 177.
    EXPECT_EQ (bar.heightForWidth (30), 6 + 28 * 5 + 31);
}

TEST (DawFilterBar, ClicksAreOnlyReported)
{
    Chips bar;
    bar.setSize (600, 40);
    auto entries = fiveDaws();
    // These are chips 1 and 3. The click on chip 3 shows that a DAW already chosen reports its key
    // like one that is not.
    entries[0].selected = entries[2].selected = true;
    bar.setEntries (entries, 163);
    ASSERT_TRUE (bar.anySelected());

    release (bar, bar.chipBoundsForTest (0).getCentre());
    release (bar, bar.chipBoundsForTest (3).getCentre());
    release (bar, bar.chipBoundsForTest (1).getCentre(), juce::ModifierKeys::rightButtonModifier);
    release (bar, { bar.chipBoundsForTest (1).getRight() + 2, 18 });  // between two chips
    release (bar, { 300, 38 });                                         // below them
    EXPECT_EQ (bar.clicks, juce::StringArray ({ "all", "bitwig" }));
    EXPECT_TRUE (bar.entriesForTest()[0].selected) << "the bar changes no selection itself";
}

TEST (DawFilterBar, TooltipsHoverAndCursor)
{
    DawFilterBar bar;
    bar.setSize (600, 40);
    bar.setEntries (fiveDaws(), 163);
    EXPECT_EQ (bar.tooltipAt (bar.chipBoundsForTest (1).getCentre()), "Ableton Live: 3 projects");
    EXPECT_EQ (bar.tooltipAt (bar.chipBoundsForTest (4).getCentre()), "Logic Pro: 1 project");
    EXPECT_EQ (bar.tooltipAt (bar.chipBoundsForTest (0).getCentre()), "") << "none over All";
    EXPECT_EQ (bar.tooltipAt ({ 2, 2 }), "");

    bar.mouseMove (mouseAt (bar, bar.chipBoundsForTest (2).getCentre().toFloat()));
    EXPECT_EQ (bar.hoveredChipForTest(), 2);
    bar.mouseExit (mouseAt (bar, { -5.0f, -5.0f }));
    EXPECT_EQ (bar.hoveredChipForTest(), -1);
    bar.mouseMove (mouseAt (bar, bar.chipBoundsForTest (2).getCentre().toFloat()));
    bar.setEntries (fiveDaws(), 163);
    EXPECT_EQ (bar.hoveredChipForTest(), -1) << "new entries clear the hover";
}

TEST (DawFilterBar, AllIsChosenOnlyWhileNoDawIs)
{
    // Declared before the bar so that it outlives it. The default look is a global pointer to this
    // local object, so it has to be cleared before the test ends.
    TonvikLookAndFeel lookAndFeel;
    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
    DawFilterBar bar;
    bar.setSize (400, 40);
    auto entries = fiveDaws();
    bar.setEntries (entries, 163);
    // Inside the All chip, left of its text, away from the rounded corners.
    const auto inside = bar.chipBoundsForTest (0).getTopLeft() + juce::Point<int> (5, 12);
    const auto daw = bar.chipBoundsForTest (1).getTopLeft() + juce::Point<int> (3, 12);
    auto picture = render (bar);
    EXPECT_TRUE (near (picture.getPixelAt (inside.x, inside.y), Palette::accent));
    EXPECT_TRUE (near (picture.getPixelAt (daw.x, daw.y), Palette::raised));
    EXPECT_TRUE (near (picture.getPixelAt (200, 39), Palette::outline)) << "the bottom edge";
    EXPECT_TRUE (near (picture.getPixelAt (399, 10), Palette::outline)) << "the right edge";

    // Entry 1 is chip 2, the one looked at below; 12 px down is the middle of a 24 px chip.
    entries[1].selected = entries[3].selected = true;
    bar.setEntries (entries, 163);
    picture = render (bar);
    EXPECT_TRUE (near (picture.getPixelAt (inside.x, inside.y), Palette::raised)) << "All drawn unchosen";
    const auto chosen = bar.chipBoundsForTest (2).getTopLeft() + juce::Point<int> (3, 12);
    EXPECT_TRUE (near (picture.getPixelAt (chosen.x, chosen.y), Palette::accentTint));
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}
