#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The small lightning button in the corner that sets every lane's instrument back to Auto;
    lit while at least one lane has another choice. */
class ArrangementAutoButton : public juce::Button
{
public:
    ArrangementAutoButton();

    /** Repaints when it changes. */
    void setAnyChanged (bool);
    bool anyChanged() const noexcept { return changed; }

    void paintButton (juce::Graphics&, bool highlighted, bool down) override;

private:
    bool changed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArrangementAutoButton)
};
