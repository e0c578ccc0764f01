#include "UI/UpdateWaitView.h"

#include "UI/LoadingRoll.h"

UpdateWaitView::UpdateWaitView()
{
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
    return { 24, 134, juce::jmax (0, getWidth() - 48), juce::jmax (0, getHeight() - 150) };
}

juce::String UpdateWaitView::message()
{
    return TRANS ("Updating your library. This can take a few minutes for large libraries. Please do not quit Tonvik.");
}

void UpdateWaitView::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff17191c));
    LoadingRoll::paint (g, { 0, 24, getWidth(), 96 }, seconds);

    g.setColour (juce::Colour (0xffb4b9c0));
    g.setFont (juce::Font (15.0f, juce::Font::plain));
    g.drawFittedText (message(), textArea(), juce::Justification::centredTop, 3, 1.0f);
}
