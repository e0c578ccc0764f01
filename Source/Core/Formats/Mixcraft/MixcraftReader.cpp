#include "Core/Formats/Mixcraft/MixcraftReader.h"

#include "Core/Formats/Mixcraft/MixcraftBlocks.h"
#include "Core/Formats/Mixcraft/MixcraftDevices.h"
#include "Core/Text/Cp1252.h"
#include "Core/Bytes/Utf8Sequence.h"

#include <algorithm>
#include <cmath>

namespace tonvik
{
namespace
{
using mixcraft::Block;
namespace names = mixcraft::names;

constexpr std::size_t markerHead = 80;
constexpr std::size_t markerRecord = 504;

std::vector<std::uint8_t> copy (const std::uint8_t* bytes, std::size_t offset, std::size_t size)
{
    return std::vector<std::uint8_t> (bytes + offset, bytes + offset + size);
}

std::string ownerChannelName (const std::uint8_t* payload, std::size_t size)
{
    if (size <= 8)
        return {};
    const auto* end = std::find (payload + 8, payload + size, 0);
    if (end == payload + size)
        return {};
    return cp1252ToUtf8 (payload + 8, static_cast<std::size_t> (end - (payload + 8)));
}

bool midiMembers (const std::uint8_t* bytes, const Block& block, MixcraftClip& clip)
{
    const auto end = block.payload + block.size;
    for (auto at = block.payload + 4; at < end;)
    {
        Block member;
        if (! mixcraft::blockAt (bytes, at, end, member))
            return false;
        if (member.id == names::midiData || member.id == names::midiHeader || member.id == names::midiEvents)
            clip.members.push_back ({ std::string (member.id), copy (bytes, member.payload, member.size) });
        at = member.next;
    }
    return true;
}

/** Mixcraft keeps the tempo in effect at each marker in its record; a record without one is
    damage, such as a stretch of zeros. Such a stretch seldom ends on a record's edge, so in a
    list that holds one, a record placed before the one kept ahead of it, or one without a name
    right after a damaged one, is taken as damaged too; whether Mixcraft ever saves markers out
    of time order or unnamed is not known, so an intact list is never judged by them. The first
    record, the song's start, stays for the transport, which knows a tempo of 0 as none.
    Returns how many records are damaged. */
std::uint64_t leaveOutDamagedMarkers (std::vector<MixcraftTempoPoint>& points)
{
    const auto sound = [] (const MixcraftTempoPoint& point) { return point.tempo > 0; };
    if (std::all_of (points.begin(), points.end(), sound))
        return 0;

    std::uint64_t damaged = sound (points.front()) ? 0 : 1;
    std::vector<MixcraftTempoPoint> kept;
    kept.reserve (points.size());
    kept.push_back (std::move (points.front()));
    bool afterWiped = damaged != 0;
    for (std::size_t k = 1; k < points.size(); ++k)
    {
        const bool wiped = ! sound (points[k]);
        if (wiped || points[k].position < kept.back().position || (afterWiped && points[k].text.front() == 0))
            ++damaged;
        else
            kept.push_back (std::move (points[k]));
        afterWiped = wiped;
    }
    points = std::move (kept);
    return damaged;
}

bool parseMarkerList (const std::uint8_t* payload, std::size_t size, MixcraftDocument& document)
{
    if (size < markerHead || (size - markerHead) % markerRecord != 0)
        return false;
    const auto count = readLe32 (payload + 8);
    if (count == 0 || count != (size - markerHead) / markerRecord)
        return false;

    document.tempoPoints.reserve (count);
    for (std::size_t k = 0; k < count; ++k)
    {
        const auto* record = payload + markerHead + markerRecord * k;
        MixcraftTempoPoint point;
        point.text = copy (record, 4, 292);
        point.tempo = mixcraft::readDouble (record + 296);
        point.numerator = readLe32 (record + 308);
        point.denominator = readLe32 (record + 312);
        point.setsTempo = record[316] == 1;
        point.setsTimeSignature = record[318] == 1;
        point.position = mixcraft::readDouble (record + 424);
        if (! std::isfinite (point.position) || ! std::isfinite (point.tempo))
            return false;
        document.tempoPoints.push_back (std::move (point));
    }
    document.damagedMarkers = leaveOutDamagedMarkers (document.tempoPoints);
    return true;
}

void readVersion (const std::uint8_t* payload, MixcraftDocument& document)
{
    const auto version = mixcraft::readDouble (payload);
    const bool known = version == 2.0 || version == 1.8 || version == 1.92;
    document.versionUnknown = document.versionUnknown || ! known;
    document.versionKnown = known;
    document.versionNot2 = ! (version == 2.0);
}
/** How many blocks stand from `at` to `end`; bytes that hold no whole block count as one. */
std::uint64_t blocksFrom (const std::uint8_t* bytes, std::size_t at, std::size_t end)
{
    std::uint64_t count = 0;
    for (Block block; at < end; ++count)
        at = mixcraft::blockAt (bytes, at, end, block) ? block.next : end;
    return count;
}
} // namespace

MixcraftRead readMixcraft (const std::uint8_t* bytes, std::size_t length)
{
    MixcraftRead read;
    // A declared size must at least hold the form type and may fall short of the file.
    if (bytes == nullptr || length < 12 || std::memcmp (bytes, mixcraftRiffTag, 4) != 0 || readLe32 (bytes + 4) < 4
        || std::memcmp (bytes + 8, names::form, 4) != 0)
    {
        read.error = mixcraftNotAProject;
        return read;
    }
    // Mixcraft's own header whose size runs past the end is a project that lost its end.
    if (static_cast<std::uint64_t> (readLe32 (bytes + 4)) + 8 > length)
    {
        read.error = "Mixcraft file is cut off";
        return read;
    }

    MixcraftDocument document;
    const auto end = static_cast<std::size_t> (readLe32 (bytes + 4)) + 8;
    document.blocksPastDeclaredEnd = blocksFrom (bytes, end, length);
    std::optional<std::size_t> track;
    std::string owner = "Master";
    std::string_view previous;
    int markerLists = 0;

    for (std::size_t at = 12; at < end;)
    {
        Block block;
        if (! mixcraft::blockAt (bytes, at, end, block) || ! mixcraft::blockName (block.id))
        {
            read.error = "corrupt Mixcraft block tree";
            return read;
        }
        const auto* payload = bytes + block.payload;
        const auto id = block.id;

        if (id == names::trackAudio || id == names::trackMidi)
        {
            document.tracks.push_back ({ id == names::trackAudio, copy (bytes, block.payload, block.size), false, false });
            track = document.tracks.size() - 1;
            owner.clear();
        }
        else if (id == names::laneInfo)
        {
            if (track && (previous == names::trackAudio || previous == names::trackMidi))
                document.tracks[*track].laneInfoFollows = true;
        }
        else if (id == names::envelope)
        {
            ++document.envelopeCount;
            if (track && previous == names::laneInfo)
                document.tracks[*track].envelopeFollowsLaneInfo = true;
        }
        else if (id == names::master)
        {
            track.reset();
            owner = "Master";
        }
        else if (id == names::folderOrBus || id == names::sendBus)
        {
            track.reset();
            owner = ownerChannelName (payload, block.size);
        }
        else if (id == names::list && block.size >= 4)
        {
            const std::string_view type (reinterpret_cast<const char*> (payload), 4);
            if (type == names::effectList || type == names::instrumentList || type == names::instrumentEffects)
            {
                readMixcraftDevices (payload, block.size, track, owner, document.devices, document.deviceDamage);
            }
            else if (type == names::midiClipList)
            {
                MixcraftClip clip;
                clip.track = track;
                clip.bytes = copy (bytes, block.payload, block.size);
                clip.innerTreeBroken = ! midiMembers (bytes, block, clip);
                document.clips.push_back (std::move (clip));
            }
        }
        else if (id == names::project && block.size >= 8)
        {
            readVersion (payload, document);
        }
        else if (id == names::audioClip)
        {
            MixcraftClip clip;
            clip.audio = true;
            clip.track = track;
            clip.bytes = copy (bytes, block.payload, block.size);
            document.clips.push_back (std::move (clip));
        }
        else if (id == names::markerList)
        {
            // A second list leaves no telling which one holds the song's tempo.
            if (++markerLists == 1)
            {
                document.markerListRead = parseMarkerList (payload, block.size, document);
                if (! document.markerListRead)
                {
                    document.tempoPoints.clear();
                    document.damagedMarkers = 0;
                }
            }
            else
            {
                document.tempoPoints.clear();
                document.damagedMarkers = 0;
                document.markerListRead = false;
            }
        }

        previous = id;
        at = block.next;
    }

    read.document = std::move (document);
    return read;
}

namespace mixcraft
{
std::optional<std::string> textField (const std::vector<std::uint8_t>& bytes, std::size_t offset)
{
    if (offset >= bytes.size())
        return std::nullopt;
    const auto begin = bytes.begin() + static_cast<std::ptrdiff_t> (offset);
    const auto zero = std::find (begin, bytes.end(), 0);
    if (zero == bytes.end())
        return std::nullopt;
    const auto* field = bytes.data() + offset;
    const auto length = static_cast<std::size_t> (zero - begin);
    for (std::size_t i = 0; i < length;)
    {
        std::uint32_t codePoint = 0;
        const auto step = decodeUtf8Sequence (field + i, length - i, codePoint);
        if (step == 0)
            return std::nullopt;
        i += step;
    }
    return std::string (reinterpret_cast<const char*> (field), length);
}
} // namespace mixcraft
} // namespace tonvik
