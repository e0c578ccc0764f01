/*
 * Constructs the playback feature and winds it down in two ways: stopForQuit silences what plays
 * and asks background work to stop, while stop destroys the arrangement player and both waveform
 * probes. The players are not made here, so their pointers may still be null in either call.
 */
#include "App/Playback/PlaybackFeature.h"

#include "App/OpenProject.h"
#include "Audio/Arrangement/ScenePlayback.h"
#include "Library/Places/TonvikLibrary.h"

// Only binds references and takes over the hooks; the objects behind the references must outlive
// this one.
PlaybackFeature::PlaybackFeature (Objects objects, Hooks hooksToUse)
    : library (objects.library), settings (objects.settings), libraryView (objects.libraryView),
      pageModel (objects.pageModel), projectList (objects.projectList), clipPlayer (objects.clipPlayer),
      samplePlayer (objects.samplePlayer), audioSetup (objects.audioSetup), midiSetup (objects.midiSetup),
      instrumentPicker (objects.instrumentPicker), openProjectState (objects.openProject), openTempoChanges (objects.openTempoChanges),
      openTempoMap (objects.openTempoMap), projectIdByUid (objects.projectIdByUid),
      projectPathByUid (objects.projectPathByUid), storedMasterByUid (objects.storedMasterByUid),
      dialogParent (objects.dialogParent), drags (objects.drags), hooks (std::move (hooksToUse)),
      playbackNotice (objects.dialogParent)
{
}

PlaybackFeature::~PlaybackFeature() = default;

void PlaybackFeature::stop()
{
    // Its stop on the way down must not report back into a half-destroyed controller.
    if (arrangementPlayback != nullptr)
    {
        arrangementPlayback->onAutoInstruments = nullptr;
        arrangementPlayback->onPosition = nullptr;
        arrangementPlayback->onStateChanged = nullptr;
        arrangementPlayback.reset();
    }
    sampleProbe.reset();
    masterProbe.reset();
}

void PlaybackFeature::stopForQuit()
{
    stopArrangement();
    // Null until the table preview has been wired.
    if (tablePreview != nullptr)
        tablePreview->pictures().stop();
    playableProbe.stop();
}

void PlaybackFeature::probeWaveformForTest (const tonvik::WaveformProbe::Request& request)
{
    if (sampleProbe == nullptr)
        sampleProbe = std::make_unique<tonvik::WaveformProbe> (library.dataFolder().getChildFile ("wavecache"));
    // The request is submitted under the same generation number that reload has just set. The
    // probe is kept, so a second call reloads it and does not make another.
    sampleProbe->reload (1);
    sampleProbe->submit (1, request);
}
