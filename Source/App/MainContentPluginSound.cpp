/*
 * Connects the plugin sheet's sound list to the controller: opening a row's project, dragging its
 * MIDI, asking for its audio and using its sound in a new project. Rows speak in numeric project
 * and track ids, while the rest of the controller opens projects by uid, so projectIdByUid is
 * searched backwards where a uid is needed. The tracks themselves come from
 * pluginState.soundProjects.
 */
#include "App/MainContent.h"

#include "App/MainContentPluginSound.h"
#include "App/MainContentPluginSoundDrag.h"
#include "Plugins/InstalledInstruments.h"

#include <algorithm>

namespace
{
// Both ids must match. On a hit `*project` is set together with the returned track; on a miss it
// is left untouched and null is returned. Both pointers lead into `projects`, so they hold only
// until that vector changes.
const tonvik::SoundSourceTrack* findSoundTrack (const std::vector<tonvik::SoundSourceProject>& projects, std::int64_t projectId,
                                                std::int64_t trackId, const tonvik::SoundSourceProject** project)
{
    for (const auto& candidate : projects)
        if (candidate.id == projectId)
            for (const auto& track : candidate.tracks)
                if (track.id == trackId)
                {
                    *project = &candidate;
                    return &track;
                }
    return nullptr;
}
} // namespace

void MainContent::wirePluginSound()
{
    auto& list = pluginView.pluginSheet().soundList;

    list.onOpenProject = [this] (std::int64_t projectId)
    {
        const auto uid = std::find_if (projectIdByUid.begin(), projectIdByUid.end(),
                                       [projectId] (const auto& entry) { return entry.second == projectId; });
        // The callback is tested too, because calling an empty std::function throws.
        if (uid != projectIdByUid.end() && pluginView.onOpenProject)
            pluginView.onOpenProject (uid->first);
    };
    list.onTrackSelected = [this] (std::int64_t, std::int64_t trackId)
    {
        pluginState.pendingWholeTrack = 0;
        // Selecting the track that is being rendered lets the render go on. With track 12
        // rendering, selecting 12 keeps it and selecting 15 cancels it; the pending request is
        // cleared in both cases.
        if (pluginState.wholeTrackCancel != nullptr && pluginState.wholeTrackId != trackId)
            cancelPluginWholeTrackRender (pluginState, pluginView.pluginSheet().soundList);
    };
    list.onMidiDragRequested = makePluginSoundMidiDragHandler (
        library, projectIdByUid, pluginState.soundProjects,
        [this] (const juce::File& file, const juce::String& message, juce::Component* source, const juce::String& title)
        { dragFile (file, message, source, title); });
    list.onAudioRequested = [this] (std::int64_t projectId, std::int64_t trackId, juce::Component* source)
    { pluginSoundTrackWav (projectId, trackId, source); };
    list.onUseInNewProject = [this] (std::int64_t projectId, std::int64_t trackId) { usePluginSoundTrack (projectId, trackId); };

    // The scan is looked at on each call, so a scan that arrives later is used. Until there is
    // one, the answer is an empty file.
    wirePluginLook (list, pluginState, settings, library.dataFolder(), [this] (const tonvik::ExportInstrumentChoice& choice)
    { return pluginScan ? tonvik::installedInstrumentBundle (*pluginScan, choice) : juce::File(); });

    wirePluginSoundSheet();
}

void MainContent::usePluginSoundTrack (std::int64_t projectId, std::int64_t trackId)
{
    if (! exportIdle())
        return;
    const tonvik::SoundSourceProject* project = nullptr;
    const auto* track = findSoundTrack (pluginState.soundProjects, projectId, trackId, &project);
    // A row can outlive its data, so a track no longer in the list is ignored, as is one without a
    // match. Past this line `project` is set.
    if (track == nullptr || ! track->matched)
        return;
    const auto uid = std::find_if (projectIdByUid.begin(), projectIdByUid.end(),
                                   [projectId] (const auto& entry) { return entry.second == projectId; });
    if (uid == projectIdByUid.end())
        return;
    openExportWithSound (uid->first, *project, *track);
}

// Warm-up renders only while the plugin view is visible and nothing plays. A sample still loading
// counts as playing, and clip id 0 means that no clip sounds.
bool MainContent::pluginWarmupMayRender() const
{
    return pluginView.isVisible() && samplePlayer.loadingKey().isEmpty() && samplePlayer.playingKey().isEmpty()
           && clipPlayer.playingClipId() == 0 && ! studio.playing && ! arrangementBusy();
}
