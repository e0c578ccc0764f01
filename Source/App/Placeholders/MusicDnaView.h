/*
 * Keeps the last value handed to each setter in public fields, where it can be read back, and
 * draws nothing of its own. The callbacks are only declared: the owner assigns them, and no code
 * in the class calls them. Loading is ended by either outcome, data or an error.
 */
#pragma once

#include "MusicDna/DnaSummaryView.h"
#include "MusicDna/DnaViewModel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <optional>

/** Stands in for the Music DNA tab until it is built: the setters and callbacks the controller
    uses, recording what it is given. */
class MusicDnaView : public juce::Component
{
public:
    MusicDnaView() = default;

    void setFilterWidth (int width) { filterWidth = width; }

    void setLoading (bool on) { loading = on; }

    void setData (MusicDnaViewData viewData)
    {
        data = std::move (viewData);
        error.clear();
        loading = false;
        /* Counts deliveries, so a second call with equal data can still be told from no call. */
        ++dataSet;
    }

    /* Leaves `data` as it was, so an error can stand beside the data of an earlier load; setData()
       clears the error in turn. */
    void setError (const juce::String& text)
    {
        error = text;
        loading = false;
    }

    void setDescribeNote (const juce::String& note) { describeNote = note; }

    void setSummary (const MusicDnaSummaryView& view)
    {
        summary = view;
        ++summariesSet;
    }

    std::function<void (const juce::String& dawKey)> onDawToggled;
    std::function<void()> onAllDaws;
    std::function<void (const juce::StringArray& folders)> onFoldersChosen;
    std::function<void (std::optional<std::int32_t> fromYear, std::optional<std::int32_t> toYear)> onYearsChosen;
    std::function<void (bool favoritesOnly)> onFavoritesChanged;
    std::function<void()> onClearFilter;
    std::function<void()> onShowUndated;
    std::function<void (int width)> onFilterWidthChanged;
    std::function<void()> onExportReport;
    std::function<void()> onDescribe;

    int filterWidth = 250;
    bool loading = false;
    /* Empty until the first setData(), which tells "nothing delivered yet" from data without
       content. */
    std::optional<MusicDnaViewData> data;
    int dataSet = 0;
    juce::String error;
    juce::String describeNote;
    MusicDnaSummaryView summary;
    int summariesSet = 0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MusicDnaView)
};
