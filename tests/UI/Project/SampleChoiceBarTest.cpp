/*
 * Checks the layout, the colours and the two buttons of SampleChoiceBar. The text tests paint the
 * bar and look at where the text runs landed; the button test compares bounds and logs the
 * callbacks. The numbers follow from a bar of 600 by 46 px.
 */
#include "Support/MessagePump.h"
#include "UI/Theme/Palette.h"
#include "UI/Project/SampleChoiceBar.h"
#include "UI/PaintedText.h"
#include "UI/UiTestSupport.h"

#include <gtest/gtest.h>

#include <set>

using namespace tonvik::test;

namespace
{
/** The distinct baselines the paint drew text on. */
std::set<int> linesOf (const PaintedText& text, const SampleChoiceBar& bar)
{
    std::set<int> lines;
    // Runs that end right of the text area belong to the buttons and are left out, with 1 px of
    // slack. Rounding the bottoms makes the runs of one line count once.
    for (const auto& run : text.runs)
        if (run.bounds.getRight() <= (float) bar.textArea().getRight() + 1.0f)
            lines.insert ((int) std::round (run.bounds.getBottom()));
    return lines;
}
} // namespace

TEST (SampleChoiceBar, OneOrTwoLinesOfText)
{
    SampleChoiceBar bar;
    bar.setBounds (0, 0, 600, 46);
    const juce::String longMessage = "Used kick.wav from /home/me/Samples/Drums for Kick, and found 11 more missing samples "
                                     "of this project in the same folder, which Tonvik used as well";
    bar.setTexts (longMessage, {});
    EXPECT_EQ (bar.getTitle(), longMessage);
    // 46 less 6 px above and below leaves 34, two lines of 17 px.
    EXPECT_EQ (bar.textArea().getHeight(), 34);
    auto text = paintedText (bar);
    EXPECT_EQ (linesOf (text, bar).size(), 2u) << "the message wraps";
    EXPECT_EQ (text.runs.front().colour, Palette::text);

    bar.setTexts ("Used kick.wav for Kick", "2 samples are still missing");
    text = paintedText (bar);
    // The search texts are written without their spaces here.
    const auto* message = text.find ("Usedkick.wav");
    const auto* detail = text.find ("stillmissing");
    ASSERT_NE (message, nullptr);
    ASSERT_NE (detail, nullptr);
    EXPECT_EQ (detail->colour, Palette::textMuted);
    EXPECT_NEAR (message->bounds.getCentreY(), 6 + 17 / 2.0f, 3.0f) << "each line is 17 px";
    EXPECT_NEAR (detail->bounds.getCentreY(), 6 + 17 + 17 / 2.0f, 3.0f);

    juce::Image picture;
    paintedText (bar, &picture);
    EXPECT_EQ (picture.getPixelAt (300, 20), Palette::accentTint);
}

TEST (SampleChoiceBar, ButtonsAtTheRightAndTheirCallbacks)
{
    SampleChoiceBar bar;
    juce::StringArray log;
    bar.onUndo = [&] { log.add ("undo"); };
    bar.onClose = [&] { log.add ("close"); };
    bar.setBounds (0, 0, 600, 46);
    // The x is 564, counted from the right edge; the y of 11 centres 24 px in a height of 46.
    EXPECT_EQ (bar.closeButton().getBounds(), juce::Rectangle<int> (600 - 12 - 24, 11, 24, 24));
    EXPECT_EQ (bar.undoButton().getRight(), 600 - 12 - 24 - 5);
    EXPECT_EQ (bar.undoButton().getHeight(), 24);
    EXPECT_EQ (bar.textArea().getRight(), bar.undoButton().getX() - 10);
    bar.undoButton().triggerClick();
    bar.closeButton().triggerClick();
    // triggerClick only posts the click, so the callbacks run once messages are pumped.
    pumpMessagesFor (20);
    EXPECT_EQ (log, (juce::StringArray { "undo", "close" }));

    // The close button and its margin need 12 + 24 = 36 px, so at 0, 10 and 30 they do not fit and
    // the sizes must not turn negative.
    for (const int width : { 0, 10, 30, 60 })
    {
        bar.setBounds (0, 0, width, 46);
        EXPECT_LE (bar.closeButton().getWidth(), 24) << width;
        EXPECT_GE (bar.textArea().getWidth(), 0) << width;
    }
}
