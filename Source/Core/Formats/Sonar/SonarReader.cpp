/*
 * Parses the bytes of a Sonar project into a SonarDocument. recognised and skeletonHolds first
 * establish the geometry in Skeleton, and the later readers rely on it for reads that they do not
 * check again. The newer form finds its tracks through an index behind the project block, while
 * the older form has none and is scanned byte by byte. Order matters: clips take their scale from
 * the tick basis, and devices and levels are tied to tracks already read. A structure error throws
 * CorruptTree, which the entry points turn into an error text, whereas a doubtful tempo, meter or
 * marker map only leaves its fields unfilled or counted.
 */
#include "Core/Formats/Sonar/SonarReader.h"

#include "Core/Formats/Sonar/SonarBlocks.h"
#include "Core/Formats/Sonar/SonarDevices.h"
#include "Core/Formats/Sonar/SonarLevels.h"
#include "Core/Formats/Sonar/SonarLimits.h"
#include "Core/Bytes/LittleEndian.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace tonvik
{
namespace
{
using sonar::Block;
using sonar::blockId;
using sonar::blockSize;
using sonar::fits;
using sonar::kindOf;
using sonar::knownFields;
using sonar::latin1;
using Bytes = std::vector<std::uint8_t>;

const std::string notSonar = "not a Cakewalk Sonar project";
const std::string corrupt = "corrupt Sonar block tree";

constexpr std::uint32_t olderProjectId = 0x10000001;
constexpr std::uint32_t newerBannerId = 0x10000002;
constexpr std::uint32_t tickBasisId = 0x00010001;

/** Thrown inside the reader only, for a structure error deep in a walk; caught at its top. */
struct CorruptTree
{
};

// Does not check bounds; the caller must have shown that four bytes lie at `at`.
std::uint32_t u32 (const Bytes& bytes, std::uint64_t at)
{
    return readLe32 (bytes.data() + at);
}

/** The geometry that recognition and the skeleton establish. */
struct Skeleton
{
    bool newer = false;
    // End of the project block, which is the end of the file in the older form and the start of
    // the index block in the newer one.
    std::uint64_t projectEnd = 0; // H
    // Size of the block at offset 39, which therefore ends at 39 + headerSize.
    std::uint64_t headerSize = 0; // I
    // Length of the version text including its terminating zero.
    std::uint64_t versionLength = 0; // n
    // Offset of the body block, which has to end exactly at projectEnd.
    std::uint64_t body = 0;       // J
    // Number of 14-byte entries behind the 16-byte head of the index; stays 0 in the older form.
    std::uint64_t indexCount = 0; // L
};

// Sets only projectEnd and `newer`. The test for 64 bytes covers all reads at fixed offsets here,
// the last of which ends at 39.
bool recognised (const std::uint8_t* bytes, std::size_t length, Skeleton& skeleton)
{
    if (bytes == nullptr || length < 64)
        return false;
    const auto h = readLe64 (bytes);
    if (h < 12 || h > length)
        return false;
    skeleton.projectEnd = h;
    skeleton.newer = readLe32 (bytes + 8) != olderProjectId;
    if (! skeleton.newer && h != length)
        return false;
    if (skeleton.newer)
    {
        if (length - h < 12)
            return false;
        const auto indexSize = readLe64 (bytes + h);
        // The size is held against the remaining bytes before it is added to h, so the sum cannot
        // wrap. Index and project block together must fill the file without a gap.
        if (indexSize < 12 || indexSize > length - h || h + indexSize != length)
            return false;
    }
    if (h - 12 < 12 || readLe64 (bytes + 12) != h - 12)
        return false;
    if (readLe32 (bytes + 20) != (skeleton.newer ? newerBannerId : olderProjectId))
        return false;
    const char* banner = skeleton.newer ? "Cakewalk_SONAR" : "Cakewalk SONAR";
    // Fifteen bytes take in the terminating zero after the 14 letters, so a longer banner that
    // merely starts the same way does not pass.
    return std::memcmp (bytes + 24, banner, 15) == 0;
}

// Fills the rest of the skeleton and needs projectEnd and `newer` from recognised. The version
// text lies between header and body: with a header size of 100 and a length of 5, the text starts
// at 151, its zero is at 155 and the body starts at 156.
bool skeletonHolds (const Bytes& bytes, Skeleton& s)
{
    const auto h = s.projectEnd;
    if (! fits (bytes, 39, h) || kindOf (blockId (bytes, 39)) != 0x1001)
        return false;
    s.headerSize = blockSize (bytes, 39);
    const auto i = s.headerSize;
    // Makes room for the length field at i + 47 and keeps the subtraction in the next test from
    // wrapping.
    if (i + 51 > h)
        return false;
    s.versionLength = u32 (bytes, i + 47);
    const auto n = s.versionLength;
    if (n < 1 || n > h - i - 51 || bytes[i + 50 + n] != 0)
        return false;
    s.body = i + 51 + n;
    if (! fits (bytes, s.body, h) || kindOf (blockId (bytes, s.body)) != 0x1002 || s.body + blockSize (bytes, s.body) != h)
        return false;
    if (s.newer)
    {
        const auto indexSize = blockSize (bytes, h);
        if (indexSize < 16)
            return false;
        s.indexCount = u32 (bytes, h + 12);
        // An exact match lets readIndex read its entries without further bounds checks; three
        // entries, for example, need a size of 58.
        if (indexSize != 16 + 14 * s.indexCount)
            return false;
    }
    return true;
}

/** The meter the header group states, compared with the meter map. */
struct HeaderMeter
{
    std::uint32_t numerator = 0;
    std::uint32_t power = 0;
};

// Walks the blocks inside the header, starting at 51, right after the 12 bytes that open the block
// at 39. The size tests cover the last field read from each block, and a repeated block overwrites
// the values of an earlier one.
void readHeaderGroup (SonarDocument& document, const Skeleton& s, HeaderMeter& meter)
{
    const auto& bytes = document.bytes;
    const auto end = 39 + s.headerSize;
    for (std::uint64_t at = 51; at < end;)
    {
        if (! fits (bytes, at, end))
            throw CorruptTree {};
        const auto size = blockSize (bytes, at);
        const auto id = blockId (bytes, at);
        if (id == 0x10010004 && size >= 28)
        {
            document.headerTempo = u32 (bytes, at + 12);
            meter.numerator = u32 (bytes, at + 20);
            meter.power = u32 (bytes, at + 24);
        }
        else if (id == 0x10010005 && size >= 16)
        {
            document.sampleRate = u32 (bytes, at + 12);
        }
        at += size;
    }
}

// Decides whether a block found by its id really is a tempo map, since the same bytes can turn up
// elsewhere by chance. `changes` means something only when the result is true.
bool tempoMapCounts (const Bytes& bytes, const Block& block, const Skeleton& s, bool& changes)
{
    const auto at = block.offset;
    // The lower limit keeps the look at the enclosing block, 12 bytes earlier, inside the body.
    if (at < s.body + 24 || block.size < 40 || block.size % 8 != 0)
        return false;
    if (s.newer && (! fits (bytes, at - 12, s.projectEnd) || kindOf (blockId (bytes, at - 12)) != 0x1012))
        return false;
    const auto angle = u32 (bytes, at + 16);
    if (u32 (bytes, at + 12) != 3 || (angle != 0 && angle != 90) || u32 (bytes, at + 20) > 2 || u32 (bytes, at + 24) != 32
        || u32 (bytes, at + 28) != 64 || u32 (bytes, at + 32) != 128)
        return false;
    const std::uint64_t count = u32 (bytes, at + 36);
    if (count < 1 || block.size != 40 + 8 * count)
        return false;
    changes = false;
    for (std::uint64_t e = 0; e < count; ++e)
    {
        const auto tempo = u32 (bytes, at + 40 + 8 * e);
        const auto position = u32 (bytes, at + 44 + 8 * e);
        if (tempo == 0)
            return false;
        if (e == 0 && position != 0)
            return false;
        if (e > 0)
        {
            // These offsets reach back one entry: for e = 1 the position is at 52 and the one
            // before it at 44. Positions must rise strictly, so two tempos at one position rule
            // out the map.
            if (position <= u32 (bytes, at + 36 + 8 * e))
                return false;
            changes = changes || tempo != u32 (bytes, at + 32 + 8 * e);
        }
    }
    return true;
}

// Accepts a map only when there is a single candidate, because nothing here could choose between
// several. Otherwise the tempo fields stay as they were and the read goes on.
void readTempoMap (SonarDocument& document, const Skeleton& s)
{
    const auto candidates = knownFields (document.bytes, s.body + 12, s.projectEnd, 0x10120000);
    bool changes = false;
    if (candidates.size() != 1 || ! tempoMapCounts (document.bytes, candidates.front(), s, changes))
        return;
    document.tempoMapFound = true;
    document.tempoChanges = changes;
    document.tempoCount = u32 (document.bytes, candidates.front().offset + 36);
    document.firstTempo = u32 (document.bytes, candidates.front().offset + 40);
}

// Entries take 7 bytes: a u32 measure, then one byte each for numerator and power, and a last byte
// that is not read. One bad entry drops the whole map, as the document is written only after the
// loop.
void readMeterMap (SonarDocument& document, const Skeleton& s, const HeaderMeter& header)
{
    const auto& bytes = document.bytes;
    const auto candidates = knownFields (bytes, s.body + 12, s.projectEnd, 0x100d0000);
    if (candidates.size() != 1)
        return;
    const auto& block = candidates.front();
    if (block.size < 16 || (block.size - 16) % 7 != 0)
        return;
    const std::uint64_t count = u32 (bytes, block.offset + 12);
    if (count < 1 || block.size != 16 + 7 * count)
        return;
    bool changes = false;
    for (std::uint64_t e = 0; e < count; ++e)
    {
        const auto at = block.offset + 16 + 7 * e;
        const auto measure = u32 (bytes, at);
        if (bytes[at + 4] == 0 || bytes[at + 5] >= 8 || (e == 0 && measure != 1))
            return;
        if (e > 0)
        {
            // Seven bytes back lies the measure of the previous entry, and at - 3 and at - 2 its
            // numerator and power.
            if (measure <= u32 (bytes, at - 7))
                return;
            changes = changes || bytes[at + 4] != bytes[at - 3] || bytes[at + 5] != bytes[at - 2];
        }
    }
    document.meterMapFound = true;
    document.meterChanges = changes;
    document.meterNumerator = bytes[block.offset + 20];
    document.meterPower = bytes[block.offset + 21];
    // When header and map disagree on the first meter, neither is believed: the meter becomes 0
    // over 0 although meterMapFound stays true. The test of headerTempo keeps the zeros of an
    // unread header from being compared.
    if (document.headerTempo != 0 && (header.numerator != document.meterNumerator || header.power != document.meterPower))
    {
        document.meterNumerator = 0;
        document.meterPower = 0;
    }
}

// Takes all markers or none: they gather in a local list that reaches the document only once the
// whole block has added up. A project without such a block simply has no markers and does not
// count as unreadable.
void readMarkers (SonarDocument& document, const Skeleton& s)
{
    const auto& bytes = document.bytes;
    const auto candidates = knownFields (bytes, s.body + 12, s.projectEnd, 0x100c0000);
    if (candidates.empty())
        return;
    if (candidates.size() > 1 || candidates.front().size < 28)
    {
        document.markersUnreadable = 1;
        return;
    }
    const auto end = candidates.front().offset + candidates.front().size;
    const auto count = u32 (bytes, candidates.front().offset + 24);
    std::vector<SonarMarker> markers;
    auto q = candidates.front().offset + 28;
    for (std::uint32_t m = 0; m < count; ++m)
    {
        if (end - q < 20)
        {
            document.markersUnreadable = 1;
            return;
        }
        const std::uint64_t k = u32 (bytes, q + 12);
        // A record is 20 bytes plus its text, so a text of 5 bytes takes 25. Bounding k here keeps
        // q at or before `end`, and with it `end - q` from wrapping.
        if (k < 1 || k > end - q - 20)
        {
            document.markersUnreadable = 1;
            return;
        }
        markers.push_back ({ u32 (bytes, q + 2), latin1 (bytes.data() + q + 16, k) });
        q += k + 20;
    }
    // Bytes left over mean that the count and the records disagree.
    if (q != end)
    {
        document.markersUnreadable = 1;
        return;
    }
    document.markers = std::move (markers);
}

// Reads key and offset from the entry, but id and size from the block it points to. An entry that
// leaves the project block fails the whole read, so later users may take offset and size as
// checked.
std::vector<SonarIndexEntry> readIndex (const Bytes& bytes, const Skeleton& s)
{
    std::vector<SonarIndexEntry> entries;
    entries.reserve (s.indexCount);
    for (std::uint64_t e = 0; e < s.indexCount; ++e)
    {
        const auto at = s.projectEnd + 16 + 14 * e;
        const auto offset = readLe64 (bytes.data() + at + 6);
        if (readLe16 (bytes.data() + at + 4) != 0 || ! fits (bytes, offset, s.projectEnd))
            throw CorruptTree {};
        entries.push_back ({ u32 (bytes, at), blockId (bytes, offset), offset, blockSize (bytes, offset) });
    }
    // Stable, so that entries at one offset keep their order and tracks their ids on every build.
    std::stable_sort (entries.begin(), entries.end(), [] (const auto& a, const auto& b) { return a.offset < b.offset; });
    return entries;
}

// The two values stand right behind the block, outside its size, hence the 8 extra bytes in the
// test. If several entries match, the last one sets timebaseKind and timebase.
void readTickBasis (SonarDocument& document, const std::vector<SonarIndexEntry>& entries, std::uint64_t projectEnd)
{
    for (const auto& entry : entries)
    {
        const auto end = entry.offset + entry.size;
        if (entry.key != 1 || entry.id != tickBasisId || end + 8 > projectEnd)
            continue;
        document.timebaseKind = u32 (document.bytes, end);
        document.timebase = u32 (document.bytes, end + 4);
        const auto basis = document.timebase;
        // tickBase becomes 960 for each accepted basis; readTracks puts the difference into the
        // scale of the clips.
        if ((document.timebaseKind == 0 || document.timebaseKind == 3) && (basis == 120 || basis == 240 || basis == 960))
            document.tickBase = 960;
    }
}

/** The name record right after a track's name group: u32 length with its terminator, the text.
    Nothing when it does not fit before `end`. */
std::optional<std::string> nameRecord (const Bytes& bytes, std::uint64_t at, std::uint64_t end)
{
    // Testing the order first keeps `end - at` from wrapping when the name group ends at the limit
    // or beyond it.
    if (at > end || end - at < 4)
        return std::nullopt;
    const std::uint64_t k = u32 (bytes, at);
    if (k < 1 || k > end - (at + 4))
        return std::nullopt;
    // Drops the terminator: a length of 5 yields a name of 4 characters.
    return latin1 (bytes.data() + at + 4, k - 1);
}

// Copies the payload of a block without its 12 leading bytes. The caller must have checked that
// the block fits, because the copy relies on its size.
SonarClip clipOf (const Bytes& bytes, std::uint64_t child, std::uint64_t track, double tickScale, bool early)
{
    SonarClip clip;
    const auto size = blockSize (bytes, child);
    clip.data.assign (bytes.begin() + static_cast<std::ptrdiff_t> (child + 12), bytes.begin() + static_cast<std::ptrdiff_t> (child + size));
    clip.track = track;
    clip.tickScale = tickScale;
    clip.early = early;
    return clip;
}

// Adds a track per readable entry, then searches its block for clip containers byte by byte. Clips
// refer to their track by its index in document.tracks, so that list must not be reordered
// afterwards.
void readTracks (SonarDocument& document, const std::vector<SonarIndexEntry>& entries, sonar::ScanBudget& budget)
{
    const auto& bytes = document.bytes;
    for (const auto& entry : entries)
    {
        if (kindOf (entry.id) != 0x1003)
            continue;
        const auto o = entry.offset;
        const auto e = entry.offset + entry.size;
        // A block without a name group is counted and passed over, while a group without a
        // readable name after it fails the read.
        if (! fits (bytes, o + 25, e) || kindOf (blockId (bytes, o + 25)) != 0x100b)
        {
            ++document.unreadableTrackBlocks;
            continue;
        }
        const auto name = nameRecord (bytes, o + 25 + blockSize (bytes, o + 25), e);
        if (! name)
            throw CorruptTree {};
        const auto trackIndex = document.tracks.size();
        document.tracks.push_back ({ *name, o, e - o, std::nullopt, std::nullopt });
        // Too short to hold a container; the track stays, without clips.
        if (o + 37 > e)
            continue;
        // Paid before the scan, since many entries may name the same or overlapping blocks and
        // each would have them scanned again.
        if (! budget.spend (e - o))
            throw CorruptTree {};
        for (auto p = o + 33; p + 4 <= e;)
        {
            // p stands on the id field, 8 bytes into a block. The first child therefore starts at
            // p + 4 and has its own id at p + 12, and the container must reach p + 16 to hold the
            // head of that child.
            const auto container = p - 8;
            if (kindOf (u32 (bytes, p)) != 0x1010 || ! fits (bytes, container, e) || container + blockSize (bytes, container) < p + 16
                || u32 (bytes, p + 12) != 0x10100000)
            {
                ++p;
                continue;
            }
            const auto containerEnd = container + blockSize (bytes, container);
            if (! fits (bytes, p + 4, containerEnd))
                throw CorruptTree {};
            // The scale relates the file's ticks to 960: a timebase of 240 gives 0.25.
            document.clips.push_back (clipOf (bytes, p + 4, trackIndex, document.timebase / 960.0, false));
            // No neighbour is missed by this jump, as the id of a container that follows directly
            // lies 8 bytes further on.
            p = containerEnd;
        }
    }
}

/** The first occurrence of a 4-byte tag after position 0, or 0. */
std::uint64_t firstTag (const Bytes& bytes, std::string_view tag)
{
    // Skipping position 0 leaves 0 free to mean "none". The vector must not be empty, which the
    // minimum length in recognised ensures.
    const auto found = std::search (bytes.begin() + 1, bytes.end(), tag.begin(), tag.end());
    return found == bytes.end() ? 0 : static_cast<std::uint64_t> (found - bytes.begin());
}

// Reads the file names behind "fref" and the piece lists between "aud1" and "fref". Missing or
// swapped tags leave both tables empty, but a name record that overruns the file fails the read.
void readAudioTables (SonarDocument& document)
{
    const auto& bytes = document.bytes;
    const auto aud = firstTag (bytes, "aud1");
    const auto fref = firstTag (bytes, "fref");
    if (aud == 0 || fref == 0 || aud > fref || fref + 8 > bytes.size())
        return;
    const auto count = u32 (bytes, fref + 4);
    auto at = fref + 8;
    for (std::uint32_t r = 0; r < count; ++r)
    {
        if (bytes.size() - at < 8)
            throw CorruptTree {};
        const std::uint64_t k = u32 (bytes, at);
        if (k < 1 || k > bytes.size() - at - 8)
            throw CorruptTree {};
        document.audioFiles.push_back (latin1 (bytes.data() + at + 4, k));
        // Each record holds 4 bytes before and 4 bytes after its text.
        at += 8 + k;
    }
    if (aud + 17 > fref)
        return;
    for (auto p = aud + 4; p + 13 <= fref;)
    {
        const std::uint64_t s = u32 (bytes, p + 8);
        // A list is a 4-byte tag, a marker, a count, 16 bytes per piece and one closing byte, so
        // two pieces take 45 bytes. Dividing the space that is left, instead of trusting the
        // count, keeps the list in front of "fref".
        const bool list = u32 (bytes, p + 4) == 0xFFFFFFFFu && s >= 1 && s <= sonar::maxPiecesPerList && (fref - 13 - p) / 16 >= s
                       && p + 16 * s + 12 < fref;
        if (! list)
        {
            ++p;
            continue;
        }
        SonarPieceList pieces;
        pieces.tag.assign (reinterpret_cast<const char*> (bytes.data() + p), 4);
        for (std::uint64_t i = 0; i < s; ++i)
        {
            const auto at = p + 12 + 16 * i;
            pieces.pieces.push_back ({ u32 (bytes, at), u32 (bytes, at + 4), u32 (bytes, at + 8), u32 (bytes, at + 12) });
        }
        // Has to come before the move below, which empties `pieces`. The first piece exists
        // because s is at least 1.
        document.audioTags.push_back ({ pieces.tag, pieces.pieces.front().fileIndex });
        document.audioPieces.push_back (std::move (pieces));
        p += 16 * s + 13;
    }
}

// Starts from a fresh result, so that a partly filled document is dropped together with the error.
SonarRead failure (const std::string& error)
{
    SonarRead read;
    read.error = error;
    return read;
}
} // namespace

namespace sonar
{
// With no index to follow, objects are found by their ids at any byte position. The first tick
// basis block that fits wins, and tracks are then taken in file order.
void readEarlyObjects (SonarDocument& document, std::uint64_t from, std::uint64_t end)
{
    const auto& bytes = document.bytes;
    end = std::min<std::uint64_t> (end, bytes.size());
    for (auto j = from; j + 12 <= end; ++j)
    {
        if (blockId (bytes, j) != tickBasisId || ! fits (bytes, j, end))
            continue;
        const auto blockEnd = j + blockSize (bytes, j);
        if (blockEnd + 8 > end)
            continue;
        document.timebaseKind = u32 (bytes, blockEnd);
        document.timebase = u32 (bytes, blockEnd + 4);
        const auto basis = document.timebase;
        if ((document.timebaseKind == 0 || document.timebaseKind == 3) && (basis == 96 || basis == 120 || basis == 480 || basis == 960))
            document.tickBase = 960;
        break;
    }

    for (auto a = from + 8; a + 4 <= end;)
    {
        const auto start = a - 8;
        if (u32 (bytes, a) != 0x10030000u || ! fits (bytes, start, end))
        {
            ++a;
            continue;
        }
        const auto trackEnd = start + blockSize (bytes, start);
        const auto group = start + 13;
        std::optional<std::string> name;
        if (fits (bytes, group, trackEnd) && kindOf (blockId (bytes, group)) == 0x100b)
            name = nameRecord (bytes, group + blockSize (bytes, group), trackEnd);
        // Moves on by a single byte, because the id may have matched by chance inside other data
        // and a real track may begin before the supposed end.
        if (! name)
        {
            ++document.unreadableTrackBlocks;
            ++a;
            continue;
        }
        const auto trackIndex = document.tracks.size();
        document.tracks.push_back ({ *name, start, trackEnd - start, std::nullopt, std::nullopt });
        // Clips lie in the track without a container and keep a scale of 1; `early` marks their
        // records as those of the older form.
        for (auto c = group + blockSize (bytes, group); c + 12 <= trackEnd;)
        {
            if (blockId (bytes, c) == 0x10100000u && fits (bytes, c, trackEnd))
            {
                document.clips.push_back (clipOf (bytes, c, trackIndex, 1.0, true));
                c += blockSize (bytes, c);
            }
            else
            {
                ++c;
            }
        }
        a = trackEnd;
    }
}
} // namespace sonar

namespace sonar
{
// Stops after the index, without maps, tracks or devices. `entries` is cleared first and assigned
// only when the whole index holds, so any error leaves it empty.
std::string readSkeleton (const std::uint8_t* bytes, std::size_t length, std::vector<SonarIndexEntry>& entries)
{
    entries.clear();
    Skeleton skeleton;
    if (! recognised (bytes, length, skeleton))
        return notSonar;
    const Bytes copy (bytes, bytes + length);
    if (! skeletonHolds (copy, skeleton))
        return corrupt;
    try
    {
        if (skeleton.newer)
            entries = readIndex (copy, skeleton);
    }
    catch (const CorruptTree&)
    {
        return corrupt;
    }
    return {};
}
} // namespace sonar

SonarRead readSonar (const std::uint8_t* bytes, std::size_t length)
{
    Skeleton skeleton;
    if (! recognised (bytes, length, skeleton))
        return failure (notSonar);

    SonarRead read;
    auto& document = read.document.emplace();
    document.bytes.assign (bytes, bytes + length);
    if (! skeletonHolds (document.bytes, skeleton))
        return failure (corrupt);

    try
    {
        const auto& s = skeleton;
        // The index first: a broken entry fails the read before any scan is paid for.
        std::vector<SonarIndexEntry> entries;
        if (s.newer)
            entries = readIndex (document.bytes, s);
        document.version = latin1 (document.bytes.data() + s.headerSize + 51, s.versionLength - 1);
        HeaderMeter headerMeter;
        if (s.newer && s.headerSize >= 13)
            readHeaderGroup (document, s, headerMeter);
        readTempoMap (document, s);
        readMeterMap (document, s, headerMeter);
        readMarkers (document, s);

        // The budget grows with the file: one of 1 MB may have 64 MB visited. Tracks, devices and
        // levels draw on the same budget.
        sonar::ScanBudget budget (sonar::maxScanPasses * length);
        if (s.newer)
        {
            readTickBasis (document, entries, s.projectEnd);
            readTracks (document, entries, budget);
        }
        else
        {
            // Starts behind the 12 bytes that open the body block.
            sonar::readEarlyObjects (document, s.body + 12, s.projectEnd);
        }

        const auto versionNumber = sonar::leadingNumber (document.version);
        document.devices = readSonarDevices (document.bytes, entries, document.tracks, versionNumber == 32, &document.deviceBlobs, &budget);
        // Levels are read for these version numbers only; in other projects volume and pan of the
        // tracks stay unset.
        if (versionNumber == 22 || versionNumber == 23 || versionNumber == 26 || versionNumber == 32)
            readSonarLevels (document.bytes, entries, document.tracks, &budget);
        // A reader that runs out of budget stops early without an error of its own, so its partial
        // result has to be rejected here.
        if (budget.exhausted())
            return failure (corrupt);
        readAudioTables (document);
    }
    catch (const CorruptTree&)
    {
        return failure (corrupt);
    }
    return read;
}
} // namespace tonvik
