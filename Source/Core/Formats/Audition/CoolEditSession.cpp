/*
 * Reads the binary form of a session: a header, then chunks of an id, a size and data, some of
 * them grouped in "LIST" chunks. readCoolEditSession first cuts the file into blocks that point
 * into the caller's bytes, then takes the program, rate, files, tracks, clips and cues from them,
 * and last calls readCoolEditEffects, which walks the bytes on its own. Broken framing or a
 * missing rate fails the whole read. Damage inside a track, clip or cue block only degrades the
 * result, which is then noted as a finding or a flag in the session.
 */
#include "Core/Formats/Audition/CoolEditSession.h"

#include "Core/Bytes/LittleEndian.h"
#include "Core/Findings/FindingCodes.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <string_view>

namespace tonvik
{
namespace
{
// The eight characters "COOLNESS" and a 32-bit length.
constexpr std::size_t headerBytes = 12;
// A four-character id and a 32-bit size.
constexpr std::size_t chunkHeadBytes = 8;
// "LIST", four bytes that are passed over, and the 32-bit size at offset 8.
constexpr std::size_t listHeadBytes = 12;
constexpr std::size_t loopRecordBytes = 168;
constexpr std::size_t clipRecordBytes = 88;
constexpr std::size_t extendedRecordBytes = 72;
// The name fills the rest of a track record from here, so its room depends on the record size.
constexpr std::size_t trackNameOffset = 20;
constexpr std::size_t cueHeadBytes = 12;

constexpr const char* tracksUnreadable = tonvik::finding ("audition_ses_spuren_nicht_lesbar");
constexpr const char* trackUnknown = tonvik::finding ("audition_ses_spur_unbekannt");
constexpr const char* midiNotRead = tonvik::finding ("audition_ses_midi_nicht_gelesen");

// One chunk without its head. It owns nothing: the id and data point into the file's bytes, which
// must outlive it.
struct Block
{
    std::string_view id;
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
};

// The fields used of one "blk " record, as stored. Times are sample counts, and the track counts
// from 1, with 0 for none.
struct ClipRow
{
    std::uint32_t id = 0;
    std::uint32_t waveId = 0;
    std::uint32_t start = 0;
    std::uint32_t length = 0;
    std::uint32_t track = 0;
    std::uint32_t sourceOffset = 0;
};

// The fields used of one record of the extended clip list. Its start and length replace those of
// the ClipRow with the same id.
struct ExtendedRow
{
    std::uint32_t id = 0;
    std::uint32_t sourceId = 0;
    std::uint32_t start = 0;
    std::uint32_t length = 0;
};

// Views four bytes in place; the caller must have checked that they are there.
std::string_view idAt (const std::uint8_t* p)
{
    return { reinterpret_cast<const char*> (p), 4 };
}

/** The text up to the first zero byte or the end. */
std::string textUpToZero (const std::uint8_t* p, std::size_t size)
{
    const auto* zero = static_cast<const std::uint8_t*> (std::memchr (p, 0, size));
    return { reinterpret_cast<const char*> (p), zero != nullptr ? static_cast<std::size_t> (zero - p) : size };
}

/** Every top-level chunk and every sub-chunk of a "LIST" group, in file order; nothing when
    any of them does not fit. */
std::optional<std::vector<Block>> readBlocks (const std::uint8_t* bytes, std::size_t length)
{
    std::vector<Block> blocks;
    std::size_t offset = headerBytes;
    while (offset < length)
    {
        // Sizes are compared with what is left and not added to the offset first, so a huge size
        // cannot wrap around and pass the check.
        const auto left = length - offset;
        if (left < chunkHeadBytes)
            return std::nullopt;
        const auto id = idAt (bytes + offset);
        if (id == "LIST")
        {
            if (left < listHeadBytes)
                return std::nullopt;
            // Counts the sub-chunks only: a group of size 20 takes 32 bytes of the file.
            const std::size_t size = readLe32 (bytes + offset + 8);
            if (size > left - listHeadBytes)
                return std::nullopt;
            auto sub = offset + listHeadBytes;
            const auto end = sub + size;
            while (sub < end)
            {
                const auto inGroup = end - sub;
                if (inGroup < chunkHeadBytes)
                    return std::nullopt;
                const std::size_t subSize = readLe32 (bytes + sub + 4);
                if (subSize > inGroup - chunkHeadBytes)
                    return std::nullopt;
                blocks.push_back ({ idAt (bytes + sub), bytes + sub + chunkHeadBytes, subSize });
                // The next chunk follows directly, with no padding after an odd size.
                sub += chunkHeadBytes + subSize;
            }
            offset = end;
            continue;
        }
        const std::size_t size = readLe32 (bytes + offset + 4);
        if (size > left - chunkHeadBytes)
            return std::nullopt;
        blocks.push_back ({ id, bytes + offset + chunkHeadBytes, size });
        offset += chunkHeadBytes + size;
    }
    return blocks;
}

// The first block of an id wins when there are several. The pointer leads into the vector and
// holds only while that is unchanged.
const Block* firstBlock (const std::vector<Block>& blocks, std::string_view id)
{
    for (const auto& block : blocks)
        if (block.id == id)
            return &block;
    return nullptr;
}

void addFinding (AuditionSession& session, const std::string& code)
{
    ++session.findings[code];
}

std::string_view withoutTrailingBlanks (std::string_view text)
{
    while (! text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix (1);
    return text;
}

/** "Cool Edit Pro 2.1" names the program "Cool Edit Pro" and its version "2.1": the version
    starts at the first word that begins with a digit and holds a full stop. */
void readProgram (const std::vector<Block>& blocks, AuditionSession& session)
{
    const auto* vers = firstBlock (blocks, "vers");
    // Without a "vers" block the fixed name is used; it has no version word, so the version stays
    // empty.
    const auto program = vers != nullptr ? textUpToZero (vers->data, vers->size) : std::string ("Cool Edit");
    const auto text = withoutTrailingBlanks (program);
    std::size_t wordStart = 0;
    while (wordStart <= text.size())
    {
        const auto blank = text.find (' ', wordStart);
        const auto wordEnd = blank == std::string_view::npos ? text.size() : blank;
        const auto word = text.substr (wordStart, wordEnd - wordStart);
        // Both conditions are needed: "Cool Edit 2000" has a number but no full stop and stays a
        // name as a whole. Two blanks in a row give an empty word, which is passed over.
        if (! word.empty() && word[0] >= '0' && word[0] <= '9' && word.find ('.') != std::string_view::npos)
        {
            session.application = withoutTrailingBlanks (text.substr (0, wordStart));
            session.version = withoutTrailingBlanks (text.substr (wordStart));
            return;
        }
        if (blank == std::string_view::npos)
            break;
        wordStart = blank + 1;
    }
    session.application = text;
}

// A missing, short, infinite or non-positive tempo just adds no entry to the time format.
void readTempo (const std::vector<Block>& blocks, AuditionSession& session)
{
    const auto* tempo = firstBlock (blocks, "tmpo");
    if (tempo == nullptr || tempo->size < 8)
        return;
    double bpm = 0.0;
    const auto bits = readLe64 (tempo->data);
    // Copies the eight bytes of the number as they are, since a cast would convert the integer's
    // value instead.
    std::memcpy (&bpm, &bits, sizeof bpm);
    if (! std::isfinite (bpm) || bpm <= 0.0)
        return;
    // The largest double has 309 digits before the point, so with the point and six decimals 316
    // characters are enough. 120 becomes "120.000000".
    char text[400];
    const auto written = std::to_chars (text, text + sizeof text, bpm, std::chars_format::fixed, 6);
    if (written.ec == std::errc())
        session.timeFormat.emplace_back ("beatsPerMinute", std::string (text, written.ptr));
}

/** The track list; false when it cannot be read as records of one known size. */
bool readTracks (const Block& block, AuditionSession& session)
{
    if (block.size < 4)
        return false;
    const std::size_t count = readLe32 (block.data);
    const auto recordBytes = block.size - 4;
    // The test for zero comes first because the remainder would otherwise divide by it.
    if (count == 0 || recordBytes % count != 0)
        return false;
    // The record size is not stored but follows from the block: 4 tracks in 292 bytes give (292 -
    // 4) / 4 = 72.
    const auto recordSize = recordBytes / count;
    if (recordSize != 72 && recordSize != 96 && recordSize != 104)
        return false;
    for (std::size_t i = 0; i < count; ++i)
    {
        const auto* record = block.data + 4 + i * recordSize;
        const auto* name = record + trackNameOffset;
        const auto nameRoom = recordSize - trackNameOffset;
        AuditionTrack track;
        const auto text = textUpToZero (name, nameRoom);
        // A name counts only when a zero byte ends it inside its record. A track without one is
        // added all the same, because clips refer to tracks by position.
        if (! text.empty() && text.size() < nameRoom)
            track.name = text;
        session.tracks.push_back (std::move (track));
    }
    return true;
}

// Accepts the block only when its size fits the count exactly: 2 clips need 4 + 2 * 88 = 180
// bytes. The 64-bit count keeps the product from wrapping.
std::optional<std::vector<ClipRow>> readClipRows (const Block& block)
{
    if (block.size < 4)
        return std::nullopt;
    const std::uint64_t count = readLe32 (block.data);
    if (block.size != 4 + clipRecordBytes * count)
        return std::nullopt;
    std::vector<ClipRow> rows;
    for (std::size_t i = 0; i < count; ++i)
    {
        const auto* record = block.data + 4 + i * clipRecordBytes;
        rows.push_back ({ readLe32 (record + 40), readLe32 (record + 48), readLe32 (record + 32), readLe32 (record + 36),
                          readLe32 (record + 52), readLe32 (record + 64) });
    }
    return rows;
}

// The head holds the count and the record size, which must be 72. Bytes behind the last record are
// allowed here, unlike in the clip list.
std::optional<std::vector<ExtendedRow>> readExtendedRows (const Block& block)
{
    if (block.size < 8 || readLe32 (block.data + 4) != extendedRecordBytes)
        return std::nullopt;
    const std::uint64_t count = readLe32 (block.data);
    if (8 + extendedRecordBytes * count > block.size)
        return std::nullopt;
    std::vector<ExtendedRow> rows;
    for (std::size_t i = 0; i < count; ++i)
    {
        const auto* record = block.data + 8 + i * extendedRecordBytes;
        rows.push_back ({ readLe32 (record), readLe32 (record + 4), readLe32 (record + 24), readLe32 (record + 28) });
    }
    return rows;
}

/** Without readable placements every wave file still becomes a clip, unplaced, on the first track. */
void addSampleClips (AuditionSession& session)
{
    // The clips go to the first track, so there must be one.
    if (session.tracks.empty())
        session.tracks.emplace_back();
    for (const auto& file : session.files)
    {
        AuditionClip clip;
        clip.fileId = file.id;
        session.tracks.front().clips.push_back (std::move (clip));
    }
}

// The clip ids named by the "loop" blocks. The flag is set when one of those blocks does not fit
// its count; every placed row's clip then counts as looped, since its absence from the set proves
// nothing.
struct LoopInfo
{
    std::set<std::uint32_t> clips;
    bool invalid = false;
};

// Joins the two clip lists by id and puts the clips on their tracks. The session must already hold
// its files' ids as text and at least one track, since a clip of an unknown track goes to the
// first.
void addRows (const std::vector<ClipRow>& rows, const std::optional<std::vector<ExtendedRow>>& extended,
              const LoopInfo& loops, const std::set<std::uint32_t>& midiIds, AuditionSession& session)
{
    // An id named by two extended rows says nothing certain about either clip.
    std::map<std::uint32_t, const ExtendedRow*> index;
    std::set<std::uint32_t> repeated;
    if (extended)
        for (const auto& row : *extended)
            if (! index.emplace (row.id, &row).second)
                repeated.insert (row.id);
    // Removed only after the loop: erasing at the second row would let a third one with the same
    // id be entered again.
    for (const auto id : repeated)
        index.erase (id);

    std::set<std::uint32_t> clipIds;
    for (const auto& row : rows)
    {
        clipIds.insert (row.id);
        const auto known = index.find (row.id);
        const auto* wider = known != index.end() ? known->second : nullptr;
        AuditionClip clip;
        // Zero must be ruled out here, because the unsigned subtraction below would wrap.
        const bool trackKnown = row.track != 0 && row.track <= session.tracks.size();
        if (trackKnown)
        {
            // The extended row gives the span on the track, the plain row the span in the source.
            // With a start of 500, lengths of 3000 and 1000 and an offset of 200, the clip runs
            // from 500 to 3500 and plays 200 to 1200. The 64-bit type keeps the sums from
            // wrapping.
            const std::int64_t start = wider != nullptr ? wider->start : row.start;
            const std::int64_t length = wider != nullptr ? wider->length : row.length;
            clip.startPoint = start;
            clip.endPoint = start + length;
            clip.sourceInPoint = static_cast<std::int64_t> (row.sourceOffset);
            clip.sourceOutPoint = static_cast<std::int64_t> (row.sourceOffset) + row.length;
        }
        else
        {
            // The clip is kept, but without positions, as its place is not certain.
            addFinding (session, trackUnknown);
        }
        clip.fileId = std::to_string (row.waveId);
        // When there is an extended list, a clip that it does not name exactly once, or names with
        // another length, cannot be shown to play its source just once and counts as looped.
        clip.looped = loops.invalid || loops.clips.count (row.id) > 0
                   || (extended && (wider == nullptr || wider->length != row.length));
        session.tracks[trackKnown ? row.track - 1 : 0].clips.push_back (std::move (clip));
    }

    // An extended row without a plain one whose source is a "midi" block stands for a clip that is
    // not carried over, so it is counted as a finding.
    if (extended)
        for (const auto& row : *extended)
            if (clipIds.count (row.id) == 0 && midiIds.count (row.sourceId) > 0)
                addFinding (session, midiNotRead);
}

// Takes the cue list as a whole or not at all: entries gather in local variables and reach the
// session only when every one fits and the block ends exactly behind the last. The sample rate
// must be set and above 0 before the call.
void readCues (const Block& block, AuditionSession& session)
{
    std::vector<AuditionMarker> markers;
    std::int64_t ranges = 0;
    bool wellFormed = block.size >= 4;
    std::size_t at = 4;
    if (wellFormed)
    {
        const std::uint32_t count = readLe32 (block.data);
        for (std::uint32_t i = 0; i < count && wellFormed; ++i)
        {
            const auto left = block.size - at;
            const auto* entry = block.data + at;
            // The length is read only when the entry's head fits; otherwise 0 stands in and fails
            // the test that follows.
            const std::size_t nameLength = left >= cueHeadBytes ? readLe16 (entry + 8) : 0;
            // The name length includes its closing zero, and one more byte follows the name. "A1"
            // has length 3, so its zero is at offset 14 and the entry takes 16 bytes.
            wellFormed = left >= cueHeadBytes && nameLength != 0 && nameLength + 13 <= left
                      && entry[cueHeadBytes + nameLength - 1] == 0;
            if (! wellFormed)
                break;
            const auto position = readLe32 (entry);
            // A second value of 0 marks a point; any other makes the cue a range, which is only
            // counted.
            if (readLe32 (entry + 4) == 0)
                markers.push_back ({ static_cast<double> (position) / static_cast<double> (session.sampleRate),
                                     textUpToZero (entry + cueHeadBytes, nameLength) });
            else
                ++ranges;
            at += nameLength + 13;
        }
    }
    if (wellFormed && at == block.size)
    {
        session.markers = std::move (markers);
        session.rangeCues = ranges;
    }
    else
    {
        session.cuesRead = false;
    }
}

/** A length-prefixed string inside [at, end); its text ends at its first zero byte. */
bool stringAt (const std::uint8_t* bytes, std::size_t end, std::size_t& at, std::string& text)
{
    // Needs a position no greater than the end, or the subtraction wraps. The position moves only
    // on success.
    if (end - at < 4)
        return false;
    const std::size_t size = readLe32 (bytes + at);
    if (size > end - at - 4)
        return false;
    text = textUpToZero (bytes + at + 4, size);
    at += 4 + size;
    return true;
}

// Accepts both separators. A path that ends in one gives an empty name, and the caller then stores
// no effect.
std::string lastPathElement (const std::string& path)
{
    const auto cut = path.find_last_of ("\\/");
    return cut == std::string::npos ? path : path.substr (cut + 1);
}

/** One "tkfx" entry's effects; false when the entry, or the list, ends here. */
bool readEffectEntry (const std::uint8_t* chunk, std::size_t chunkSize, std::size_t& at, AuditionSession& session)
{
    constexpr std::size_t headBytes = 12;
    constexpr std::size_t tailBytes = 12;
    constexpr std::size_t fixedBytes = 48;
    // An entry is a head, a body of this size and a tail. The caller has made sure that 24 bytes
    // are left, just the head and tail, so the subtraction below cannot go under zero.
    const std::size_t bodySize = readLe32 (chunk + at + 8);
    if (bodySize > chunkSize - at - headBytes - tailBytes)
        return false;
    auto position = at + headBytes;
    const auto bodyEnd = position + bodySize;
    std::string text;
    // The first string is read only to step over it.
    if (! stringAt (chunk, bodyEnd, position, text) || bodyEnd - position < fixedBytes)
        return false;
    const std::size_t pairs = readLe32 (chunk + position + 32);
    const std::size_t blob = readLe32 (chunk + position + 44);
    position += fixedBytes;
    if (blob > bodyEnd - position)
        return false;
    // Passes over a run of bytes of variable length between the fixed fields and the paths.
    position += blob;
    // The count is not checked beforehand: each round uses up at least nine bytes, so one that is
    // too large soon fails at the end of the body. Effects stored up to then stay in the session.
    for (std::size_t i = 0; i < pairs; ++i)
    {
        std::string path;
        std::string unused;
        if (! stringAt (chunk, bodyEnd, position, path) || path.empty() || ! stringAt (chunk, bodyEnd, position, unused))
            return false;
        AuditionEffect effect;
        effect.name = lastPathElement (path);
        effect.format = "builtin";
        effect.pluginId = "builtin:cooledit:" + path;
        if (! effect.name.empty())
            session.effects.push_back (std::move (effect));
    }
    // Goes by the stated body size, so bytes left behind the last pair are passed over. The
    // position is set only on success.
    at = bodyEnd + tailBytes;
    return true;
}

AuditionRead failure (const char* error)
{
    AuditionRead read;
    read.error = error;
    return read;
}
} // namespace

// Adds the effects of the first top-level "tkfx" chunk to the session; "LIST" groups are stepped
// over whole. It walks the bytes itself and stops quietly at a chunk that does not fit, so it does
// not depend on readBlocks having succeeded.
void readCoolEditEffects (const std::uint8_t* bytes, std::size_t length, AuditionSession& session)
{
    constexpr std::size_t smallestFile = 20;
    // The entry count of 4 bytes and one smallest entry of 24.
    constexpr std::size_t smallestChunk = 28;
    constexpr std::size_t smallestEntry = 24;
    if (bytes == nullptr || length < smallestFile)
        return;
    const std::uint8_t* chunk = nullptr;
    std::size_t chunkSize = 0;
    for (std::size_t offset = headerBytes; offset < length && length - offset >= chunkHeadBytes;)
    {
        const auto left = length - offset;
        const auto id = idAt (bytes + offset);
        const bool group = id == "LIST";
        const auto head = group ? listHeadBytes : chunkHeadBytes;
        if (left < head)
            break;
        const std::size_t size = readLe32 (bytes + offset + (group ? 8 : 4));
        if (size > left - head)
            break;
        if (id == "tkfx")
        {
            chunk = bytes + offset + head;
            chunkSize = size;
            break;
        }
        offset += head + size;
    }
    if (chunk == nullptr || chunkSize < smallestChunk)
        return;
    auto entries = readLe32 (chunk);
    std::size_t at = 4;
    // Ends at the stated count or when no further entry fits, whichever comes first. A read entry
    // never leaves the position behind the chunk's end, so the subtraction cannot wrap.
    while (entries > 0 && chunkSize - at >= smallestEntry)
    {
        if (! readEffectEntry (chunk, chunkSize, at, session))
            return;
        --entries;
    }
}

// The order of steps matters: the rate comes before the cues that divide by it, and files, loops
// and tracks before the clips that refer to them.
AuditionRead readCoolEditSession (const std::uint8_t* bytes, std::size_t length)
{
    // The stored length leaves out the 12 header bytes, so a file of 112 bytes states 100. The
    // length is tested before the bytes it allows to be read.
    if (bytes == nullptr || length < headerBytes || std::memcmp (bytes, "COOLNESS", 8) != 0
        || readLe32 (bytes + 8) != length - headerBytes)
        return failure (notAuditionSession);
    const auto blocks = readBlocks (bytes, length);
    if (! blocks)
        return failure (auditionNotReadable);

    AuditionRead read;
    auto& session = read.session.emplace();
    readProgram (*blocks, session);
    if (const auto* header = firstBlock (*blocks, "hdr "); header != nullptr && header->size >= 4)
        session.sampleRate = readLe32 (header->data);
    readTempo (*blocks, session);
    // Returning here drops the partly filled session, so a session that is handed out has a rate
    // of at least 1.
    if (session.sampleRate < 1)
        return failure (auditionNotReadable);

    std::set<std::uint32_t> midiIds;
    LoopInfo loops;
    // One pass over the whole file gathers these sets before the clips are built, so the blocks
    // may stand in any order.
    for (const auto& block : *blocks)
    {
        // The id is in the first four bytes, the next four are passed over, and the path starts at
        // offset 8. The id becomes text to match the file ids of the clips.
        if (block.id == "wav " && block.size >= 8)
            session.files.push_back ({ std::to_string (readLe32 (block.data)), textUpToZero (block.data + 8, block.size - 8), {} });
        else if (block.id == "midi" && block.size >= 8)
            midiIds.insert (readLe32 (block.data));
        else if (block.id == "loop")
        {
            const std::uint64_t count = block.size >= 4 ? readLe32 (block.data) : 0;
            if (block.size < 4 || block.size != 4 + loopRecordBytes * count)
            {
                loops.invalid = true;
                continue;
            }
            for (std::size_t i = 0; i < count; ++i)
                loops.clips.insert (readLe32 (block.data + 4 + i * loopRecordBytes));
        }
    }

    // A "TRKS" block stands for a layout this reader does not know, so nothing placed is trusted.
    const bool otherLayout = firstBlock (*blocks, "TRKS") != nullptr;
    const auto* trackBlock = firstBlock (*blocks, "trks");
    const bool tracksRead = trackBlock != nullptr && ! otherLayout && readTracks (*trackBlock, session);
    if (! tracksRead)
    {
        // Leaves exactly one unnamed track, which addSampleClips then fills.
        session.tracks.assign (1, AuditionTrack());
        addFinding (session, tracksUnreadable);
    }

    std::optional<std::vector<ClipRow>> rows;
    std::optional<std::vector<ExtendedRow>> extended;
    bool rowsRead = false;
    if (const auto* clipBlock = firstBlock (*blocks, "blk "); clipBlock != nullptr && ! otherLayout)
    {
        rows = readClipRows (*clipBlock);
        // "bk20" is preferred; "bk25" is looked up only when that is missing.
        const auto* extendedBlock = firstBlock (*blocks, "bk20");
        if (extendedBlock == nullptr)
            extendedBlock = firstBlock (*blocks, "bk25");
        if (extendedBlock != nullptr)
            extended = readExtendedRows (*extendedBlock);
        // An extended list that is there but unreadable also spoils the plain rows, because it
        // might have replaced their times.
        rowsRead = rows && (extendedBlock == nullptr || extended);
    }

    // Tied to readable tracks so that the same finding is not counted twice for one session.
    if (tracksRead && ! rowsRead)
        addFinding (session, tracksUnreadable);
    if (tracksRead && rowsRead)
        addRows (*rows, extended, loops, midiIds, session);
    else
        addSampleClips (session);

    if (! otherLayout)
    {
        if (const auto* cues = firstBlock (*blocks, "cues"))
            readCues (*cues, session);
        // The effects go to the session's own list, without a track or slot.
        readCoolEditEffects (bytes, length, session);
    }
    return read;
}
} // namespace tonvik
