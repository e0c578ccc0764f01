#pragma once

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tonvik
{
/** A readable stream over a sample wherever it lives, or the reason why there is none.
    Movable, not copyable. */
struct SampleStream
{
    /** Empty on failure. */
    std::unique_ptr<juce::InputStream> stream;

    /** Empty exactly when `stream` is set. */
    std::string error;

    /** True only for MPEG audio taken out of a WAV data chunk: readers that need an exact
        length refuse such a stream, playback reads it. */
    bool lengthUnknown = false;
};

/** Where the samples inside one project file are taken from, opened once for all of them. */
class SampleSource
{
public:
    virtual ~SampleSource() = default;

    /** The sample of this name, or no stream and why not. */
    virtual SampleStream entry (const std::string& name) const = 0;
};

/** A file is read whole only to repair its coding or to take a sample out of a tracker module,
    and only up to this many bytes. */
inline constexpr std::int64_t sampleRepairLimitBytes = 256'000'000;

/** How many leading bytes decide which repair a WAV file needs. */
inline constexpr int sampleProbeBytes = 4096;

/** Registers the audio readers every sample is read with, in this order: WAV (".wav .bwf"),
    AIFF (".aiff .aif"), FLAC, Ogg Vorbis and MP3. */
void registerSampleFormats (juce::AudioFormatManager& manager);

/** Opens a sample. With `onDisk`, `path` is the sample file's absolute path (UTF-8) and
    `project` is not used; a WAV in a coding the audio readers cannot read comes back repaired:
    Ogg Vorbis as its Ogg pages, MS-ADPCM and mu-law as a 16-bit PCM WAV in memory, MPEG audio
    as its data chunk with `lengthUnknown` set. A file that cannot be repaired is given raw,
    so the reader decides. Without `onDisk`, `path` names the sample inside `project`: a
    tracker module's sample slot, a Reason song's audio stream or an entry of a zip archive.

    Only regular files are opened: a FIFO or a device named as a sample or a project would
    block the reading thread. Errors: "the file is not where the project says", "the project
    file is gone", "the archive does not contain this entry". No state is shared; callable
    from any thread. */
SampleStream sampleStream (const juce::File& project, const std::string& path, bool onDisk);

/** The extension is ".reason" or ".reasonfree", in any letter case. */
bool isReasonProject (const juce::File& file);

/** The audio stream an entry ("audio/", its number, a blank and its name) names in a Reason
    song, as a WAV file; empty when it names nothing. */
std::vector<std::uint8_t> reasonSampleBytes (const juce::File& song, const std::string& entry);

/** The extension is that of a tracker module. */
bool isTrackerProject (const juce::File& file);

/** A tracker module read once, the source of all its sample slots: each slot taken through
    sampleStream would read the whole module again. Its entries are what sampleStream gives
    for the module as it was when this was made. */
class TrackerModuleSamples final : public SampleSource
{
public:
    explicit TrackerModuleSamples (const juce::File& module);

    SampleStream entry (const std::string& name) const override;

private:
    bool gone = false;
    /** Opened, and not above sampleRepairLimitBytes. */
    bool readable = false;
    std::vector<std::uint8_t> bytes;
};
} // namespace tonvik
