/*
 * Holds the lifecycle side of the Plugins tab: starting the first count, forgetting counts, and
 * shutting down sounds and background work. It works on references to the window's models, views
 * and players, which must outlive it.
 */
#include "App/Plugins/PluginsFeature.h"

#include "App/Plugins/PluginSound.h"
#include "UI/Plugins/PluginOverviewView.h"
#include "ViewModel/ProjectListModel.h"

PluginsFeature::PluginsFeature (TonvikLibrary& libraryToUse, AppConfig& settingsToUse, PluginOverviewView& view,
                                LibraryView& libraryViewToUse, ProjectViewModel& model, ProjectListModel& list, SamplePlayer& player,
                                ClipPlayer& clips, const ProjectIdsByUid& projectIds,
                                juce::Component& parent, Hooks hooksToUse)
    : library (libraryToUse), settings (settingsToUse), pluginView (view), libraryView (libraryViewToUse), pageModel (model),
      projectList (list), samplePlayer (player), clipPlayer (clips), projectIdByUid (projectIds), dialogParent (parent),
      hooks (std::move (hooksToUse))
{
}

PluginsFeature::~PluginsFeature() = default;

void PluginsFeature::stop()
{
    // A followed whole-track render ends by itself; its answers then find no feature.
    cancelPluginWholeTrackRender (pluginState, pluginView.pluginSheet().soundList);
    // The warm-up stops its render on the sample player, which goes before the sheet's state.
    pluginState.warmup.reset();
    pluginState.preview.reset();
}

void PluginsFeature::stopPools (int waitMs)
{
    // Running jobs are asked to stop, and each pool is waited for in turn, so a wait of 500 can
    // take up to 1000 milliseconds in total.
    pluginSheetPool.removeAllJobs (true, waitMs);
    pluginPool.removeAllJobs (true, waitMs);
}

void PluginsFeature::forgetPluginCounts()
{
    // The new number sets later counts apart from runs begun before this call.
    ++pluginCountsGeneration;
    pluginCounts.counts.clear();
    pluginCounts.projectsByKey.clear();
    projectList.setPluginCounts ({});
}

void PluginsFeature::tabShown()
{
    // The generation starts at -1, so the first showing begins a count. Once one has landed, or
    // while one runs, showing the tab again does nothing.
    if (! library.isOpen() || pluginState.shownGeneration >= 0 || pluginState.busy)
        return;
    // Without a scan at hand one is requested first, unforced; the counts are requested either
    // way.
    if (! pluginScan.has_value())
        requestPluginScan (false);
    refreshProjectPluginCounts();
}

void PluginsFeature::restoreLookWindowPosition (juce::Point<int> position)
{
    pluginState.look.windowPosition = position;
    // Both are needed: the window receives this flag along with the position, and it marks the
    // position as a real one rather than the default.
    pluginState.look.windowPositionKnown = true;
}
