#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The arrangement's play button in the corner above the track column: a play triangle and
    "Play", an orange stop square and "Stop" while playing, greyed and disabled while the play
    programme is being prepared. A narrow button shows only its glyph. */
class ArrangementPlayButton : public juce::Button
{
public:
    enum class State { Stopped = 0, Preparing = 1, Playing = 2 };

    ArrangementPlayButton();

    /** Enables the button unless Preparing, updates the tooltip, repaints. */
    void setState (State);
    State state() const noexcept { return current; }

    /** A line shown under the tooltip's first line; empty for none. */
    void setNote (const juce::String&);
    const juce::String& note() const noexcept { return noteText; }

    /** "Stop arrangement", "Preparing the arrangement" or "Play arrangement", then the note. */
    void updateTooltip();

    /** Whether the label fits beside the glyph at the current width. */
    bool showsLabel() const;

    void paintButton (juce::Graphics&, bool highlighted, bool down) override;

private:
    juce::String label() const;

    State current = State::Stopped;
    juce::String noteText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArrangementPlayButton)
};
