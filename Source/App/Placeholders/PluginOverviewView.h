#pragma once

#include "UI/Plugins/PluginStatusLook.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

/** Stands in for the Plugins tab until it is built: keeps what the restore hands it. */
class PluginOverviewView : public juce::Component
{
public:
    PluginOverviewView() = default;

    void setSheetWidth (int width) { sheetWidth = width; }
    void restoreFilters (const juce::String& text) { filters = text; }
    void restoreTableLayout (const juce::String& layout, bool moveStatusColumn)
    {
        tableLayout = layout;
        statusColumnMoved = moveStatusColumn;
    }
    void setSoundsAllOpen (bool open) { soundsOpen = open; }
    void setMotion (bool notes) { motionNotes = notes; }
    /** Shows or hides the note that the library update runs. */
    void setLibraryUpdateRunning (bool on) { libraryUpdateRunning = on; }

    int sheetWidth = 0;
    juce::String filters, tableLayout;
    bool statusColumnMoved = false, soundsOpen = true, motionNotes = true, libraryUpdateRunning = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginOverviewView)
};

/** The Plugins tab's controller state, as far as the main controller reads it. */
struct MainContentPluginOverviewState
{
    int requestCounter = 0;
    /** Negative until the first plugin count was applied. */
    int appliedCountGeneration = -1;
    bool countsRunning = false;
    /** Where the plugin picture window was last left. */
    std::optional<juce::Point<int>> lookWindowPosition;
};
