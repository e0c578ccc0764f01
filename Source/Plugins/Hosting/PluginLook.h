#pragma once

#include "Plugins/Preview/PreviewCache.h"
#include "Plugins/ExportSounds/SoundSources.h"
#include "Plugins/Vst3/Vst3RenderProbe.h"

#include <juce_core/juce_core.h>

#include <atomic>

namespace tonvik
{
/** What one picture of a plugin's window is made from. A plain value, copied into each job. */
struct PluginLookInput
{
    /** The picture cache folder. */
    juce::File lookFolder;
    /** The installed plugin, as the inventory resolves the track's instrument; may be empty. */
    juce::File pluginFile;
    SoundSourceProject project;
    SoundSourceTrack track;
};

/** At most one of the two is set; both are empty when the attempt was cancelled. */
struct PluginLookResult
{
    /** The cached picture, or the empty file. */
    juce::File picture;
    /** Translated text for the user, or empty. */
    juce::String message;
};

/** How long the picture program may take, and a plugin that runs translated. */
inline constexpr int lookTimeLimitMs = 15000;
inline constexpr int translatedLookTimeLimitMs = 45000;

/** "look_cache" in the data folder. */
juce::File pluginLookCacheDirectory (const juce::File& dataFolder);

/** What the picture's cache key is made of: the project's checksum, the track, its slot
    ("unknown" without one), the plugin and its binary, and the picture's fixed settings. */
PreviewCacheInput pluginLookCacheInput (const PluginLookInput& input);

/** Where the picture of this plugin, settings and track is cached (it need not exist). */
juce::File pluginLookPicture (const PluginLookInput& input);

/** The cached picture, or a new one made by the picture program "TonvikLook" beside this
    program with the settings saved in the source project, or the message why there is none.
    Temporary files go into a private folder in the cache folder and are gone when it returns.
    Logs one "Look | ..." line per run of the picture program. Blocking; background threads. */
PluginLookResult makePluginLook (const PluginLookInput& input, const std::atomic<bool>& cancel);

/** The user's message for a picture run that did not succeed; translated. */
juce::String messageFor (const Vst3RenderProbeResult& result);
} // namespace tonvik
