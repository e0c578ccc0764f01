#pragma once

#include "Core/Analysis/Sound/Waveform.h"
#include "Scan/Road/SourceStamp.h"
#include "Scan/Samples/SharedPoints.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tonvik
{
/** The drawn waveform of one sample as the cache keeps it. Copies share the points. */
struct WaveEntry
{
    /** One pair and one band record per drawing point; a storable entry has 1 to 1024 of each. */
    SharedPoints<EnvelopePair> envelope;
    SharedPoints<BandShares> bands;

    double sampleRate = 0.0;
    std::int64_t frames = 0;

    bool operator== (const WaveEntry&) const = default;
};

/** The file a sample's stored path text names on this machine; none (an empty File) for a
    path that is not absolute here. */
juce::File sampleFileOnDisk (const std::string& path);

/** Moves a finished temporary file onto its final name; true when that worked. */
using MoveInto = std::function<bool (const juce::File& from, const juce::File& to)>;

/** The waveform cache: one small file per sample key in a two-level folder, valid while the
    sample's source file (the sample itself on disk, else the project file) keeps its size
    and modification time. Holds only its folder; any number of threads may read and write
    at once: every entry is written whole under a temporary name and moved into place, so a
    reader sees the old entry or the new one, never a mixture. Entries read are also kept
    decoded in the process's `WaveMemory`, which every write of the key clears.

    Entry file, all numbers little-endian, 44 bytes of head and 5 bytes per point:
        0  4  "TVKW"
        4  4  version, signed 32-bit, 2
        8  4  N points, signed 32-bit, 1 to 1024
       12  8  source size in bytes, signed 64-bit
       20  8  source modification time in ms since 1970, signed 64-bit
       28  8  sample rate, IEEE 754 double
       36  8  frames, signed 64-bit
       44 + 5i  min × 127 and max × 127 as signed bytes; low, mid, high × 255 as unsigned bytes
    Values are clamped to their range and rounded to nearest, halves to even. */
class WaveCache
{
public:
    static constexpr std::int32_t version = 2;
    static constexpr std::int64_t headBytes = 44;
    static constexpr std::int64_t pointBytes = 5;
    static constexpr std::int32_t maxPoints = 1024;

    explicit WaveCache (juce::File folder);

    /** folder / first two hex digits / SHA-256 of the key's bytes + ".wave". */
    juce::File entryFile (const std::string& key) const;

    /** The entry for the key while `source` is unchanged; nothing for a missing, damaged,
        foreign-version or stale entry. An entry read before is answered from the process's
        `WaveMemory` while the source keeps the stamp its file carried. */
    std::optional<WaveEntry> read (const std::string& key, const juce::File& source) const;

    /** The same for a sample on disk named by its path text (`sampleFileOnDisk`); answered
        from memory without building a File when the key was read for the same text before. */
    std::optional<WaveEntry> readOnDisk (const std::string& key, const std::string& path) const;

    /** Stores the entry; true when the entry file now holds it. Refuses an entry of no or more
        than 1024 points or with another band count, a source that is no file, and a source
        that no longer has `stamp` (the stamp taken when reading began; by default the
        source's current one), checked before and after writing. Leaves no temporary file. */
    bool write (const std::string& key, const juce::File& source, const WaveEntry& entry,
                const MoveInto& moveInto, std::optional<SourceStamp> stamp = std::nullopt) const;

    const juce::File& folder() const noexcept { return root; }

    /** Drops what memory holds of this folder's entries: for whoever deletes its files. */
    void forgetDecoded() const;

private:
    struct FileRead
    {
        WaveEntry entry;
        SourceStamp stamp;
    };

    std::string entryPath (const std::string& key) const;
    std::optional<FileRead> readFile (const std::string& key, const juce::File& source) const;
    std::optional<WaveEntry> readThrough (const std::string& key, std::string_view sourceName,
                                          const std::function<juce::File()>& sourceFile) const;

    juce::File root;
};
} // namespace tonvik
