/*
 * Checks the panel in which the user chooses what a description is about and what is sent for it.
 * The tests set up Choices, click areas of the body or real controls, and read back choices(), the
 * visible parts and the painted text. Cards and expanders are painted areas that clickBody handles
 * at once, whereas the toggle is a JUCE button and needs the message loop. The body and the bar
 * below it are painted separately.
 */
#include "UI/DrawnFamilies.h"
#include "UI/PaintedText.h"
#include "UI/UiTestSupport.h"

#include "UI/Theme/InterfaceFont.h"
#include "UI/MusicDna/MusicDnaDescribePanel.h"

#include <gtest/gtest.h>

namespace tonvik::test
{
namespace
{
using Choices = MusicDnaDescribePanel::Choices;

// Clicks the middle of an area given in the body's coordinates, past the viewport, so it also
// works for areas scrolled out of sight.
void click (MusicDnaDescribePanel& panel, juce::Rectangle<int> area)
{
    panel.clickBody (area.getCentre());
}

TEST (MusicDnaDescribePanel, ModesAreClampedAndEveryCardClickRaisesAChange)
{
    // There are three modes, 0 to 2. A stored value outside is moved to the nearest one: 7 becomes
    // 2 and -1 becomes 0.
    for (const auto& [mode, shown] : { std::pair { 7, 2 }, { -1, 0 }, { 1, 1 } })
    {
        Choices choices;
        choices.mode = mode;
        MusicDnaDescribePanel panel (choices, 400);
        EXPECT_EQ (panel.choices().mode, shown) << mode;
    }

    MusicDnaDescribePanel panel ({}, 400);
    EXPECT_EQ (panel.getWidth(), 560);
    int changes = 0;
    panel.onChange = [&] { ++changes; };
    click (panel, panel.cardBounds (1));
    EXPECT_EQ (panel.choices().mode, 1);
    click (panel, panel.cardBounds (1));
    EXPECT_EQ (changes, 2) << "the chosen card again is a change too";

    click (panel, panel.aboutRowBounds());
    click (panel, panel.sentRowBounds());
    EXPECT_TRUE (panel.aboutOpen());
    EXPECT_TRUE (panel.tableShown());
    EXPECT_EQ (changes, 2) << "opening a section is no change";
    panel.sampleNamesToggle().triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_TRUE (panel.choices().sampleNames);
    EXPECT_EQ (changes, 3);
}

TEST (MusicDnaDescribePanel, AboutYouTextsOpenTheSectionAndCountOnlyWhenNotBlank)
{
    Choices closedChoices;
    // The switch alone neither opens the section nor counts as something to send; that takes a
    // text that is not blank.
    closedChoices.aboutOn = true;
    MusicDnaDescribePanel closed (closedChoices, 500);
    EXPECT_FALSE (closed.aboutOpen());
    EXPECT_FALSE (closed.aboutMusicField().isVisible());
    EXPECT_TRUE (paintedText (closed.body()).has ("Not sent")) << "switched on, but nothing written";

    Choices written = closedChoices;
    // One field has only blanks and the other a real text: the first is read back as empty, the
    // second is enough to open the section and show it as sent.
    written.aboutMusic = "   ";
    written.aboutExplore = "Dub techno";
    MusicDnaDescribePanel open (written, 500);
    EXPECT_TRUE (open.aboutOpen());
    EXPECT_TRUE (open.aboutMusicField().isVisible());
    EXPECT_EQ (open.choices().aboutMusic, "") << "blanks are empty";
    EXPECT_EQ (open.choices().aboutExplore, "Dub techno");
    EXPECT_TRUE (paintedText (open.body()).has ("Sent"));
    EXPECT_FALSE (paintedText (open.body()).has ("Not sent"));

    auto& field = open.aboutMusicField();
    field.setText ({}, false);
    // Inserted at the caret like typed text, so that the limit on the length applies; one
    // character at a time is not needed.
    field.insertTextAtCaret (juce::String::repeatedString ("x", 301));
    EXPECT_EQ (field.getText().length(), MusicDnaDescribePanel::maxAboutCharacters);
}

TEST (MusicDnaDescribePanel, TableNoteScopeChipsAndSmallSizes)
{
    MusicDnaDescribePanel panel ({}, 400);
    click (panel, panel.sentRowBounds());
    // The first row has only its middle field filled and acts as a heading, the second is a card
    // with value and trend.
    panel.setRows ({ { {}, "Your sound", {} }, { "Tempo", "118 BPM", "Stable" } }, "4 cards");
    EXPECT_EQ (panel.sentNote(), "4 cards");
    EXPECT_TRUE (panel.sendTable().isVisible());
    EXPECT_EQ (panel.sendTable().getHeight(), 16 + 24 + 22);
    panel.setTableMessage ("Preparing ...");
    EXPECT_EQ (panel.sentNote(), "") << "a message clears the note";
    // The message takes the place of the rows, so the table shrinks from 62 to 40 px.
    EXPECT_EQ (panel.sendTable().getHeight(), 40);

    MusicDnaScope scope;
    scope.text = "Only the songs of your filter: 12 of 80 songs";
    for (int i = 0; i < 9; ++i)
        scope.parts.add ("Ableton Live " + juce::String (i));
    panel.setScope (scope);
    const auto& chips = panel.chipBounds();
    // front() and back() below need a filled list, so a wrong count has to end the test here.
    ASSERT_EQ (chips.size(), 9u);
    EXPECT_EQ (chips.front().getPosition(), juce::Point (10, 30));
    EXPECT_EQ (chips.back().getY(), 30 + 28) << "the parts wrap to a second line";
    EXPECT_EQ (panel.scopeBounds().getHeight(), chips.back().getBottom() + 10);
    // The panel grows by the scope box and a 12 px gap, so the 400 px asked for stay available to
    // the rest.
    EXPECT_EQ (panel.getHeight(), 400 + panel.scopeBounds().getHeight() + 12);

    panel.setSize (560, 30);
    // The bar at the bottom is served first: at 30 px it takes the whole height, and the viewport
    // gets 0 rather than a negative one.
    EXPECT_EQ (panel.viewport().getHeight(), 0);
    EXPECT_EQ (panel.bottomBarBounds().getHeight(), 30);
}

TEST (MusicDnaDescribePanel, PaintsTheModesHeadingAndQuota)
{
    MusicDnaDescribePanel panel ({}, 520);
    panel.setPrivacy ("The cards go to Tonvik's description service.");
    panel.setQuota ("3 of 5 descriptions left today", "New ones from 17:30");
    const auto body = paintedText (panel.body());
    for (const auto* text : { "WHAT SHOULD THE DESCRIPTION BE ABOUT?", "Overview", "Next idea", "How you work",
                              "About you (optional)", "Show what is sent", "Send sample names too",
                              "Send project names too", "The cards go to Tonvik's description service." })
        EXPECT_TRUE (body.has (text)) << text;
    // No card was clicked, so the first mode is the chosen one and its title has the accent
    // colour; the others stay light.
    EXPECT_EQ (body.colourOf ("Overview"), juce::Colour (0xFFFFA12E)) << "the chosen card's title";
    EXPECT_EQ (body.colourOf ("Nextidea"), juce::Colour (0xFFE6E8EA));
    const auto bar = paintedText (panel);
    EXPECT_TRUE (bar.has ("3 of 5 descriptions left today"));
    EXPECT_TRUE (bar.has ("New ones from 17:30"));
}

TEST (MusicDnaDescribePanel, DisclosureArrowsDrawInAFamilyThatHasThem)
{
    const auto arrows = juce::String::fromUTF8 ("\xe2\x96\xbe\xe2\x96\xb8");
    // With the arrows in the interface family no fallback would be used, and the count below would
    // find none.
    if (InterfaceFont::familyCovers (InterfaceFont::family(), arrows))
        GTEST_SKIP() << "the interface family has the arrows itself";
    MusicDnaDescribePanel panel ({}, 520);
    auto& body = panel.body();
    const auto families = drawnFamilies ([&] (juce::Graphics& g) { body.paintEntireComponent (g, false); }, body.getWidth(),
                                         body.getHeight());
    int arrowGlyphs = 0;
    for (const auto& family : families)
        if (InterfaceFont::fallbackFamilies.contains (family))
        {
            // Both arrows are asked for at once: an expander changes from one to the other when it
            // opens, and both should come from the same family.
            EXPECT_TRUE (InterfaceFont::familyCovers (family, arrows)) << family;
            ++arrowGlyphs;
        }
    EXPECT_EQ (arrowGlyphs, 2) << "one arrow before each of the two expanders";
    EXPECT_TRUE (paintedText (body).has ("About you (optional)"));
}
} // namespace
} // namespace tonvik::test
