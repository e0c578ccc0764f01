#pragma once

#include "App/Plugins/PreviewPlayback.h"
#include "Plugins/ExportSounds/ExportInstrumentChoice.h"
#include "Plugins/Catalogue/InstalledPlugins.h"
#include "Plugins/Preview/PreviewDisplay.h"
#include "Plugins/ExportSounds/SoundSources.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class ExportSoundPicker;

/** A display's three preview requests. The ids -1, -1 ask for the plugin's own sound. */
struct PreviewRequests
{
    std::function<void (std::int64_t projectId, std::int64_t trackId)> play;
    std::function<void (std::int64_t projectId, std::int64_t trackId)> prepare;
    std::function<void()> stop;
};

/** Requests that preview the caller's tracks on the playback. The projects, the choice and the
    installed plugins are read through their addresses when a request comes, so the requests
    always see the caller's current values; all of them, the display and the playback must
    outlive the requests. `installedPlugins` may be null, and so may what it points at: then
    nothing counts as installed. */
PreviewRequests makePreviewRequests (PreviewDisplay& display, PreviewPlayback& playback, const juce::File& databaseFile,
                                     const std::vector<tonvik::SoundSourceProject>* projects,
                                     const tonvik::ExportInstrumentChoice* choice,
                                     const std::optional<tonvik::InstalledPluginScan>* installedPlugins);

/** Fills the picker's play, prepare, stop and tick slots with the requests above and the
    playback's tick, the picker being the display. */
void configureExportSoundPreview (ExportSoundPicker& picker, PreviewPlayback& playback, const juce::File& databaseFile,
                                  const std::vector<tonvik::SoundSourceProject>* projects,
                                  const tonvik::ExportInstrumentChoice* choice,
                                  const std::optional<tonvik::InstalledPluginScan>* installedPlugins);
