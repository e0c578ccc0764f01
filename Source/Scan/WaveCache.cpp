/*
 * Keeps a source file's envelope and band levels on disk, one binary entry per key, and returns
 * them only while the source still has the size and modification time stamped in the entry.
 * write() and read() share one little-endian layout: a head with mark, version, point count,
 * stamp, sample rate and frames, then five bytes per point. An entry is built in memory, written
 * to a temporary file and put in place by the caller's moveInto. A mismatch or failed step gives
 * nullopt or false.
 */
#include "Scan/WaveCache.h"

#include "Core/LittleEndian.h"
#include "Core/Sha256.h"

#include <cmath>
#include <cstring>
#include <random>

namespace tonvik
{
namespace
{
// Lowest byte first: 0x0102 with a count of 2 appends 02, then 01.
void putLe (std::vector<std::uint8_t>& bytes, std::uint64_t value, int count)
{
    for (int i = 0; i < count; ++i)
        bytes.push_back (static_cast<std::uint8_t> (value >> (8 * i)));
}

void putDouble (std::vector<std::uint8_t>& bytes, double value)
{
    std::uint64_t bits = 0;
    // Copies the bit pattern, so readDouble() gets back exactly the same value.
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

// Maps -1..1 to -127..127, the inverse of the division by 127 in read(); -128 is never stored. For
// example 0.5 becomes 63.5, a tie that goes to the even 64. NaN is stored as 0.
std::uint8_t signedByte (float value)
{
    if (std::isnan (value))
        return 0;
    const auto stored = value < -1.0f ? -127L : roundHalfEven (std::min (value, 1.0f) * 127.0f);
    return static_cast<std::uint8_t> (static_cast<std::int8_t> (stored));
}

// Maps 0..1 to 0..255 and clamps outside it: 0.5 gives 127.5, stored as 128.
std::uint8_t unsignedByte (float value)
{
    // NaN compares false and falls through to 0 as well.
    if (! (value >= 0.0f))
        return 0;
    return static_cast<std::uint8_t> (roundHalfEven (std::min (value, 1.0f) * 255.0f));
}

bool stillStamped (const juce::File& source, const SourceStamp& stamp)
{
    // A source whose stamp can no longer be taken counts as changed.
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

juce::File WaveCache::entryFile (const std::string& key) const
{
    const auto digest = juce::String (sha256Hex (key.data(), key.size()));
    // Hashing gives a valid file name whatever characters the key holds; the first two hex digits
    // spread the entries over at most 256 subfolders.
    return root.getChildFile (digest.substring (0, 2)).getChildFile (digest + ".wave");
}

std::optional<WaveEntry> WaveCache::read (const std::string& key, const juce::File& source) const
{
    const auto file = entryFile (key);
    // The largest valid entry is small; a larger file is foreign and is never loaded.
    const auto fileSize = file.getSize();
    // A missing file has size 0 and leaves here too.
    if (fileSize < headBytes || fileSize > headBytes + pointBytes * maxPoints)
        return std::nullopt;

    juce::MemoryBlock block;
    // The size is checked again on the loaded bytes, since the file may have changed after
    // getSize(); the head is read at fixed offsets below.
    if (! file.loadFileAsData (block) || static_cast<std::int64_t> (block.getSize()) < headBytes)
        return std::nullopt;
    const auto* bytes = static_cast<const std::uint8_t*> (block.getData());
    const auto size = static_cast<std::int64_t> (block.getSize());

    if (std::memcmp (bytes, "TVKW", 4) != 0 || static_cast<std::int32_t> (readLe32 (bytes + 4)) != version)
        return std::nullopt;
    const auto points = static_cast<std::int32_t> (readLe32 (bytes + 8));
    // The size must match the count exactly, which keeps the point loop inside the block. A count
    // with its top bit set turns negative and fails the first test.
    if (points < 1 || points > maxPoints || size != headBytes + pointBytes * points)
        return std::nullopt;

    const auto stamp = sourceStampOf (source);
    if (! stamp || static_cast<std::int64_t> (readLe64 (bytes + 12)) != stamp->size
        || static_cast<std::int64_t> (readLe64 (bytes + 20)) != stamp->modified)
        return std::nullopt;

    WaveEntry entry;
    entry.sampleRate = readDouble (bytes + 28);
    entry.frames = static_cast<std::int64_t> (readLe64 (bytes + 36));
    entry.envelope.reserve (static_cast<std::size_t> (points));
    entry.bands.reserve (static_cast<std::size_t> (points));
    for (std::int32_t i = 0; i < points; ++i)
    {
        const auto* point = bytes + headBytes + pointBytes * i;
        // The cast to int8 brings the sign back: byte 0x81 is -127 and reads as -1.0.
        entry.envelope.push_back ({ static_cast<std::int8_t> (point[0]) / 127.0f, static_cast<std::int8_t> (point[1]) / 127.0f });
        entry.bands.push_back ({ point[2] / 255.0f, point[3] / 255.0f, point[4] / 255.0f });
    }
    return entry;
}

bool WaveCache::write (const std::string& key, const juce::File& source, const WaveEntry& entry,
                       const MoveInto& moveInto, std::optional<SourceStamp> stamp) const
{
    // Refuses what read() would reject, and makes sure the loop below can index both lists with
    // one counter.
    if (entry.envelope.empty() || entry.envelope.size() > static_cast<std::size_t> (maxPoints)
        || entry.bands.size() != entry.envelope.size())
        return false;

    if (! source.existsAsFile())
        return false;
    const auto current = sourceStampOf (source);
    if (! current)
        return false;
    // A stamp passed in ties the entry to the source as the caller saw it; if the source differs
    // by now, nothing is stored. Without one, the present stamp is taken.
    const auto expected = stamp.value_or (*current);
    if (*current != expected)
        return false;

    const auto file = entryFile (key);
    file.getParentDirectory().createDirectory();

    std::vector<std::uint8_t> bytes;
    bytes.reserve (256);
    // Field order and widths must match the offsets in read(): 4, 8, 12, 20, 28 and 36 after the
    // mark.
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

    // The random part keeps two writers of the same key from sharing a temporary file.
    const auto temporary = file.getSiblingFile (file.getFileName() + "." + randomSuffix() + ".tmp");
    bool written = false;
    {
        juce::FileOutputStream out (temporary);
        // JUCE opens an existing file at its end, so leftover content is cut off first.
        if (out.openedOk() && out.setPosition (0) && out.truncate().wasOk())
        {
            written = out.write (bytes.data(), bytes.size());
            // Flushing before the status is read lets errors of buffered writes show up in it.
            out.flush();
            written = written && out.getStatus().wasOk();
        }
    }
    // The stream is closed by now. The source is checked once more because it may have changed
    // during the write, and moveInto runs only if both earlier tests pass.
    if (! written || ! stillStamped (source, expected) || ! moveInto (temporary, file))
    {
        temporary.deleteFile();
        return false;
    }
    return true;
}
} // namespace tonvik
