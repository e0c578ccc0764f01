/*
 * Checks how the type chips are laid out, hit and painted, and which labels get an icon. Small
 * builders make a chip menu; a test hands it to setMenu, calls layout with a top and a width, and
 * then reads bounds, headings and hits, which depend on that layout. Expected places are worked
 * out from fixed heights, and chip widths are measured with fonts named here, so a new spacing or
 * font size in the chips has to be carried over to these numbers. The icon test draws straight
 * into a small picture and looks for coloured pixels.
 */
#include "UI/Theme/Palette.h"
#include "UI/Theme/TextMeasure.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "UI/FilterStudio/StudioTypeChips.h"
#include "UI/FilterStudio/StudioTypeIcons.h"
#include "UI/PaintedText.h"
#include "UI/UiTestSupport.h"

#include <gtest/gtest.h>

using namespace tonvik::test;

namespace
{
StudioTypeChip chip (const juce::String& text, const juce::String& count, const juce::String& icon = {})
{
    StudioTypeChip c;
    c.text = text;
    c.countText = count;
    c.iconKey = icon;
    return c;
}

// Works out the width apart from the chips' own layout: label plus count plus 36 px, or 19 px when
// there is no icon. A label of 30 px with a count of 12 px gives 78 px with an icon and 61 px
// without. The two font sizes must match those of the layout, or the expected rows below no longer
// fit.
int chipWidthOf (const StudioTypeChip& c)
{
    return TextMeasure::width (c.text, TonvikLookAndFeel::font (11.0f, false))
         + TextMeasure::width (c.countText, TonvikLookAndFeel::font (10.0f, false)) + 36 - (c.iconKey.isEmpty() ? 17 : 0);
}

// The contains and form groups stay empty here; a test that needs them fills them in on the
// returned menu.
StudioTypeMenu menuOf (std::vector<StudioTypeChip> instruments, std::vector<StudioTypeChip> roles = {})
{
    StudioTypeMenu menu;
    menu.instrumentChips = std::move (instruments);
    menu.roleChips = std::move (roles);
    menu.noTypeChip = chip ("No type", "3");
    menu.knownText = "12 of 15 with a type";
    return menu;
}
} // namespace

TEST (StudioTypeChips, EmptyGroupsKeepTheirPlaceOnlyForInstrumentAndRole)
{
    StudioTypeChips chips;
    chips.setMenu (menuOf ({}));
    const int top = 100;
    // Two empty groups (18 heading + 4 + 32 each), the separator, the "No type" row and the note.
    const int noTypeRow = top + 2 * (18 + 36) + 1;
    // From top 100 the row starts at 100 + 108 + 1 = 209, so the layout ends at 209 + 36 + 22 =
    // 267. The note's box, 26 px high from 241, ends at that same 267.
    EXPECT_EQ (chips.layout (top, 300), noTypeRow + 36 + 22);
    ASSERT_EQ (chips.headings().size(), 2u);
    EXPECT_EQ (chips.headings()[0].second, juce::Rectangle<int> (12, top + 6, 276, 12));
    EXPECT_EQ (chips.separatorArea(), juce::Rectangle<int> (12, noTypeRow - 1, 276, 1));
    EXPECT_EQ (chips.chipBounds (StudioTypeChips::noTypeGroup, 0).getY(), noTypeRow + 4);
    EXPECT_EQ (chips.noteBounds(), juce::Rectangle<int> (20, noTypeRow + 32, 268, 26));

    // Unlike the two empty groups above, contains and form get a heading only once they hold a
    // chip.
    auto menu = menuOf ({});
    menu.containsChips = { chip ("Kick", "4") };
    menu.formChips = { chip ("Loop", "2") };
    menu.knownText = "12 of 15\nwith a type";
    chips.setMenu (menu);
    const int bottom = chips.layout (top, 300);
    EXPECT_EQ (chips.headings().size(), 4u);
    EXPECT_EQ (chips.headings()[3].first, juce::translate ("One-shot / Loop"));
    // The row moves down to 209 + 108 = 317 and the note part grows from 22 to 38, which gives 317
    // + 36 + 38 = 391.
    EXPECT_EQ (bottom, noTypeRow + 2 * (18 + 36) + 36 + 38) << "two more groups, and a two-line note 16 px taller";
    EXPECT_EQ (chips.noteBounds().getHeight(), 42);
    // Form chips are group 4 though their heading has index 3, because group 3 is the No type
    // chip. Three groups of 54 px lie above, so the chip starts at 100 + 162 + 22 = 284.
    EXPECT_EQ (chips.chipBounds (4, 0).getY(), top + 3 * (18 + 36) + 18 + 4);
}

TEST (StudioTypeChips, ChipsFlowIntoRowsAndAreCutToTheWidth)
{
    const auto bass = chip ("Bass", "12", "bass");
    const auto plain = chip ("Bass", "12");
    EXPECT_EQ (chipWidthOf (bass) - chipWidthOf (plain), 17) << "a chip without an icon is 17 px narrower";

    StudioTypeChips chips;
    chips.setMenu (menuOf ({ bass, bass, bass, chip (juce::String::repeatedString ("Long", 40), "1"), bass }));
    chips.layout (0, 200);
    const int w = chipWidthOf (bass);
    const auto first = chips.chipBounds (0, 0), second = chips.chipBounds (0, 1);
    EXPECT_EQ (first, juce::Rectangle<int> (12, 22, w, 24));
    EXPECT_EQ (second.getX(), 12 + w + 4);
    // Each row holds what fits before width - 12; the too-long chip is cut to width - 24 alone.
    int x = 12, y = 22;
    for (int i = 0; i < 5; ++i)
    {
        // The long chip is cut to 200 - 24 = 176, which fits before 188 only from x 12. It
        // therefore starts a new row, and as x is 192 after it, the last chip has to wrap as well.
        const int width = i == 3 ? 176 : w;
        if (x > 12 && x + width > 188)
        {
            y += 28;
            x = 12;
        }
        EXPECT_EQ (chips.chipBounds (0, i), juce::Rectangle<int> (x, y, width, 24)) << i;
        x += width + 4;
    }
    EXPECT_EQ (chips.chipBounds (0, 3).getWidth(), 176);

    StudioTypeChips narrow;
    narrow.setMenu (menuOf ({ bass }));
    narrow.layout (0, 30);
    EXPECT_EQ (narrow.chipBounds (0, 0).getX(), 12) << "the first chip of a row never wraps";
    // Only 30 - 24 = 6 px are left, so the chip is cut to that.
    EXPECT_EQ (narrow.chipBounds (0, 0).getWidth(), 6);
}

TEST (StudioTypeChips, FindsChipsAndCountsTheSelectedOnesWithNoType)
{
    auto menu = menuOf ({ chip ("Drums", "9", "drums"), chip ("Bass", "4", "bass") }, { chip ("Pad", "2", "pad") });
    menu.instrumentChips[1].selected = true;
    menu.noTypeChip.selected = true;
    StudioTypeChips chips;
    chips.setMenu (menu);
    chips.layout (0, 300);
    // Bass and No type are selected: the count takes in the chip that stands outside the groups.
    EXPECT_EQ (chips.selectedCount(), 2);

    const auto bass = chips.chipBounds (0, 1);
    // The top left corner still belongs to the chip, while getBottomRight gives the point just
    // past its last pixel.
    const auto found = chips.chipAt (bass.getTopLeft());
    ASSERT_TRUE (found.has_value());
    EXPECT_EQ (found->group, 0);
    EXPECT_EQ (found->index, 1);
    EXPECT_FALSE (chips.chipAt (bass.getBottomRight()).has_value()) << "right and bottom edges are outside";
    EXPECT_EQ (chips.chipAt (chips.chipBounds (3, 0).getCentre())->group, 3);
    EXPECT_EQ (chips.chipBounds (2, 0), juce::Rectangle<int>()) << "no contains chips laid out";
    EXPECT_EQ (chips.chip (1, 0).text, "Pad");
    EXPECT_EQ (chips.chip (7, 0).text, "No type") << "other groups mean the No type chip";
}

TEST (StudioTypeChips, PaintsSelectedChipsInTheAccentAndTheHeadingsInUpperCase)
{
    auto menu = menuOf ({ chip ("Drums", "9", "drums"), chip ("Bass", "4", "bass") });
    menu.instrumentChips[0].selected = true;
    menu.instrumentChips[1].empty = true;
    StudioTypeChips chips;
    chips.setMenu (menu);
    chips.layout (0, 300);

    juce::Image picture;
    // The point (-1, -1) lies on no chip, as chips start at x 12. One row of chips ends the layout
    // at 109 + 36 + 22 = 167, and even a second row, 28 px more, would stay inside the 200 px of
    // the picture.
    const auto text = paintedTextOf (300, 200, [&] (juce::Graphics& g) { chips.paint (g, { -1, -1 }); }, &picture);
    EXPECT_TRUE (text.has (juce::translate ("Instrument").toUpperCase()));
    EXPECT_EQ (text.colourOf ("Drums"), Palette::accent);
    EXPECT_EQ (text.colourOf ("Bass"), Palette::textFaint) << "an empty chip is dimmed";
    EXPECT_TRUE (text.has ("12 of 15 with a type"));
    const auto drums = chips.chipBounds (0, 0);
    // Three pixels in from the left edge at mid height shows the fill, clear of the outline, icon
    // and text.
    EXPECT_TRUE (near (picture.getPixelAt (drums.getX() + 3, drums.getCentreY()), Palette::accentTint));
    EXPECT_GT (countNear (picture, drums, Palette::accent), 20) << "outline, icon and text";
}

TEST (StudioTypeIcons, EveryLabelWithAnIconDrawsAndOthersDrawNothing)
{
    for (const char* label : { "drums", "percussion", "bass", "keys", "guitar", "strings", "brass", "vocal", "synth", "fx",
                               "chords", "pad", "melody", "pluck", "arp" })
    {
        const auto picture = renderWith (26, 26, [&] (juce::Graphics& g)
        { drawStudioTypeIcon (g, label, { 0.0f, 0.0f, 26.0f, 26.0f }, Palette::accent); });
        EXPECT_GT (countNear (picture, picture.getBounds(), Palette::accent, 40), 10) << label;
    }
    // Labels are matched exactly: "Drums" misses "drums" by its capital, and an unknown label
    // leaves the picture blank instead of getting a default icon.
    for (const char* label : { "", "kick", "Drums", "oneshot" })
    {
        const auto picture = renderWith (26, 26, [&] (juce::Graphics& g)
        { drawStudioTypeIcon (g, label, { 0.0f, 0.0f, 26.0f, 26.0f }, Palette::accent); });
        EXPECT_TRUE (isBlank (picture)) << label;
    }
}
