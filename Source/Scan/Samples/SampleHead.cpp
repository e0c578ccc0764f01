#include "Scan/Samples/SampleHead.h"

#include "Core/AudioFiles/AudioHeaders.h"
#include "Core/Bytes/ZipReader.h"
#include "Core/Text/NormalisedPath.h"
#include "Scan/Road/ProjectArchive.h"
#include "Scan/Road/RegularFile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

namespace ProjectScan
{
namespace
{
constexpr std::uint64_t firstRead = 65536;
constexpr std::uint64_t largestRead = 1048576;
constexpr std::uint64_t largestSampleRate = std::uint64_t { 1 } << 31; // stored as a signed 32-bit number
const tonvik::CalcRun headerCalc { "audio-header", 4 };

/** A byte buffer that grows without zero-filling what a read is about to overwrite. */
class PrefixBuffer
{
public:
    const std::uint8_t* data() const { return bytes.get(); }
    std::uint64_t size() const { return length; }

    /** Room for the first reads of a file of this length: files that must be read whole (Ogg,
        MP3 without an Xing frame) then grow without a copy. Untouched room costs no memory. */
    explicit PrefixBuffer (std::uint64_t fileLength) : reserved (std::min (fileLength, roomAhead))
    {
        if (spareCapacity >= reserved)
        {
            bytes = std::move (spare);
            capacity = std::exchange (spareCapacity, 0);
        }
    }

    /** The thread keeps one buffer of up to roomAhead bytes for its next file: a scan reads
        thousands of headers one after another, and a buffer still in the cache takes the
        read's bytes faster than fresh memory. */
    ~PrefixBuffer()
    {
        if (capacity <= roomAhead && capacity > spareCapacity)
        {
            spare = std::move (bytes);
            spareCapacity = capacity;
        }
    }

    PrefixBuffer (const PrefixBuffer&) = delete;
    PrefixBuffer& operator= (const PrefixBuffer&) = delete;

    /** Appends to the buffer until it holds `target` bytes or the source runs dry; true when it
        grew. `read (destination, count)` gives the bytes it copied, at most count. */
    template <typename Read>
    bool readUpTo (Read&& read, std::uint64_t target)
    {
        if (target > capacity)
        {
            const auto room = std::max (target, reserved);
            auto larger = std::make_unique_for_overwrite<std::uint8_t[]> (static_cast<std::size_t> (room));
            if (length > 0)
                std::memcpy (larger.get(), bytes.get(), static_cast<std::size_t> (length));
            bytes = std::move (larger);
            capacity = room;
        }
        const auto before = length;
        while (length < target)
        {
            const auto want = std::min<std::uint64_t> (target - length, largestRead);
            const auto got = std::max (read (bytes.get() + length, static_cast<int> (want)), 0);
            length += static_cast<std::uint64_t> (got);
            if (static_cast<std::uint64_t> (got) < want)
                break;
        }
        return length > before;
    }

private:
    static constexpr std::uint64_t roomAhead = 4194304;

    static inline thread_local std::unique_ptr<std::uint8_t[]> spare;
    static inline thread_local std::uint64_t spareCapacity = 0;

    std::unique_ptr<std::uint8_t[]> bytes;
    std::uint64_t reserved;
    std::uint64_t length = 0;
    std::uint64_t capacity = 0;
};

/** The growing read over any source of the file's bytes from its start, `length` long. */
template <typename Read, typename Unreadable>
std::string readGrowing (std::uint64_t length, Read&& read, Unreadable&& unreadable, tonvik::AudioHeader& header)
{
    try
    {
        PrefixBuffer buffer (length);
        auto target = std::min (length, firstRead);
        for (;;)
        {
            if (! buffer.readUpTo (read, target))
                return unreadable();
            std::uint64_t needed = 0;
            auto error = tonvik::readAudioHeader (buffer.data(), buffer.size(), length, header, needed);
            if (needed == 0)
                return error;
            target = std::min (length, needed);
        }
    }
    catch (const std::bad_alloc&)
    {
        return "Audio: unerwarteter Lesefehler";
    }
}

template <typename Unreadable>
std::string readGrowing (juce::InputStream& stream, Unreadable&& unreadable, tonvik::AudioHeader& header)
{
    const auto length = static_cast<std::uint64_t> (std::max<juce::int64> (stream.getTotalLength(), 0));
    return readGrowing (length, [&] (std::uint8_t* destination, int count) { return stream.read (destination, count); },
                        unreadable, header);
}
} // namespace

// Each round asks for more than the buffer holds, and a stream that delivers nothing ends it,
// so the loop always ends; an Ogg file or an MP3 without an Xing frame ends up read whole.
std::string readHeadFromStream (juce::InputStream& stream, const std::string& unreadable, tonvik::AudioHeader& header)
{
    return readGrowing (stream, [&] { return unreadable; }, header);
}

std::string slashPath (const juce::File& file)
{
    return file.getFullPathName().replaceCharacter (juce::File::getSeparatorChar(), '/').toStdString();
}

std::string withSlashes (std::string path)
{
    std::replace (path.begin(), path.end(), '\\', '/');
    return path;
}

bool storedPathHere (const std::string& path)
{
    return juce::File::isAbsolutePath (pathKey (path));
}

juce::File fileAtPathText (const std::string& path)
{
    if (! storedPathHere (path))
        return {};

    // A path from the home folder ("~") is left to the framework, which knows where that is.
    return juce::File (pathKey (path.front() == '/' ? tonvik::normalisedPath (path) : path));
}

juce::File fileBelow (const juce::File& folder, const std::string& relative)
{
    return fileAtPathText (storedPathHere (relative) ? relative : slashPath (folder) + "/" + relative);
}

std::string readHeadFromFile (const juce::File& file, tonvik::AudioHeader& header)
{
    // The descriptor is read without a stream object: a scan reads thousands of headers, and
    // for most of them the one read is the only other cost.
    auto opened = tonvik::openRegularDescriptor (file);
    if (opened.notRegular)
        return "Keine gewoehnliche Datei: " + slashPath (file);
    if (opened.get() < 0)
        return "Datei nicht lesbar: " + slashPath (file);
    const auto length = static_cast<std::uint64_t> (std::max<juce::int64> (opened.size(), 0));
    return readGrowing (length, [&] (std::uint8_t* destination, int count) { return opened.read (destination, count); },
                        [&] { return "Datei nicht lesbar: " + slashPath (file); }, header);
}

std::string readHeadFromArchiveEntry (const tonvik::ProjectArchive& archive, const std::string& entryName,
                                      tonvik::AudioHeader& header)
{
    auto opened = archive.entry (entryName);
    if (opened.stream == nullptr)
        return opened.error;
    return readGrowing (*opened.stream, [&] { return "Eintrag nicht lesbar: " + entryName; }, header);
}

std::string readHeadFromZipEntry (const tonvik::ZipArchiveReader& zip, const std::string& entryName, tonvik::AudioHeader& header)
{
    const auto content = zip.read (entryName);
    if (! content.bytes)
        return content.error;
    // An empty entry's vector may have no storage; the reader then says "zu kurz" rather than "null".
    static const std::uint8_t nothing = 0;
    const auto* bytes = content.bytes->empty() ? &nothing : content.bytes->data();
    return tonvik::readAudioHeader (bytes, content.bytes->size(), header);
}

tonvik::SampleFile probeSample (const std::string& path, ProbeCache& cache)
{
    auto found = cache.find (path);
    if (found == cache.end())
    {
        ProbedSample probe;
        std::optional<juce::File> file;
        if (storedPathHere (path))
            file.emplace (fileAtPathText (path));
        probe.exists = file && file->existsAsFile();
        if (probe.exists)
        {
            tonvik::AudioHeader header;
            probe.reason = readHeadFromFile (*file, header);
            if (probe.reason.empty())
                probe.header = std::move (header);
        }
        else
        {
            probe.reason = "Datei fehlt";
        }
        found = cache.emplace (path, std::move (probe)).first;
    }
    return { found->second.exists, found->second.header };
}

std::optional<tonvik::AudioHeader> headerReadOnce (std::map<std::string, tonvik::AudioHeader>& headers, const std::string& path)
{
    if (const auto known = headers.find (path); known != headers.end())
        return known->second;
    tonvik::AudioHeader header;
    if (! storedPathHere (path) || ! readHeadFromFile (fileAtPathText (path), header).empty())
        return std::nullopt;
    headers.emplace (path, header);
    return header;
}

HeaderSource cachedHeaderSource (const std::map<std::string, tonvik::AudioHeader>& headers, std::string unread)
{
    return [&headers, unread = std::move (unread)] (const std::string& path, tonvik::AudioHeader& header) -> std::string
    {
        const auto known = headers.find (path);
        if (known == headers.end())
            return unread;
        header = known->second;
        return {};
    };
}

std::string headerFromProbe (const ProbeCache& cache, const std::string& path, tonvik::AudioHeader& header)
{
    const auto found = cache.find (path);
    if (found == cache.end())
        return "nicht gefragt: " + path;
    if (! found->second.header)
        return found->second.reason;
    header = *found->second.header;
    return {};
}

void addSampleHeaders (tonvik::Project& project, const HeaderSource& source)
{
    using tonvik::Origin;
    for (auto& [path, analysis] : project.sampleAnalyses)
    {
        tonvik::AudioHeader header;
        auto reason = source (path, header);
        if (reason.empty() && header.sampleRate >= largestSampleRate)
            reason = "Abtastrate zu gross: " + std::to_string (header.sampleRate);
        // A header source fed from project data may say 0 Hz; a length of frames / 0 means nothing.
        if (reason.empty() && header.sampleRate == 0)
            reason = "Abtastrate 0";

        if (reason.empty())
        {
            analysis.headerDuration = tonvik::Value<double>::of (static_cast<double> (header.frames)
                                                                     / static_cast<double> (header.sampleRate),
                                                                 Origin::file);
            analysis.headerChannels = tonvik::Value<std::int32_t>::of (header.channels, Origin::file);
            analysis.headerSampleRate = tonvik::Value<std::int32_t>::of (static_cast<std::int32_t> (header.sampleRate),
                                                                         Origin::file);
        }
        else
        {
            analysis.headerDuration = tonvik::Value<double>::none (reason, Origin::file);
            analysis.headerChannels = tonvik::Value<std::int32_t>::none (reason, Origin::file);
            analysis.headerSampleRate = tonvik::Value<std::int32_t>::none (reason, Origin::file);
        }
    }

    recordSampleHeaderCalc (project);
}

void recordSampleHeaderCalc (tonvik::Project& project)
{
    if (std::find (project.calcs.begin(), project.calcs.end(), headerCalc) == project.calcs.end())
        project.calcs.push_back (headerCalc);
}
} // namespace ProjectScan
