#pragma once

#include "MusicDna/DnaViewModel.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The bar chart under the cards: stacked columns with horizontal bars, or a table of device
    rows with one small bar per period. No interaction. */
class MusicDnaBarsView : public juce::Component
{
public:
    MusicDnaBarsView() = default;
    ~MusicDnaBarsView() override = default;

    /** Does not resize: the owner asks heightForWidth and lays out. */
    void show (MusicDnaBars bars);
    const MusicDnaBars& shown() const noexcept { return bars; }

    int heightForWidth (int width) const;

    /** A DAW row takes its badge colour (grey for an unknown key), others the accent or grey. */
    static juce::Colour barColour (const MusicDnaBars::Row& row);
    static juce::Colour sectionColour (const juce::String& sectionTitle);

    /** The width of each of n columns in a band of that width. */
    static int columnWidth (int width, int columns);

    void paint (juce::Graphics&) override;
    void paintColumns (juce::Graphics&, juce::Rectangle<int> area) const;
    void paintRows (juce::Graphics&, juce::Rectangle<int> area) const;

private:
    MusicDnaBars bars;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MusicDnaBarsView)
};
