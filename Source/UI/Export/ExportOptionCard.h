#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** A clickable card with a radio mark, a title and a two-line explanation. The window that
    holds a pair selects one and deselects the other; the card never changes itself. */
class ExportOptionCard : public juce::Component
{
public:
    ExportOptionCard();

    std::function<void()> onClick;

    void setText (const juce::String& title, const juce::String& detail);
    void setSelected (bool);
    bool isSelected() const noexcept { return selected; }
    const juce::String& getTitle() const noexcept { return title; }
    const juce::String& getDetail() const noexcept { return detail; }

    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    juce::String title, detail;
    bool selected = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ExportOptionCard)
};

/** The circled number in front of a step heading; highlighted in warning yellow for a step
    that needs the user's attention. */
class StepNumber : public juce::Component
{
public:
    explicit StepNumber (int number = 1);

    void setNumber (int);
    void setHighlighted (bool);
    int getNumber() const noexcept { return number; }
    bool isHighlighted() const noexcept { return highlighted; }

    void paint (juce::Graphics&) override;

private:
    int number;
    bool highlighted = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepNumber)
};

/** The outlined "BETA" label beside the export window's title. */
class ExportBetaBadge : public juce::Component,
                        public juce::SettableTooltipClient
{
public:
    ExportBetaBadge();

    void paint (juce::Graphics&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ExportBetaBadge)
};
