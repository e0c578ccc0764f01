/*
 * Builds the drag and playback features for the main window and passes calls on to them. Both get
 * references to the window's own members and reach its other functions through hooks that capture
 * this, so neither may be used after the window is gone. makePlayback dereferences dragOut, so the
 * result of makeDragOut must already be stored there when it runs.
 */
#include "App/MainContent.h"

#include "App/Playback/DragOutFeature.h"
#include "App/Playback/PlaybackFeature.h"
#include "App/FilterStudio/StudioFeature.h"
#include "Export/Stems/ClipMidiFile.h"
#include "Scan/Samples/SampleExport.h"

std::unique_ptr<DragOutFeature> MainContent::makeDragOut()
{
    DragOutFeature::Hooks hooks;
    hooks.updateTimer = [this] { updateTimer(); };
    // The window passes itself as the drag container, which is why JUCE's drag callbacks arrive at
    // the two overrides at the end and are handed on to this feature.
    return std::make_unique<DragOutFeature> (library, libraryView, pageModel, openProjectState, projectPathByUid, *this,
                                             std::move (hooks));
}

std::unique_ptr<PlaybackFeature> MainContent::makePlayback()
{
    PlaybackFeature::Hooks hooks;
    // The flags are read at each call and not copied now, so playback sees their current state.
    hooks.restoring = [this] { return restoring; };
    hooks.tourRunning = [this] { return tourRunning; };
    hooks.stopClipPluginPreview = [this] { stopClipPluginPreview(); };
    hooks.updateTimer = [this] { updateTimer(); };
    hooks.loadProjects = [this] { loadProjects(); };
    hooks.showTableRows = [this] (const juce::String& uid) { showTableRows (uid); };
    hooks.showLocatePlayback = [this] { showLocatePlayback(); };
    // Both conditions must hold: with clip 7 selected, asking for clip 8 is false before the
    // programme is looked at. filterStudio is dereferenced only when a hook is called, so it need
    // not exist yet while the hooks are made.
    hooks.studioHoldsClip = [this] (long long clipId)
    { return clipId == filterStudio->studio.selectedId && filterStudio->studioHoldsProgrammeFor (clipId); };
    hooks.toggleStudioPlayback = [this] { filterStudio->toggleStudioPlayback(); };
    hooks.studioSampleChanged = [this] { filterStudio->studioSampleChanged(); };
    // The designated initialisers must keep the order in which Objects declares its members. Those
    // members are references, so leaving one out does not compile.
    return std::make_unique<PlaybackFeature> (
        PlaybackFeature::Objects { .library = library,
                                   .settings = settings,
                                   .libraryView = libraryView,
                                   .pageModel = pageModel,
                                   .projectList = projectList,
                                   .clipPlayer = clipPlayer,
                                   .samplePlayer = samplePlayer,
                                   .audioSetup = audioSetup,
                                   .midiSetup = midiSetup,
                                   .instrumentPicker = instrumentPicker,
                                   .openProject = openProjectState,
                                   .openTempoChanges = openTempoChanges,
                                   .openTempoMap = openTempoMap,
                                   .projectIdByUid = projectIdByUid,
                                   .projectPathByUid = projectPathByUid,
                                   .storedMasterByUid = storedMasterByUid,
                                   .dialogParent = *this,
                                   .drags = *dragOut },
        std::move (hooks));
}

// Both forwarders need playback to be made already; they do not check for null.
void MainContent::collectWaveforms() { playback->collectWaveforms(); }
void MainContent::showMasterPlayback() { playback->showMasterPlayback(); }

//==============================================================================
bool MainContent::shouldDropFilesWhenDraggedExternally (const juce::DragAndDropTarget::SourceDetails& details,
                                                        juce::StringArray& files, bool& canMoveFiles)
{
    // The feature answers false for a drag it did not start, and the files then stay untouched.
    return dragOut->shouldDropFilesWhenDraggedExternally (details, files, canMoveFiles);
}
// The details are not needed, because the feature's own flags tell whether the drag is over or
// goes on outside.
void MainContent::dragOperationEnded (const juce::DragAndDropTarget::SourceDetails&) { dragOut->dragOperationEnded(); }
