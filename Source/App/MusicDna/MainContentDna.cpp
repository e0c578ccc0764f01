/*
 * Builds the Music DNA feature and ties it to the rest of the main window. What the feature needs
 * from outside goes in as hooks that call back into this object, while the other functions forward
 * work to the feature or the settings window. A library change reported by the feature runs
 * through markStudioStale(), which ends by marking the feature itself stale too.
 */
#include "App/MainContent.h"

#include "App/Library/LibraryFeature.h"
#include "App/FilterStudio/StudioFeature.h"
#include "App/MusicDna/DnaFeature.h"
#include "App/Project/ProjectMenusFeature.h"
#include "App/Settings/SettingsFeature.h"
#include "App/Settings/SettingsWindow.h"

std::unique_ptr<DnaFeature> MainContent::makeDna()
{
    DnaFeature::Hooks hooks;
    hooks.tourRunning = [this] { return tourRunning; };
    hooks.postUserData = [this] (WriteQueue::Job job, WriteQueue::Completion completion)
    { postUserData (std::move (job), std::move (completion), false); };
    hooks.libraryChanged = [this] { markStudioStale(); };
    hooks.countUsage = [this] (const juce::String& key, int n) { countUsageFeature (key, n); };
    hooks.sampleNamesChanged = [this] (bool on) { dnaSampleNamesChanged (on); };
    // The hooks hold a plain `this`, so the feature must not call them after this object is gone.
    return std::make_unique<DnaFeature> (library, settings, dnaView, *this, std::move (hooks));
}

void MainContent::wireDna()
{
    musicDna->wireDna();
}

void MainContent::markDnaStale()
{
    musicDna->markDnaStale();
}

void MainContent::markStudioStale()
{
    if (projectMenus->laterSlices.markStudioStale)
        projectMenus->laterSlices.markStudioStale();
    filterStudio->studio.stale = true;
    libraryList->forgetProjectSearch();
    // Raised before the cancel, so the loader is handed the new number and not the one its running
    // load belongs to.
    ++filterStudio->studio.generation;
    if (filterStudio->studio.loader != nullptr)
        filterStudio->studio.loader->cancel (filterStudio->studio.generation);
    filterStudio->studio.loading = false;
    studioView.setLoading (false);
    markDnaStale();
}

void MainContent::dnaSampleNamesChanged (bool on)
{
    // Without a settings window there is nothing to update, and the change is dropped here.
    if (settingsFeature->window() != nullptr)
        settingsFeature->window()->setDnaSampleNames (on);
}

void MainContent::wireDnaSummarySettings()
{
    if (settingsFeature->window() != nullptr)
        musicDna->wireDnaSummarySettings (*settingsFeature->window());
}
