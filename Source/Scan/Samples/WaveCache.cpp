#include "Scan/Samples/WaveCache.h"

#include "Core/Bytes/LittleEndian.h"
#include "Core/Bytes/Sha256.h"
#include "Library/Places/PathKey.h"
#include "Scan/Road/WholeFileWrite.h"
#include "Scan/Samples/WaveMemory.h"

#include <array>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <unistd.h>

namespace tonvik
{
namespace
{
void putLe (std::vector<std::uint8_t>& bytes, std::uint64_t value, int count)
{
    for (int i = 0; i < count; ++i)
        bytes.push_back (static_cast<std::uint8_t> (value >> (8 * i)));
}

void putDouble (std::vector<std::uint8_t>& bytes, double value)
{
    std::uint64_t bits = 0;
    std::memcpy (&bits, &value, sizeof bits);
    putLe (bytes, bits, 8);
}

double readDouble (const std::uint8_t* p)
{
    const auto bits = readLe64 (p);
    double value = 0.0;
    std::memcpy (&value, &bits, sizeof value);
    return value;
}

/** Rounds to the nearest integer with halves to even, as the stored bytes are defined. */
long roundHalfEven (float value)
{
    return std::lrint (static_cast<double> (value));
}

std::uint8_t signedByte (float value)
{
    if (std::isnan (value))
        return 0;
    const auto stored = value < -1.0f ? -127L : roundHalfEven (std::min (value, 1.0f) * 127.0f);
    return static_cast<std::uint8_t> (static_cast<std::int8_t> (stored));
}

std::uint8_t unsignedByte (float value)
{
    // NaN compares false and falls through to 0 as well.
    if (! (value >= 0.0f))
        return 0;
    return static_cast<std::uint8_t> (roundHalfEven (std::min (value, 1.0f) * 255.0f));
}

/** Every stored byte's value: a signed byte / 127 for samples, an unsigned byte / 255 for
    shares. The same quotients, looked up instead of divided five times a point. */
struct StoredLevels
{
    std::array<float, 256> sample {};
    std::array<float, 256> share {};
};

const StoredLevels& storedLevels()
{
    static const StoredLevels levels = []
    {
        StoredLevels made;
        for (int b = 0; b < 256; ++b)
        {
            made.sample[static_cast<std::size_t> (b)] = static_cast<std::int8_t> (static_cast<std::uint8_t> (b)) / 127.0f;
            made.share[static_cast<std::size_t> (b)] = static_cast<float> (b) / 255.0f;
        }
        return made;
    }();
    return levels;
}

bool stillStamped (const juce::File& source, const SourceStamp& stamp)
{
    const auto now = sourceStampOf (source);
    return now && *now == stamp;
}

juce::String randomSuffix()
{
    thread_local std::mt19937 generator { std::random_device {}() };
    return juce::String (static_cast<std::int32_t> (generator()));
}
} // namespace

WaveCache::WaveCache (juce::File folder) : root (std::move (folder)) {}

std::string WaveCache::entryPath (const std::string& key) const
{
    const auto digest = sha256Hex (key.data(), key.size());
    auto path = root.getFullPathName().toStdString();
    if (path.empty() || path.back() != '/')
        path += '/';
    return path + digest.substr (0, 2) + '/' + digest + ".wave";
}

juce::File WaveCache::entryFile (const std::string& key) const
{
    return juce::File (juce::String::fromUTF8 (entryPath (key).c_str()));
}

juce::File sampleFileOnDisk (const std::string& path)
{
    const auto text = pathKey (path);
    return juce::File::isAbsolutePath (text) ? juce::File (text) : juce::File();
}

std::optional<WaveEntry> WaveCache::read (const std::string& key, const juce::File& source) const
{
    return readThrough (key, source.getFullPathName().toRawUTF8(), [&source] { return source; });
}

std::optional<WaveEntry> WaveCache::readOnDisk (const std::string& key, const std::string& path) const
{
    return readThrough (key, path, [&path] { return sampleFileOnDisk (path); });
}

void WaveCache::forgetDecoded() const
{
    WaveMemory::shared().forgetFolder (root.getFullPathName().toRawUTF8());
}

std::optional<WaveEntry> WaveCache::readThrough (const std::string& key, std::string_view sourceName,
                                                 const std::function<juce::File()>& sourceFile) const
{
    // A waveform is drawn far more often than its sample changes: a repeated read costs the
    // source's stat, and no file, digest, decode or copy of the points.
    auto& memory = WaveMemory::shared();
    const std::string_view folderName = root.getFullPathName().toRawUTF8();
    if (const auto kept = memory.find (folderName, key, sourceName))
    {
        if (sourceStampAt (kept->stampPath.c_str()) == kept->stamp)
            return kept->entry;
        memory.forgetIfStill (folderName, key, kept.get());
    }

    const auto writesBefore = memory.writes();
    const auto source = sourceFile();
    auto fromFile = readFile (key, source);
    if (! fromFile)
        return std::nullopt;
    memory.keep (folderName, key, { std::string (sourceName), source.getFullPathName().toStdString(), fromFile->stamp, fromFile->entry },
                 writesBefore);
    return std::move (fromFile->entry);
}

std::optional<WaveCache::FileRead> WaveCache::readFile (const std::string& key, const juce::File& source) const
{
    // The largest valid entry is small: it is read whole into the stack in one call, and a
    // longer file, seen by the read filling the byte beyond it, is foreign and never loaded.
    // Reading is what the cache saves decoding for, so it takes no more than one open and one
    // read: a folder fails the read, and a FIFO or device gives nothing at once or too much.
    std::array<std::uint8_t, static_cast<std::size_t> (headBytes + pointBytes * maxPoints) + 1> buffer;
    const int fd = ::open (entryPath (key).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    const auto got = ::read (fd, buffer.data(), buffer.size());
    ::close (fd);
    if (got < headBytes || got > headBytes + pointBytes * maxPoints)
        return std::nullopt;
    const auto* bytes = buffer.data();
    const auto size = static_cast<std::int64_t> (got);

    if (std::memcmp (bytes, "TVKW", 4) != 0 || static_cast<std::int32_t> (readLe32 (bytes + 4)) != version)
        return std::nullopt;
    const auto points = static_cast<std::int32_t> (readLe32 (bytes + 8));
    if (points < 1 || points > maxPoints || size != headBytes + pointBytes * points)
        return std::nullopt;

    const auto stamp = sourceStampOf (source);
    if (! stamp || static_cast<std::int64_t> (readLe64 (bytes + 12)) != stamp->size
        || static_cast<std::int64_t> (readLe64 (bytes + 20)) != stamp->modified)
        return std::nullopt;

    FileRead read { {}, *stamp };
    auto& entry = read.entry;
    entry.sampleRate = readDouble (bytes + 28);
    entry.frames = static_cast<std::int64_t> (readLe64 (bytes + 36));
    std::vector<EnvelopePair> envelope (static_cast<std::size_t> (points));
    std::vector<BandShares> bands (static_cast<std::size_t> (points));
    const auto& levels = storedLevels();
    for (std::size_t i = 0; i < static_cast<std::size_t> (points); ++i)
    {
        const auto* point = bytes + headBytes + pointBytes * static_cast<std::int64_t> (i);
        envelope[i] = { levels.sample[point[0]], levels.sample[point[1]] };
        bands[i] = { levels.share[point[2]], levels.share[point[3]], levels.share[point[4]] };
    }
    entry.envelope = std::move (envelope);
    entry.bands = std::move (bands);
    return read;
}

bool WaveCache::write (const std::string& key, const juce::File& source, const WaveEntry& entry,
                       const MoveInto& moveInto, std::optional<SourceStamp> stamp) const
{
    if (entry.envelope.empty() || entry.envelope.size() > static_cast<std::size_t> (maxPoints)
        || entry.bands.size() != entry.envelope.size())
        return false;

    if (! source.existsAsFile())
        return false;
    const auto current = sourceStampOf (source);
    if (! current)
        return false;
    const auto expected = stamp.value_or (*current);
    if (*current != expected)
        return false;

    const auto file = entryFile (key);
    file.getParentDirectory().createDirectory();

    std::vector<std::uint8_t> bytes;
    bytes.reserve (256);
    bytes.insert (bytes.end(), { 'T', 'V', 'K', 'W' });
    putLe (bytes, static_cast<std::uint32_t> (version), 4);
    putLe (bytes, static_cast<std::uint32_t> (entry.envelope.size()), 4);
    putLe (bytes, static_cast<std::uint64_t> (expected.size), 8);
    putLe (bytes, static_cast<std::uint64_t> (expected.modified), 8);
    putDouble (bytes, entry.sampleRate);
    putLe (bytes, static_cast<std::uint64_t> (entry.frames), 8);
    for (std::size_t i = 0; i < entry.envelope.size(); ++i)
    {
        bytes.push_back (signedByte (entry.envelope[i].min));
        bytes.push_back (signedByte (entry.envelope[i].max));
        bytes.push_back (unsignedByte (entry.bands[i].low));
        bytes.push_back (unsignedByte (entry.bands[i].mid));
        bytes.push_back (unsignedByte (entry.bands[i].high));
    }

    const auto temporary = file.getSiblingFile (file.getFileName() + "." + randomSuffix() + ".tmp");
    const bool written = writeWholeFile (temporary, bytes.data(), bytes.size());
    if (! written || ! stillStamped (source, expected) || ! moveInto (temporary, file))
    {
        temporary.deleteFile();
        return false;
    }
    // Memory keeps only what was read from a file, so the next read takes the new one.
    WaveMemory::shared().forget (root.getFullPathName().toRawUTF8(), key);
    return true;
}
} // namespace tonvik
