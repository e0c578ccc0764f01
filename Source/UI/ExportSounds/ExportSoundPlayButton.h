#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The round Play/Stop button of a sound list track row. */
class ExportSoundPlayButton : public juce::Button
{
public:
    ExportSoundPlayButton();

    /** A line added to the Play tooltip; empty for none. */
    juce::String extraTooltip;
    /** Shows Stop. */
    bool playing = false;

    /** "Stop" while playing, else what Play does (and the extra line). */
    void refreshTooltip();
    bool wasHighlighted() const noexcept { return highlighted; }

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    bool highlighted = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ExportSoundPlayButton)
};
