/*
 * Runs the guided tour overlay without a window and checks its order of steps, its keys, its
 * placement and its painting. A small fixture owns the overlay, makes numbered steps and records
 * which step was shown and how the tour ended. Tests move with next, goTo, the back button or key
 * presses, then compare those records with the overlay's current step and bounds. Placement is
 * worked out from the highlighted hole, which is the target grown by 6 px and clipped to the
 * overlay.
 */
#include "UI/Theme/TonvikLookAndFeel.h"
#include "UI/Theme/Palette.h"
#include "UI/Widgets/Overlays/TourOverlay.h"
#include "UI/UiTestSupport.h"

#include <gtest/gtest.h>

using namespace tonvik::test;
using Step = TourOverlay::Step;

namespace
{
// The callbacks capture this object's address, so it must stay where it was built while the
// overlay can still call them. outcomes gets true for a completed tour and false for a skipped
// one; shown gets a step's index each time it appears.
struct Tour
{
    Tour (int width = 1100, int height = 700)
    {
        overlay.setSize (width, height);
        overlay.onFinished = [this] (bool completed) { outcomes.push_back (completed); };
    }

    // All steps share one target function. The overlay calls it to learn the place, so a target is
    // not a fixed rectangle stored in the step.
    std::vector<Step> steps (int count, std::function<juce::Rectangle<int>()> target = {})
    {
        std::vector<Step> list;
        for (int i = 0; i < count; ++i)
        {
            Step s;
            s.title = "Step title " + juce::String (i);
            s.body = "A body text that explains this part of the window.";
            s.onShow = [this, i] { shown.push_back (i); };
            s.target = target;
            list.push_back (s);
        }
        return list;
    }

    bool key (int code, juce::ModifierKeys mods = {}) { return overlay.keyPressed (juce::KeyPress (code, mods, 0)); }

    TourOverlay overlay;
    std::vector<bool> outcomes;
    std::vector<int> shown;
};

TEST (TourOverlay, StartStepThroughAndFinish)
{
    Tour t;
    // An empty list starts nothing and also reports no end, so onFinished is not called for it.
    t.overlay.start ({});
    EXPECT_FALSE (t.overlay.isVisible());
    EXPECT_FALSE (t.overlay.isRunning());
    EXPECT_TRUE (t.outcomes.empty());

    t.overlay.start (t.steps (3));
    EXPECT_TRUE (t.overlay.isVisible());
    EXPECT_EQ (t.overlay.nextButton().getButtonText(), "Start tour");
    EXPECT_FALSE (t.overlay.backButton().isVisible());
    t.overlay.next();
    EXPECT_EQ (t.overlay.nextButton().getButtonText(), "Next");
    EXPECT_TRUE (t.overlay.backButton().isVisible());
    // triggerClick is delivered through the message loop, hence the short run before the step is
    // read.
    t.overlay.backButton().triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (t.overlay.currentStep(), 0);
    t.overlay.goTo (2);
    EXPECT_EQ (t.overlay.nextButton().getButtonText(), "Done");
    // Going back shows step 0 a second time, and goTo jumps to 2 without showing step 1 on the
    // way.
    EXPECT_EQ (t.shown, (std::vector<int> { 0, 1, 0, 2 }));
    t.overlay.next();
    EXPECT_EQ (t.outcomes, std::vector<bool> { true });
    EXPECT_FALSE (t.overlay.isVisible());
    EXPECT_TRUE (t.overlay.cardBounds().isEmpty());
    // Both calls come after the end and must add no second outcome.
    t.overlay.skip();
    t.overlay.finish (true);
    EXPECT_EQ (t.outcomes.size(), 1u) << "ends once";
}

TEST (TourOverlay, OneStepTourStartsAndEnds)
{
    Tour t;
    t.overlay.start (t.steps (1));
    // The only step is first and last at once, and the caption of the first step wins over "Done".
    EXPECT_EQ (t.overlay.nextButton().getButtonText(), "Start tour");
    t.overlay.next();
    EXPECT_EQ (t.outcomes, std::vector<bool> { true });
}

TEST (TourOverlay, Keys)
{
    // An outcome of -1 means the tour goes on, 0 that it was skipped and 1 that it was completed.
    // stepAfter is compared just for -1. A running tour swallows plain letters and Shift with an
    // arrow without moving, but lets command shortcuts through.
    const struct { const char* name; int code; juce::ModifierKeys mods; bool taken; int stepAfter; int outcome; } cases[] = {
        { "right", juce::KeyPress::rightKey, {}, true, 2, -1 },
        { "return on last", juce::KeyPress::returnKey, {}, true, 1, 1 },
        { "escape", juce::KeyPress::escapeKey, {}, true, 1, 0 },
        { "left", juce::KeyPress::leftKey, {}, true, 0, -1 },
        { "letter", 'k', {}, true, 1, -1 },
        { "shift right", juce::KeyPress::rightKey, juce::ModifierKeys::shiftModifier, true, 1, -1 },
        { "command letter", 'k', juce::ModifierKeys::commandModifier, false, 1, -1 },
    };
    for (const auto& c : cases)
    {
        Tour t;
        // Two steps make step 1 the last, so Return ends the tour; three give it a neighbour on
        // both sides for the arrow keys.
        t.overlay.start (t.steps (c.code == juce::KeyPress::returnKey ? 2 : 3));
        t.overlay.goTo (1);
        EXPECT_EQ (t.key (c.code, c.mods), c.taken) << c.name;
        if (c.outcome < 0)
        {
            EXPECT_TRUE (t.outcomes.empty()) << c.name;
            EXPECT_EQ (t.overlay.currentStep(), c.stepAfter) << c.name;
        }
        else
        {
            EXPECT_EQ (t.outcomes, std::vector<bool> { c.outcome == 1 }) << c.name;
        }
    }

    Tour idle;
    EXPECT_FALSE (idle.key (juce::KeyPress::escapeKey)) << "no keys are taken while no tour runs";
}

TEST (TourOverlay, CardPlacementAroundTheTarget)
{
    const int W = 1100, H = 700;
    // Below and above are expected where there is height for the card, a side where the target is
    // nearly as tall as the window, and inside where no side has room. The zero-width target would
    // become 12 px wide once grown, so it has to be rejected by its own size.
    const struct { const char* name; juce::Rectangle<int> target; const char* where; } cases[] = {
        { "top", { 500, 40, 100, 30 }, "below" },
        { "bottom", { 500, 620, 100, 40 }, "above" },
        { "right edge, tall", { 900, 20, 150, 660 }, "left" },
        { "left edge, tall", { 20, 20, 150, 660 }, "right" },
        { "everywhere", { 10, 10, 1080, 680 }, "inside" },
        { "outside", { 2000, 2000, 50, 50 }, "centred" },
        { "zero size", { 300, 300, 0, 40 }, "centred" },
    };
    for (const auto& c : cases)
    {
        Tour t (W, H);
        const auto target = c.target;
        t.overlay.start (t.steps (2, [target] { return target; }));
        const auto card = t.overlay.cardBounds();
        const auto hole = t.overlay.highlightBounds();
        const std::string where = c.where;
        if (where == "centred")
        {
            EXPECT_TRUE (hole.isEmpty()) << c.name;
            // The two halves of the card's width cancel out, so the centre must be at x = 550. The
            // vertical position is not checked.
            EXPECT_EQ (card.getCentre().x, W / 2 - card.getWidth() / 2 + card.getWidth() / 2) << c.name;
            continue;
        }
        // For "top" the hole is (494, 34, 112, 42) and ends at y = 76, so the card below it starts
        // at 92.
        EXPECT_EQ (hole, target.expanded (6).getIntersection ({ 0, 0, W, H })) << c.name;
        if (where == "below")
            EXPECT_EQ (card.getY(), hole.getBottom() + 16) << c.name;
        else if (where == "above")
            EXPECT_EQ (card.getBottom(), hole.getY() - 16) << c.name;
        else if (where == "left")
            EXPECT_EQ (card.getRight(), hole.getX() - 16) << c.name;
        else if (where == "right")
            EXPECT_EQ (card.getX(), hole.getRight() + 16) << c.name;
        else
            EXPECT_TRUE (juce::Rectangle<int> (16, 16, W - 32, H - 32).contains (card)) << c.name;
        EXPECT_GE (card.getX(), 16) << c.name;
        EXPECT_LE (card.getRight(), W - 16) << c.name;
    }
}

TEST (TourOverlay, CardIsCutToTheWindow)
{
    Tour t (500, 300);
    auto steps = t.steps (1);
    // Format chips, a note and three points ask for more height than the window has. The card
    // keeps 16 px free on all sides, which leaves 468 by 268.
    steps[0].showFormats = true;
    steps[0].note = "A note.";
    steps[0].points = { { "Find", "Search everything" }, { "Listen", "Play it" }, { "Reuse", "Drag it out" } };
    t.overlay.start (steps);
    EXPECT_EQ (t.overlay.cardBounds().getHeight(), 300 - 32);
    EXPECT_EQ (t.overlay.cardBounds().getWidth(), 500 - 32);
}

TEST (TourOverlay, ProgressSegmentsAndButtons)
{
    std::vector<juce::uint32> colours;
    // With step 2 current, segments 0 and 1 are done, 2 is the current one and 3 to 6 are still to
    // come.
    for (int i = 0; i < 7; ++i)
        colours.push_back (TourOverlay::segmentColour (i, 2).getARGB());
    const auto deep = Palette::accentDeep.getARGB(), accent = Palette::accent.getARGB(), line = Palette::outline.getARGB();
    EXPECT_EQ (colours, (std::vector<juce::uint32> { deep, deep, accent, line, line, line, line }));

    Tour t;
    t.overlay.start (t.steps (7, [] { return juce::Rectangle<int> (500, 40, 100, 30); }));
    t.overlay.goTo (2);
    const auto card = t.overlay.cardBounds();
    const auto next = t.overlay.nextButton().getBounds();
    EXPECT_EQ (next.getRight(), card.getRight() - 24);
    EXPECT_EQ (next.getY(), card.getBottom() - 52);
    EXPECT_EQ (t.overlay.backButton().getRight(), next.getX() - 8);
    EXPECT_EQ (t.overlay.skipButton().getX(), card.getX() + 24);

    // The picture shows the ring around the hole and the card above the darkened window.
    const auto image = render (t.overlay);
    const auto hole = t.overlay.highlightBounds();
    EXPECT_EQ (image.getPixelAt (hole.getCentreX(), hole.getCentreY()).getAlpha(), 0) << "the hole is clear";
    // The hole's top edge is y = 34, so this point at (534, 35) lies on the ring, away from its
    // corners.
    EXPECT_TRUE (near (image.getPixelAt (hole.getX() + 40, hole.getY() + 1), Palette::accent, 40));
    EXPECT_TRUE (near (image.getPixelAt (5, 690), juce::Colour (0xA80A0B0D), 1));
}

TEST (TourOverlay, FormatChips)
{
    const auto chips = TourOverlay::formatChips();
    // Adding or removing a format means changing this count, and a new one also needs a badge code
    // for the last loop.
    EXPECT_EQ (chips.size(), 25u);
    EXPECT_EQ (chips.front().first, "acid");
    for (const auto& chip : chips)
        EXPECT_NE (chip.first, "digitalperformer") << "its documents are stored without their content";
    EXPECT_EQ (chips.back(), (std::pair<juce::String, juce::String> { "reason", "Reason" }));
    for (const auto& chip : chips)
        EXPECT_FALSE (TonvikLookAndFeel::dawBadgeCode (chip.first).isEmpty()) << chip.first;
}
} // namespace
