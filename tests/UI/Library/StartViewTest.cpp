/*
 * Checks where StartView puts its card, status texts and button, how it paints them and what its
 * button does. Each test makes its own view and sizes it first, because the positions compared
 * follow from that size. The parts form one block, from the card over the two status texts down to
 * the button, so a change of height in one part moves those below it. Text and pixels are read
 * from a painted view, and clicks take effect only once the message loop has run.
 */
#include "UI/Library/StartView.h"
#include "UI/Theme/Palette.h"
#include "UI/PaintedText.h"
#include "UI/UiTestSupport.h"

#include <gtest/gtest.h>

using namespace tonvik::test;

TEST (StartView, CardAndButtonFollowTheSize)
{
    // The width left for the card is the view's less 48 px: 400 - 48 = 352, while 40 - 48 would be
    // negative and has to end at 0.
    const struct { int w, h, cardWidth; } cases[] = {
        { 1280, 800, 560 }, // capped
        { 400, 600, 352 },  // 24 px either side
        { 40, 600, 0 },     // narrower than the margins
    };
    for (const auto& c : cases)
    {
        StartView view;
        view.setSize (c.w, c.h);
        const auto card = view.cardBounds();
        EXPECT_EQ (card.getWidth(), c.cardWidth) << c.w;
        // Both halves are rounded down separately: 200 - 176 = 24 at 400 px, and 20 for the empty
        // card at 40 px.
        EXPECT_EQ (card.getX(), c.w / 2 - c.cardWidth / 2) << c.w;
        EXPECT_GE (card.getY(), 24) << c.w;
        const auto button = view.chooseButton().getBounds();
        EXPECT_EQ (button.getX(), c.w / 2 - button.getWidth() / 2) << c.w << ": centred";
        EXPECT_EQ (button.getWidth(), view.chooseButton().preferredWidth()) << c.w;
        EXPECT_EQ (button.getHeight(), 32) << c.w;
        EXPECT_EQ (view.statusBounds().getHeight(), 0) << c.w;
        EXPECT_EQ (view.detailBounds().getHeight(), 0) << c.w;
        // Without texts, the 16 px above the status and the 16 px below the detail meet, which
        // makes 32.
        EXPECT_EQ (button.getY(), card.getBottom() + 32) << c.w << ": without status texts";
    }

    // The whole block is centred in a tall view and never rises above 24 px in a low one.
    StartView view;
    view.setSize (800, 2000);
    const auto card = view.cardBounds();
    // The block is measured from the card's top to the button's bottom, so the button counts
    // towards the centring as well.
    const int blockHeight = view.chooseButton().getBottom() - card.getY();
    EXPECT_NEAR (card.getY() + blockHeight / 2, 1000, 20);
    view.setSize (800, 60);
    EXPECT_EQ (view.cardBounds().getY(), 24);
}

TEST (StartView, StatusTextsTakeRoomBelowTheCard)
{
    StartView view;
    view.setSize (800, 600);
    view.setStatus ("The library cannot be opened.", "disk I/O error");
    const auto card = view.cardBounds();
    EXPECT_EQ (view.statusBounds().getY(), card.getBottom() + 16);
    EXPECT_GT (view.statusBounds().getHeight(), 0);
    EXPECT_EQ (view.detailBounds().getY(), view.statusBounds().getBottom());
    EXPECT_GT (view.detailBounds().getHeight(), 0);
    EXPECT_EQ (view.chooseButton().getY(), view.detailBounds().getBottom() + 16);

    const auto painted = paintedText (view);
    EXPECT_EQ (painted.colourOf ("The library cannot be opened."), Palette::text);
    EXPECT_EQ (painted.colourOf ("disk I/O error"), Palette::textMuted);
    EXPECT_EQ (painted.colourOf ("Tonvik reads DAW projects"), Palette::text);
    EXPECT_EQ (painted.colourOf ("Only the project description is read."), Palette::textFaint);
    EXPECT_TRUE (painted.has ("into a searchable database."));
    EXPECT_TRUE (painted.has ("Embedded audio stays in the file."));
    EXPECT_TRUE (painted.has ("Choose folder"));
}

TEST (StartView, ThePaintedCard)
{
    StartView view;
    view.setSize (800, 600);
    const auto picture = render (view);
    const auto card = view.cardBounds();
    EXPECT_EQ (picture.getPixelAt (5, 5), Palette::background);
    EXPECT_EQ (picture.getPixelAt (card.getX() + 10, card.getBottom() - 5), Palette::raised);
    // The border pixel may be blended with its surroundings, hence a tolerance instead of an exact
    // colour.
    EXPECT_TRUE (near (picture.getPixelAt (card.getCentreX(), card.getY()), Palette::outline, 8)) << "1 px outline";
    EXPECT_EQ (picture.getPixelAt (card.getCentreX(), card.getBottom() + 8), Palette::background);
}

TEST (StartView, TheButtonChoosesOrCancels)
{
    StartView view;
    view.setSize (800, 600);
    juce::StringArray log;
    view.onChooseFolder = [&] { log.add ("choose"); };
    view.onCancel = [&] { log.add ("cancel"); };

    auto& button = view.chooseButton();
    EXPECT_EQ (button.getButtonText(), "Choose folder");
    EXPECT_EQ (button.getTier(), TonvikButton::Tier::Primary);
    button.triggerClick();
    // triggerClick only posts a message, so the callback runs once the loop has had its 20 ms.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

    view.setBusy (true);
    EXPECT_EQ (button.getButtonText(), "Cancel");
    EXPECT_EQ (button.getTier(), TonvikButton::Tier::Secondary);
    EXPECT_EQ (button.getWidth(), button.preferredWidth()) << "laid out for the new caption";
    button.triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

    view.setBusy (false);
    EXPECT_EQ (button.getButtonText(), "Choose folder");
    view.onChooseFolder = nullptr;
    button.triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    // The third click came after onChooseFolder was cleared: it must neither crash nor add an
    // entry.
    EXPECT_EQ (log, juce::StringArray ({ "choose", "cancel" }));
}
