#pragma once

#include "ViewModel/SamplesTabRows.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <memory>
#include <vector>

/** The Samples tab of the project page: one row per sample of the project, by name. Keeps
    the selected row and answers which sample it is. Message thread only. */
class SamplesView : public juce::Component
{
public:
    static constexpr int rowHeight = 32;

    SamplesView();
    ~SamplesView() override;

    /** Replaces the rows. */
    void setRows (const std::vector<SampleRowView>& rows);
    const std::vector<SampleRowView>& rows() const noexcept { return shownRows; }
    int rowCount() const noexcept { return (int) shownRows.size(); }

    /** The file names of the missing samples, in row order. */
    std::vector<juce::String> missingFileNames() const;
    /** Scrolls the first missing sample's row into view. */
    void scrollToFirstMissing();
    /** The selected row's sample, 0 when none is selected or it is missing. */
    std::int64_t selectedSampleId() const;
    /** Arrow move by rows: row 0 without a selection; false past either end. */
    bool moveSelection (int dy);

    juce::ListBox& listBox() noexcept { return list; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    class Model;

    std::unique_ptr<Model> model;
    juce::ListBox list;
    std::vector<SampleRowView> shownRows;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SamplesView)
};
