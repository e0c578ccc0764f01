/*
 * Builds a playable request from the clip slots of one scene and runs it in a ScenePlayback. A
 * press stops what sounds, collects one track per slot track with the user's saved mute, solo,
 * volume and instrument, and starts once the preview notice is accepted. From then on the player's
 * onChange and onTick drive the session view, where sceneIndex names the sounding scene and -1
 * means none. The clip slots come from the page model, but audio slots add only their track here.
 */
#include "App/Playback/PlaybackFeature.h"

#include "App/OpenProject.h"
#include "Audio/Devices/AudioSetup.h"
#include "Audio/Players/ClipPlayer.h"
#include "Audio/Midi/InstrumentGuess.h"
#include "Audio/Midi/MidiSetup.h"
#include "Audio/Players/SamplePlayer.h"
#include "Audio/Arrangement/ScenePlayback.h"
#include "Library/Places/AppConfig.h"
#include "Library/Places/TonvikLibrary.h"
#include "Library/Writing/UserTrackSettings.h"
#include "UI/Library/LibraryView.h"
#include "ViewModel/CountedText.h"
#include "ViewModel/Project/ProjectPageModel.h"

#include <map>
#include <utility>

// Scenes: a scene's play button loops every clip slot of the scene together, with
// the track settings the user saved for the project.

namespace
{
/** The saved settings of the open project by track DAW id; the first row of an id counts. */
std::map<std::string, UserTrackSettings::Row> savedTrackSettings (TonvikDatabase& reader, const juce::String& uid)
{
    std::vector<UserTrackSettings::Row> rows;
    if (const auto error = UserTrackSettings::load (reader, uid, rows); error.isNotEmpty())
    {
        // With no settings the scene still plays, using the project's own mutes, no solo and full
        // volume.
        juce::Logger::writeToLog ("Scene | track settings not loaded | " + error);
        return {};
    }
    std::map<std::string, UserTrackSettings::Row> byTrack;
    for (auto& row : rows)
        byTrack.try_emplace (row.trackDawId, std::move (row));
    return byTrack;
}
} // namespace

void PlaybackFeature::wireScenePlayback()
{
    // The player is created before its callbacks are set, and sceneStateChanged and sceneTicked
    // rely on it: they are called by the player and use it without a null test.
    scenePlayback = std::make_unique<ScenePlayback> (audioSetup, midiSetup);
    libraryView.projectDetail().sessionView().onScenePlay = [this] (int index) { toggleScenePlayback (index); };
    scenePlayback->onChange = [this] { sceneStateChanged(); };
    scenePlayback->onTick = [this] { sceneTicked(); };
}

void PlaybackFeature::toggleScenePlayback (int index)
{
    if (scenePlayback == nullptr || ! openProjectState.loaded)
        return;
    if (scenePlayback->state() != ArrangementPlayback::State::Stopped)
    {
        // Kept in a local because stopScene sets sceneIndex to -1. Read afterwards, it would no
        // longer equal the pressed index, and a second press would restart the scene instead of
        // ending it.
        const auto sounding = scenePlayback->sceneIndex;
        stopScene();
        stopArrangement();
        // A press on the sounding scene, or a negative index, only stops; another scene goes on to
        // start.
        if (index < 0 || index == sounding)
            return;
    }
    const auto& scenes = pageModel.sceneRows();
    if (index < 0 || index >= (int) scenes.size())
        return;
    const auto sceneId = scenes[(std::size_t) index].id;

    ArrangementPlayback::Request request;
    request.databaseFile = library.databaseFile();
    request.projectId = openProjectState.rowId;
    request.sceneId = sceneId;
    request.input.tempo = openProjectState.tempoText.toStdString();
    scenePlayback->skippedClips = 0;

    const auto saved = savedTrackSettings (library.reader(), openProjectState.uid);
    // These lists run parallel to request.input.tracks: entry n of each describes track n. A track
    // must therefore be added to all of them in the same step.
    std::vector<bool> muted, solo;
    std::vector<std::int32_t> parents;
    std::vector<float> gains;
    std::map<std::int64_t, std::size_t> trackOf;
    std::int32_t skipped = 0;

    for (const auto& slot : pageModel.scenePlayClips())
    {
        if (slot.sceneId != sceneId)
            continue;
        // The list's size before the push is the new track's index. If slots come for tracks 17,
        // 20 and 17 again, they get 0 and 1, and the third finds 0.
        auto [known, added] = trackOf.try_emplace (slot.trackId, request.input.tracks.size());
        if (added)
        {
            tonvikAudio::ArrangementTrackInput track;
            track.key = slot.trackDawId;
            track.name = slot.trackName.toStdString();
            // No clip name is given, because the instrument belongs to the track and has to serve
            // whichever clip it holds.
            const auto guess = tonvikAudio::instrumentFromNames ({}, track.name);
            track.instrument.autoKind = guess.kind;
            track.instrument.autoProgram = guess.program;
            bool trackMuted = slot.trackMuted, trackSolo = false;
            float gain = 1.0f;
            if (const auto found = saved.find (slot.trackDawId); found != saved.end())
            {
                const auto& row = found->second;
                // A saved mute overrides the project's, even to unmute. Solo comes from the saved
                // row alone, and an unset volume counts as 1.0.
                trackMuted = row.muted.value_or (trackMuted);
                trackSolo = row.solo.value_or (false);
                gain = (float) row.volume.value_or (1.0);
                // A saved "program" without a number matches neither case, so the guess from the
                // track name stays in force.
                if (row.instrumentKind == "drums")
                    track.instrument.kind = 1;
                else if (row.instrumentKind == "program" && row.instrumentProgram)
                {
                    track.instrument.kind = 2;
                    track.instrument.program = *row.instrumentProgram;
                }
            }
            request.trackIds.push_back (slot.trackId);
            request.input.tracks.push_back (std::move (track));
            muted.push_back (trackMuted);
            solo.push_back (trackSolo);
            gains.push_back (gain);
            parents.push_back (-1);
        }

        // Audio slots are read from the library by the preparation.
        if (slot.sampleId != 0 || slot.sampleMissing)
            continue;
        // An empty or unreadable note slot is left out but counted, so that sceneTicked can tell
        // the user about it.
        if (slot.lengthTicks < 1 || ! slot.notes.known)
        {
            ++skipped;
            continue;
        }
        // Reached by index, not by a kept reference, since push_back above may move the tracks in
        // memory.
        auto& track = request.input.tracks[known->second];
        // One note clip per track: a further note slot of the same track in this scene is passed
        // over and not counted as skipped.
        if (! track.clips.empty())
            continue;
        tonvikAudio::ArrangementClipInput clip;
        clip.clipId = slot.clipId;
        clip.lengthTicks = slot.lengthTicks;
        // Every note clip begins at beat 0, which is what lets the slots sound together.
        clip.time = "0";
        clip.timeUnit = "beats";
        if (slot.expressions)
        {
            // Where expressions exist, their own notes are taken along with the curves, so that
            // both come from the same source.
            clip.notes = slot.expressions->notes;
            clip.curves = slot.expressions->curves;
        }
        else
        {
            clip.notes = slot.notes.value;
        }
        track.clips.push_back (std::move (clip));
    }

    // All other sound ends now and not inside start, so it is quiet while the notice waits for an
    // answer.
    stopArrangement();
    hooks.stopClipPluginPreview();
    clipPlayer.stop();
    samplePlayer.stop();
    playbackNotice.notePress (libraryView.projectDetail().sessionView());
    // Set after the stops, so that their own state changes do not use it up before the new scene
    // has had a chance to fail.
    sceneNoticePending = true;

    auto start = [self = juce::WeakReference<PlaybackFeature> (this), uid = openProjectState.uid, index, skipped,
                  request = std::move (request), muted = std::move (muted), solo = std::move (solo),
                  parents = std::move (parents), gains = std::move (gains)]() mutable
    {
        // The notice may be accepted much later. The request holds the row id and scene of the
        // project open at the press, so it is dropped if another one is open by then.
        if (self == nullptr || self->scenePlayback == nullptr || self->openProjectState.uid != uid)
            return;
        auto& scene = *self->scenePlayback;
        scene.reportedFailures = 0;
        scene.skippedClips = skipped;
        // Set before play, so that a state change reported while starting already marks the right
        // scene.
        scene.sceneIndex = index;
        scene.play (std::move (request), std::move (muted), solo, std::move (parents), gains);
    };
    afterPreviewNotice (std::move (start));
}

void PlaybackFeature::stopScene()
{
    if (scenePlayback == nullptr)
        return;
    scenePlayback->stop();
    scenePlayback->sceneIndex = -1;
    libraryView.projectDetail().sessionView().setSoundingScene (-1);
}

bool PlaybackFeature::sceneBusy() const
{
    return scenePlayback != nullptr && scenePlayback->state() != ArrangementPlayback::State::Stopped;
}

void PlaybackFeature::sceneStateChanged()
{
    auto& session = libraryView.projectDetail().sessionView();
    auto& scene = *scenePlayback;
    const bool stopped = scene.state() == ArrangementPlayback::State::Stopped;
    // A scene can also end by itself, for instance on an error, without passing through stopScene;
    // the index must be reset here too.
    if (stopped)
        scene.sceneIndex = -1;
    session.setSoundingScene (scene.sceneIndex);
    // A new start clears the note of an earlier failure. A plain stop without an error code leaves
    // the text as it is.
    if (! stopped)
        session.setSoundingSceneNote ({});
    else if (const auto& code = scene.playback().errorCode(); code.isNotEmpty())
    {
        session.setSoundingSceneNote (TRANS ("Scene cannot play"));
        juce::Logger::writeToLog ("Scene | not playable | " + code);
    }
    // As every other play button, a scene's says where the sound would have gone.
    if (stopped)
        noticeMissingDeviceOnce (sceneNoticePending, scene.playback());
}

void PlaybackFeature::sceneTicked()
{
    auto& session = libraryView.projectDetail().sessionView();
    auto& scene = *scenePlayback;
    const auto& playback = scene.playback();
    session.setScenePlayheads (playback.scenePlayheads());

    const auto counters = playback.counters();
    // The figure is a running total for this scene, made up of the slots skipped while building
    // the request and what the player has failed to play so far.
    const auto failures = playback.audioFailureCount() + playback.tooManyStretchedCount() + scene.skippedClips
                          + counters.audioUnknownTiming + counters.audioMissing;
    if (failures <= 0)
        return;
    session.setSoundingSceneNote (countedText (failures, "1 scene clip could not be played", "COUNT scene clips could not be played"));
    // Only the increase is logged: with 2 reported and 5 now, the log says 3 while the view shows
    // 5. The next tick with 5 logs nothing.
    if (failures > scene.reportedFailures)
        juce::Logger::writeToLog ("Scene | audio clips could not be played | " + juce::String (failures - scene.reportedFailures));
    scene.reportedFailures = failures;
}
