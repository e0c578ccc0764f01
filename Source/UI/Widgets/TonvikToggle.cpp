/*
 * Keeps the switch's state apart from the place where its knob is drawn. The state changes at
 * once, while a 60 Hz timer carries position from its current value to the target, and painting
 * takes knob place and track colour from position alone.
 */
#include "UI/Widgets/TonvikToggle.h"

#include "UI/Theme/Palette.h"

TonvikToggle::TonvikToggle()
    : juce::Button ({})
{
    setWantsKeyboardFocus (true);
    setMouseClickGrabsKeyboardFocus (false);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    setPaintingIsUnclipped (true);
}

TonvikToggle::~TonvikToggle() = default;

void TonvikToggle::setOn (bool shouldBeOn, bool animate)
{
    on = shouldBeOn;
    if (animate)
    {
        startSlide();
        return;
    }
    // A slide still running would overwrite the jump at its next tick.
    stopTimer();
    position = from = target = on ? 1.0f : 0.0f;
    repaint();
}

void TonvikToggle::clicked()
{
    // Flipped before onChange runs, so isOn already gives the new state there.
    on = ! on;
    startSlide();
    if (onChange)
        onChange (on);
}

void TonvikToggle::startSlide()
{
    // A new slide starts where the knob is, so a click mid-slide reverses smoothly.
    from = position;
    target = on ? 1.0f : 0.0f;
    slideStart = juce::Time::getMillisecondCounter();
    startTimerHz (60);
}

void TonvikToggle::timerCallback()
{
    // Unsigned subtraction stays right when the millisecond counter wraps, and the clamp makes the
    // last step land exactly on target.
    const float t = juce::jmin (1.0f, (float) (juce::Time::getMillisecondCounter() - slideStart) / (float) slideMs);
    // Fast at first, then slowing: after 90 of 180 ms, t is 0.5 and eased is 0.875.
    const float eased = 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);
    position = from + (target - from) * eased;
    repaint();
    if (t >= 1.0f)
        stopTimer();
}

void TonvikToggle::paintButton (juce::Graphics& g, bool, bool)
{
    const float alpha = isEnabled() ? 1.0f : Palette::disabledAlpha;
    const auto centre = getLocalBounds().toFloat().getCentre();
    const juce::Rectangle<float> track (centre.x - 17.0f, centre.y - 10.0f, 34.0f, 20.0f);

    g.setColour (Palette::outline.interpolatedWith (Palette::accent, position).withMultipliedAlpha (alpha));
    g.fillRoundedRectangle (track, 10.0f);
    g.setColour (Palette::text.withMultipliedAlpha (alpha));
    // The knob's left offset runs from 2 to 14, leaving 2 px at either end of the track.
    g.fillEllipse (track.getX() + 2.0f + position * 12.0f, track.getY() + 1.0f, 18.0f, 18.0f);

    if (hasKeyboardFocus (true))
    {
        g.setColour (Palette::accent);
        g.drawRoundedRectangle (track.getX() - 2.0f, track.getY() - 2.0f, 38.0f, 24.0f, 12.0f, 1.5f);
    }
}
