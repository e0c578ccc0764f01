/*
 * Paints the wait screen from a single stored time, which setSeconds replaces before it asks for a
 * repaint.
 */
#include "UI/UpdateWaitView.h"

#include "UI/LoadingRoll.h"
#include "UI/Theme/Palette.h"
#include "UI/Theme/TonvikLookAndFeel.h"

UpdateWaitView::UpdateWaitView()
{
    // An opaque component must cover its whole area, which the fill at the start of paint does.
    setOpaque (true);
    setInterceptsMouseClicks (false, false);
    setWantsKeyboardFocus (false);
}

void UpdateWaitView::setSeconds (double newSeconds)
{
    seconds = newSeconds;
    repaint();
}

juce::Rectangle<int> UpdateWaitView::textArea() const
{
    // A view of 400 by 300 gives a text area of 352 by 150 at (24, 134).
    return { 24, 134, juce::jmax (0, getWidth() - 48), juce::jmax (0, getHeight() - 150) };
}

juce::String UpdateWaitView::message()
{
    return TRANS ("Updating your library. This can take a few minutes for large libraries. Please do not quit Tonvik.");
}

void UpdateWaitView::paint (juce::Graphics& g)
{
    g.fillAll (Palette::background);
    LoadingRoll::paint (g, { 0, 24, getWidth(), 96 }, seconds);

    g.setColour (Palette::textSecondary);
    g.setFont (TonvikLookAndFeel::font (15.0f, false));
    g.drawFittedText (message(), textArea(), juce::Justification::centredTop, 3, 1.0f);
}
