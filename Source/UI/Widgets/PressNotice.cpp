#include "UI/Widgets/PressNotice.h"

#include "UI/Theme/Palette.h"
#include "UI/Theme/TextWrap.h"
#include "UI/Theme/TonvikLookAndFeel.h"

namespace
{
constexpr int shownMilliseconds = 6000;
// The framework lays a bubble's text out this wide and breaks it only at blanks, so a sentence
// without any (Japanese) ran on in one line, off the window.
constexpr float textWidth = 256.0f;
// What the bubble adds around its text on either side: padding, distance and outline.
constexpr float bubbleFrame = 25.0f;
// A press older than this was not the one being answered.
constexpr juce::int64 mousePressAge = 1500;
} // namespace

PressNotice::PressNotice (juce::Component& owner) : host (owner) {}

PressNotice::~PressNotice()
{
    if (bubble != nullptr)
        host.removeChildComponent (bubble.get());
}

void PressNotice::notePress (juce::Component& pressed)
{
    const auto mouse = juce::Desktop::getInstance().getMainMouseSource();
    const auto age = juce::Time::getCurrentTime().toMilliseconds() - mouse.getLastMouseDownTime().toMilliseconds();
    const auto at = host.getLocalPoint (nullptr, mouse.getLastMouseDownPosition()).roundToInt();
    // A press's time comes from the window system's clock, matched to ours at its first event,
    // so a fresh press can seem to lie a little after now.
    if (host.isShowing() && std::abs (age) < mousePressAge && host.getLocalBounds().contains (at))
        pressPlace = juce::Rectangle<int> (at.x - 4, at.y - 4, 8, 8);
    else
        pressPlace = host.getLocalArea (&pressed, pressed.getLocalBounds());
}

void PressNotice::show (const juce::String& message)
{
    text = message;
    if (bubble == nullptr)
    {
        bubble = std::make_unique<juce::BubbleMessageComponent>();
        bubble->setColour (juce::BubbleComponent::backgroundColourId, Palette::raised);
        bubble->setColour (juce::BubbleComponent::outlineColourId, Palette::outlineStrong);
        host.addChildComponent (bubble.get());
    }
    juce::AttributedString shown;
    shown.append (message, TonvikLookAndFeel::font (13.0f, false), Palette::text);
    shown.setJustification (juce::Justification::centredLeft);
    shown = TextWrap::withBalancedLineBreaks (shown, juce::jmax (1.0f, juce::jmin (textWidth, (float) host.getWidth() - 2.0f * bubbleFrame)));
    const auto place = pressPlace.isEmpty() ? host.getLocalBounds().withSizeKeepingCentre (8, 8) : pressPlace;
    bubble->showAt (place, shown, shownMilliseconds, true, false);
    bubble->toFront (false);
}

juce::Rectangle<int> PressNotice::shownBounds() const
{
    return bubble != nullptr && bubble->isVisible() ? bubble->getBounds() : juce::Rectangle<int>();
}

juce::String PressNotice::shownText() const
{
    return bubble != nullptr && bubble->isVisible() ? text : juce::String();
}
