/*
 * Turns one sample of a project into a stream of audio bytes, or into an error text when it cannot
 * be had. `sampleStream` chooses the route: a file on disk, a slot of a tracker module, a numbered
 * stream of a Reason song, or an entry of a project archive. A disk file is first tried as a WAV
 * that needs repair and is handed on as it stands when it needs none. Samples cut out or decoded
 * in memory travel as byte vectors that are moved into a stream owning them, so such a stream does
 * not depend on its source.
 */
#include "Scan/Samples/SampleStream.h"

#include "Core/AudioFiles/AudioHeaders.h"
#include "Core/Formats/Reason/ReasonAudio.h"
#include "Core/Formats/Tracker/TrackerProbe.h"
#include "Core/Formats/Tracker/TrackerSampleWav.h"
#include "Core/AudioFiles/OldWavDecoding.h"
#include "Scan/Road/FileExtension.h"
#include "Scan/Road/ProjectArchive.h"
#include "Scan/Road/RegularFile.h"
#include "Scan/Samples/SampleHead.h"

#include <algorithm>

namespace tonvik
{
namespace
{
constexpr const char* notWhereSaid = "the file is not where the project says";
constexpr const char* projectGone = "the project file is gone";
constexpr const char* noSuchEntry = "the archive does not contain this entry";

/** Keeps the bytes a memory stream reads; declared as the first base so they exist before it. */
struct HeldBytes
{
    std::vector<std::uint8_t> bytes;
};

/** A memory stream that owns its bytes, so a large repaired file is never copied again. */
class OwnedBytesStream final : private HeldBytes, public juce::MemoryInputStream
{
public:
    // The `false` keeps the memory stream from copying: it holds a bare pointer into `bytes`,
    // which must therefore not be resized or reassigned once the stream exists.
    explicit OwnedBytesStream (std::vector<std::uint8_t> owned)
        : HeldBytes { std::move (owned) }, juce::MemoryInputStream (bytes.data(), bytes.size(), false)
    {
    }
};

SampleStream streamOver (std::vector<std::uint8_t> bytes, bool lengthUnknown = false)
{
    SampleStream result;
    result.stream = std::make_unique<OwnedBytesStream> (std::move (bytes));
    result.lengthUnknown = lengthUnknown;
    return result;
}

SampleStream failure (const char* error)
{
    SampleStream result;
    result.error = error;
    return result;
}

/** Reads up to `count` bytes from the start of the stream; fewer when the file is shorter. */
std::vector<std::uint8_t> readFromStart (juce::InputStream& stream, std::int64_t count)
{
    std::vector<std::uint8_t> bytes;
    // A zero or negative count has to leave here, because the cast below would turn -1 into an
    // enormous size.
    if (! stream.setPosition (0) || count <= 0)
        return bytes;
    bytes.resize (static_cast<std::size_t> (count));
    std::size_t have = 0;
    while (have < bytes.size())
    {
        // The stream takes an int count, so large files are read in pieces of at most 16 MiB; 40
        // MiB arrive as 16, 16 and 8.
        const auto want = static_cast<int> (std::min<std::size_t> (bytes.size() - have, 1 << 24));
        const auto got = stream.read (bytes.data() + have, want);
        if (got <= 0)
            break;
        have += static_cast<std::size_t> (got);
    }
    // Drops the zero-filled tail that a short read leaves behind.
    bytes.resize (have);
    return bytes;
}

std::vector<std::uint8_t> copyOf (const std::vector<std::uint8_t>& whole, std::uint64_t offset, std::uint64_t length)
{
    // Checked first because the unsigned subtraction below would wrap. The length is then cut to
    // what remains: offset 40 and length 80 in 100 bytes give 60 bytes.
    if (offset > whole.size())
        return {};
    length = std::min<std::uint64_t> (length, whole.size() - offset);
    return { whole.begin() + static_cast<std::ptrdiff_t> (offset), whole.begin() + static_cast<std::ptrdiff_t> (offset + length) };
}

/** Most frames a legacy WAV may have to be decoded to 16-bit PCM within the repair limit. */
std::uint64_t legacyFrameLimit (std::int32_t channels)
{
    // Widened before multiplying so that a huge channel count cannot overflow. Stereo needs 4
    // bytes a frame; zero or negative channels give a limit of 0, which refuses any layout that
    // has frames.
    const auto bytesPerFrame = static_cast<std::int64_t> (channels) * 2;
    if (bytesPerFrame <= 0 || bytesPerFrame > sampleRepairLimitBytes)
        return 0;
    return static_cast<std::uint64_t> (sampleRepairLimitBytes / bytesPerFrame);
}

/** The Ogg pages, the MPEG data or the decoded PCM of a WAV that needs it; nothing when the
    file needs no repair or cannot be repaired. */
std::optional<SampleStream> repairedWav (juce::InputStream& file)
{
    const auto total = file.getTotalLength();
    if (total > sampleRepairLimitBytes)
        return std::nullopt;

    std::vector<std::uint8_t> whole;
    const auto head = readFromStart (file, sampleProbeBytes);
    if (wavCarriesOgg (head.data(), head.size()))
    {
        whole = readFromStart (file, total);
        std::uint64_t offset = 0, length = 0;
        if (oggInWavRange (whole.data(), whole.size(), offset, length).empty())
            return streamOver (copyOf (whole, offset, length));
    }

    const auto kind = wavLegacyKind (head.data(), head.size());
    if (kind == wavLegacyNone)
        return std::nullopt;
    // Already filled when the Ogg attempt above failed, which saves a second read of the file.
    if (whole.empty())
        whole = readFromStart (file, total);

    WavLegacyLayout layout;
    if (! wavLegacyLayoutOf (whole.data(), whole.size(), layout).empty())
        return std::nullopt;
    // MPEG data is passed on undecoded, and it is the one case marked as having an unknown length.
    // It cannot outgrow the file, so the frame limit below is not needed for it.
    if (layout.kind == wavLegacyMp3)
        return streamOver (copyOf (whole, layout.dataOffset, layout.dataSize), true);
    // Decoding can make the data larger than the file, so the frame count is tested before any PCM
    // is produced.
    if (layout.frames > legacyFrameLimit (layout.channels))
        return std::nullopt;

    std::vector<std::uint8_t> pcm;
    if (! wavLegacyToPcm (whole.data(), layout, pcm).empty())
        return std::nullopt;
    whole = {};
    return streamOver (std::move (pcm));
}

// A relative path, a file that does not open and a failed rewind all give the same error text.
SampleStream onDiskSample (const std::string& path)
{
    const auto text = ProjectScan::pathKey (path);
    if (! juce::File::isAbsolutePath (text))
        return failure (notWhereSaid);
    auto opened = openRegularFile (juce::File (text));
    if (opened.stream == nullptr)
        return failure (notWhereSaid);

    if (auto repaired = repairedWav (*opened.stream))
        return std::move (*repaired);

    SampleStream result;
    // The repair attempt has moved the read position, so the untouched file must be rewound before
    // a decoder gets it.
    if (! opened.stream->setPosition (0))
        return failure (notWhereSaid);
    result.stream = std::move (opened.stream);
    return result;
}

bool hasExtension (const juce::File& file, std::initializer_list<const char*> extensions)
{
    const auto extension = file.getFileExtension();
    return std::any_of (extensions.begin(), extensions.end(), [&] (const char* e) { return extension.equalsIgnoreCase (e); });
}
} // namespace

void registerSampleFormats (juce::AudioFormatManager& manager)
{
    // The manager takes ownership of each format, and WAV becomes its default. Call this once per
    // manager, as JUCE asserts on a format registered twice.
    manager.registerFormat (new juce::WavAudioFormat(), true);
    manager.registerFormat (new juce::AiffAudioFormat(), false);
    manager.registerFormat (new juce::FlacAudioFormat(), false);
    manager.registerFormat (new juce::OggVorbisAudioFormat(), false);
    manager.registerFormat (new juce::MP3AudioFormat(), false);
}

bool isReasonProject (const juce::File& file)
{
    return hasExtension (file, { ".reason", ".reasonfree" });
}

bool isTrackerProject (const juce::File& file)
{
    return isTrackerExtension (ProjectScan::lowerExtension (file));
}

// Empty when the entry name gives no number, the song cannot be mapped or it yields no such
// stream. The result is a vector of its own, so it stays valid after the mapping ends here.
std::vector<std::uint8_t> reasonSampleBytes (const juce::File& song, const std::string& entry)
{
    const auto number = reasonAudioStream (entry);
    if (! number)
        return {};
    // Songs with recordings are large; mapping them reads only the blocks of the one wanted.
    const juce::MemoryMappedFile mapped (song, juce::MemoryMappedFile::readOnly);
    if (mapped.getData() == nullptr)
        return {};
    return reasonAudioWav (static_cast<const std::uint8_t*> (mapped.getData()), mapped.getSize(), *number)
        .value_or (std::vector<std::uint8_t> {});
}

TrackerModuleSamples::TrackerModuleSamples (const juce::File& module) : gone (! isRegularFile (module))
{
    if (gone)
        return;
    auto opened = openRegularFile (module);
    // A module over the limit stays unread, and `entry` then reports a missing entry rather than a
    // missing project.
    readable = opened.stream != nullptr && opened.stream->getTotalLength() <= sampleRepairLimitBytes;
    if (readable)
        bytes = readFromStart (*opened.stream, opened.stream->getTotalLength());
}

SampleStream TrackerModuleSamples::entry (const std::string& name) const
{
    if (gone)
        return failure (projectGone);
    const auto number = trackerSampleSlot (name);
    // The WAV is built as a new vector, so the returned stream may outlive this object and its
    // module bytes.
    auto wav = readable && number ? trackerSampleWav (bytes.data(), bytes.size(), *number).value_or (std::vector<std::uint8_t> {})
                                  : std::vector<std::uint8_t> {};
    if (wav.empty())
        return failure (noSuchEntry);
    return streamOver (std::move (wav));
}

SampleStream sampleStream (const juce::File& project, const std::string& path, bool onDisk)
{
    // Here `path` is a file path and the project is not touched; in the branches below it names
    // something inside the project.
    if (onDisk)
        return onDiskSample (path);

    if (! isRegularFile (project))
        return failure (projectGone);

    // This temporary loads the whole module for a single sample; keep one `TrackerModuleSamples`
    // to fetch several with one read.
    if (isTrackerProject (project))
        return TrackerModuleSamples (project).entry (path);

    if (isReasonProject (project))
    {
        auto bytes = reasonSampleBytes (project, path);
        if (bytes.empty())
            return failure (noSuchEntry);
        return streamOver (std::move (bytes));
    }

    const auto archive = ProjectArchive::ofFile (project);
    if (! archive.error().empty())
    {
        SampleStream result;
        result.error = archive.error();
        return result;
    }
    return archive.entry (path);
}
} // namespace tonvik
