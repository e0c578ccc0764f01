#include "UI/LoadingRoll.h"
#include "UI/UpdateWaitView.h"

#include <gtest/gtest.h>

namespace
{
const juce::Colour background (0xff17191c);
const juce::Colour panel (0xff161616);
const juce::Colour accentBright (0xffffa12e);
const juce::Colour noteSettled (0xffb86a20);

// The roll drawn into a 400 by 200 picture: its panel lies at (50, 52) to (350, 148).
constexpr int panelLeft = 50;
constexpr int panelTop = 52;

juce::Image rollAt (double seconds, bool* drawn = nullptr)
{
    juce::Image image (juce::Image::ARGB, 400, 200, true);
    juce::Graphics g (image);
    g.fillAll (background);
    const bool painted = LoadingRoll::paint (g, { 0, 0, 400, 200 }, seconds);
    if (drawn != nullptr)
        *drawn = painted;
    return image;
}

/** The pixel in the middle of the note with the given offsets inside the panel. */
juce::Colour noteMiddle (const juce::Image& image, int x, int y, int width)
{
    return image.getPixelAt (panelLeft + x + width / 2, panelTop + y + 5);
}

int pixelsOtherThan (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
{
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            count += image.getPixelAt (x, y) != colour ? 1 : 0;
    return count;
}

/** Seconds at which the playhead stands at the given offset of the sweep. */
double whenPlayheadAt (double offset, int cycle = 1)
{
    return (cycle + (offset + 0.5) / 298.0) * 3.2;
}
} // namespace

TEST (LoadingRoll, FadesInAfterAShortWait)
{
    const std::pair<double, float> cases[] = { { 0.0, 0.0f }, { 0.3, 0.0f }, { 0.4, 0.0f }, { 0.525, 0.5f }, { 0.65, 1.0f }, { 60.0, 1.0f } };
    for (const auto& [seconds, alpha] : cases)
        EXPECT_NEAR (LoadingRoll::alphaAt (seconds), alpha, 1.0e-6) << seconds;

    bool drawn = true;
    const auto early = rollAt (0.3, &drawn);
    EXPECT_FALSE (drawn);
    EXPECT_EQ (pixelsOtherThan (early, early.getBounds(), background), 0);

    const auto full = rollAt (0.65, &drawn);
    EXPECT_TRUE (drawn);
    EXPECT_EQ (full.getPixelAt (panelLeft + 40, panelTop + 4), panel) << "at full alpha";
    EXPECT_EQ (full.getPixelAt (panelLeft - 2, panelTop + 4), background) << "nothing outside the panel";
    EXPECT_EQ (full.getPixelAt (panelLeft + 40, panelTop + 48 - 36), juce::Colour (0xff242424)) << "a row line";
}

TEST (LoadingRoll, NotesLightAsThePlayheadReachesThem)
{
    // At the start of a sweep no note is lit.
    const auto start = rollAt (3.2 + 0.001);
    EXPECT_EQ (noteMiddle (start, 6, 72, 34), panel);

    // The last note lights when the playhead reaches 240, the one before it at 228.
    const auto before = rollAt (whenPlayheadAt (239));
    EXPECT_EQ (noteMiddle (before, 240, 72, 44), panel);
    EXPECT_NE (noteMiddle (before, 228, 12, 56), panel);
    const auto reached = rollAt (whenPlayheadAt (240));
    EXPECT_EQ (noteMiddle (reached, 240, 72, 44), accentBright) << "a note just reached glows bright";

    // 0.4 s after the playhead passed it a note has settled into its darker colour.
    EXPECT_EQ (noteMiddle (rollAt (whenPlayheadAt (6 + 0.4 / 3.2 * 298 + 1)), 6, 72, 34), noteSettled);

    // In the last tenth of a sweep the lit notes fade out.
    const auto fading = noteMiddle (rollAt ((1 + 0.95) * 3.2), 6, 72, 34);
    EXPECT_NE (fading, noteSettled);
    EXPECT_NE (fading, panel);
    EXPECT_GT (fading.getRed(), panel.getRed());
    EXPECT_LT (fading.getRed(), noteSettled.getRed());
}

TEST (UpdateWaitView, TextAreaLeavesRoomForTheAnimation)
{
    UpdateWaitView view;
    view.setSize (460, 210);
    EXPECT_EQ (view.textArea(), juce::Rectangle<int> (24, 134, 412, 60));
    view.setSize (40, 100);
    EXPECT_EQ (view.textArea(), juce::Rectangle<int> (24, 134, 0, 0));
    bool clicks = true, childClicks = true;
    view.getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks);
}

TEST (UpdateWaitView, PaintsTheMessageAndThenTheAnimation)
{
    UpdateWaitView view;
    view.setSize (460, 210);
    const auto render = [&view] (double seconds)
    {
        view.setSeconds (seconds);
        juce::Image image (juce::Image::ARGB, 460, 210, true);
        juce::Graphics g (image);
        view.paintEntireComponent (g, false);
        return image;
    };

    const auto early = render (0.2);
    EXPECT_EQ (pixelsOtherThan (early, { 0, 0, 460, 134 }, background), 0) << "only the background above the text";
    EXPECT_GT (pixelsOtherThan (early, view.textArea(), background), 200) << "the message is there from the start";
    EXPECT_EQ (early.getPixelAt (2, 205), background);

    const auto later = render (1.0);
    EXPECT_EQ (later.getPixelAt (230 - 150 + 40, 72 - 48 + 4), panel) << "the roll's panel, centred in its strip";
    EXPECT_TRUE (UpdateWaitView::message().startsWith ("Updating your library."));

    // Too small for any text: still paints without failing.
    view.setSize (40, 100);
    juce::Image tiny (juce::Image::ARGB, 40, 100, true);
    juce::Graphics g (tiny);
    view.paintEntireComponent (g, false);
    EXPECT_EQ (tiny.getPixelAt (20, 10), background);
}
