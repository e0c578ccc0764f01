/*
 * Ties the project page to the rest of the main content. A set of callbacks is built, most of them
 * handing the call on to another feature, and given to the page together with the models, players
 * and open project state it works on. Control also runs the other way: opening, loading and
 * reloading a project are passed on to the page. The callbacks look up the features when they are
 * called, not when they are built, so a feature has to exist by the first call that needs it.
 */
#include "App/MainContent.h"

#include "App/Library/LibraryFeature.h"
#include "App/MainContentCommands.h"
#include "App/Playback/DragOutFeature.h"
#include "App/Playback/PlaybackFeature.h"
#include "App/Plugins/PluginsFeature.h"
#include "App/Project/ProjectPageFeature.h"
#include "App/Settings/SettingsFeature.h"
#include "App/Settings/SettingsWindow.h"
#include "App/FilterStudio/StudioFeature.h"

// The hooks capture `this`, so the page must not call them once the main content is gone.
std::unique_ptr<ProjectPageFeature> MainContent::makeProjectPage()
{
    ProjectPageFeature::Hooks hooks;
    hooks.noteReturnPoint = [this] (const juce::String& uid)
    {
        // Held by reference, so the assignments below change the list's own return point; a copy
        // would be lost when the hook ends.
        auto& returnPoint = libraryList->returnPoint();
        returnPoint.fromFilterStudio = false;
        // The current folder stays set while a section is shown (the last one added, at start).
        const auto& navigation = libraryList->navigation();
        returnPoint.folder = navigation.section == LibrarySection::Folder ? navigation.currentFolder : juce::File();
        returnPoint.searchText = libraryView.libraryBar().searchText();
        returnPoint.fromRemoved = libraryList->isShowingRemoved();
        returnPoint.sectionKey = activeSectionKey();
        returnPoint.uid = uid;
    };
    hooks.updateNavigationChrome = [this] { updateNavigationChrome(); };
    hooks.takeOverTablePreview = [this] (const juce::String& uid) { return playback->takeOverTablePreview (uid); };
    hooks.continueTakenOverPreview = [this] (const TablePreview::TakenOver& preview) { playback->continueTakenOverPreview (preview); };
    hooks.stopClipPluginPreview = [this] { stopClipPluginPreview(); };
    hooks.dropSampleChoiceWork = [this] (bool readAgain) { dropSampleChoiceWork (readAgain); };
    hooks.stopArrangement = [this] { playback->stopArrangement(); };
    hooks.closeTrackDrag = [this] { dragOut->closeTrackDrag(); };
    hooks.preparePluginRows = [this] (std::int64_t projectId)
    {
        // With no scan held, the page model keeps the one it was last given.
        if (plugins->heldScan().has_value())
            pageModel.setPluginScan (*plugins->heldScan());
        // A project without an entry is treated like one whose count is not known. The end test
        // comes first, since the end iterator must not be dereferenced.
        const auto counted = plugins->counts().counts.find (projectId);
        pageModel.setPluginCountKnown (counted != plugins->counts().counts.end() && counted->second.known);
        // This slot is stored in a view and may be called later, so it holds a SafePointer, which
        // turns null when the main content is deleted; a late request then does nothing. Preparing
        // the rows again replaces the slot.
        libraryView.projectDetail().pluginsView().onScanRequest = [self = juce::Component::SafePointer<MainContent> (this)] (bool force)
        {
            if (self != nullptr)
                self->requestPluginScan (force);
        };
    };
    hooks.requestWaveforms = [this] (const TonvikQueries::ProjectViewRows& rows) { playback->requestWaveforms (rows); };
    hooks.arrangementProjectOpened = [this] (const juce::String& uid) { playback->arrangementProjectOpened (uid); };
    hooks.refreshOpenMaster = [this] { return playback->refreshOpenMaster(); };
    hooks.rebuildProjectTree = [this] { rebuildProjectTree(); };

    hooks.showSampleFolderSettings = [this]
    {
        // The settings are shown first because the window is asked for afterwards; the page is
        // switched only if there is one.
        showSettings();
        if (settingsFeature->window() != nullptr)
            settingsFeature->window()->showSamplesPage();
    };
    hooks.countUsage = [this] (const juce::String& key, int n) { countUsageFeature (key, n); };
    // Reads the member at each call, so the page sees the present state and not the one at
    // construction.
    hooks.restoring = [this] { return restoring; };
    hooks.toggleClipPlayback = [this] (std::int64_t clipId) { playback->toggleClipPlayback (clipId); };
    hooks.startClipPlayback = [this] (std::int64_t clipId, double fraction) { playback->startClipPlayback (clipId, fraction); };
    hooks.dragClip = [this] (std::int64_t clipId, juce::Component& source, const DragOutFeature::DragReport& report)
    { dragOut->dragClip (clipId, source, report); };
    hooks.toggleSamplePlayback = [this] (const juce::String& key) { playback->toggleSamplePlayback (key, std::nullopt); };
    hooks.playSampleFromWave = [this] (const juce::String& key, double position)
    { playback->playSampleFromWave (key, position, std::nullopt); };
    hooks.dragSample = [this] (const juce::String& key, juce::Component& source, const DragOutFeature::DragReport& report)
    { dragOut->dragSample (key, source, report); };
    hooks.saveAs = [this] (const juce::StringArray& items)
    {
        // Without a commands object the request is dropped.
        if (commands != nullptr)
            commands->saveAs (items);
    };
    hooks.noteSoundingClip = [this] (std::int64_t clipId) { playback->noteSoundingClip (clipId); };
    // A tick goes to the filter studio alone and returns early, so the settings window is not
    // refreshed on every playhead step. Any other change refreshes that window when there is one,
    // then tells the studio.
    hooks.clipPlaybackChanged = [this] (bool ticked)
    {
        if (ticked)
        {
            filterStudio->studioPlaybackTick();
            return;
        }
        if (settingsFeature->window() != nullptr)
            settingsFeature->window()->refresh();
        filterStudio->studioPlaybackChanged();
    };
    hooks.studioSampleChanged = [this] { filterStudio->studioSampleChanged(); };
    hooks.showMasterPlayback = [this] { showMasterPlayback(); };
    // The hooks are moved in last, as the local set is not used again.
    return std::make_unique<ProjectPageFeature> (library, settings, libraryView, projectList, projectIdByUid, pageModel,
                                                 clipPlayer, samplePlayer, openProjectState, openTempoChanges, openTempoMap,
                                                 std::move (hooks));
}

// The page must have been made before this is called, and the same holds for the two methods
// below.
void MainContent::openProject (const juce::String& uid)
{
    projectPage->openProject (uid);
}

void MainContent::loadProjectInto (const juce::String& uid)
{
    projectPage->loadProjectInto (uid);
}

void MainContent::reloadOpenProject()
{
    projectPage->reloadOpenProject();
}
