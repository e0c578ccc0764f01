/*
 * Fills the sheet in two halves. The first clears the old list, raises the generation and queues
 * the database read; the second runs on the message thread and puts the answer on the page. The
 * generation ties them together, so an answer for an earlier selection is dropped. Player,
 * warm-up, projects and finished whole-track files live in pluginState, which playback and
 * whole-track rendering use too.
 */
#include "App/Plugins/PluginsFeature.h"

#include "App/Plugins/PluginLookState.h"
#include "App/Plugins/PluginSound.h"
#include "App/Plugins/PluginSoundSheetRead.h"
#include "App/Plugins/PreviewRequests.h"
#include "Audio/Players/ClipPlayer.h"
#include "Audio/Players/SamplePlayer.h"
#include "Library/Places/AppConfig.h"
#include "Library/Places/TonvikLibrary.h"
#include "Plugins/Catalogue/InstalledInstruments.h"
#include "Plugins/Preview/PreviewCache.h"
#include "UI/Plugins/PluginOverviewView.h"
#include "UI/Plugins/PluginSoundSheetRows.h"

#include <algorithm>

// The part of the plugin sheet's track list: whenever the sheet shows another plugin, what the
// previous list had running stops, the tracks that play the plugin are read on the sheet's pool,
// the rows tell per track whether it can be heard here, and the warm-up renders their previews
// ahead while the user is idle.

void PluginsFeature::wirePluginSoundSheet()
{
    // The sheet's sounds make the player when they are wired first.
    if (pluginState.preview == nullptr)
        pluginState.preview = std::make_unique<PreviewPlayback> (samplePlayer, library.dataFolder(), PreviewPlayback::pluginSheetKeyPrefix, true);
    // The warm-up is built on the player, which must therefore exist by now. The callback lets it
    // ask at any later moment whether a render may run.
    if (pluginState.warmup == nullptr)
        pluginState.warmup = std::make_unique<PreviewWarmup> (*pluginState.preview, tonvik::previewCacheDirectory (library.dataFolder()),
                                                              [this] { return pluginWarmupMayRender(); });

    pluginView.onSelectionChanged = [this] (const juce::String& key) { loadPluginSoundSheet (key); };

    auto& list = pluginView.pluginSheet().soundList;
    list.onAllOpenChanged = [this] (bool open)
    {
        // Nothing is written during a restore, so putting the saved state back does not overwrite
        // the setting.
        if (! hooks.restoring())
            settings.writeText ("plugin_overview_sheet_open", open ? "1" : "0");
    };
    // Scrolling or opening a group restarts the quiet period; a running warm-up render goes on.
    list.onUserActivity = [this]
    {
        if (pluginState.warmup != nullptr)
            pluginState.warmup->lastActivity = juce::Time::getMillisecondCounter();
    };
}

void PluginsFeature::loadPluginSoundSheet (const juce::String& key)
{
    auto& list = pluginView.pluginSheet().soundList;
    // Everything tied to the old rows ends first, while the list still holds them, so the last
    // progress and state changes reach rows that exist.
    cancelPluginLook (pluginState.look, list);
    if (pluginState.warmup != nullptr)
        pluginState.warmup->stop();
    stopPluginSoundPreview();
    cancelPluginWholeTrackRender (pluginState, list);
    // Only the record of ready files is dropped; the files themselves stay in the cache folder.
    if (pluginState.preview != nullptr)
        pluginState.preview->clearReadyFiles();

    // Raised before the early returns below, so that an empty selection or a plugin without
    // playable devices also discards a read that is still under way.
    const auto generation = ++pluginState.generation;
    pluginState.soundProjects.clear();
    list.setProjects ({});
    list.setNotice ({});

    // No selection leaves the list empty, without a message.
    if (key.isEmpty())
    {
        list.setMessage ({});
        return;
    }
    list.setMessage (TRANS ("Reading tracks..."));

    // A key without an entry here has no device ids to look tracks up by, so the message stands
    // and no job is queued.
    const auto devices = pluginState.rowDevices.find (key.toStdString());
    if (devices == pluginState.rowDevices.end())
    {
        list.setMessage (TRANS ("Listening works with VST3, CLAP and Audio Unit instruments only."));
        return;
    }
    const auto row = std::find_if (pluginState.rows.begin(), pluginState.rows.end(),
                                   [&key] (const PluginOverviewRow& r) { return r.key == key; });
    auto plugin = row != pluginState.rows.end() ? *row : PluginOverviewRow();

    // The job works on copies of the ids, the row and the scan, since all of them can change on
    // the message thread meanwhile. It is mutable so that the row and the scan can be moved on
    // into the answer.
    pluginSheetPool.addJob ([self = juce::WeakReference<PluginsFeature> (this), generation, ids = devices->second,
                             file = library.databaseFile(), scan = pluginScan, plugin = std::move (plugin)]() mutable
    {
        auto read = readPluginSoundSheet (file, ids);
        juce::MessageManager::callAsync ([self, generation, read = std::move (read), plugin = std::move (plugin),
                                          scan = std::move (scan)]() mutable
        {
            if (self == nullptr || self->pluginState.generation != generation)
                return;
            self->showPluginSoundSheet (std::move (read), plugin, scan);
        });
    });
}

void PluginsFeature::showPluginSoundSheet (PluginSoundSheetRead read, const PluginOverviewRow& plugin,
                                        const std::optional<tonvik::InstalledPluginScan>& scan)
{
    const auto& projects = plugin.projects;
    auto& list = pluginView.pluginSheet().soundList;
    // After a failed read soundProjects stays empty, as the load left it, so no handler finds a
    // track.
    if (read.error.isNotEmpty())
    {
        list.setMessage (TRANS ("The track list could not be read. Details are in the log."));
        return;
    }

    // Stored before the rows are shown, because the rows, the look and every later request find
    // their tracks here.
    pluginState.soundProjects = std::move (read.projects);
    auto rows = pluginSoundSheetRows (pluginState.soundProjects, projects, scan ? &*scan : nullptr);
    // Why no track can be heard stands above the projects that use the plugin, not in their place.
    list.setNotice (pluginSoundSheetNote (plugin, rows));
    // The notice is already set at this point and stays visible above this message.
    if (rows.empty())
    {
        list.setMessage (TRANS ("None of these projects has a track Tonvik can play."));
        return;
    }

    list.setMessage ({});
    list.setProjects (rows);

    markPluginLookReady (pluginState.look, list, pluginState.soundProjects, library.dataFolder(),
                         [self = juce::WeakReference<PluginsFeature> (this)] (const tonvik::ExportInstrumentChoice& instrument)
    {
        // Reads the scan held now, which can be newer than the one the rows were built with.
        if (self == nullptr || ! self->pluginScan)
            return juce::File();
        return tonvik::installedInstrumentBundle (*self->pluginScan, instrument);
    });

    if (pluginState.warmup != nullptr && pluginState.preview != nullptr)
    {
        PreviewRequests warm;
        // Only prepare is filled in: a warm-up makes files ahead and starts no playback.
        warm.prepare = [this] (std::int64_t projectId, std::int64_t trackId)
        {
            makePreviewRequests (pluginView.pluginSheet().soundList, *pluginState.preview, library.databaseFile(),
                                 &pluginState.soundProjects, &emptyPluginChoice(), &pluginScan)
                .prepare (projectId, trackId);
        };
        pluginState.warmup->start (rows, std::move (warm));
    }

    // Whole tracks rendered earlier are marked ready again. The key pairs track and plugin, so a
    // file made with another plugin does not count, and the disk is checked because the file may
    // have been removed since.
    for (const auto& project : pluginState.soundProjects)
        for (const auto& track : project.tracks)
            if (const auto file = pluginState.wholeTrackFiles.find ({ track.id, track.instrument.pluginId });
                file != pluginState.wholeTrackFiles.end() && file->second.existsAsFile())
                list.setWholeTrackReady (track.id, true);
}

// One reason is enough to hold the warm-up back: a hidden view, a sample loading or playing, a
// clip playing (id 0 means none) or other playback reported by the hooks.
bool PluginsFeature::pluginWarmupMayRender() const
{
    return pluginView.isVisible() && samplePlayer.loadingKey().isEmpty() && samplePlayer.playingKey().isEmpty()
           && clipPlayer.playingClipId() == 0 && ! hooks.otherPlaybackBusy();
}

// Pauses where loadPluginSoundSheet stops: here the rows stay the same, while there the whole list
// is being replaced.
void PluginsFeature::stopPluginSoundWarmup()
{
    if (pluginState.warmup != nullptr)
        pluginState.warmup->pause();
}
