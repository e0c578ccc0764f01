/*
 * Checks through the controller that the settings window exists once, is refreshed when shown
 * again, shares its volume with the top bar and goes away after closing or when the tour starts.
 * The tooltip window is held to the same rule of one at a time. make() has to come first, as it
 * builds the content under test. The window's callbacks are called directly, and messages are
 * pumped where its deletion waits for a later turn of the loop.
 */
#include "ControllerFixture.h"

#include "App/Settings/SettingsFeature.h"
#include "App/Settings/SettingsWindow.h"

using tonvik::test::ControllerFixture;
using tonvik::test::pumpMessagesUntil;

TEST_F (ControllerFixture, TheSettingsWindowIsOneAndIsRefreshedWhenAskedForAgain)
{
    make();
    content->showSettings();
    auto* window = content->settingsForTest().window();
    ASSERT_NE (window, nullptr);
    EXPECT_TRUE (window->isVisible());
    EXPECT_TRUE (window->body().general.tourButton().isEnabled()) << "no scan runs";

    // Brought to the front again, the window shows what changed meanwhile.
    lib.config.writeText ("ask_before_batch_export", "0");
    // The value goes straight into the store and not through the switch, so the switch can be off
    // below because the second showSettings() read it again.
    ASSERT_EQ (stored ("ask_before_batch_export"), "0");
    content->showSettings();
    EXPECT_EQ (content->settingsForTest().window(), window);
    EXPECT_FALSE (window->body().general.askSwitch().isOn());

    // The window's volume and the top bar's follow each other.
    content->audioSetupForTest().setVolume (0.3f);
    // The audio setup was changed directly, so the window's callback is called by hand to carry
    // 0.3 to the top bar.
    window->onVolumeChanged();
    EXPECT_DOUBLE_EQ (content->volumeSliderForTest().getValue(), 0.3);
    // The synchronous notification runs the slider's listeners before the call returns, so the
    // checks below need no message pump.
    content->volumeSliderForTest().setValue (0.6, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (content->audioSetupForTest().volume(), 0.6f);
    EXPECT_DOUBLE_EQ (window->body().audio.volumeSlider().getValue(), 0.6);

    window->closeButtonPressed();
    EXPECT_EQ (content->settingsForTest().window(), window) << "gone only on the next turn of the message loop";
    EXPECT_TRUE (pumpMessagesUntil ([&] { return content->settingsForTest().window() == nullptr; }));
}

TEST_F (ControllerFixture, StartingTheTourClosesTheSettingsFirst)
{
    make();
    content->showSettings();
    auto* window = content->settingsForTest().window();
    ASSERT_NE (window, nullptr);
    window->onStartTour();
    EXPECT_FALSE (window->isVisible());
    EXPECT_TRUE (content->isTourRunningForTest());
    EXPECT_TRUE (pumpMessagesUntil ([&] { return content->settingsForTest().window() == nullptr; }));
}

TEST_F (ControllerFixture, TooltipsFollowTheirSettingWithOneWindow)
{
    lib.store ("tooltips", "0");
    make();
    EXPECT_EQ (content->settingsForTest().tooltipWindowForTest(), nullptr);
    content->setTooltipsEnabled (true);
    auto* first = content->settingsForTest().tooltipWindowForTest();
    ASSERT_NE (first, nullptr);
    content->setTooltipsEnabled (true);
    EXPECT_EQ (content->settingsForTest().tooltipWindowForTest(), first) << "on twice is one window";
    EXPECT_EQ (first->getParentComponent(), content.get());

    content->showSettings();
    content->settingsForTest().window()->onTooltipsChanged (false);
    EXPECT_EQ (content->settingsForTest().tooltipWindowForTest(), nullptr);
}

TEST_F (ControllerFixture, AnyOtherTooltipTextLeavesTooltipsOn)
{
    // Unlike the "0" of the test above, this text does not turn tooltips off.
    lib.store ("tooltips", "no");
    make();
    EXPECT_NE (content->settingsForTest().tooltipWindowForTest(), nullptr);
}
