#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The window that shows a finished picture of a plugin's window at its natural size, with a
    note on when it was made. Hidden, not destroyed, by its close button and by Escape; it
    reports where it was left 500 ms after a move and when it is hidden. Message thread only. */
class PluginLookWindow : public juce::DocumentWindow,
                         private juce::Timer
{
public:
    /** The picture with its note below, and a menu to copy or save it. */
    class Content : public juce::Component
    {
    public:
        Content();

        juce::Image picture;
        juce::String note;
        /** Shown in yellow at the bottom of the text band when not empty. */
        juce::String problem;
        std::function<void()> onCopy;
        std::function<void()> onSaveAs;
        /** The display scale the picture was made at (at least 1 once shown). */
        float scale = 1.0f;
        /** Height of the text band. */
        int noteHeight = 44;
        std::function<void()> onClose;

        /** "Copy" (1) and "Save as..." (2). */
        juce::PopupMenu menu() const;

        void mouseDown (const juce::MouseEvent&) override;
        void paint (juce::Graphics&) override;
        bool keyPressed (const juce::KeyPress&) override;
    };

    PluginLookWindow();
    ~PluginLookWindow() override;

    std::function<void (juce::Point<int> topLeft)> onPositionChanged;
    std::function<void()> onCopy;
    std::function<void()> onSaveAs;

    /** Where to open; the owner sets both before show. */
    juce::Point<int> savedPosition;
    bool hasSavedPosition = false;
    /** The screen area given to the last show. */
    juce::Rectangle<int> nearArea;
    Content content;

    /** The largest picture to make for a screen area: half its width (at most 900) by 55 %
        of its height (at most 600). */
    static juce::Rectangle<int> largestPicture (juce::Rectangle<int> area);

    /** The scale of the display holding the area; 1 when none does. */
    static float screenScale (juce::Rectangle<int> area);

    /** Shows a picture made at `scale` (below 1 counts as 1) with the date it was made; a
        visible window stays where it is, a hidden one opens at its saved place near `area`. */
    void show (const juce::Image& picture, float scale, const juce::String& name, juce::Time madeAt, juce::Rectangle<int> area);

    void setProblem (const juce::String&);

    /** Sizes the content (and the window) to the picture and the wrapped note. */
    void fitToContent();

    void visibilityChanged() override;
    void moved() override;
    void closeButtonPressed() override;

    static constexpr int positionReportMs = 500;

private:
    void timerCallback() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginLookWindow)
};
