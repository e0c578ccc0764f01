#pragma once

#include "MusicDna/DnaChartTick.h"
#include "MusicDna/DnaViewModel.h"
#include "UI/Widgets/TonvikButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

/** How one card's figure developed over the years: trend word and sentence, the spread strip
    of the tempo card, a dot per dated song with a level line per period, a legend, the "Why?"
    table and a note with a button about songs without a reliable year. */
class MusicDnaHistoryView : public juce::Component
{
public:
    /** The value axis of the chart: from `low` to `high` in steps of `step`. */
    using Axis = charttick::Axis;

    MusicDnaHistoryView();
    ~MusicDnaHistoryView() override;

    std::function<void()> onSetYears;

    void show (MusicDnaHistory history);
    const MusicDnaHistory& shown() const noexcept { return history; }

    int whyHeight() const;
    int heightForWidth (int width) const;

    static Axis axisFor (double lo, double hi);

    /** Axis of the shown history (share histories always 0 to 100). */
    Axis valueAxis() const;

    /** The year labels under the chart. */
    std::vector<int> yearLabels() const;

    /** The horizontal offset of dot i as a share of one year's width. */
    static double jitter (int index);

    TonvikButton& setYearsButtonForTest() noexcept { return setYearsButton; }
    juce::Rectangle<int> chartBounds() const noexcept { return chartArea; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void paintSpread (juce::Graphics&, juce::Rectangle<int> area) const;
    void paintChart (juce::Graphics&, juce::Rectangle<int> area) const;
    void paintLegend (juce::Graphics&, juce::Rectangle<int> area) const;
    void paintWhy (juce::Graphics&, juce::Rectangle<int> area) const;

private:
    bool yearRange (int& minYear, int& maxYear) const;

    MusicDnaHistory history;
    TonvikButton setYearsButton;
    juce::Rectangle<int> titleArea, sentenceArea, spreadArea, chartArea, legendArea, whyArea, sideArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MusicDnaHistoryView)
};
