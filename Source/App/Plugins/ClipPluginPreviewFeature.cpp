/*
 * Carries the play-with-plugin preview of a MIDI clip from the button press to the sound. A press
 * stops other playback, marks the clip as active and sends the lookup of its track and plugin file
 * to a background pool; the answer returns to the message thread and starts clipPlayback. Because
 * requestGeneration moves with each start and stop, an answer that arrives late is recognised and
 * dropped.
 */
#include "App/Plugins/ClipPluginPreviewFeature.h"

#include "App/Plugins/MainContentClipPluginPreview.h"
#include "Audio/Players/ClipPlayer.h"
#include "Audio/Players/SamplePlayer.h"
#include "Library/Places/TonvikLibrary.h"
#include "UI/Library/LibraryView.h"
#include "UI/Project/ClipsView.h"
#include "ViewModel/Project/ProjectPageModel.h"

#include <algorithm>

ClipPluginPreviewFeature::ClipPluginPreviewFeature (TonvikLibrary& libraryToUse, LibraryView& view, ProjectViewModel& model,
                                                    SamplePlayer& player, ClipPlayer& clips, juce::ThreadPool& sheetPool,
                                                    const std::optional<tonvik::InstalledPluginScan>& scan, Hooks hooksToUse)
    : library (libraryToUse), libraryView (view), pageModel (model), samplePlayer (player), clipPlayer (clips),
      pluginSheetPool (sheetPool), pluginScan (scan), hooks (std::move (hooksToUse))
{
}

// Defined here because the header only forward-declares MainContentClipPluginPreview, and the
// unique_ptr needs the complete type to delete it.
ClipPluginPreviewFeature::~ClipPluginPreviewFeature() = default;

void ClipPluginPreviewFeature::wireClipPluginPreview()
{
    auto& view = libraryView.projectDetail().clipsView();
    // Destroys the old preview before the new one is built; assignment alone would have both alive
    // for a moment on the same view and player.
    clipPluginPreview.reset();
    clipPluginPreview = std::make_unique<MainContentClipPluginPreview> (view, samplePlayer, library.dataFolder());
    view.onPluginPreviewTick = [this] { tickClipPluginPreview(); };
    view.onPlayWithPlugin = [this] (std::int64_t clipId) { toggleClipPluginPreview (clipId); };
}

void ClipPluginPreviewFeature::stopClipPluginPreview()
{
    if (clipPluginPreview == nullptr)
        return;
    auto& preview = *clipPluginPreview;
    // Raised even when no clip is active, so a lookup still running can no longer start a sound.
    ++preview.requestGeneration;
    preview.clipPlayback.stop();
    // A failed preview is no longer busy but its clip stays active, so its message is cleared from
    // the row here as well.
    if (preview.activeClip != 0)
    {
        auto& view = libraryView.projectDetail().clipsView();
        preview.display.previewBusy = false;
        view.setPluginPlayhead (preview.display.shownClip, std::nullopt, std::nullopt);
        view.setPluginPreviewState (preview.display.shownClip, {}, false);
    }
    preview.activeClip = 0;
}

void ClipPluginPreviewFeature::tickClipPluginPreview()
{
    if (clipPluginPreview != nullptr && clipPluginPreview->activeClip != 0)
        clipPluginPreview->clipPlayback.tick (&clipPluginPreview->display);
}

// With clip 7 busy, pressing 7 stops it, and pressing 9 stops 7 and starts 9. Pressing 7 after it
// has ended or failed starts it again, since only a busy preview toggles off.
void ClipPluginPreviewFeature::toggleClipPluginPreview (std::int64_t clipId)
{
    if (clipPluginPreview == nullptr)
        return;
    auto& preview = *clipPluginPreview;
    if (preview.activeClip == clipId && preview.display.previewBusy)
    {
        stopClipPluginPreview();
        return;
    }
    stopClipPluginPreview();
    hooks.stopScene();
    const auto generation = ++preview.requestGeneration;
    preview.activeClip = clipId;

    const auto& clips = pageModel.clips();
    const auto row = std::find_if (clips.begin(), clips.end(), [clipId] (const ClipRowView& r) { return r.clipId == clipId; });
    const auto* shownRow = row != clips.end() ? &*row : nullptr;
    auto& display = preview.display;
    // showClip has to come before setPreviewState, which ignores the id it is given and writes to
    // the row in shownClip.
    display.showClip (clipId, shownRow, hooks.openTempoText ? hooks.openTempoText() : juce::String());
    display.setPreviewState (clipId, TRANS ("Preparing preview"), true);
    samplePlayer.stop();
    clipPlayer.stop();

    // The first device on the clip's track with the instrument role is used. The early returns
    // below leave activeClip set, so the next stop removes their message.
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
        display.setPreviewState (clipId, TRANS ("The track could not be matched"), false);
        return;
    }

    const auto choice = tonvik::exportInstrumentChoiceOf (device->device);

    const auto project = hooks.openProjectId();
    if (! project)
    {
        display.setPreviewState (clipId, TRANS ("The project could not be read"), false);
        return;
    }

    // The job gets copies of the database file and the scan, because it runs off the message
    // thread while the members may change. It only passes self along; the pointer is tested and
    // used back on the message thread.
    pluginSheetPool.addJob ([self = juce::WeakReference<ClipPluginPreviewFeature> (this), clipId, trackId = shownRow->trackId,
                             projectId = *project, generation, choice, databaseFile = library.databaseFile(),
                             scan = pluginScan]
    {
        auto source = findClipPluginPreviewSource (databaseFile, choice, projectId, trackId, clipId, scan);
        juce::MessageManager::callAsync ([self, generation, choice, databaseFile, source = std::move (source)]
        {
            // The feature may be gone, or the clip stopped or another one requested, while the
            // lookup ran.
            if (self == nullptr || self->clipPluginPreview == nullptr || self->clipPluginPreview->requestGeneration != generation)
                return;
            auto& current = *self->clipPluginPreview;
            if (source.error.isNotEmpty())
            {
                current.display.setPreviewState (current.display.shownClip, source.error, false);
                return;
            }
            // Asked again because time has passed since the stop at the button press, and the
            // preview plays through this same player.
            if (self->samplePlayer.playingKey().isNotEmpty())
                self->samplePlayer.stop();
            current.clipPlayback.start (databaseFile, source.project, source.track, choice, source.pluginFile, &current.display,
                                        false, true);
        });
    });
}
