/*
 * Checks the status chips above the plugin overview and the cards of its active filters. Both lay
 * themselves out from measured text and wrap to the width they get, and heightForWidth has to
 * agree with that layout. The chips keep the chosen statuses themselves and call onChange for a
 * pick. The cards only report the key of the clicked card through onRemove and stay until setCards
 * gives new ones.
 */
#include "../PaintedText.h"
#include "../UiTestSupport.h"
#include "UI/Theme/Palette.h"
#include "UI/Theme/TextMeasure.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "UI/Plugins/PluginActiveFilters.h"
#include "UI/Plugins/PluginOverviewChips.h"

#include "ViewModel/ShownNumber.h"

#include <gtest/gtest.h>

using namespace tonvik::test;

namespace
{
// Expected widths are measured at run time in the bold 11 point font, so they don't depend on
// which font the machine has.
int boldWidth (const juce::String& text)
{
    return TextMeasure::width (text, TonvikLookAndFeel::font (11.0f, true));
}

// The count is measured as ShownNumber writes it, and 29 is what a chip adds around its two texts.
int chipWidth (const juce::String& caption, int count)
{
    return boldWidth (caption) + boldWidth (ShownNumber::count (count)) + 29;
}

// Sends the release straight to the component, without a press before it.
void click (juce::Component& component, juce::Point<int> at, juce::ModifierKeys mods = {})
{
    component.mouseUp (mouseWith (component, at.toFloat(), mods));
}
} // namespace

TEST (PluginOverviewChips, ChipsOfCountZeroHideUnlessChosen)
{
    PluginOverviewChips chips;
    chips.setSize (1000, 24);
    auto chipsNow = chips.layout();
    // All stays visible even at count 0 and starts 14 after the caption.
    EXPECT_EQ (chipsNow[0], juce::Rectangle<int> (boldWidth ("Status") + 14, 0, chipWidth ("All", 0), 24));
    for (int i = 1; i < 6; ++i)
        EXPECT_TRUE (chipsNow[(size_t) i].isEmpty()) << i;
    const auto text = paintedText (chips);
    EXPECT_EQ (text.colourOf ("All"), Palette::accentBright) << "All is chosen while nothing is";
    EXPECT_FALSE (text.has ("Installed"));

    // The first count belongs to All and is the sum of the others: 5 + 3 + 0 + 2 + 2 = 12. The
    // chips at 1, 2 and 3 are Installed, Missing and Partly.
    chips.setCounts ({ 12, 5, 3, 0, 2, 2 });
    chipsNow = chips.layout();
    EXPECT_TRUE (chipsNow[3].isEmpty()) << "no partly installed plugins";
    EXPECT_EQ (chipsNow[1].getX(), chipsNow[0].getRight() + 4);
    EXPECT_EQ (chipsNow[2].getX(), chipsNow[1].getRight() + 4);
    EXPECT_EQ (chipsNow[4].getX(), chipsNow[2].getRight() + 4) << "a hidden chip takes no room";
    EXPECT_EQ (chips.preferredWidth(), chipsNow[5].getRight() + 4);

    chips.setSelected ({ PluginOverviewStatus::partly });
    EXPECT_FALSE (chips.layout()[3].isEmpty()) << "a chosen status stays, so that it can be unchosen";

    chips.setCounts ({ 1234, 1234, 0, 0, 0, 0 });
    EXPECT_EQ (chips.layout()[1].getWidth(), chipWidth ("Installed", 1234)) << "a long count widens its own chip";
    EXPECT_EQ (chips.layout()[0].getWidth(), chipWidth ("All", 1234));
}

TEST (PluginOverviewChips, PicksToggleStatusesAndAllClearsThem)
{
    PluginOverviewChips chips;
    chips.setSize (1000, 24);
    chips.setCounts ({ 12, 5, 3, 1, 2, 2 });
    int changes = 0;
    chips.onChange = [&] { ++changes; };

    chips.pick (1);
    chips.pick (5);
    EXPECT_EQ (chips.selected(), (std::set { PluginOverviewStatus::installed, PluginOverviewStatus::unknown }));
    const auto text = paintedText (chips);
    EXPECT_EQ (text.colourOf ("Installed"), Palette::accentBright);
    EXPECT_EQ (text.colourOf ("Missing"), Palette::danger) << "an unchosen chip in its status colour";
    EXPECT_EQ (text.colourOf ("Partly"), Palette::warning);
    EXPECT_EQ (text.colourOf ("All"), Palette::textSecondary);

    chips.pick (1);
    chips.pick (5);
    EXPECT_TRUE (chips.selected().empty()) << "a second pick unchooses";
    chips.pick (2);
    chips.pick (0);
    EXPECT_TRUE (chips.selected().empty());
    // Each of the six picks reports once: 1 and 5 chosen, 1 and 5 unchosen, then 2 and 0.
    EXPECT_EQ (changes, 6);
    chips.pick (6);
    chips.pick (-1);
    EXPECT_EQ (changes, 6) << "no chip there";

    chips.setSelected ({ PluginOverviewStatus::missing });
    EXPECT_EQ (changes, 6) << "a choice made elsewhere is not reported back";
}

TEST (PluginOverviewChips, MouseClicksHoverAndWrapping)
{
    PluginOverviewChips chips;
    chips.setSize (1000, 24);
    chips.setCounts ({ 12, 5, 3, 1, 2, 2 });
    const auto chipsNow = chips.layout();
    click (chips, chipsNow[2].getCentre());
    EXPECT_EQ (chips.selected(), std::set { PluginOverviewStatus::missing });
    click (chips, chipsNow[2].getCentre(), juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (chips.selected().size(), 1u) << "a menu click does nothing";
    click (chips, { 2, 12 });
    EXPECT_EQ (chips.selected().size(), 1u) << "on the caption, beside all chips";

    chips.mouseMove (mouseAt (chips, chipsNow[4].getCentre().toFloat()));
    EXPECT_EQ (chips.hoveredChip(), 4);
    chips.mouseExit (mouseAt (chips, {}));
    EXPECT_EQ (chips.hoveredChip(), -1);

    EXPECT_EQ (chips.heightForWidth (chips.preferredWidth()), 24);
    // The preferred width includes 4 after the last chip, so 5 less is one pixel too narrow for
    // it. Two lines of 24 with 4 between them make 52.
    EXPECT_EQ (chips.heightForWidth (chips.preferredWidth() - 5), 52) << "the last chip wraps";
    const int tiny = boldWidth ("Status") + 20;
    // The caption takes a line as well, so six chips need seven lines of 28, less the gap after
    // the last one.
    EXPECT_EQ (chips.heightForWidth (tiny), 28 * 7 - 4) << "every chip on its own line";
    chips.setSize (tiny, 200);
    EXPECT_EQ (chips.layout()[0].getPosition(), juce::Point<int> (0, 28)) << "even the first chip wraps to x 0";
    chips.setCounts ({ 0, 0, 0, 0, 0, 0 });
    // The caption, All and Missing remain: 3 * 28 - 4 = 80. Once Missing is unchosen its count of
    // 0 hides it, and two lines are left.
    EXPECT_EQ (chips.heightForWidth (tiny), 80) << "the chosen Missing chip stays";
    chips.setSelected ({});
    EXPECT_EQ (chips.heightForWidth (tiny), 52);
}

TEST (PluginActiveFilters, CardsWrapAsTheirHeightSaysAndClicksRemoveThem)
{
    PluginActiveFilters cards;
    juce::StringArray removed;
    cards.onRemove = [&] (const juce::String& key) { removed.add (key); };
    cards.setSize (600, 100);
    EXPECT_EQ (cards.heightForWidth (600), 0);
    cards.mouseUp (mouseAt (cards, { 10.0f, 10.0f }));
    EXPECT_TRUE (removed.isEmpty()) << "nothing to remove without cards";
    EXPECT_TRUE (isBlank (render (cards)));

    cards.setCards ({ { "maker", "Maker: 3 selected" }, { "format", "Format: VST3, AU" } });
    const auto bounds = cards.cardBounds();
    ASSERT_EQ (bounds.size(), 2u);
    const int cross = boldWidth (juce::String::fromUTF8 ("×"));
    // A card adds 31 to the widths of its text and cross; cards and Clear all stand 6 apart.
    EXPECT_EQ (bounds[0], juce::Rectangle<int> (0, 0, boldWidth ("Maker: 3 selected") + cross + 31, 26));
    EXPECT_EQ (bounds[1].getX(), bounds[0].getRight() + 6);
    EXPECT_EQ (cards.clearAllBounds().getX(), bounds[1].getRight() + 6);
    EXPECT_EQ (cards.clearAllBounds().getWidth(), boldWidth ("Clear all") + 20);

    const auto text = paintedText (cards);
    EXPECT_EQ (text.colourOf ("Maker:3selected"), Palette::textSecondary);
    EXPECT_EQ (text.colourOf ("Clearall"), Palette::accentBright);

    cards.mouseUp (mouseAt (cards, bounds[1].getCentre().toFloat()));
    cards.mouseUp (mouseAt (cards, { (float) bounds[0].getX() + 3, 13.0f }));
    // The cards are still there after two clicks, so Clear all can be hit where it was; it reports
    // the key "__all__".
    cards.mouseUp (mouseAt (cards, cards.clearAllBounds().getCentre().toFloat()));
    EXPECT_EQ (removed, juce::StringArray ({ "format", "maker", "__all__" })) << "anywhere on a card, not only its cross";

    // At every width the layout and heightForWidth agree, also where a card ends right at the edge.
    const int exact = bounds[1].getRight();
    // The widths lie one pixel around the edges where the second card and Clear all stop fitting,
    // and 60 is narrower than the cards themselves.
    for (int width : { exact - 1, exact, exact + 1, cards.clearAllBounds().getRight() - 1, cards.clearAllBounds().getRight(), 60 })
    {
        cards.setSize (width, 200);
        int bottom = cards.clearAllBounds().getBottom();
        for (const auto& card : cards.cardBounds())
            bottom = juce::jmax (bottom, card.getBottom());
        // A line is 26 high with a gap of 6, also below the last one. A bottom of 58 on the second
        // line gives (58 + 6) / 32 * 32 = 64.
        EXPECT_EQ (cards.heightForWidth (width), (bottom + 6) / 32 * 32) << width;
    }
    cards.setSize (exact, 200);
    EXPECT_EQ (cards.cardBounds()[1].getY(), 0) << "two cards that fit exactly share a line";
    // The cards use up the whole width, so nothing is left for Clear all on the first line.
    EXPECT_EQ (cards.clearAllBounds().getPosition(), juce::Point<int> (0, 32)) << "Clear all moves down";
    EXPECT_EQ (cards.heightForWidth (exact), 64);
}

TEST (PluginActiveFilters, ATooWideCardIsCutAndEndsInAnEllipsis)
{
    PluginActiveFilters cards;
    cards.setSize (120, 100);
    const juce::String longText = "Maker: FabFilter, Native Instruments";
    cards.setCards ({ { "maker", longText } });
    EXPECT_EQ (cards.cardBounds()[0].getWidth(), 120);
    const auto shown = PluginActiveFilters::fittedText (longText, 120);
    EXPECT_TRUE (shown.endsWith (juce::String::fromUTF8 ("…"))) << shown;
    EXPECT_FALSE (shown.dropLastCharacters (1).endsWith (" ")) << "trailing blanks go before the ellipsis";
    // The ellipsis is a single character and is not measured here. The limit is the card's sum
    // again: text, cross and 31 together may take at most 120.
    EXPECT_LE (boldWidth (shown.dropLastCharacters (1)) + 2, 120 - boldWidth (juce::String::fromUTF8 ("×")) - 29);
    // A text that fits comes back unchanged, without an ellipsis.
    EXPECT_EQ (PluginActiveFilters::fittedText ("Format: AU", 200), "Format: AU");
    EXPECT_TRUE (paintedText (cards).has (shown));
}
