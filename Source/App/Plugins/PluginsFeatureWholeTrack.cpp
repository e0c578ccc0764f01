/*
 * Renders a track with its plugin into a WAV file and either marks it ready in the list or hands
 * it to a drag. A request is first answered from an earlier file; otherwise a held job renders on
 * its own thread and sends progress and outcome to the message thread. The sheet follows one
 * render at a time, through wholeTrackCancel, wholeTrackJob and wholeTrackId, which are set and
 * cleared together. renderingTracks also keeps cancelled renders until their thread is done, so a
 * track is not rendered twice at once.
 */
#include "App/Plugins/PluginsFeature.h"

#include "App/HeldJob.h"
#include "App/Plugins/PluginSound.h"
#include "Core/Bytes/SafeFileName.h"
#include "Library/Places/TonvikLibrary.h"
#include "Library/Database/QueryHelpers.h"
#include "Library/Database/TonvikDatabase.h"
#include "Plugins/Catalogue/InstalledInstruments.h"
#include "Plugins/Preview/PreviewNotesWindow.h"
#include "Plugins/Preview/PreviewRender.h"
#include "Plugins/Preview/TrackPreviewWindow.h"
#include "UI/Plugins/PluginOverviewView.h"

namespace
{
using QueryHelpers::utf8;

/** What one render gives back to the message thread: its failure message, or its result. */
struct WholeTrackOutcome
{
    // Set when the render could not begin, and then result is empty. An error of the render itself
    // is in result->error.
    juce::String failure;
    std::optional<tonvik::PreviewRenderResult> result;
};

/** Opens its own connection: the render thread never touches the library's. */
WholeTrackOutcome renderWholeTrack (tonvik::PreviewRenderInput input, const juce::File& databaseFile, const juce::File& target,
                                    const std::shared_ptr<std::atomic<bool>>& cancel, const tonvik::RenderProgress& progress)
{
    TonvikDatabase database;
    if (! database.open (databaseFile, TonvikDatabase::Role::Reader)
        || ! tonvik::readTrackPreviewWindow (database, input.project, input.track, input.tempo, input.window))
        return { TRANS ("The project could not be read"), std::nullopt };
    // Closed before the render, so that no connection stays open for as long as the plugin plays.
    database.close();

    if (input.window.notes.empty())
        return { TRANS ("This track has no notes to play"), std::nullopt };
    return { {}, tonvik::renderWholeTrackSound (input, target, cancel, progress, 600) };
}
} // namespace

//==============================================================================
const tonvik::ExportInstrumentChoice& emptyPluginChoice()
{
    // Callers pass the address of this choice on, so it has to be an object that outlives the
    // call.
    static const tonvik::ExportInstrumentChoice none;
    return none;
}

// Builds the name from instrument, track and project: "Organ", "Lead" and "Demo" give "Organ -
// Lead (Demo).wav" before safeFileName sees it.
juce::File pluginWholeTrackFile (const juce::File& dataFolder, const tonvik::SoundSourceProject& project,
                                 const tonvik::SoundSourceTrack& track)
{
    const auto name = track.instrument.name + " - " + track.name + " (" + project.name + ").wav";
    return dataFolder.getChildFile ("sounds").getChildFile (utf8 (tonvik::safeFileName (name, "Sound.wav")));
}

// Does nothing harmful when no render is followed. The thread holds its own share of the flag, so
// it still sees the cancel after the reset here. renderingTracks is left alone, because the thread
// may need time to end; done removes the entry.
void cancelPluginWholeTrackRender (MainContentPluginOverviewState& state, PluginSoundList& list)
{
    if (state.wholeTrackCancel != nullptr)
        state.wholeTrackCancel->store (true);
    // Needs the id, so it comes before the id is cleared.
    if (state.wholeTrackId != 0)
        list.setRenderProgress (state.wholeTrackId, std::nullopt);
    state.wholeTrackCancel.reset();
    state.wholeTrackJob.reset();
    state.wholeTrackId = 0;
    state.pendingWholeTrack = 0;
}

//==============================================================================
void PluginsFeature::pluginSoundTrackWav (std::int64_t projectId, std::int64_t trackId, juce::Component* source)
{
    auto& state = pluginState;
    auto& list = pluginView.pluginSheet().soundList;
    // A request for another track replaces the one that was waiting.
    if (state.pendingWholeTrack != trackId)
        state.pendingWholeTrack = 0;

    const tonvik::SoundSourceProject* project = nullptr;
    const auto* track = tonvik::findSoundTrack (state.soundProjects, projectId, trackId, &project);
    if (track == nullptr)
    {
        // A null source means the file is only to be made ready; such a request fails here without
        // a message.
        if (source != nullptr)
            hooks.dragFile ({}, TRANS ("The track could not be matched"), source, TRANS ("The track could not be dragged"));
        return;
    }
    if (! track->matched)
    {
        if (source != nullptr)
            list.setPreviewState (trackId, utf8 (track->matchReason), false);
        return;
    }

    const auto target = pluginWholeTrackFile (library.dataFolder(), *project, *track);
    // This track is already being rendered for the sheet, so the request changes nothing and the
    // progress goes on.
    if (state.wholeTrackId == trackId && state.wholeTrackCancel != nullptr)
        return;
    if (state.wholeTrackCancel != nullptr)
        cancelPluginWholeTrackRender (state, list);

    // A file that has been deleted since is not offered; the track is then rendered again.
    if (const auto done = state.wholeTrackFiles.find ({ trackId, track->instrument.pluginId });
        done != state.wholeTrackFiles.end() && done->second.existsAsFile())
    {
        if (source == nullptr)
            list.setWholeTrackReady (trackId, true);
        else
            hooks.dragFile (done->second, {}, source, TRANS ("The track could not be dragged"));
        return;
    }
    // A cancelled render of this track is still winding down and can hold the same target file. A
    // request without a drag waits: with track 7 cancelled and asked for again, pendingWholeTrack
    // becomes 7, and done repeats the request once the thread has ended. A drag is not queued.
    if (state.renderingTracks.count (trackId) != 0)
    {
        if (source == nullptr)
            state.pendingWholeTrack = trackId;
        return;
    }

    // Without a finished scan the file is empty, which does not exist, so this case ends in the
    // same message as a missing plugin.
    const auto pluginFile = pluginScan ? tonvik::installedInstrumentBundle (*pluginScan, track->instrument) : juce::File();
    if (! pluginFile.exists())
    {
        list.setPreviewState (trackId, TRANS ("Plugin not installed"), false);
        return;
    }

    // Each render gets a new flag. The thread reads it to know when to stop, and followed compares
    // its address to tell this render from a later one of the same track.
    auto cancel = std::make_shared<std::atomic<bool>> (false);
    state.wholeTrackCancel = cancel;
    state.wholeTrackId = trackId;
    list.setWholeTrackReady (trackId, false);
    list.setRenderProgress (trackId, 0.0);

    tonvik::PreviewRenderInput input;
    input.cacheFolder = target.getParentDirectory();
    input.pluginFile = pluginFile;
    // Copied, because soundProjects can be replaced while the thread still reads the input.
    input.project = *project;
    input.track = *track;
    input.instrument = track->instrument;
    input.program = wholeTrackProgram;

    const juce::WeakReference<PluginsFeature> self (this);
    // Every answer of the render first checks that it is still the one the sheet follows.
    const auto followed = [self, cancel]
    { return self != nullptr && ! cancel->load() && self->pluginState.wholeTrackCancel == cancel; };
    // Ends the following without setting the cancel flag. It uses self unchecked, so it may be
    // called only after followed has returned true.
    const auto stopFollowing = [self, trackId]
    {
        auto& sheet = self->pluginState;
        sheet.wholeTrackCancel.reset();
        sheet.wholeTrackJob.reset();
        sheet.wholeTrackId = 0;
        self->pluginView.pluginSheet().soundList.setRenderProgress (trackId, std::nullopt);
    };

    auto work = [followed, stopFollowing, self, trackId, cancel, input = std::move (input),
                 databaseFile = library.databaseFile(), target]
    {
        // The cancel can come before the thread has got this far.
        if (cancel->load())
            return;
        const auto progress = [followed, self, trackId] (std::optional<double> fraction)
        {
            if (fraction)
                juce::MessageManager::callAsync ([followed, self, trackId, value = *fraction]
                {
                    // Checked on arrival, since a cancel can fall between posting and delivery.
                    if (followed())
                        self->pluginView.pluginSheet().soundList.setRenderProgress (trackId, value);
                });
        };
        auto outcome = renderWholeTrack (input, databaseFile, target, cancel, progress);
        if (cancel->load())
            return;
        juce::MessageManager::callAsync ([followed, stopFollowing, self, trackId, plugin = input.instrument.pluginId,
                                          outcome = std::move (outcome)]
        {
            if (! followed())
                return;
            // From here followed is false, so a progress message that arrives late cannot bring
            // the bar back.
            stopFollowing();
            auto& soundList = self->pluginView.pluginSheet().soundList;
            // Without a result the failure text is set, so the code past this error check has a
            // result to read.
            const auto error = outcome.result ? outcome.result->error : outcome.failure;
            if (error.isNotEmpty())
            {
                soundList.setPreviewState (trackId, error, false);
                return;
            }
            if (! outcome.result->file.existsAsFile())
                return;
            self->pluginState.wholeTrackFiles[{ trackId, plugin }] = outcome.result->file;
            if (outcome.result->truncated)
                juce::Logger::writeToLog ("Plugin whole track | cut to the shown bars");
            soundList.setWholeTrackReady (trackId, true);
        });
    };
    auto done = [self, projectId, trackId]
    {
        if (self == nullptr)
            return;
        // Must come before the repeated request, which would otherwise find the entry and queue
        // itself again.
        self->pluginState.renderingTracks.erase (trackId);
        if (self->pluginState.pendingWholeTrack == trackId)
        {
            self->pluginState.pendingWholeTrack = 0;
            self->pluginSoundTrackWav (projectId, trackId, nullptr);
        }
    };

    auto job = std::make_shared<HeldJob> ("Plugin whole track render", std::move (work), std::move (done));
    // Job and entry are recorded before the start, so that done has an entry to remove however
    // soon the render ends.
    state.wholeTrackJob = job;
    state.renderingTracks.insert (trackId);
    if (! job->startHeld (job))
    {
        // With no thread started, the entry is taken back here. The cancel clears the progress
        // first, then the row gets the message.
        state.renderingTracks.erase (trackId);
        cancelPluginWholeTrackRender (state, list);
        list.setPreviewState (trackId, TRANS ("The preview could not be prepared"), false);
    }
}
