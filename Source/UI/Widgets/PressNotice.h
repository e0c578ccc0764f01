#pragma once

#include <juce_gui_extra/juce_gui_extra.h>

/** A short message in a bubble where the user last pressed, for a press whose answer comes
    later (a player that cannot open its output). notePress() remembers the place when the
    press arrives; show() points the bubble at it. The bubble goes at the next click or after
    a few seconds. Message thread only. */
class PressNotice final
{
public:
    /** The bubble lives inside `host`, which must outlive this object. */
    explicit PressNotice (juce::Component& host);
    ~PressNotice();

    /** Remembers where the press is: the mouse when it went down inside the host in the last
        moments, else the bounds of `pressed`. */
    void notePress (juce::Component& pressed);

    /** Remembers a place in the host's coordinates, for a press that has none of its own (a key). */
    void notePlace (juce::Rectangle<int> inHost) noexcept { pressPlace = inHost; }

    /** Shows `text` at the remembered place (the host's middle when none was noted). */
    void show (const juce::String& text);

    /** The text while the bubble shows, else empty. */
    juce::String shownText() const;

    /** The bubble's area in the host's coordinates while it shows, else empty. Its text breaks
        into lines as wide as the framework's bubble, or as the host leaves room for, in every
        language. */
    juce::Rectangle<int> shownBounds() const;

    /** Where the bubble points, in the host's coordinates. */
    juce::Rectangle<int> place() const noexcept { return pressPlace; }

private:
    juce::Component& host;
    std::unique_ptr<juce::BubbleMessageComponent> bubble;
    juce::Rectangle<int> pressPlace;
    juce::String text;

    JUCE_DECLARE_NON_COPYABLE (PressNotice)
};
