/*
 * Checks the cards, bars, history and summary box of the Music DNA page, mostly through fixed
 * pixel sizes. Small builders make the data, a view gets it through show or setCards, and the test
 * then compares heights, bounds, colours or painted text. Views report the height they need for a
 * width and the caller applies it with setSize, so the tests do the same before they paint or
 * click. Mouse releases go straight to mouseUp, in the component's own coordinates.
 */
#include "UI/DrawnFamilies.h"
#include "UI/PaintedText.h"
#include "UI/UiTestSupport.h"

#include "UI/Theme/InterfaceFont.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "UI/MusicDna/MusicDnaBarsView.h"
#include "UI/MusicDna/MusicDnaCards.h"
#include "UI/MusicDna/MusicDnaHistoryView.h"
#include "UI/MusicDna/MusicDnaSummaryBox.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tonvik::test
{
namespace
{
// The group is an index into the list of titles handed to setCards, which decides under which
// heading the card goes.
MusicDnaCard card (const juce::String& title, int group, const juce::String& detail = "detail")
{
    MusicDnaCard made;
    made.title = title;
    made.value = "120 BPM";
    made.detail = detail;
    made.section = group;
    return made;
}

// Numbers the cards through both groups: with 3 and 4, indices 0 to 2 are in group 0 and 3 to 6 in
// group 1. The places from layout keep that order.
std::vector<MusicDnaCard> cardsIn (int first, int second)
{
    std::vector<MusicDnaCard> made;
    for (int i = 0; i < first + second; ++i)
        made.push_back (card ("Card " + juce::String (i), i < first ? 0 : 1));
    return made;
}

TEST (MusicDnaCards, ColumnsAndPlacesFollowTheWidth)
{
    // The pairs sit on both sides of each switch, so moving a limit by one pixel already fails.
    for (auto [width, columns] : { std::pair { 559, 2 }, { 560, 3 }, { 1099, 3 }, { 1100, 5 } })
        EXPECT_EQ (MusicDnaCards::columnsFor (width), columns) << width;

    MusicDnaCards cards;
    cards.setCards (cardsIn (3, 4), { "Your sound", "How you work" });
    auto places = cards.layout (1100);
    // Five columns with four gaps of 10 px: (1100 - 40) / 5 = 212.
    EXPECT_EQ (places[0].bounds.getWidth(), 212);

    places = cards.layout (800);
    ASSERT_EQ (places.size(), 7u);
    // Three columns with two gaps: (800 - 20) / 3 = 260. The first 24 px belong to the group's
    // title.
    EXPECT_EQ (places[0].bounds, juce::Rectangle<int> (0, 24, 260, 73));
    // The first row ends at 24 + 73 = 97; 10 px of gap and the next title's 24 px lead to 131.
    EXPECT_EQ (places[3].bounds.getY(), 131);
    // The fourth card of the second group wraps to a new row: 131 + 73 + 10 = 214. Its bottom,
    // 287, is also the total height.
    EXPECT_EQ (places[6].bounds, juce::Rectangle<int> (0, 214, 260, 73));
    EXPECT_EQ (cards.heightForWidth (800), 287);

    cards.setCards (cardsIn (3, 0), {});
    EXPECT_EQ (cards.heightForWidth (800), 0) << "no group titles: no card is placed";
    cards.setCards ({ card ("lost", 5) }, { "Your sound" });
    EXPECT_TRUE (cards.layout (800).empty()) << "a card of an unknown group is not placed";
    cards.setCards (cardsIn (3, 0), { "Your sound" });
    EXPECT_NO_THROW (cards.layout (5)) << "a width below the gaps gives empty cards";
}

TEST (MusicDnaCards, TheDetailsArrowDrawsEvenInAFamilyWithoutIt)
{
    // The Japanese interface family has no single guillemet.
    const auto arrow = juce::String::fromUTF8 ("\xe2\x80\xba");
    const juce::String japanese = "IPAGothic";
    // Skipping happens before the family is pinned, so there is nothing to restore on that way
    // out.
    if (! juce::Font::findAllTypefaceNames().contains (japanese) || InterfaceFont::familyCovers (japanese, arrow))
        GTEST_SKIP() << "needs IPAGothic without the guillemet";
    const auto before = InterfaceFont::family();
    // The pinned family is shared by the whole process, so it has to be put back once the cards
    // are painted, or later tests would measure and draw with it.
    InterfaceFont::pinFamily (japanese);

    MusicDnaCards cards;
    cards.setCards (cardsIn (1, 0), { "Your sound" });
    cards.setSize (800, cards.heightForWidth (800));
    const auto families = drawnFamilies ([&] (juce::Graphics& g) { cards.paintEntireComponent (g, false); }, cards.getWidth(),
                                         cards.getHeight());
    InterfaceFont::pinFamily (before);

    int arrows = 0;
    // Entries in another family are the fallback's work. Exactly one is expected, so a second
    // character missing from the pinned family would fail the count too.
    for (const auto& family : families)
        if (family != japanese)
        {
            EXPECT_TRUE (InterfaceFont::familyCovers (family, arrow)) << family;
            ++arrows;
        }
    EXPECT_EQ (arrows, 1) << "one arrow after \"Details\"";
}

TEST (MusicDnaCards, ClicksSelectOnlyOnACardAndNewDataKeepsAValidSelection)
{
    MusicDnaCards cards;
    cards.setCards (cardsIn (3, 0), { "Your sound" });
    cards.setSize (800, cards.heightForWidth (800));
    int clicked = -1;
    cards.onCardClicked = [&] (int index) { clicked = index; };

    // Only the release is sent, without a press before it, because the selection is made in
    // mouseUp.
    auto release = [&] (juce::Point<int> p) { cards.mouseUp (mouseAt (cards, p.toFloat())); };
    release (cards.cardBounds (2).getCentre());
    EXPECT_EQ (clicked, 2);
    EXPECT_EQ (cards.selectedIndex(), 2);
    clicked = -1;
    // At this width the first card ends at 260 and the second begins at 270, so x = 265 hits
    // neither, although y = 50 is within the row.
    release ({ 265, 50 });
    EXPECT_EQ (clicked, -1) << "the gap between cards";
    EXPECT_EQ (cards.selectedIndex(), 2);

    cards.setCards (cardsIn (2, 0), { "Your sound" });
    // Index 2 no longer exists among two cards, so the selection falls back to the first one; with
    // no cards at all it becomes -1.
    EXPECT_EQ (cards.selectedIndex(), 0);
    cards.setCards ({}, { "Your sound" });
    EXPECT_EQ (cards.selectedIndex(), -1);
}

TEST (MusicDnaCards, TrendWordsTakeTheirToneAndLongDetailsBecomeTooltips)
{
    MusicDnaCards cards;
    // Twenty repeats give 240 characters, more than the detail line of a 260 px card can hold.
    auto unclear = card ("Tempo", 0, juce::String::repeatedString ("long detail ", 20));
    unclear.state = "Unclear";
    unclear.tone = MusicDnaCard::Tone::unclear;
    auto rising = card ("Keys", 0);
    rising.state = "Rising";
    rising.tone = MusicDnaCard::Tone::changed;
    cards.setCards ({ unclear, rising }, { "Your sound" });
    cards.setSize (800, cards.heightForWidth (800));
    const auto painted = paintedText (cards);
    EXPECT_EQ (painted.colourOf ("Unclear"), juce::Colour (0xFFECD23C));
    EXPECT_EQ (painted.colourOf ("Rising"), juce::Colour (0xFFFF8C00));
    EXPECT_TRUE (painted.has ("YOUR SOUND"));

    // Compares the text widths with the room for the detail line, using the font size given here.
    // It has to match the size the cards paint with, or the comparison says nothing about them.
    const auto detailWidth = MusicDnaCards::detailArea (cards.cardBounds (0)).getWidth();
    EXPECT_GT (TonvikLookAndFeel::font (11.0f, false).getStringWidthFloat (unclear.detail), (float) detailWidth);
    EXPECT_LT (TonvikLookAndFeel::font (11.0f, false).getStringWidthFloat ("detail"), (float) detailWidth);
}

TEST (MusicDnaCards, ANarrowDetailDropsWholePartsNeverTheDigitsOfAFigure)
{
    // Rounded up, so that a text fits its own width, while one pixel less is certainly too narrow
    // for it.
    const auto width = [] (const juce::String& text)
    { return (int) std::ceil (TonvikLookAndFeel::font (11.0f, false).getStringWidthFloat (text)); };
    const auto dot = juce::String::fromUTF8 (" \xc2\xb7 "), more = juce::String::fromUTF8 (" \xe2\x80\xa6");
    const juce::String signatures ("3/4: 12, 6/8: 2, Changes during the song: 4");
    const auto versions = "12 days from first to last version (median)" + dot + "4 songs with several versions";
    // Parts are dropped from the end until the rest fits together with the added ellipsis. Both
    // the comma and the middle dot separate parts. In the third case the room is one pixel short
    // of two parts with the ellipsis, so only "3/4: 12" stays.
    const struct
    {
        juce::String detail;
        int width;
        juce::String shown;
    } cases[] = {
        { signatures, width (signatures), signatures },
        { signatures, width (signatures) - 1, "3/4: 12, 6/8: 2" + more },
        { signatures, width ("3/4: 12, 6/8: 2" + more) - 1, "3/4: 12" + more },
        { versions, width (versions) - 1, "12 days from first to last version (median)" + more },
        // A first part alone too wide is the line's to end with an ellipsis.
        { versions, width ("12 days"), versions },
    };
    for (const auto& c : cases)
        EXPECT_EQ (MusicDnaCards::shownDetail (c.detail, c.width), c.shown) << c.detail << " in " << c.width;
}

// An empty daw key together with accent set to false gives the plain bar colour; the tests for the
// colours vary just these two.
MusicDnaBars::Row row (const juce::String& label, double value, const juce::String& daw = {}, bool accent = false)
{
    MusicDnaBars::Row made;
    made.label = label;
    made.countText = juce::String (value);
    made.value = value;
    made.dawKey = daw;
    made.minorKey = accent;
    return made;
}

TEST (MusicDnaBarsView, HeightsOfTheThreeForms)
{
    // One view shows the three forms in turn, so each call of show must replace the earlier data
    // completely; rows left over would change the next height.
    MusicDnaBarsView view;
    MusicDnaBars rows;
    for (int i = 0; i < 5; ++i)
        rows.rows.push_back (row ("r", i));
    view.show (rows);
    EXPECT_EQ (view.heightForWidth (600), 166);

    MusicDnaBars columns;
    columns.columns.push_back ({ "2019", { row ("a", 1, "ableton") } });
    for (int i = 0; i < 4; ++i)
        columns.rows.push_back (row ("r", i));
    columns.extraNote = "not counted";
    view.show (columns);
    EXPECT_EQ (view.heightForWidth (600), 338);

    MusicDnaBars devices;
    // The device rows keep their default content, as only their number per section is of interest
    // for the height.
    devices.deviceSections.push_back ({ "DAW devices", std::vector<MusicDnaBars::DeviceRow> (3) });
    devices.deviceSections.push_back ({ "Third-party plugins", std::vector<MusicDnaBars::DeviceRow> (2) });
    view.show (devices);
    EXPECT_EQ (view.heightForWidth (600), 226);

    // Six columns of 70 px take 420 of the 500 px, and the remaining 80 are left for the space
    // between them.
    EXPECT_EQ (MusicDnaBarsView::columnWidth (500, 6), 70);
}

TEST (MusicDnaBarsView, BarColoursBySourceAndSection)
{
    EXPECT_EQ (MusicDnaBarsView::barColour (row ("a", 1, "ableton")), TonvikLookAndFeel::dawBadgeColour ("ableton"));
    // A key without a badge colour of its own gets a neutral grey, which differs from the grey of
    // a row without any key.
    EXPECT_EQ (MusicDnaBarsView::barColour (row ("a", 1, "nosuchdaw")), juce::Colour (0xFF8B9099));
    EXPECT_EQ (MusicDnaBarsView::barColour (row ("a", 1, {}, true)), juce::Colour (0xFFFF8C00));
    EXPECT_EQ (MusicDnaBarsView::barColour (row ("a", 1)), juce::Colour (0xFF7A8494));

    MusicDnaBarsView view;
    MusicDnaBars devices;
    devices.title = "Go-to effects";
    devices.columnLabels = { "2019", "2020" };
    MusicDnaBars::DeviceRow full { "EQ Eight", "4", 4, { 4, 4 } };
    devices.deviceSections.push_back ({ "DAW devices", { full } });
    view.setSize (600, 200);
    view.show (devices);
    EXPECT_TRUE (contains (render (view), juce::Colour (0xFF7A8494)));
    EXPECT_FALSE (contains (render (view), juce::Colour (0xFFFF8C00)));
    // Nothing but the title changes here, so the section's title is what selects the accent
    // colour. Rewording it in one place only would lose the colour.
    devices.deviceSections[0].title = "Third-party plugins";
    view.show (devices);
    EXPECT_TRUE (contains (render (view), juce::Colour (0xFFFF8C00)));

    view.setSize (150, 40);
    EXPECT_NO_THROW (render (view)) << "narrow and short: bands shrink to nothing";
}

// The spread is optional and its five values rise from lowest to highest; left unset, the view
// reserves no room for it.
MusicDnaHistory historyWith (int rows, int comparisons, bool spread)
{
    MusicDnaHistory made;
    made.title = "Tempo";
    for (int i = 0; i < rows; ++i)
        made.rows.push_back ({ "2019", "12 songs", "120" });
    for (int i = 0; i < comparisons; ++i)
        made.comparisons.add ("2019 to 2020: no change");
    if (spread)
        made.spread = MusicDnaHistory::SpreadBand { 80, 100, 120, 130, 160 };
    return made;
}

TEST (MusicDnaHistoryView, HeightsAxisYearsAndJitter)
{
    MusicDnaHistoryView view;
    view.show (historyWith (3, 3, false));
    EXPECT_EQ (view.whyHeight(), 182);
    EXPECT_EQ (view.heightForWidth (700), 484);
    view.show (historyWith (3, 3, true));
    // The same data with a spread needs 60 px more: 544 - 484.
    EXPECT_EQ (view.heightForWidth (700), 544);
    view.show ({});
    // A history without any data keeps a base height of 392 px instead of collapsing to nothing.
    EXPECT_EQ (view.heightForWidth (700), 392);

    // The ends are widened to whole steps of 20: 92 goes down to 80 and 141 up to 160.
    auto axis = MusicDnaHistoryView::axisFor (92, 141);
    EXPECT_DOUBLE_EQ (axis.step, 20);
    EXPECT_DOUBLE_EQ (axis.low, 80);
    EXPECT_DOUBLE_EQ (axis.high, 160);
    axis = MusicDnaHistoryView::axisFor (5, 5);
    EXPECT_GT (axis.high, axis.low) << "a flat range still has a step";

    // A share is measured in percent, so its axis stays at 0 to 100 in steps of 25, even though
    // the only period stands at 40.
    MusicDnaHistory share;
    share.isShare = true;
    share.periods.push_back ({ { 2019, 2020 }, 40, "40%" });
    view.show (share);
    axis = view.valueAxis();
    EXPECT_DOUBLE_EQ (axis.low, 0);
    EXPECT_DOUBLE_EQ (axis.high, 100);
    EXPECT_DOUBLE_EQ (axis.step, 25);
    view.setSize (700, view.heightForWidth (700));
    const auto legend = paintedText (view);
    EXPECT_TRUE (legend.has ("share per period"));
    EXPECT_FALSE (legend.has ("one song, year known"));

    MusicDnaHistory years;
    years.dots.push_back ({ 2003, 1, false });
    years.dots.push_back ({ 2024, 2, true });
    view.show (years);
    const auto labels = view.yearLabels();
    // Must stop the test when it fails, since front() on an empty list is undefined.
    ASSERT_FALSE (labels.empty());
    EXPECT_EQ (labels.front(), 2003);
    EXPECT_EQ (labels[1], 2005);

    // In units of 0.035, so index 0 is moved by -0.35 and index 7 by 0.14. The offset depends on
    // the index alone, which keeps a dot in its place from one paint to the next.
    const double expected[] { -10, -8, -6, -4, -2, 0, 2, 4 };
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR (MusicDnaHistoryView::jitter (i), expected[i] * 0.035, 1e-12) << i;
}

TEST (MusicDnaHistoryView, TheSetYearsButtonFollowsTheUndatedNote)
{
    MusicDnaHistoryView view;
    view.setSize (800, 500);
    int asked = 0;
    view.onSetYears = [&] { ++asked; };
    // One table row but neither dots nor periods: that is why the chart shows the sentence about
    // no song with a reliable year at the end.
    auto history = historyWith (1, 0, false);
    view.show (history);
    EXPECT_FALSE (view.setYearsButtonForTest().isVisible());
    history.undatedNote = "3 songs have no reliable year.";
    view.show (history);
    EXPECT_TRUE (view.setYearsButtonForTest().isVisible());
    view.setYearsButtonForTest().triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    EXPECT_EQ (asked, 1);
    EXPECT_TRUE (paintedText (view).has ("No song with a reliable year has this value."));
}

// The headline is the part the box compares to tell a new description from the same one shown
// again. The second paragraph and the reasons are there to be hidden until the box is expanded.
MusicDnaSummaryView stored (const juce::String& headline)
{
    MusicDnaSummaryView view;
    view.state = MusicDnaSummaryView::stored;
    view.text.headline = headline;
    view.text.paragraphs = { "First paragraph.", "Second paragraph." };
    view.text.why = { "One", "Two", "Three" };
    view.text.byline = "Overview.";
    return view;
}

TEST (MusicDnaSummaryBox, HeightsPerStateAndTheReadMoreLink)
{
    MusicDnaSummaryBox box;
    // Two widths per state, because in these states the height must not depend on the width.
    for (auto [state, height] : { std::pair { 0, 0 }, { 1, 44 }, { 3, 44 } })
    {
        MusicDnaSummaryView view;
        view.state = state;
        box.show (view);
        EXPECT_EQ (box.heightForWidth (600), height) << state;
        EXPECT_EQ (box.heightForWidth (200), height) << state;
    }
    MusicDnaSummaryView writing;
    writing.state = MusicDnaSummaryView::writing;
    box.show (writing);
    box.setSize (600, 44);
    EXPECT_TRUE (paintedText (box).has ("Your description is being written..."));
    // The box was never put on the desktop, so it is not showing, and its animation must not run.
    EXPECT_FALSE (box.spinnerRunning()) << "not on screen";

    box.show (stored ("Steady grooves"));
    const int collapsed = box.heightForWidth (600);
    box.setSize (600, collapsed);
    auto painted = paintedText (box);
    EXPECT_TRUE (painted.has ("Read more"));
    EXPECT_FALSE (painted.has ("Second paragraph."));
    int changed = 0;
    box.onHeightChanged = [&] { ++changed; };

    auto release = [&] (juce::Point<int> p) { box.mouseUp (mouseAt (box, p.toFloat())); };
    // 20 px to the right of the link: the row alone must not react, only the link itself.
    release (box.linkBounds().getBottomRight() + juce::Point<int> (20, 0));
    EXPECT_EQ (changed, 0) << "beside the link";
    release (box.linkBounds().getCentre());
    EXPECT_EQ (changed, 1);
    EXPECT_TRUE (box.isExpanded());
    EXPECT_GT (box.heightForWidth (600), collapsed);
    // The box only announces its new height through onHeightChanged; its owner has to resize it,
    // and without that the added lines would have no room.
    box.setSize (600, box.heightForWidth (600));
    painted = paintedText (box);
    EXPECT_TRUE (painted.has (juce::String::fromUTF8 ("\xe2\x80\x93 Two")));
    EXPECT_TRUE (painted.has ("Show less"));

    // Data can arrive again while someone is reading, so showing the same headline must not close
    // the text; another headline starts collapsed.
    box.show (stored ("Steady grooves"));
    EXPECT_TRUE (box.isExpanded()) << "the same headline keeps the state";
    box.show (stored ("Something new"));
    EXPECT_FALSE (box.isExpanded());
}

TEST (MusicDnaSummaryBox, SparkleIconFollowsTheLastVisibleGlyph)
{
    const auto bounds = TonvikLookAndFeel::sparkleIcon().getBounds();
    // The icon's origin is at its left edge and halfway down, so it can be placed by the end of a
    // text and the middle of its line.
    EXPECT_NEAR (bounds.getX(), 0.0f, 0.01f);
    EXPECT_NEAR (bounds.getRight(), 12.5f, 0.01f);
    EXPECT_NEAR (bounds.getY(), -6.5f, 0.01f);
    EXPECT_NEAR (bounds.getBottom(), 6.5f, 0.01f);

    std::vector<int> columns;
    for (const auto* headline : { "Steady", "Steady " })
    {
        MusicDnaSummaryBox box;
        box.show (stored (headline));
        box.setSize (600, box.heightForWidth (600));
        const auto image = render (box);
        int accentColumn = -1;
        // Searches column by column from the left; break leaves only the inner loop, and the test
        // of accentColumn then ends the outer one. If no pixel matches, -1 remains and the
        // comparison below fails.
        for (int x = 0; x < 200 && accentColumn < 0; ++x)
            for (int y = 0; y < 40; ++y)
                if (near (image.getPixelAt (x, y), juce::Colour (0xFFFF8C00), 60))
                {
                    accentColumn = x;
                    break;
                }
        columns.push_back (accentColumn);
    }
    const auto word = TonvikLookAndFeel::font (15.0f, true).getStringWidthFloat ("Steady");
    // 14 px before the headline, the word in bold 15 px, then 6 px of gap. The tolerance of 5
    // covers the icon's soft edge.
    EXPECT_NEAR (columns[0], 14 + word + 6, 5);
    EXPECT_EQ (columns[1], columns[0]) << "a trailing blank does not move the icon";
}
} // namespace
} // namespace tonvik::test
