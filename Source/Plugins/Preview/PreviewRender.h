#pragma once

#include "Plugins/ExportSounds/ExportInstrumentChoice.h"
#include "Plugins/Preview/PreviewNotesWindow.h"
#include "Plugins/ExportSounds/SoundSources.h"
#include "Plugins/Vst3/Vst3RenderProbe.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tonvik
{
/** What one sound render plays and where it goes. A plain value, copied into each job. */
struct PreviewRenderInput
{
    /** The preview cache; a preview's temporary files are made here too. */
    juce::File cacheFolder;
    juce::File pluginFile;
    SoundSourceProject project;
    SoundSourceTrack track;
    ExportInstrumentChoice instrument;
    /** The plugin's own sound: no settings are read, and the child starts the plugin as it is. */
    bool defaultState = false;
    /** The tail is folded onto the start, and the cache name ends "-loop". */
    bool loop = false;
    PreviewNotesWindowResult window;
    /** The project's tempo text. */
    std::string tempo;
    /** The render child to start; empty for this program. */
    std::string program;
};

struct PreviewRenderResult
{
    /** Translated; empty on success and when cancelled. */
    juce::String error;
    /** With "-loop" for loops; empty for whole tracks. */
    std::string cacheKey;
    /** The cached preview, or a whole track's target. */
    juce::File file;
    /** The preview was in the cache already. */
    bool cached = false;
    /** A whole track's window was cut. */
    bool truncated = false;
};

/** Free space a render needs before it writes anything. */
inline constexpr std::int64_t previewFreeBytesNeeded = 524288000;
/** How long a preview's child may run. */
inline constexpr int previewTimeLimitMs = 45000;

/** "preview_cache" in the data folder. */
juce::File previewCacheDirectory (const juce::File& dataFolder);

/** The ending of a settings file of the format: ".plist", ".clap-preset" or ".vstpreset". */
juce::String presetExtension (const std::string& format);

/** The render child's arguments: program, mode, plugin (an Audio Unit's identifier, else the
    plugin's path), settings file or "-", notes file and WAV file; with a progress file also the
    seconds to render (six places) and that file. */
std::vector<std::string> renderCommand (const PreviewRenderInput& input, const std::string& program, const juce::File& stateFile,
                                        const juce::File& notesFile, const juce::File& wavFile, const juce::File& progressFile,
                                        double seconds);

/** The cached preview of the input, or a new one rendered by a child process through the real
    plugin, checked for sound and moved into the cache (never trimmed here). `onStart` runs just
    before the child starts. No temporary file is left on any way out. Blocking; background
    threads only. */
PreviewRenderResult renderPreviewSound (const PreviewRenderInput& input, const std::shared_ptr<std::atomic<bool>>& cancel,
                                        const std::function<void()>& onStart);

/** Renders the window's notes through the plugin into `target` (or a free name beside it when
    the target cannot be replaced), giving the child `seconds` and twice that plus a minute to
    finish. `progress` hears the child's progress on this thread. Blocking; background threads. */
PreviewRenderResult renderWholeTrackSound (const PreviewRenderInput& input, const juce::File& target,
                                           const std::shared_ptr<std::atomic<bool>>& cancel, const RenderProgress& progress,
                                           double seconds);

/** How long a whole track's child may run for `seconds` of sound: twice that plus a minute, in
    milliseconds rounded to the nearest. */
int wholeTrackTimeLimitMs (double seconds);

/** The first name made by appending 2, 3, ... to the base name (with "_" after a base name
    that ends in a digit) that does not exist beside the file. */
juce::File freeSiblingName (const juce::File& file);

/** Test seams: the free space the renders see, and the time limit of a preview's child. Empty
    values restore the real ones. */
void setPreviewFreeSpaceForTest (std::function<std::int64_t (const juce::File&)> freeSpace);
void setPreviewTimeLimitForTest (std::optional<int> milliseconds);
} // namespace tonvik
