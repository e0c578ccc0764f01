#include "Support/MessagePump.h"
#include "UI/UiTestSupport.h"
#include "UI/Widgets/PressNotice.h"

#include <gtest/gtest.h>

using namespace tonvik::test;

TEST (PressNotice, PointsAtAFreshPressOfTheMouseEvenWhenItsTimeSeemsALittleAheadAndElseAtWhatWasPressed)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs a display";
    juce::Component host, button;
    host.setBounds (0, 0, 400, 300);
    host.addAndMakeVisible (button);
    button.setBounds (300, 200, 60, 24);
    host.addToDesktop (0);
    host.setVisible (true);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return host.isShowing() && host.getPeer() != nullptr; }, 5000));
    auto* peer = host.getPeer();

    // A press's time is the window system's, matched to this clock once: a fresh press can be
    // some milliseconds "later" than now.
    const struct
    {
        const char* name;
        juce::int64 pressedAgo;
        bool atMouse;
    } cases[] = { { "just now", 50, true }, { "ahead of the clock", -70, true }, { "long ago", 5000, false } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto when = juce::Time::currentTimeMillis() - c.pressedAgo;
        const juce::Point<float> at (40.0f, 50.0f);
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, juce::ModifierKeys::leftButtonModifier,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, when);
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, juce::ModifierKeys(),
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, when + 10);
        PressNotice notice (host);
        notice.notePress (button);
        EXPECT_EQ (notice.place().getCentre(), c.atMouse ? juce::Point<int> (40, 50) : button.getBounds().getCentre());
    }
}
