#pragma once

#include "Scan/Walk/ImportProgress.h"
#include "UI/Import/ImportLogList.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

/** The body of the add-projects dialog while folders are read and after: a progress bar, a
    status line (spinner, what is searched or read, the stage, the time left), five counter
    cards, the filter chips and the reading log. It shows one ImportStatusView at a time; the
    list-only form shows only the chips and the log. Message thread only. */
class ImportPanel : public juce::Component,
                    public juce::Timer
{
public:
    using Clock = std::function<juce::uint32()>;

    enum class Filter { All = 0, WithErrors = 1, WithoutErrors = 2 };

    /** `clock` gives milliseconds and is the panel's only time source; it may wrap around. */
    explicit ImportPanel (Clock clock);

    /** Called with a log row's file when its reveal button is clicked; unset does nothing. */
    std::function<void (const juce::File&)> onReveal;

    /** Takes a new status: restarts the per-file seconds when the current file changed, lays
        out, re-shows the log (following its end when it grew, unless a filter other than All
        is in force) and takes the time-left baseline when one is pending. */
    void setStatus (ImportStatusView);
    /** The status last taken, without its files: those are shared with the log, see files(). */
    const ImportStatusView& getStatus() const noexcept { return status; }
    /** The files of the status last taken. */
    const std::vector<ImportFileView>& files() const noexcept { return *statusFiles; }

    void setListOnly (bool);
    bool isListOnly() const noexcept { return listOnly; }

    /** No time left is shown until the next status that is counted. */
    void startNewFolderTiming();

    /** Stores the filter and shows the log from its top. */
    void setFilter (Filter);
    Filter getFilter() const noexcept { return filter; }

    /** The visible rows as text: a header row its name, others "name - detail"; "\n"-joined. */
    juce::String logTextForClipboard() const;

    static constexpr int minimumContentHeight() { return 122; }
    static constexpr int minimumListOnlyHeight() { return 32; }

    /** Room for the status files, at most 220 px of rows, plus the panel's own parts. */
    int preferredHeight() const;

    /** Files of the status that are not headers and failed. */
    int failedCount() const noexcept { return failed; }

    /** The chips show: some file failed and the panel is 32 px above its minimum height. */
    bool showsFilterBar() const;

    /** The filter in force: the chosen one while the chips show, else All. */
    Filter effectiveFilter() const;

    /** The positions in files() of the rows the log shows under the effective filter. */
    std::vector<std::int32_t> visiblePositions() const;

    juce::String chipText (int chip) const;
    juce::Rectangle<int> chipBounds (int chip) const;

    juce::String searchCountText() const;
    juce::String currentProjectText() const;
    juce::String stageText() const;
    juce::String etaText() const;

    /** The path shortened in its middle ("head…tail") until it fits the width. */
    static juce::String shortenedPath (const juce::String& path, const juce::Font&, int width);

    /** Width of the filled part of the progress bar. */
    int filledWidth() const;

    ImportLogList& getLog() noexcept { return log; }
    juce::Rectangle<int> getProgressArea() const noexcept { return progressArea; }
    juce::Rectangle<int> getStatusArea() const noexcept { return statusArea; }
    juce::Rectangle<int> getCountersArea() const noexcept { return countersArea; }
    juce::Rectangle<int> getChipsArea() const noexcept { return chipsArea; }

    void mouseUp (const juce::MouseEvent&) override;
    void visibilityChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback() override;

private:
    int minimumHeight() const;
    void decideTimer();
    void layoutChildren();
    void showRows (ImportLogList::Follow);
    void paintChips (juce::Graphics&) const;
    void paintProgressBar (juce::Graphics&) const;
    void paintStatusLine (juce::Graphics&) const;
    void paintCounters (juce::Graphics&) const;

    ImportStatusView status;
    ImportLogList::Files statusFiles = std::make_shared<const std::vector<ImportFileView>>();
    ImportLogList log;
    Clock clock;
    juce::String lastFile;
    juce::uint32 fileStartMs = 0;
    float tick = 0.0f;
    bool listOnly = false;
    Filter filter = Filter::All;
    bool timingPending = false, timingStarted = false;
    juce::uint32 timingStartMs = 0;
    double timingStartFraction = 0.0;
    juce::Rectangle<int> progressArea, statusArea, countersArea, chipsArea;
    // Files of the status that are not headers: all, failed, read or skipped.
    int all = 0, failed = 0, good = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ImportPanel)
};
