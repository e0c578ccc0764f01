#pragma once

#include "UI/Widgets/TonvikButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

/** The call-out content that reports a library update (older projects read again after a
    program update, or a folder retry). It shows the texts its owner composes and reports its
    four buttons; it decides nothing about the update itself. Message thread only. */
class LibraryUpdateBox : public juce::Component
{
public:
    enum class State
    {
        Running = 0,
        PauseAsked = 1,
        Paused = 2,
        Done = 3,
        Failed = 4
    };

    /** What the box says; empty texts take no room. */
    struct Content
    {
        juce::String title, status, warning, note;
        std::vector<juce::String> lines;
        /** Done share, 0 to 1; values outside are clamped when drawn. */
        double progress = 0.0;
        bool showProgress = false;
    };

    /** Fixed width of the box; its height follows the content. */
    static constexpr int width = 340;

    LibraryUpdateBox();

    std::function<void()> onPause, onContinue, onDetails, onOk;

    /** Replaces state and content, shows the buttons the state allows and sizes the box. */
    void show (State, const Content&);

    /** The height the current content needs at the fixed width; changes nothing. */
    int preferredHeight() const;

    State state() const noexcept { return current; }
    const Content& content() const noexcept { return shown; }

    TonvikButton& pauseButton() noexcept { return pause; }
    TonvikButton& continueButton() noexcept { return resume; }
    TonvikButton& detailsButton() noexcept { return details; }
    TonvikButton& okButton() noexcept { return ok; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    /** Walks the text blocks from the top, drawing them when given a context; the bottom y. */
    int layoutContent (juce::Graphics*) const;

    State current = State::Running;
    Content shown;
    TonvikButton pause { TRANS ("Pause"), TonvikButton::Tier::Secondary };
    TonvikButton resume { TRANS ("Continue now"), TonvikButton::Tier::Secondary };
    TonvikButton details { TRANS ("Details"), TonvikButton::Tier::Quiet };
    TonvikButton ok { TRANS ("OK"), TonvikButton::Tier::Primary };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LibraryUpdateBox)
};
