#pragma once

#include "UI/Export/ExportStations.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <vector>

/** The projects of a running batch export: a fixed header, one row per project and a taller
    highlighted row for the project being exported with a strip of its stations. Message
    thread only. */
class ExportProjectList : public juce::Component
{
public:
    struct Row
    {
        enum State { waiting = 0, exporting = 1, complete = 2, withGaps = 3, failed = 4, notReached = 5 };

        int state = waiting;
        juce::String name;
        juce::String result;
        juce::String time;
        ExportStationState stations;
    };

    ExportProjectList();
    ~ExportProjectList() override;

    std::function<void()> onAnimationStep;

    void setRows (std::vector<Row>);
    const std::vector<Row>& getRows() const noexcept { return rows; }
    /** The first exporting row, or -1. */
    int runningRow() const;
    static int rowHeight (const Row&);
    void scrollRowIntoView (int index);
    /** Widths of the name, result and time columns. */
    static std::array<int, 3> columns (int width);

    juce::Viewport& viewport() noexcept { return view; }
    ExportStations& strip() noexcept { return stations; }
    juce::Component& rowsBody() noexcept { return body; }

    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;
    void paintRow (juce::Graphics&, const Row&, int y, int height, int width) const;

private:
    struct Body : juce::Component
    {
        explicit Body (ExportProjectList& l) : list (l) {}
        void paint (juce::Graphics&) override;
        void resized() override;
        ExportProjectList& list;
    };

    int totalHeight() const;
    int rowTop (int index) const;

    juce::Viewport view;
    Body body { *this };
    ExportStations stations { ExportStations::Layout::strip };
    std::vector<Row> rows;
    int runningIndex = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ExportProjectList)
};
