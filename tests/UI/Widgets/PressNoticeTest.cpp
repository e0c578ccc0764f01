/*
 * Checks where a press notice points and how its bubble wraps text. The first test feeds mouse
 * events with chosen times into a real window, then compares the notice's place with the mouse
 * position or the pressed button. The second needs no window: it notes a place, shows a sentence
 * and measures the bubble, using the German result as the yardstick for the Japanese one.
 */
#include "Support/MessagePump.h"
#include "UI/UiTestSupport.h"
#include "UI/Theme/TonvikLookAndFeel.h"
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
    // The events below go in through the window's peer, which exists only once the window is on
    // the desktop.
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
        // A negative age puts the press in the future: -70 gives a time 70 ms ahead of now.
        const auto when = juce::Time::currentTimeMillis() - c.pressedAgo;
        const juce::Point<float> at (40.0f, 50.0f);
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, juce::ModifierKeys::leftButtonModifier,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, when);
        // The release lets the next case begin with the button up, so that its press counts as a
        // new one.
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, juce::ModifierKeys(),
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, when + 10);
        PressNotice notice (host);
        notice.notePress (button);
        // The old press is not trusted for position, so the notice falls back to the button's
        // centre, (330, 212).
        EXPECT_EQ (notice.place().getCentre(), c.atMouse ? juce::Point<int> (40, 50) : button.getBounds().getCentre());
    }
}

TEST (PressNotice, ASentenceWithoutBlanksBreaksIntoLinesAsOneWithBlanksDoes)
{
    TonvikLookAndFeel lf;
    juce::LookAndFeel::setDefaultLookAndFeel (&lf);
    // The texts hold UTF-8 bytes, which juce::String must be told, as its plain constructor
    // expects ASCII.
    const auto german = juce::String::fromUTF8 ("Kein Audio-Ausgabeger\xc3\xa4t verf\xc3\xbcgbar. W\xc3\xa4hle eines unter Einstellungen, Audio.");
    const auto japanese = juce::String::fromUTF8 ("\xe4\xbd\xbf\xe7\x94\xa8\xe3\x81\xa7\xe3\x81\x8d\xe3\x82\x8b\xe3\x82\xaa\xe3\x83\xbc"
                                                  "\xe3\x83\x87\xe3\x82\xa3\xe3\x82\xaa\xe5\x87\xba\xe5\x8a\x9b\xe3\x83\x87\xe3\x83\x90"
                                                  "\xe3\x82\xa4\xe3\x82\xb9\xe3\x81\x8c\xe3\x81\x82\xe3\x82\x8a\xe3\x81\xbe\xe3\x81\x9b"
                                                  "\xe3\x82\x93\xe3\x80\x82\xe8\xa8\xad\xe5\xae\x9a\xe3\x81\xae\xe3\x80\x8c\xe3\x82\xaa"
                                                  "\xe3\x83\xbc\xe3\x83\x87\xe3\x82\xa3\xe3\x82\xaa\xe3\x80\x8d\xe3\x81\xa7\xe9\x81\xb8"
                                                  "\xe3\x82\x93\xe3\x81\xa7\xe3\x81\x8f\xe3\x81\xa0\xe3\x81\x95\xe3\x81\x84\xe3\x80\x82");
    const auto line = TonvikLookAndFeel::font (13.0f, false).getHeight();
    // A window 640 wide with Play where the Settings window has it, and one too narrow for the
    // framework's bubble.
    const struct
    {
        const char* what;
        juce::String text;
        int hostWidth;
    } cases[] = { { "German", german, 640 }, { "Japanese", japanese, 640 }, { "Japanese, narrow", japanese, 200 } };
    // Filled by the first row and compared in the second, so German has to stay ahead of Japanese
    // in the table.
    int germanWidth = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        juce::Component host;
        host.setBounds (0, 0, c.hostWidth, 400);
        PressNotice notice (host);
        // At 640 wide this is (376, 300, 240, 28). At 200 the x would be -64, so it is fitted to
        // the host and becomes (0, 300, 200, 28).
        const auto play = juce::Rectangle<int> (c.hostWidth - 264, 300, 240, 28).constrainedWithin (host.getLocalBounds());
        notice.notePlace (play);
        notice.show (c.text);
        const auto bubble = notice.shownBounds();
        // The 44 taken off the height below is 2 * (7 + 15). One line of text cannot exceed 1.5
        // line heights and two lines do.
        ASSERT_FALSE (bubble.isEmpty());
        // The bubble holds its text 7 px in, 15 px from what it points at.
        EXPECT_GT ((float) (bubble.getHeight() - 44), 1.5f * line) << "more than one line";
        EXPECT_LE (bubble.getWidth(), c.hostWidth) << bubble.toString();
        // In the narrow host just the bubble's width is limited; lying fully inside is asked of
        // the wide one.
        if (c.hostWidth == 640)
        {
            EXPECT_TRUE (host.getLocalBounds().contains (bubble)) << bubble.toString();
            if (c.text == german)
                germanWidth = bubble.getWidth();
            else
                EXPECT_LE (bubble.getWidth(), germanWidth + 40) << "lines as long as German ones";
        }
    }
    // The look-and-feel is a local object, so the default must stop pointing to it before it is
    // destroyed.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}
