/*
 * Takes the box through its states in turn: loading, filled with text, failed, offering a pair of
 * choices, and hosted in a dialog. Buttons are pressed by calling their onClick handlers directly,
 * so no mouse events are needed and the effects can be checked on the next line. Only what depends
 * on time or on the dialog's answer needs the message loop, which the tests pump by hand.
 */
#include "../PaintedText.h"
#include "../UiTestSupport.h"
#include "Support/MessagePump.h"
#include "UI/Theme/Palette.h"
#include "UI/Plugins/PluginProjectListBox.h"
#include "UI/Widgets/TonvikDialog.h"

#include <gtest/gtest.h>

using namespace tonvik::test;

TEST (PluginProjectListBox, SubtitleAndHeading)
{
    struct Case
    {
        int projects, tracks;
        const char* text;
    };
    // Each noun is judged by its own number and only exactly 1 is singular, so 0 gives "0
    // projects" and 3 with 1 gives "3 projects, 1 track".
    const Case cases[] = {
        { 1, 1, "1 project, 1 track" }, { 0, 5, "0 projects, 5 tracks" }, { 3, 1, "3 projects, 1 track" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (PluginProjectListBox::subtitle (c.projects, c.tracks), c.text);
    EXPECT_EQ (PluginProjectListBox::heading ("Serum"), "Projects with Serum");
}

TEST (PluginProjectListBox, StartsLoadingThenCopiesTheTextAndConfirmsForTwoSeconds)
{
    PluginProjectListBox box;
    EXPECT_EQ (box.textArea().getText(), "Loading...");
    for (auto* button : { &box.firstActionButton(), &box.secondActionButton(), &box.copyTextButton() })
        EXPECT_FALSE (button->isEnabled());
    EXPECT_EQ (box.firstActionButton().getButtonText(), "Open as web page");
    EXPECT_TRUE (paintedText (box).has ("Paths point to where the project was when Tonvik read it."));

    box.setText ("Night Drive\n  Bass\n");
    EXPECT_TRUE (box.copyTextButton().isEnabled());
    // This writes to the real system clipboard, replacing whatever was there before the test ran.
    box.copyTextButton().onClick();
    EXPECT_EQ (juce::SystemClipboard::getTextFromClipboard(), "Night Drive\n  Bass\n");
    EXPECT_EQ (box.copyTextButton().getButtonText(), "Copied");
    EXPECT_EQ (box.copyTextButton().findColour (juce::TextButton::textColourOffId), Palette::success);
    EXPECT_TRUE (box.showsCopied());
    // The two waits bracket the two seconds instead of measuring them: the label must survive the
    // first 1.5 s, then has up to 2 s more to revert. A slow machine therefore doesn't fail the
    // test.
    pumpMessagesFor (1500);
    EXPECT_EQ (box.copyTextButton().getButtonText(), "Copied");
    EXPECT_TRUE (pumpMessagesUntil ([&] { return ! box.showsCopied(); }, 2000));
    EXPECT_EQ (box.copyTextButton().getButtonText(), "Copy");

    // The box held text until now, so this also shows that an error withdraws the enabled state
    // that setText gave.
    box.setError ("The list could not be made.");
    EXPECT_EQ (box.textArea().getText(), "The list could not be made.");
    for (auto* button : { &box.firstActionButton(), &box.secondActionButton(), &box.copyTextButton() })
        EXPECT_FALSE (button->isEnabled()) << "an error leaves nothing to act on";
}

TEST (PluginProjectListBox, ChoicesShowOnlyInPairsAndTheActionsYieldToThem)
{
    PluginProjectListBox box;
    box.setSize (700, 300);
    // The last two strings are the choice labels. One of them is blank here, and a single choice
    // is no choice, so both buttons stay hidden.
    box.setOptions ({ "Open as web page", "Save as CSV...", "", "All plugins", "" });
    EXPECT_FALSE (box.firstChoiceButtonForTest().isVisible());
    EXPECT_FALSE (box.secondChoiceButtonForTest().isVisible());

    std::vector<bool> chosen;
    // The flag is true for the second choice, so pressing second and then first records { true,
    // false }.
    box.onChoice = [&] (bool second) { chosen.push_back (second); };
    box.setOptions ({ "Open as web page", "Save as CSV...", "", "All plugins", "Shown plugins" });
    EXPECT_TRUE (box.secondChoiceButtonForTest().isVisible());
    box.secondChoiceButtonForTest().onClick();
    EXPECT_TRUE (box.secondChosen());
    box.firstChoiceButtonForTest().onClick();
    EXPECT_FALSE (box.secondChosen());
    EXPECT_EQ (chosen, (std::vector<bool> { true, false }));

    // At 260 pixels the row is tight: the actions may shrink to a width of 0, but must neither
    // turn negative nor pass the box's right edge.
    box.setSize (260, 300);
    const auto first = box.firstChoiceButtonForTest().getBounds();
    EXPECT_EQ (first.getX(), 0);
    EXPECT_LE (box.copyTextButton().getRight(), 260) << "the actions shrink from the right end";
    for (auto* button : { &box.firstActionButton(), &box.secondActionButton(), &box.copyTextButton() })
        EXPECT_GE (button->getWidth(), 0);
    // The note is anchored to the bottom edge and the text area ends 10 pixels above it.
    EXPECT_EQ (box.noteBounds().getBottom(), 300);
    EXPECT_EQ (box.textArea().getBottom() + 10, box.noteBounds().getY());
}

TEST (PluginProjectListBox, EscapeInTheListCancelsItsDialog)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs a display (run under Xvfb)";
    juce::Component window;
    window.setSize (700, 500);
    window.addToDesktop (0);
    window.setVisible (true);
    // Shared because the dialog options take the box as their extra content while the test goes on
    // using it after show.
    auto box = std::make_shared<PluginProjectListBox>();
    TonvikDialog::Options options;
    options.title = "Projects with Serum";
    options.acceptText = "Close";
    options.dismissable = true;
    options.extra = box;
    std::vector<bool> answers;
    TonvikDialog::show (&window, options, [&] (bool answer) { answers.push_back (answer); });
    box->setText ("Night Drive\n");
    // The answer is awaited through the message loop. Collecting answers in a vector also catches
    // a dialog that replies twice, since exactly one false is expected.
    box->textArea().onEscapeKey();
    EXPECT_TRUE (pumpMessagesUntil ([&] { return ! answers.empty(); }, 2000));
    EXPECT_EQ (answers, std::vector<bool> { false });
}
