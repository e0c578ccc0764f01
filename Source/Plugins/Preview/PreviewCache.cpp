/*
 * Names cached previews by a hash of their inputs and keeps the cache folder within its limits.
 * previewCacheKey hashes the text that previewCacheText builds, so any change to that text's
 * layout gives new names and leaves existing entries unmatched. previewCacheUse and
 * trimPreviewCache work on the folder alone and keep no state between calls.
 */
#include "Plugins/Preview/PreviewCache.h"

#include "Core/Bytes/Sha256.h"
#include "Plugins/Vst3/Vst3BinaryPath.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <vector>

namespace tonvik
{
std::string previewCacheText (const PreviewCacheInput& input)
{
    // Fixed notation in the C locale, whatever the user's locale says.
    std::array<char, 64> tempo {};
    // A tempo of 120 becomes "120.000000000000". If the number doesn't fit into the 64 characters,
    // the line stays empty.
    const auto written = std::to_chars (tempo.data(), tempo.data() + tempo.size(), input.tempo, std::chars_format::fixed, 12);
    const std::string tempoText (tempo.data(), written.ec == std::errc() ? written.ptr : tempo.data());

    std::string text;
    // The line feed keeps neighbouring texts apart: without it "ab" and "c" would give the same
    // key as "a" and "bc".
    for (const auto* part : { &input.project, &input.track, &input.slot, &input.plugin })
        text += *part + "\n";
    text += std::to_string (input.pluginSize) + "\n" + std::to_string (input.pluginTime) + "\n" + std::to_string (input.revision) + "\n"
          + tempoText + "\n" + std::to_string (input.bars) + "\n" + input.content;
    return text;
}

std::string previewCacheKey (const PreviewCacheInput& input)
{
    const auto text = previewCacheText (input);
    return sha256Hex (text.data(), text.size());
}

juce::File previewPluginBinary (const juce::File& pluginFile)
{
    // For a plugin without this folder the list is empty and the search goes on below.
    auto inside = pluginFile.getChildFile ("Contents").getChildFile ("MacOS").findChildFiles (juce::File::findFiles, false);
    if (! inside.isEmpty())
    {
        // A directory listing has no guaranteed order; without sorting, the same plugin could give
        // another file, and so another cache key, on the next call.
        std::sort (inside.begin(), inside.end(), [] (const juce::File& a, const juce::File& b) { return a.getFileName() < b.getFileName(); });
        return inside.getFirst();
    }
    const auto binary = vst3BinaryPathFor (pluginFile);
    return binary.existsAsFile() ? binary : pluginFile;
}

PreviewCacheUse previewCacheUse (const juce::File& folder)
{
    PreviewCacheUse use;
    // Every name is looked at, so that ".WAV" counts where file names are case-sensitive too.
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFiles))
        if (entry.getFile().getFileExtension().equalsIgnoreCase (".wav"))
        {
            ++use.files;
            use.bytes += entry.getFileSize();
        }
    return use;
}

void trimPreviewCache (const juce::File& folder, const juce::String& extension)
{
    struct Entry
    {
        juce::File file;
        juce::int64 modified, size;
    };
    std::vector<Entry> entries;
    std::int64_t total = 0;
    for (const auto& file : folder.findChildFiles (juce::File::findFiles, false))
        if (file.getFileExtension().equalsIgnoreCase (extension))
        {
            entries.push_back ({ file, file.getLastModificationTime().toMilliseconds(), file.getSize() });
            total += entries.back().size;
        }

    // Oldest first; files of the same time go by name, so the order doesn't depend on the listing.
    std::sort (entries.begin(), entries.end(), [] (const Entry& a, const Entry& b)
               { return a.modified != b.modified ? a.modified < b.modified : a.file.getFileName() < b.file.getFileName(); });
    auto count = static_cast<int> (entries.size());
    for (const auto& entry : entries)
    {
        // Both limits must hold. Three files of 104857600 bytes are few enough but too large
        // together: the oldest goes, and the other two take exactly the limit and stay. A single
        // file above the byte limit is deleted as well.
        if (count <= maxPreviewCacheFiles && total <= maxPreviewCacheBytes)
            break;
        // A file that cannot be deleted still counts as gone, so one stuck file cannot empty the cache.
        entry.file.deleteFile();
        --count;
        total -= entry.size;
    }
}
} // namespace tonvik
