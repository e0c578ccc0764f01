/*
 * Checks the overlay that tells whether a drag can be dropped and that carries the note of the
 * tour. The tests set its state with setDrag and setTourNote, paint it into a picture, and look at
 * single pixels and at the texts with their colours and places. One test calls the static
 * paintOver with tiny sizes, and the last puts the overlay into a parent to check its size, its
 * place in front and that clicks pass through.
 */
#include "UI/Import/FolderDropOverlay.h"

#include "UI/PaintedText.h"
#include "UI/Theme/TonvikLookAndFeel.h"

#include <gtest/gtest.h>

namespace
{
juce::Colour pixel (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y);
}

// Allows 6 levels per channel for blending at edges; alpha is not compared.
bool near (juce::Colour a, juce::Colour b)
{
    return std::abs (a.getRed() - b.getRed()) <= 6 && std::abs (a.getGreen() - b.getGreen()) <= 6
           && std::abs (a.getBlue() - b.getBlue()) <= 6;
}
} // namespace

TEST (FolderDropOverlay, ShowsWhetherTheDragCanBeDropped)
{
    TonvikLookAndFeel look;
    // The default look is shared by the whole process, so the test has to put it back at its end,
    // before this local object goes away.
    juce::LookAndFeel::setDefaultLookAndFeel (&look);
    for (const bool rejected : { false, true })
    {
        FolderDropOverlay overlay;
        overlay.setBounds (0, 0, 640, 400);
        overlay.setDrag (true, rejected);
        EXPECT_TRUE (overlay.isVisible());

        juce::Image picture;
        const auto text = tonvik::test::paintedText (overlay, &picture);
        const auto colour = rejected ? juce::Colour (0xff8b9099) : juce::Colour (0xffff8c00);
        const auto words = rejected ? "Drop folders, not files" : "Drop folders to add projects";
        EXPECT_TRUE (text.has (words)) << text.all();
        EXPECT_FALSE (text.has (rejected ? "Drop folders to add projects" : "not files"));
        EXPECT_EQ (text.colourOf (words), colour);
        EXPECT_FALSE (text.has ("Example projects"));

        // Pixel 9 lies on the outline, just inside the 8 px margin: here at the left edge at half
        // height, next at the top edge at half width.
        EXPECT_TRUE (near (pixel (picture, 9, 200), colour)) << pixel (picture, 9, 200).toDisplayString (true);
        EXPECT_TRUE (near (pixel (picture, 320, 9), colour));
        EXPECT_EQ (pixel (picture, 3, 200).getAlpha(), 0) << "the panel leaves 8 px of the window free";
        // This point is well away from the words in the middle, so it shows the panel alone: 0.82
        // x 255 is about 209.
        const auto inside = pixel (picture, 100, 100);
        EXPECT_NEAR (inside.getAlpha(), 209, 2) << "#17191C at 0.82";

        const auto* run = text.find (words);
        ASSERT_NE (run, nullptr);
        // The words are centred in the window: half of 640 x 400 is (320, 200).
        EXPECT_NEAR (run->bounds.getCentreX(), 320.0f, 4.0f);
        EXPECT_NEAR (run->bounds.getCentreY(), 200.0f, 10.0f);
    }
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

TEST (FolderDropOverlay, TourNoteRunsAlongTheBottomUnderTheDragPanel)
{
    FolderDropOverlay overlay;
    EXPECT_FALSE (overlay.isVisible()) << "nothing to draw, nothing painted";
    overlay.setBounds (0, 0, 500, 300);
    overlay.setTourNote (true);
    EXPECT_TRUE (overlay.isVisible());

    auto text = tonvik::test::paintedText (overlay);
    const auto* note = text.find ("Example projects, shown only during the tour");
    ASSERT_NE (note, nullptr) << text.all();
    EXPECT_EQ (note->colour, juce::Colour (0xffb4b9c0));
    // The note ends 12 px before the right edge, 500 - 12 = 488, and stays in the lowest 24 px of
    // the 300.
    EXPECT_NEAR (note->bounds.getRight(), 488.0f, 3.0f);
    EXPECT_GT (note->bounds.getY(), 276.0f);
    EXPECT_LE (note->bounds.getBottom(), 300.0f);

    overlay.setDrag (true, false);
    text = tonvik::test::paintedText (overlay);
    // Runs are kept in the order they were painted, so the first one lies lowest.
    ASSERT_GE (text.runs.size(), 2u);
    EXPECT_TRUE (text.runs.front().text.startsWith ("Example")) << "the note is drawn first, under the panel";

    // Either state alone keeps the overlay visible, so both have to be off before it hides.
    overlay.setTourNote (false);
    overlay.setDrag (false, false);
    EXPECT_FALSE (overlay.isVisible());
}

TEST (FolderDropOverlay, TinyWindowsDrawNothingOutside)
{
    for (const auto size : { juce::Point<int> (10, 10), juce::Point<int> (0, 0), juce::Point<int> (15, 400) })
    {
        // With 8 px kept free on each side, a width of 15 would leave 15 - 16 = -1 for the panel,
        // and 10 would leave -6. Such sizes must not spill out to (30, 30), which lies beyond all
        // three widths.
        juce::Image picture (juce::Image::ARGB, 40, 40, true);
        {
            // The inner block ends the Graphics object before the pixel is read, so its drawing
            // has reached the picture by then.
            juce::Graphics g (picture);
            FolderDropOverlay::paintOver (g, { 0, 0, size.x, size.y }, true, true, true);
        }
        EXPECT_EQ (pixel (picture, 30, 30).getAlpha(), 0) << size.toString();
    }
}

TEST (FolderDropOverlay, CoversItsParentAndFollowsItsSize)
{
    juce::Component window;
    window.setSize (300, 200);
    juce::Component child;
    window.addAndMakeVisible (child);
    {
        FolderDropOverlay overlay;
        window.addChildComponent (overlay);
        window.addAndMakeVisible (child);
        // No setBounds was called: being added to a parent is enough to take its size.
        EXPECT_EQ (overlay.getBounds(), window.getLocalBounds());
        window.setSize (640, 480);
        EXPECT_EQ (overlay.getBounds(), juce::Rectangle<int> (0, 0, 640, 480));
        EXPECT_EQ (window.getIndexOfChildComponent (&overlay), window.getNumChildComponents() - 1)
            << "stays in front of children added later";
        // getComponentAt finds nothing in a component that is not visible. The child has no size,
        // so only the overlay could take the point from the window.
        window.setVisible (true);
        overlay.setDrag (true, false);
        EXPECT_EQ (window.getComponentAt (10, 10), &window) << "takes no clicks";
    }
    // The overlay is destroyed by now. This resize would still reach it if it had not stopped
    // listening to its parent.
    window.setSize (100, 100);
}
