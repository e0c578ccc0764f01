/*
 * Builds the drag-out and playback features and forwards the controller's own methods to them, so
 * callers such as the page wiring need to know only MainContent. The features get the controller's
 * shared state at construction and call back through hooks for what stays in the controller. The
 * drag-out feature has to be built first, because the playback feature is handed it. The
 * forwarders test nothing, so both features must exist before one of them is called.
 */
#include "App/MainContent.h"

#include "App/Playback/DragOutFeature.h"
#include "App/Playback/PlaybackFeature.h"
#include "App/Studio/StudioFeature.h"
#include "Export/Stems/ClipMidiFile.h"
#include "Scan/Samples/SampleExport.h"

// Gives the feature the controller's open project state and path map, and the controller itself as
// the component. The caller takes ownership of the result.
std::unique_ptr<DragOutFeature> MainContent::makeDragOut()
{
    DragOutFeature::Hooks hooks;
    hooks.updateTimer = [this] { updateTimer(); };
    return std::make_unique<DragOutFeature> (library, libraryView, pageModel, openProjectState, projectPathByUid, *this,
                                             std::move (hooks));
}

// The hooks capture `this` and reach filterStudio only when they are called, so the studio feature
// may be created after this one, but before a hook that uses it runs. The controller must outlive
// the feature that holds them.
std::unique_ptr<PlaybackFeature> MainContent::makePlayback()
{
    PlaybackFeature::Hooks hooks;
    hooks.restoring = [this] { return restoring; };
    hooks.tourRunning = [this] { return tourRunning; };
    hooks.stopClipPluginPreview = [this] { stopClipPluginPreview(); };
    hooks.updateTimer = [this] { updateTimer(); };
    hooks.loadProjects = [this] { loadProjects(); };
    hooks.showTableRows = [this] (const juce::String& uid) { showTableRows (uid); };
    hooks.showLocatePlayback = [this] { showLocatePlayback(); };
    // Both conditions are needed: the clip has to be the one selected in the studio, and the
    // studio has to hold a programme for it. With clip 7 selected, asking about clip 8 gives false
    // without the second call.
    hooks.studioHoldsClip = [this] (long long clipId)
    { return clipId == filterStudio->studio.selectedId && filterStudio->studioHoldsProgrammeFor (clipId); };
    hooks.toggleStudioPlayback = [this] { filterStudio->toggleStudioPlayback(); };
    hooks.studioSampleChanged = [this] { filterStudio->studioSampleChanged(); };
    // Designated initialisers must follow the order in which Objects declares its fields, so a new
    // field goes at the matching place in this list. `*dragOut` is dereferenced here, which is why
    // makeDragOut() must have run and its result been stored before.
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

//==============================================================================
void MainContent::toggleArrangement() { playback->toggleArrangement(); }
void MainContent::stopArrangement() { playback->stopArrangement(); }
void MainContent::arrangementProjectOpened (const juce::String& projectUid)
{
    playback->arrangementProjectOpened (projectUid);
}
// pluginWarmupMayRender() asks this as well, so a busy arrangement also holds back the plugin
// sheet's warm-up.
bool MainContent::arrangementBusy() const { return playback->arrangementBusy(); }

void MainContent::toggleClipPlayback (long long clipId) { playback->toggleClipPlayback (clipId); }
// The clips table's onPlayClipAt arrives here, its position passed on unchanged as `fraction`.
void MainContent::startClipPlayback (long long clipId, double fraction) { playback->startClipPlayback (clipId, fraction); }
tonvikAudio::InstrumentChoice MainContent::instrumentChoice (const juce::String& clipName, const juce::String& trackName) const
{
    return playback->instrumentChoice (clipName, trackName);
}
void MainContent::instrumentChanged() { playback->instrumentChanged(); }
void MainContent::audioChanged() { playback->audioChanged(); }
// `window` is empty when the caller has no wave window, as with the project page's samples table.
void MainContent::toggleSamplePlayback (const juce::String& key, const std::optional<WaveWindow>& window)
{
    playback->toggleSamplePlayback (key, window);
}
void MainContent::playSampleFromWave (const juce::String& key, double position, const std::optional<WaveWindow>& window)
{
    playback->playSampleFromWave (key, position, window);
}
void MainContent::samplePlaybackChanged() { playback->samplePlaybackChanged(); }

bool MainContent::preparePlayable (ProjectRowView& row, ProjectMasterView::State* state)
{
    return playback->preparePlayable (row, state);
}
bool MainContent::refreshOpenMaster() { return playback->refreshOpenMaster(); }
void MainContent::reloadMasters() { playback->reloadMasters(); }
bool MainContent::hasOpenMasterWork() const { return playback->hasOpenMasterWork(); }
void MainContent::requestWaveforms (const TonvikQueries::ProjectViewRows& rows) { playback->requestWaveforms (rows); }
void MainContent::collectWaveforms() { playback->collectWaveforms(); }
void MainContent::stopScene() { playback->stopScene(); }
// showSamplePlayhead() ends with this call, so it runs on each tick of the sample player and
// should stay cheap.
void MainContent::showMasterPlayback() { playback->showMasterPlayback(); }
void MainContent::chooseMaster (const juce::String& uid) { playback->chooseMaster (uid); }
void MainContent::saveMaster (const juce::String& uid, const juce::String& path) { playback->saveMaster (uid, path); }

//==============================================================================
void MainContent::dragClip (long long clipId, juce::Component& source, const DragReport& report)
{
    dragOut->dragClip (clipId, source, report);
}
// Returns the result as well as taking a source and a report, so it serves more than drags:
// saveAs() makes the same call on dragOut with a null source and an empty report, and uses only
// the file in the result. `expressions` is taken by value and moved on, while the notes are only
// lent for the call.
tonvik::ClipMidiResult MainContent::exportPreparedMidi (const juce::String& name, const std::vector<tonvik::UsedNote>& notes,
                                                        long long length, std::optional<tonvik::UsedExpressions> expressions,
                                                        std::optional<double> tempo, juce::Component* source,
                                                        const DragReport& report)
{
    return dragOut->exportPreparedMidi (name, notes, length, std::move (expressions), tempo, source, report);
}
void MainContent::dragSample (const juce::String& key, juce::Component& source, const DragReport& report)
{
    dragOut->dragSample (key, source, report);
}
// Like the MIDI export above, it can be called without a drag: saveAs() passes a null source, an
// empty report and a null `wave`, and reads the file from the result.
tonvik::ExportedSample MainContent::exportPreparedSample (const juce::File& project, const std::string& key,
                                                          const std::string& path, bool onDisk, juce::Component* source,
                                                          const DragReport& report, const std::vector<WavePoint>* wave)
{
    return dragOut->exportPreparedSample (project, key, path, onDisk, source, report, wave);
}
// JUCE calls this when a drag leaves the application's windows. `files` and `canMoveFiles` are
// outputs, and returning true turns the drag into one of real files.
bool MainContent::shouldDropFilesWhenDraggedExternally (const juce::DragAndDropTarget::SourceDetails& details,
                                                        juce::StringArray& files, bool& canMoveFiles)
{
    return dragOut->shouldDropFilesWhenDraggedExternally (details, files, canMoveFiles);
}
// The details are dropped, so the feature has to know from its own state which drag has ended.
void MainContent::dragOperationEnded (const juce::DragAndDropTarget::SourceDetails&) { dragOut->dragOperationEnded(); }
void MainContent::updateDragOutState (bool mouseButtonDown) { dragOut->updateDragOutState (mouseButtonDown); }
// The plugin sheet's MIDI drag also ends here, with its message as `error` and its title as
// `failureTitle`; it ignores the returned file.
juce::File MainContent::dragFile (const juce::File& file, const juce::String& error, juce::Component* source,
                                  const juce::String& failureTitle)
{
    return dragOut->dragFile (file, error, source, failureTitle);
}
