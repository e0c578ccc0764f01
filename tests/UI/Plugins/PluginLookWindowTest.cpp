/*
 * Checks the small tile for a plugin's picture and the window that shows the picture large. The
 * tile's state decides whether it animates, takes clicks and shows the hand cursor. The window
 * sizes its content from the picture, its scale and the screen, keeps its place when shown again,
 * and reports a new position after a rest or on hiding. Its case needs a display and runs the
 * message loop for the delayed report.
 */
#include "../UiTestSupport.h"
#include "Support/MessagePump.h"
#include "UI/Plugins/PluginLookTile.h"
#include "UI/Plugins/PluginLookWindow.h"

#include <gtest/gtest.h>

using namespace tonvik::test;

TEST (PluginLookTile, ClicksAndCursorFollowTheState)
{
    PluginLookTile tile;
    tile.setSize (40, 44);
    int clicks = 0;
    tile.onClick = [&] { ++clicks; };
    const auto inside = mouseAt (tile, { 20.0f, 20.0f }, { 20.0f, 20.0f });
    // x 60 is beyond the tile's width of 40, so this release ends outside it.
    const auto outside = mouseAt (tile, { 60.0f, 20.0f }, { 20.0f, 20.0f });

    tile.mouseUp (inside);
    tile.mouseUp (outside);
    EXPECT_EQ (clicks, 1) << "released inside only";
    EXPECT_FALSE (tile.isAnimating());

    tile.setState (PluginLookTile::State::making);
    EXPECT_TRUE (tile.isAnimating());
    EXPECT_EQ (tile.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
    tile.setState (PluginLookTile::State::ready);
    EXPECT_FALSE (tile.isAnimating());

    tile.setState (PluginLookTile::State::unavailable);
    tile.mouseUp (inside);
    EXPECT_EQ (clicks, 1);
    EXPECT_EQ (tile.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));
}

TEST (PluginLookWindow, LargestPictureForAScreen)
{
    // The width is half the screen's, at most 900, and the height 55 percent, at most 600: 1440 x
    // 900 gives 720 x 495. The result starts at 0, 0 wherever the screen lies.
    EXPECT_EQ (PluginLookWindow::largestPicture ({ 0, 0, 1920, 1080 }), juce::Rectangle<int> (0, 0, 900, 594));
    EXPECT_EQ (PluginLookWindow::largestPicture ({ 0, 0, 1440, 900 }), juce::Rectangle<int> (0, 0, 720, 495));
    EXPECT_EQ (PluginLookWindow::largestPicture ({ 100, 100, 3840, 2160 }), juce::Rectangle<int> (0, 0, 900, 600));
}

TEST (PluginLookWindow, ShowsThePictureAtItsSizeWithTheDateAndClosesOnEscape)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs a display";
    PluginLookWindow window;
    std::vector<juce::Point<int>> reported;
    window.onPositionChanged = [&] (juce::Point<int> at) { reported.push_back (at); };
    const juce::Image picture (juce::Image::ARGB, 1200, 800, true);
    // juce::Time counts months from 0, so this is 2 January.
    const auto madeAt = juce::Time (2025, 0, 2, 12, 0);
    window.show (picture, 2.0f, "Serum", madeAt, { 0, 0, 1280, 800 });

    EXPECT_TRUE (window.isVisible());
    EXPECT_EQ (window.getName(), "Serum");
    EXPECT_EQ (window.content.getWidth(), 600 + 32) << "shown at 600 x 400";
    EXPECT_GT (window.content.getHeight(), 400 + 46);
    EXPECT_TRUE (window.content.note.startsWith ("Shows the plugin as saved in the project. The picture was made on 2025-01-02.\n"));
    const auto place = window.getPosition();

    const int before = window.content.getHeight();
    window.setProblem ("The plugin did not draw its window in time.");
    EXPECT_GT (window.content.getHeight(), before) << "the problem line makes room for itself";

    // At scale 1 the picture is 300 wide, less than the 448 the note needs, so the note sets the
    // width. Showing again also removes the earlier problem line.
    window.show (juce::Image (juce::Image::ARGB, 300, 200, true), 0.5f, "Serum", madeAt, { 0, 0, 1280, 800 });
    EXPECT_EQ (window.content.scale, 1.0f) << "below 1 counts as 1";
    EXPECT_EQ (window.content.getWidth(), 448 + 32) << "room for the note";
    EXPECT_TRUE (window.content.problem.isEmpty());
    EXPECT_EQ (window.getPosition(), place) << "an open window stays where it is";

    window.setTopLeftPosition (place.translated (30, 20));
    pumpMessagesFor (100);
    EXPECT_TRUE (reported.empty()) << "not before 500 ms of rest";
    EXPECT_TRUE (pumpMessagesUntil ([&] { return ! reported.empty(); }, 3000));

    reported.clear();
    // Hiding does not wait for the 500 ms. Other keys are not taken, so they can go on to whoever
    // handles them.
    EXPECT_TRUE (window.content.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (window.isVisible());
    ASSERT_EQ (reported.size(), 1u) << "hiding reports where it was";
    EXPECT_FALSE (window.content.keyPressed (juce::KeyPress ('a')));
}
