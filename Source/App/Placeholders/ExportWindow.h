#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Stands in for the export window until it is built: a hidden child that fits itself into
    the main window and runs its stop-exports function when it goes. */
class ExportWindow : public juce::Component
{
public:
    ExportWindow() = default;
    ~ExportWindow() override
    {
        if (stopExports)
            stopExports();
    }

    /** Opens an export report as a web page. */
    std::function<void (const juce::File& report)> openReportAsWebPage;
    /** Stops whatever export still runs; set by the export controller. */
    std::function<void()> stopExports;

    void fitInto (juce::Rectangle<int> bounds) { setBounds (bounds); }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ExportWindow)
};
