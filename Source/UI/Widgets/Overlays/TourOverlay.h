#pragma once

#include "UI/Widgets/TonvikButton.h"

#include <functional>
#include <utility>
#include <vector>

/** The guided tour over the main window: darkens it, cuts a rounded hole around the part the
    current step explains and shows a call-out card with counter, progress, texts and the
    Back, Next and Skip buttons. The steps come from the caller. It takes every click and key
    meant for the window beneath while it runs. Message thread only. */
class TourOverlay : public juce::Component
{
public:
    struct Step
    {
        juce::String title;
        juce::String body;
        /** A remark in a framed box under the body; empty: no box. */
        juce::String note;
        /** Lines with a bold accent label and a text. */
        std::vector<std::pair<juce::String, juce::String>> points;
        /** Shows "Reads projects from" and a chip for every readable DAW format. */
        bool showFormats = false;
        /** Called each time the step becomes the current one. */
        std::function<void()> onShow;
        /** The area to highlight, in the overlay's coordinates; asked at every layout. */
        std::function<juce::Rectangle<int>()> target;
    };

    TourOverlay();
    ~TourOverlay() override;

    /** Called once when the tour ends: true when completed, false when skipped or cancelled. */
    std::function<void (bool)> onFinished;

    /** Replaces the steps; runs (shown, in front, focused, step 0) unless the list is empty. */
    void start (std::vector<Step> steps);
    void goTo (int index);
    void next();
    void finish (bool completed);
    void skip() { finish (false); }

    bool isRunning() const noexcept { return running; }
    int currentStep() const noexcept { return current; }
    int stepCount() const noexcept { return (int) steps.size(); }
    /** Index must be below stepCount(). */
    const Step& stepAt (int index) const { return steps[(size_t) index]; }
    juce::Rectangle<int> cardBounds() const noexcept { return card; }
    juce::Rectangle<int> highlightBounds() const noexcept { return highlight; }
    TonvikButton& backButton() noexcept { return back; }
    TonvikButton& nextButton() noexcept { return nextStep; }
    TonvikButton& skipButton() noexcept { return skipTour; }

    /** The DAW formats shown as chips, in order: badge key and shown name. */
    static std::vector<std::pair<juce::String, juce::String>> formatChips();

    /** Colour of progress segment `segment` while `current` is the current step. */
    static juce::Colour segmentColour (int segment, int current);

    void paint (juce::Graphics&) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress&) override;

private:
    bool anchored() const { return ! highlight.isEmpty(); }
    int inset() const { return anchored() ? 24 : 32; }
    int labelColumnWidth() const;
    int chipRows (int innerWidth) const;
    void layout();
    void paintPointer (juce::Graphics&) const;
    void paintContent (juce::Graphics&) const;

    std::vector<Step> steps;
    int current = 0;
    bool running = false;
    juce::Rectangle<int> card, highlight;
    TonvikButton back, nextStep, skipTour;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TourOverlay)
};
