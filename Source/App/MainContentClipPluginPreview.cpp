/*
 * Plays one clip through its track's instrument plugin and shows the progress on that clip.
 * toggleClipPluginPreview() stops other playback, picks the instrument and sends a pool job to
 * query the database; the answer comes back to the message thread, where playback starts or the
 * error is shown. requestGeneration ties each answer to its request, and activeClip is 0 while no
 * clip holds the preview. Ticks drive clipPlayback, which is handed the Display to report to.
 */
#include "App/MainContentClipPluginPreview.h"

#include "App/MainContent.h"
#include "Core/Bytes/NumberText.h"
#include "Library/Database/TonvikDatabase.h"
#include "Plugins/Catalogue/InstalledInstruments.h"
#include "Plugins/ExportSounds/SoundSourceQuery.h"
#include "UI/Project/ClipsView.h"

#include <algorithm>

//==============================================================================
void MainContentClipPluginPreview::Display::setPreviewState (std::int64_t, const juce::String& text, bool busy)
{
    previewBusy = busy;
    // Busy with an empty text is the one state that keeps the playhead; a message or the end of
    // the preview clears it.
    if (! busy || text.isNotEmpty())
        clipsView.setPluginPlayhead (shownClip, std::nullopt, std::nullopt);
    clipsView.setPluginPreviewState (shownClip, text, busy);
}

void MainContentClipPluginPreview::Display::setPreviewPlayhead (std::int64_t, double position)
{
    // Without a beat width or a known length there is no place to draw. The beatShare test also
    // keeps the division below from zero.
    if (beatShare <= 0 || previewSeconds <= 0 || startFraction > 1)
        return;
    // position is a share of the preview's length. With startFraction 0.25, previewSeconds 4, 120
    // BPM and beatShare 0.0625, position 0.5 is 2 seconds or 4 beats, a width of 0.25, so the
    // playhead stands at 0.5. The last argument is the time for the full width: 60 / (0.0625 *
    // 120) = 8 seconds.
    const auto fraction = juce::jlimit (0.0, 1.0, startFraction + previewSeconds * position * tempoBpm / 60.0 * beatShare);
    clipsView.setPluginPlayhead (shownClip, fraction, 60.0 / (beatShare * tempoBpm));
}

void MainContentClipPluginPreview::Display::setPreviewLength (std::int64_t, double seconds)
{
    previewSeconds = seconds;
}

// Resets what the playhead is computed from. It starts at the left edge of the earliest note; with
// no row, beatShare stays 0 and no playhead is drawn. The length is 0 until setPreviewLength()
// supplies it, so the previous clip's length is not reused.
void MainContentClipPluginPreview::Display::showClip (std::int64_t clipId, const ClipRowView* row, const juce::String& tempoText)
{
    shownClip = clipId;
    startFraction = 1;
    beatShare = 0;
    if (row != nullptr)
    {
        for (const auto& box : row->notes.notes)
            startFraction = std::min (startFraction, box.x);
        beatShare = row->notes.beatFraction.value_or (0.0);
    }
    // A tempo that cannot be read, or is zero or negative, becomes 120, which keeps tempoBpm above
    // zero for the division.
    const auto tempo = tonvik::readFiniteDouble (tempoText.toStdString());
    tempoBpm = tempo && *tempo > 0 ? *tempo : 120.0;
    previewSeconds = 0;
}

MainContentClipPluginPreview::MainContentClipPluginPreview (ClipsView& view, SamplePlayer& player, const juce::File& dataFolder)
    : display (view), clipPlayback (player, dataFolder, keyPrefix, true)
{
}

// Collects what the preview needs, or the first reason it cannot play: database, track match,
// plugin installed, plugin able to run here. runsHere is asked only about a file that was found.
// An error can come with a filled track or pluginFile, so callers test error first.
ClipPluginPreviewSource findClipPluginPreviewSource (const juce::File& databaseFile, const tonvik::ExportInstrumentChoice& choice,
                                                     std::int64_t projectId, std::int64_t trackId, std::int64_t clipId,
                                                     const std::optional<tonvik::InstalledPluginScan>& scan,
                                                     tonvik::PluginRunsHere runsHere)
{
    ClipPluginPreviewSource source;
    std::vector<tonvik::SoundSourceProject> projects;
    {
        TonvikDatabase database;
        if (! database.open (databaseFile, TonvikDatabase::Role::Reader))
            source.error = database.lastError;
        else
            source.error = tonvik::querySoundSources (database, choice, projects, projectId);
    }

    const tonvik::SoundSourceProject* project = nullptr;
    const auto* track = tonvik::findSoundTrack (projects, projectId, trackId, &project);
    if (track == nullptr && source.error.isEmpty())
        source.error = TRANS ("Cannot be matched to the file");
    if (track != nullptr)
    {
        source.project = *project;
        source.track = *track;
    }
    // The preview plays this clip's notes, not the track's first clip.
    source.track.clipId = clipId;
    if (scan)
        source.pluginFile = tonvik::installedInstrumentBundle (*scan, choice);

    if (source.error.isNotEmpty())
        return source;
    if (! source.track.matched)
        source.error = juce::String::fromUTF8 (source.track.matchReason.c_str());
    else if (source.pluginFile == juce::File())
        source.error = TRANS ("Plugin not installed");
    else if (! runsHere (source.pluginFile))
        source.error = TRANS ("This plugin runs only on Intel Macs, so Tonvik cannot play it.");
    return source;
}

//==============================================================================
void MainContent::wireClipPluginPreview()
{
    auto& view = libraryView.projectDetail().clipsView();
    // The old preview goes before the new one is built; the assignment alone would have both alive
    // at once.
    clipPluginPreview.reset();
    clipPluginPreview = std::make_unique<MainContentClipPluginPreview> (view, samplePlayer, library.dataFolder());
    view.onPluginPreviewTick = [this] { tickClipPluginPreview(); };
    view.onPlayWithPlugin = [this] (std::int64_t clipId) { toggleClipPluginPreview (clipId); };
}

void MainContent::stopClipPluginPreview()
{
    if (clipPluginPreview == nullptr)
        return;
    auto& preview = *clipPluginPreview;
    // Makes the answer of a job still running stale, so a stopped preview cannot start later.
    ++preview.requestGeneration;
    preview.clipPlayback.stop();
    if (preview.activeClip != 0)
    {
        auto& view = libraryView.projectDetail().clipsView();
        preview.display.previewBusy = false;
        view.setPluginPlayhead (preview.display.shownClip, std::nullopt, std::nullopt);
        view.setPluginPreviewState (preview.display.shownClip, {}, false);
    }
    preview.activeClip = 0;
}

void MainContent::tickClipPluginPreview()
{
    if (clipPluginPreview != nullptr && clipPluginPreview->activeClip != 0)
        clipPluginPreview->clipPlayback.tick (&clipPluginPreview->display);
}

void MainContent::toggleClipPluginPreview (std::int64_t clipId)
{
    if (clipPluginPreview == nullptr)
        return;
    auto& preview = *clipPluginPreview;
    // A second press on the busy clip only stops it. After a failure previewBusy is false, so a
    // press on the same clip tries again.
    if (preview.activeClip == clipId && preview.display.previewBusy)
    {
        stopClipPluginPreview();
        return;
    }
    stopClipPluginPreview();
    stopScene();
    // Taken after the stop above, which raises the counter too.
    const auto generation = ++preview.requestGeneration;
    preview.activeClip = clipId;

    const auto& clips = pageModel.clips();
    const auto row = std::find_if (clips.begin(), clips.end(), [clipId] (const ClipRowView& r) { return r.clipId == clipId; });
    const auto* shownRow = row != clips.end() ? &*row : nullptr;
    auto& display = preview.display;
    display.showClip (clipId, shownRow, pageModel.head().tempo);
    display.setPreviewState (clipId, TRANS ("Preparing preview"), true);
    samplePlayer.stop();
    clipPlayer.stop();

    const TonvikQueries::ProjectViewRows::DeviceViewRow* device = nullptr;
    if (shownRow != nullptr)
        for (const auto& candidate : pageModel.devices())
            if (candidate.trackId == shownRow->trackId && candidate.device.role == "instrument")
            {
                device = &candidate;
                break;
            }
    if (device == nullptr)
    {
        // activeClip stays set on this and the later failures, so the next stopClipPluginPreview()
        // clears the message from the clip.
        display.setPreviewState (clipId, TRANS ("The track could not be matched"), false);
        return;
    }

    const auto choice = tonvik::exportInstrumentChoiceOf (device->device);

    const auto project = projectIdByUid.find (openProjectState.uid);
    if (openProjectState.uid.isEmpty() || project == projectIdByUid.end())
    {
        display.setPreviewState (clipId, TRANS ("The project could not be read"), false);
        return;
    }

    // The job works on copies. The window can close while the database is read, so it is reached
    // only through self, back on the message thread.
    pluginSheetPool.addJob ([self = juce::Component::SafePointer<MainContent> (this), clipId, trackId = shownRow->trackId,
                             projectId = project->second, generation, choice, databaseFile = library.databaseFile(),
                             scan = pluginScan]
    {
        auto source = findClipPluginPreviewSource (databaseFile, choice, projectId, trackId, clipId, scan);
        juce::MessageManager::callAsync ([self, generation, choice, databaseFile, source = std::move (source)]
        {
            if (self == nullptr || self->clipPluginPreview == nullptr || self->clipPluginPreview->requestGeneration != generation)
                return;
            auto& current = *self->clipPluginPreview;
            if (source.error.isNotEmpty())
            {
                current.display.setPreviewState (current.display.shownClip, source.error, false);
                return;
            }
            if (self->samplePlayer.playingKey().isNotEmpty())
                self->samplePlayer.stop();
            current.clipPlayback.start (databaseFile, source.project, source.track, choice, source.pluginFile, &current.display,
                                        false, true);
        });
    });
}
