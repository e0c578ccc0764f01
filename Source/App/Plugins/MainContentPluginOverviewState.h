#pragma once

#include "App/Plugins/PluginLookState.h"
#include "App/Plugins/PreviewPlayback.h"
#include "App/Plugins/PreviewWarmup.h"
#include "Plugins/Catalogue/PluginOverviewRow.h"
#include "Plugins/Catalogue/PluginProjectListRow.h"
#include "Plugins/ExportSounds/SoundSources.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

class HeldJob;

/** The state of the Plugins main tab and its sheet, held by PluginsFeature. Message thread only. */
struct MainContentPluginOverviewState
{
    // -- the count runs
    /** The count generation shown; negative until a count landed. */
    int shownGeneration = -1;
    /** A count run is under way. */
    bool busy = false;
    /** Shown in place of the table, e.g. why counting failed. */
    juce::String message;
    std::int32_t projectCount = 0;
    std::vector<PluginOverviewRow> rows;
    /** Row key to the ids of the row's device rows, for the row's project list. */
    std::map<std::string, std::vector<std::int64_t>> rowDevices;

    // -- the tab's own actions
    /** The chooser of a list save, kept alive while it is open. */
    std::unique_ptr<juce::FileChooser> reportChooser;
    /** A plugin key waiting for the Filter studio's snapshot; empty for none. */
    juce::String pendingStudioPluginKey;
    /** Newest first, at most 20, none twice ignoring case. */
    juce::StringArray recentSearches, sheetRecentSearches;

    // -- the project list of one plugin
    int projectListGeneration = 0;
    juce::String projectListName;
    PluginOverviewRow projectListRow;
    juce::String projectListText;
    std::vector<PluginProjectListRow> projectListRows;

    // -- the sheet
    /** Raised when the sheet loads another plugin. */
    int generation = 0;
    /** The projects and tracks the plugin sheet's sound list shows. */
    std::vector<tonvik::SoundSourceProject> soundProjects;
    /** The plugin pictures, with where their window was last left. */
    PluginLookState look;

    // -- the sheet's sounds
    /** The sheet's preview player; the warm-up renders through it, so it goes after it. */
    std::unique_ptr<PreviewPlayback> preview;
    std::unique_ptr<PreviewWarmup> warmup;

    // -- the sheet's whole-track renders; the followed one has all three of flag, job and track
    std::shared_ptr<std::atomic<bool>> wholeTrackCancel;
    /** Owns itself while its thread runs, so dropping it never destroys a running thread. */
    std::shared_ptr<HeldJob> wholeTrackJob;
    std::int64_t wholeTrackId = 0;
    /** Tracks whose render thread still runs, followed or not. */
    std::set<std::int64_t> renderingTracks;
    /** Asked for again while an abandoned render of it ran; 0 for none. */
    std::int64_t pendingWholeTrack = 0;
    /** (track, plugin identifier) to its finished file, since the program started. */
    std::map<std::pair<std::int64_t, std::string>, juce::File> wholeTrackFiles;

    /** The view state of the tab: a copy of what it shows. */
    PluginOverviewState viewState() const { return { busy, message, projectCount, rows }; }
};
