#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The small "Look" tile of a sound list row: starts the making of a picture of the plugin's
    window, shows that one is being made (a segment running round its border) and then a
    thumbnail of it. Message thread only. */
class PluginLookTile : public juce::Component,
                       public juce::SettableTooltipClient,
                       private juce::Timer
{
public:
    enum class State
    {
        /** No picture yet; a click makes one. */
        idle = 0,
        /** A picture is being made; a click stops it. */
        making = 1,
        /** A picture exists; a click shows it. */
        ready = 2,
        /** No picture possible; clicks are ignored. */
        unavailable = 3
    };

    PluginLookTile();
    ~PluginLookTile() override;

    std::function<void()> onClick;

    /** Making animates at 30 Hz; unavailable shows the normal cursor, the rest a pointing hand. */
    void setState (State);
    State getState() const noexcept { return state; }

    void setThumbnail (juce::Image);
    const juce::Image& getThumbnail() const noexcept { return thumbnail; }

    bool isAnimating() const noexcept { return isTimerRunning(); }

    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    void timerCallback() override;

    State state = State::idle;
    juce::Image thumbnail;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginLookTile)
};
