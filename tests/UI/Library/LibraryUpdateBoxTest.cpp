/*
 * Puts a LibraryUpdateBox into its states with show and checks what follows from state and
 * content: which buttons are visible and enabled, where they lie, how high the box grows, what it
 * paints and which callback a click reaches. The pixel figures rest on a box 340 px wide with a 16
 * px margin, which leaves a 308 px text column ending at x = 324. Text heights and button widths
 * are asked from TextMeasure and from the buttons, so the expectations move with the font. A click
 * arrives through the message loop, so the loop has to run before a callback can be checked.
 */
#include "UI/Library/LibraryUpdateBox.h"
#include "UI/Theme/Palette.h"
#include "UI/Theme/TextMeasure.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "UI/PaintedText.h"
#include "UI/UiTestSupport.h"

#include <gtest/gtest.h>

using namespace tonvik::test;
using State = LibraryUpdateBox::State;

namespace
{
// Fills every text block with different words, so that the paint test can look up each block by
// its text and check its colour.
LibraryUpdateBox::Content running()
{
    LibraryUpdateBox::Content c;
    c.title = "Library update";
    c.status = "0 of 3 projects updated";
    c.lines = { "You can keep working. This runs in the background.", "Closing this box does not stop the update." };
    c.warning = "Two folders are offline.";
    c.note = "Why: Tonvik 1.2 reads older projects again so that new features cover them too.";
    c.progress = 0.0;
    c.showProgress = true;
    return c;
}
} // namespace

TEST (LibraryUpdateBox, ButtonsFollowTheState)
{
    // Asking for a pause keeps the Pause button in place but disables it; only Paused swaps it for
    // Continue. Done and Failed offer neither.
    const struct { State state; bool pause, pauseEnabled, resume; } cases[] = {
        { State::Running, true, true, false },
        { State::PauseAsked, true, false, false },
        { State::Paused, false, false, true },
        { State::Done, false, false, false },
        { State::Failed, false, false, false },
    };
    for (const auto& c : cases)
    {
        LibraryUpdateBox box;
        box.show (c.state, {});
        // Taken as a number so that a failed expectation can print which row of the table it came
        // from.
        const int state = (int) c.state;
        EXPECT_EQ (box.pauseButton().isVisible(), c.pause) << state;
        if (c.pause)
        {
            EXPECT_EQ (box.pauseButton().isEnabled(), c.pauseEnabled) << state;
        }
        EXPECT_EQ (box.continueButton().isVisible(), c.resume) << state;
        EXPECT_TRUE (box.detailsButton().isVisible()) << state;
        EXPECT_TRUE (box.okButton().isVisible()) << state;

        // From the right: OK, a 10 px gap, then the visible ones side by side.
        const auto ok = box.okButton().getBounds();
        // The right edge is 324 = 340 - 16. The top is 16 because empty content puts no block
        // above the buttons.
        EXPECT_EQ (ok, juce::Rectangle<int> (324 - box.okButton().preferredWidth(), 16, box.okButton().preferredWidth(), 24)) << state;
        int right = ok.getX() - 10;
        // The variable right carries the edge where the next visible button must end. A hidden
        // button leaves it unchanged, so it may not leave a hole: while Running, Pause ends 10 px
        // left of OK and Details ends where Pause begins.
        for (auto* button : { &box.pauseButton(), &box.continueButton(), &box.detailsButton() })
            if (button->isVisible())
            {
                EXPECT_EQ (button->getRight(), right) << state << " " << button->getButtonText();
                EXPECT_EQ (button->getHeight(), 24) << state;
                EXPECT_TRUE (button->isNarrow());
                right = button->getX();
            }
    }
}

TEST (LibraryUpdateBox, HeightFollowsTheTextBlocks)
{
    LibraryUpdateBox box;
    EXPECT_EQ (box.getWidth(), 340);
    // Checked before any call to show, so a new box must already have the size of its empty
    // content.
    EXPECT_EQ (box.getHeight(), 16 + 24 + 16) << "empty content: only the buttons";
    EXPECT_EQ (box.preferredHeight(), 56);

    LibraryUpdateBox::Content titled;
    titled.title = "Library update";
    box.show (State::Running, titled);
    // Measured with the same bold 12 px font and 308 px width (340 - 2 * 16) that the box must
    // use; another font or width here could give another number of lines.
    const int titleHeight = TextMeasure::wrappedHeight (titled.title, TonvikLookAndFeel::font (12.0f, true), 308);
    EXPECT_GT (titleHeight, 0);
    EXPECT_EQ (box.getHeight(), 56 + titleHeight + 10);
    EXPECT_EQ (box.getTitle(), "Library update");

    // The bar takes 14 px only while shown; an empty line takes nothing.
    auto withBar = titled;
    withBar.showProgress = true;
    withBar.lines = { "" };
    box.show (State::Running, withBar);
    EXPECT_EQ (box.getHeight(), 56 + titleHeight + 10 + 14);
    EXPECT_EQ (box.preferredHeight(), box.getHeight());

    // A long line wraps inside the 308 px text column.
    auto wrapped = titled;
    wrapped.lines = { juce::String::repeatedString ("word ", 60) };
    box.show (State::Done, wrapped);
    // Only a lower bound, because the number of lines that sixty words wrap into depends on the
    // font.
    EXPECT_GT (box.getHeight(), 56 + titleHeight + 10 + 3 * 14);
    EXPECT_EQ (box.okButton().getBottom(), box.getHeight() - 16) << "buttons sit at the bottom";
}

TEST (LibraryUpdateBox, PaintsBlocksInTheirColoursAndTheBarClamped)
{
    LibraryUpdateBox box;
    auto content = running();
    // Beyond the full value of 1.0, to show that the fill stops at the end of the track.
    content.progress = 1.5;
    box.show (State::Running, content);

    juce::Image picture;
    const auto painted = paintedText (box, &picture);
    for (const auto& [text, colour] : std::initializer_list<std::pair<const char*, juce::Colour>> {
             { "Library update", Palette::text },
             { "0 of 3 projects updated", Palette::textSecondary },
             { "Closing this box", Palette::textSecondary },
             { "Two folders are offline.", Palette::warning },
             { "Why: Tonvik", Palette::textMuted } })
        EXPECT_EQ (painted.colourOf (text), colour) << text;

    // The bar lies 14 px above the first line; at 1.5 it is full to its right end.
    const int barY = (int) painted.find ("Youcan")->bounds.getY();
    int bar = -1;
    // The bar's row depends on the measured heights of the title and status, so it is searched
    // for: down column 20, just inside the left margin, to the first pixel in the accent colour.
    for (int y = 16; y < barY; ++y)
        if (near (picture.getPixelAt (20, y), Palette::accent))
        {
            bar = y;
            break;
        }
    ASSERT_GE (bar, 0) << "an orange bar above the lines";
    // The column covers x = 16 to 323, so 16 + 307 is its last pixel. The pixel at 325 lies beyond
    // it and must stay unpainted.
    EXPECT_TRUE (near (picture.getPixelAt (16 + 307, bar), Palette::accent));
    EXPECT_TRUE (picture.getPixelAt (16 + 309, bar).isTransparent());

    // A quarter of 308 px is 77, so the fill ends near x = 93: 86 is still filled and 96 already
    // shows the track. The texts are unchanged, so the row found above still holds.
    content.progress = 0.25;
    box.show (State::Running, content);
    const auto quarter = render (box);
    EXPECT_TRUE (near (quarter.getPixelAt (16 + 70, bar), Palette::accent));
    EXPECT_TRUE (near (quarter.getPixelAt (16 + 80, bar), Palette::outline)) << "the unfilled track";
}

TEST (LibraryUpdateBox, EachButtonReportsToItsCallback)
{
    LibraryUpdateBox box;
    juce::StringArray log;
    box.onPause = [&] { log.add ("pause"); };
    box.onContinue = [&] { log.add ("continue"); };
    box.onDetails = [&] { log.add ("details"); };
    box.onOk = [&] { log.add ("ok"); };
    const auto click = [] (juce::Button& button)
    {
        // triggerClick only posts a message; without running the loop the callback would not have
        // been called when the log is compared.
        button.triggerClick();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    };
    click (box.pauseButton());
    box.show (State::Paused, {});
    click (box.continueButton());
    click (box.detailsButton());
    click (box.okButton());
    EXPECT_EQ (log, juce::StringArray ({ "pause", "continue", "details", "ok" }));

    // No callback is set on this box. The click has to pass through without a crash or an
    // exception, so there is no expectation to write.
    LibraryUpdateBox unwired;
    unwired.okButton().triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
}
