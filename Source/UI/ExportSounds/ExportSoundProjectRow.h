#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** One clickable project line of the sound picker: its name, a detail line and, for the
    default preset, an outlined tag. Its owner sets its height. */
class ExportSoundProjectRow : public juce::Component
{
public:
    ExportSoundProjectRow (juce::String name, juce::String details, bool selected, std::function<void()> onClick,
                           juce::String tag = {});

    /** 13 px bold; italic for a tagged row. */
    static juce::Font nameFont (bool tagged);

    const juce::String& nameText() const noexcept { return name; }
    const juce::String& detailText() const noexcept { return details; }
    const juce::String& tagText() const noexcept { return tag; }
    bool isSelected() const noexcept { return selected; }
    /** The tag's box; empty without a tag. */
    juce::Rectangle<int> tagBounds() const;

    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    int tagWidth() const;

    juce::String name, details, tag;
    bool selected;
    std::function<void()> onClick;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ExportSoundProjectRow)
};
