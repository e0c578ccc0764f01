#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <string>

namespace tonvik
{
/** What names one cached render or picture: it is reused only while all of it is the same. */
struct PreviewCacheInput
{
    /** The sound's origin: the source project's checksum, the track's DAW identifier, its
        instrument slot ("unknown" without one) and the plugin identifier. */
    std::string project, track, slot, plugin;
    /** Size in bytes and modification time (milliseconds since 1970) of the plugin's binary. */
    std::int64_t pluginSize = 0;
    std::int64_t pluginTime = 0;
    /** The render's settings; pictures give 2, 0 and 0. */
    std::int32_t revision = 3;
    std::int32_t bars = 8;
    double tempo = 120;
    /** What is played; pictures give "plugin-window". */
    std::string content;
};

/** The lines of a cache key, joined by line feeds: the four texts, the binary's size and date,
    the revision, the tempo with twelve decimal places, the bars and the content. */
std::string previewCacheText (const PreviewCacheInput& input);

/** The SHA-256 of previewCacheText as 64 lower-case hexadecimal digits. */
std::string previewCacheKey (const PreviewCacheInput& input);

/** The file whose size and date stand for a plugin in cache keys: the first by name of the plain
    files in its "Contents/MacOS", else vst3BinaryPathFor of it when that is a file, else the
    plugin itself. */
juce::File previewPluginBinary (const juce::File& pluginFile);

/** The most files and bytes a preview cache folder keeps. */
inline constexpr int maxPreviewCacheFiles = 50;
inline constexpr std::int64_t maxPreviewCacheBytes = 209715200;

/** The WAV files directly in a preview cache folder (extension in any letter case). */
struct PreviewCacheUse
{
    int files = 0;
    std::int64_t bytes = 0;
};

PreviewCacheUse previewCacheUse (const juce::File& folder);

/** Deletes the oldest plain files directly in the folder whose extension is `extension` (letter
    case ignored, with its dot) until at most maxPreviewCacheFiles remain and they take at most
    maxPreviewCacheBytes. */
void trimPreviewCache (const juce::File& folder, const juce::String& extension);
} // namespace tonvik
