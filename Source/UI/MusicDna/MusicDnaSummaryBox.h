#pragma once

#include "MusicDna/Summary/DnaSummaryView.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

/** The written description at the top of the Music DNA page: nothing, a spinner while one is
    being written, the stored description with "Read more" / "Show less", or a message. */
class MusicDnaSummaryBox : public juce::Component,
                           private juce::Timer
{
public:
    struct Block
    {
        juce::String text;
        juce::Font font;
        juce::Colour colour;
        int spaceAfter = 0;
    };

    MusicDnaSummaryBox() = default;
    ~MusicDnaSummaryBox() override = default;

    std::function<void()> onHeightChanged;

    /** A new headline starts collapsed. */
    void show (MusicDnaSummaryView view);

    /** The page was shown or hidden: the spinner runs only while writing and on screen. */
    void showingChanged();

    std::vector<Block> blocks (bool expanded) const;
    static int textHeight (const Block&, int width, juce::GlyphArrangement* glyphs);
    int heightForWidth (int width) const;

    int shownState() const noexcept { return state; }
    const MusicDnaSummaryView& shown() const noexcept { return last; }
    bool isExpanded() const noexcept { return expanded; }
    juce::Rectangle<int> linkBounds() const noexcept { return linkArea; }
    bool spinnerRunning() const { return isTimerRunning(); }

    void mouseMove (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    void timerCallback() override;
    void updateTimer();

    MusicDnaSummaryView last;
    int state = MusicDnaSummaryView::nothing;
    juce::String headline;
    juce::StringArray paragraphs, why;
    juce::String byline, message;
    bool expanded = false;
    juce::Rectangle<int> linkArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MusicDnaSummaryBox)
};
