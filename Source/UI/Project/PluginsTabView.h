#pragma once

#include "ViewModel/PluginsTabRows.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The Plugins tab of the project page: the project's plugins and DAW devices, one line
    each. Message thread only. */
class PluginsTabView : public juce::Component
{
public:
    PluginsTabView();

    /** Asks for a check of the installed plugins; force also when a result is held. */
    std::function<void (bool force)> onScanRequest;

    /** An empty data set empties the tab. */
    void setData (const PluginsTabData&);
    /** The project name and DAW name that copies and exports of the list name. */
    void setProjectInfo (const juce::String& name, const juce::String& dawName);

    const PluginsTabData& data() const noexcept { return shown; }
    const juce::String& projectName() const noexcept { return name; }
    const juce::String& dawName() const noexcept { return daw; }

    void paint (juce::Graphics&) override;

private:
    PluginsTabData shown;
    juce::String name, daw;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginsTabView)
};
