#pragma once

#include "UI/Widgets/TonvikButton.h"

/** The top bar's settings button: the gear picture tinted in the text colours, no face. */
class GearButton : public TonvikButton
{
public:
    GearButton();

    void setImage (const juce::Image&);

    /** Square: the standard button height. */
    static int fixedWidth() { return TonvikButton::height (false); }

    void paintButton (juce::Graphics&, bool highlighted, bool down) override;

private:
    juce::Image image;
};
