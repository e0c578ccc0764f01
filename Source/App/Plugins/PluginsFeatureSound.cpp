/*
 * Connects the track list on the plugin sheet to playback, seeking, dragging, export and track
 * pictures. Play, click and seek pause the warm-up first and then go through one request builder,
 * which hands the track to the preview player in pluginState. The handlers find tracks by id in
 * pluginState.soundProjects, which is emptied and refilled when the sheet shows another plugin.
 * Work that comes back from the pool therefore compares the sheet's generation before it touches
 * the list.
 */
#include "App/Plugins/PluginsFeature.h"

#include "App/Export/ExportSoundChoice.h"
#include "App/Plugins/PluginLookState.h"
#include "App/Plugins/PluginSound.h"
#include "App/Plugins/PluginSoundDrag.h"
#include "App/Plugins/PreviewRequests.h"
#include "Library/Places/TonvikLibrary.h"
#include "Plugins/Catalogue/InstalledInstruments.h"
#include "UI/Plugins/PluginOverviewView.h"
#include "UI/ExportSounds/ExportSoundTrackPictures.h"

#include <algorithm>

void stopPluginSoundPreview (MainContentPluginOverviewState& state)
{
    // The player is made during wiring, so a stop that comes earlier finds nothing to do.
    if (state.preview != nullptr)
        state.preview->stop();
}

// The :: in the body reaches the free function above; the bare name would find this member, which
// takes no argument.
void PluginsFeature::stopPluginSoundPreview()
{
    ::stopPluginSoundPreview (pluginState);
}

void PluginsFeature::wirePluginSound()
{
    auto& list = pluginView.pluginSheet().soundList;
    // The sheet's list and its warm-up share this player, whichever of them is wired first makes it.
    if (pluginState.preview == nullptr)
        pluginState.preview = std::make_unique<PreviewPlayback> (samplePlayer, library.dataFolder(), PreviewPlayback::pluginSheetKeyPrefix, true);

    // Each request is made afresh, so it sees the sheet's projects and scan as they are now.
    const auto request = [this] (std::int64_t projectId, std::int64_t trackId, bool play)
    {
        auto& sheetList = pluginView.pluginSheet().soundList;
        auto requests = makePreviewRequests (sheetList, *pluginState.preview, library.databaseFile(), &pluginState.soundProjects,
                                             &emptyPluginChoice(), &pluginScan);
        (play ? requests.play : requests.prepare) (projectId, trackId);
    };

    list.onOpenProject = [this] (std::int64_t projectId)
    {
        // A project without a uid, or a view without a handler, leaves the click without effect.
        if (const auto uid = hooks.projectUidOf (projectId); uid.isNotEmpty() && pluginView.onOpenProject)
            pluginView.onOpenProject (uid);
    };
    list.onTrackSelected = [this] (std::int64_t, std::int64_t trackId)
    {
        // Selecting a row withdraws a whole-track render that was waiting for its turn. A running
        // one ends only when it belongs to another track: while 7 renders, selecting 7 keeps it
        // and selecting 9 cancels it.
        pluginState.pendingWholeTrack = 0;
        if (pluginState.wholeTrackCancel != nullptr && pluginState.wholeTrackId != trackId)
            cancelPluginWholeTrackRender (pluginState, pluginView.pluginSheet().soundList);
    };
    list.onPlayRequested = [this, request] (std::int64_t projectId, std::int64_t trackId)
    {
        // The warm-up prepares through the same player, where a new run replaces the current one,
        // so it has to pause before this request is made.
        stopPluginSoundWarmup();
        request (projectId, trackId, true);
    };
    list.onTrackClicked = [this, request] (std::int64_t projectId, std::int64_t trackId)
    {
        stopPluginSoundWarmup();
        // A click only prepares the sound; a play that follows while the render still runs can
        // join it.
        request (projectId, trackId, false);
    };
    list.onSeekRequested = [this, request] (std::int64_t projectId, std::int64_t trackId, double position)
    {
        stopPluginSoundWarmup();
        // False means this track is not the one sounding. The player has then kept the position,
        // and the play request starts the sound that tick later moves there.
        if (! pluginState.preview->seek (trackId, position))
            request (projectId, trackId, true);
    };
    list.onMidiDragRequested = makePluginSoundMidiDragHandler (
        library, projectIdByUid, pluginState.soundProjects,
        [this] (const juce::File& file, const juce::String& message, juce::Component* source, const juce::String& title)
        { hooks.dragFile (file, message, source, title); });
    list.onAudioRequested = [this] (std::int64_t projectId, std::int64_t trackId, juce::Component* source)
    { pluginSoundTrackWav (projectId, trackId, source); };
    list.onStopRequested = [this]
    {
        stopPluginSoundWarmup();
        stopPluginSoundPreview();
    };
    // The playhead, a postponed seek and the end of the sound reach the list through this tick.
    list.onTick = [this] { pluginState.preview->tick (&pluginView.pluginSheet().soundList); };
    list.onPicturesNeeded = [this] (std::int64_t projectId) { loadPluginSoundPictures (projectId); };
    list.onUseInNewProject = [this] (std::int64_t projectId, std::int64_t trackId) { usePluginSoundTrack (projectId, trackId); };

    // The scan is looked up when the bundle is asked for, so a scan that finishes after wiring
    // counts; before the first one the answer is an empty file.
    wirePluginLook (list, pluginState, settings, library.dataFolder(), [this] (const tonvik::ExportInstrumentChoice& choice)
    { return pluginScan ? tonvik::installedInstrumentBundle (*pluginScan, choice) : juce::File(); });

    wirePluginSoundSheet();
}

void PluginsFeature::usePluginSoundTrack (std::int64_t projectId, std::int64_t trackId)
{
    if (! hooks.exportIdle())
        return;
    // Filled by the lookup together with the track, so it is used only after the null check on the
    // track.
    const tonvik::SoundSourceProject* project = nullptr;
    const auto* track = tonvik::findSoundTrack (pluginState.soundProjects, projectId, trackId, &project);
    if (track == nullptr || ! track->matched)
        return;
    PendingPluginSoundUse use;
    use.instrument = track->instrument;
    use.projectId = projectId;
    use.trackId = trackId;
    use.trackName = juce::String::fromUTF8 (track->name.c_str());
    use.projectName = juce::String::fromUTF8 (project->name.c_str());
    hooks.useTrackSoundInNewExport (use);
}

void PluginsFeature::loadPluginSoundPictures (std::int64_t projectId)
{
    const auto project = std::find_if (pluginState.soundProjects.begin(), pluginState.soundProjects.end(),
                                       [projectId] (const auto& p) { return p.id == projectId; });
    if (project == pluginState.soundProjects.end())
        return;
    // The job takes its own copy of the project, because soundProjects can be cleared on the
    // message thread while the pictures are being read.
    pluginSheetPool.addJob ([self = juce::WeakReference<PluginsFeature> (this), project = *project,
                             generation = pluginState.generation, databaseFile = library.databaseFile(), projectId]
    {
        auto pictures = exportSoundTrackPictures (databaseFile, project);
        juce::MessageManager::callAsync ([self, generation, projectId, pictures = std::move (pictures)]
        {
            // Pictures asked for at generation 4 are dropped once another selection has made it 5.
            if (self != nullptr && self->pluginState.generation == generation)
                self->pluginView.pluginSheet().soundList.setTrackPictures (projectId, pictures);
        });
    });
}
