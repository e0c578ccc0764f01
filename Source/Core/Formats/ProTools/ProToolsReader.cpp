#include "Core/Formats/ProTools/ProToolsReader.h"

#include "Core/Formats/ProTools/ProToolsFields.h"

#include <algorithm>
#include <cstdint>
#include <map>

namespace tonvik
{
namespace
{
using namespace protools;

// The first block of a session, which names it and gives its version.
constexpr std::size_t sessionBlockAt = 0x1f;
// Rates outside this range are no session's.
constexpr double lowestRate = 8000, highestRate = 768000;
// A fade's placement carries this flag at +44 of its entry.
constexpr std::size_t fadeFlagAt = 44;
constexpr std::uint8_t fileEntry = 2, folderEntry = 1;

std::uint32_t sessionVersion (const Session& session)
{
    for (const auto index : session.topLevel)
    {
        const auto& block = session.blocks[index];
        if (block.begin != sessionBlockAt + 9)
            continue;
        if (block.contentType == content::sessionPath && session.holds (block, block.begin + 18, 4))
            return session.u32 (block.begin + 18) + 2;
    }
    return 0;
}

std::optional<double> sampleRate (const Session& session)
{
    for (const auto* block : session.childrenOf (nullptr, content::sampleRate))
        if (session.holds (*block, block->begin + 2, 4))
            if (const auto rate = static_cast<double> (session.u32 (block->begin + 2)); rate >= lowestRate && rate <= highestRate)
                return rate;
    return std::nullopt;
}

/** The names list is the session's folder tree, one entry each: a kind byte (0 volume, 1 folder,
    2 file), the u32 index of the entry it lies in, the name, and 4 bytes of file type. The list
    opens with the u32 number of entries. Files count in list order. */
void readFileNames (const Session& session, const Block& list, std::vector<ProToolsAudioFile>& files)
{
    if (! session.holds (list, list.begin, 4))
        return;
    struct Entry
    {
        std::uint8_t kind;
        std::uint32_t parent;
        std::string name;
    };
    std::vector<Entry> entries;
    const auto declared = session.u32 (list.begin);
    auto at = list.begin + 4;
    for (std::uint32_t i = 0; i < declared && session.holds (list, at, 5); ++i)
    {
        const auto kind = session.bytes[at];
        const auto parent = session.u32 (at + 1);
        const auto name = session.text (list, at + 5);
        if (! name || ! session.holds (list, name->second, 4))
            break;
        entries.push_back ({ kind, parent, nameText (name->first) });
        at = name->second + 4;
    }
    for (const auto& entry : entries)
    {
        if (entry.kind != fileEntry)
            continue;
        ProToolsAudioFile file;
        if (! entry.name.empty())
            file.name = entry.name;
        file.inAudioFiles = entry.parent < entries.size() && entries[entry.parent].kind == folderEntry
                         && entries[entry.parent].name == "Audio Files";
        files.push_back (std::move (file));
    }
}

std::vector<ProToolsAudioFile> audioFiles (const Session& session)
{
    std::vector<ProToolsAudioFile> files;
    for (const auto* table : session.childrenOf (nullptr, content::audioFiles))
    {
        const auto first = files.size();
        for (const auto* list : session.childrenOf (table, content::fileNames))
            readFileNames (session, *list, files);
        // One length record per file, in the same order.
        auto file = first;
        for (const auto* info : session.childrenOf (table, content::fileInfo))
            for (const auto* length : session.childrenOf (info, content::fileLength))
            {
                if (file < files.size() && session.holds (*length, length->begin + 6, 8))
                    files[file].frames = session.u64 (length->begin + 6);
                ++file;
            }
    }
    return files;
}

/** A region's record (its first child) holds the name and the geometry; the audio file's index
    follows the record. */
std::vector<ProToolsRegion> audioRegions (const Session& session)
{
    std::vector<ProToolsRegion> regions;
    for (const auto listType : { content::regionList, content::oldRegionList })
        for (const auto* list : session.childrenOf (nullptr, listType))
            for (const auto index : list->children)
            {
                const auto& entry = session.blocks[index];
                if (entry.contentType != content::region && entry.contentType != content::oldRegion)
                    continue;
                ProToolsRegion region;
                if (! entry.children.empty())
                {
                    const auto& record = session.blocks[entry.children.front()];
                    if (const auto name = session.text (record, record.begin))
                    {
                        region.name = nameText (name->first);
                        if (const auto geometry = threePoint (session, record, name->second))
                        {
                            region.offset = geometry->offset;
                            region.length = geometry->length;
                        }
                    }
                    region.audioFile = session.holds (entry, record.end, 4) ? session.u32 (record.end) : UINT32_MAX;
                }
                else
                    region.audioFile = UINT32_MAX;
                regions.push_back (std::move (region));
            }
    return regions;
}

struct AudioTrack
{
    std::string name;
    /** Indexes among all audio playlists, one per channel. */
    std::vector<std::size_t> playlists;
};

/** The audio tracks list names each track (at +0) and, after a byte and the u32 number of its
    channels, the u16 index of each channel's playlist among all audio playlists. */
std::vector<AudioTrack> audioTracks (const Session& session)
{
    std::vector<AudioTrack> tracks;
    for (const auto* list : session.childrenOf (nullptr, content::audioTracks))
        for (const auto* track : session.childrenOf (list, content::audioTrack))
        {
            const auto name = session.text (*track, track->begin);
            if (! name || ! session.holds (*track, name->second + 1, 4))
                continue;
            const auto channels = static_cast<std::size_t> (session.u32 (name->second + 1));
            const auto first = name->second + 5;
            if (channels > (track->end - first) / 2)
                continue;
            AudioTrack read { nameText (name->first), {} };
            for (std::size_t c = 0; c < channels; ++c)
                read.playlists.push_back (session.u16 (first + 2 * c));
            tracks.push_back (std::move (read));
        }
    return tracks;
}

/** Each playlist holds its name (at +0) and its entries; each entry one point with the region
    and the position. One track per playlist, named after it. */
std::vector<ProToolsTrack> readPlaylists (const Session& session, std::uint16_t mapType, std::uint16_t playlistType, std::uint16_t entryType,
                                          bool midi, std::size_t regionCount, ProToolsLeftOut& leftOut)
{
    std::vector<ProToolsTrack> tracks;
    for (const auto* map : session.childrenOf (nullptr, mapType))
        for (const auto* playlist : session.childrenOf (map, playlistType))
        {
            ProToolsTrack track;
            track.midi = midi;
            if (const auto name = session.text (*playlist, playlist->begin))
                track.name = nameText (name->first);
            for (const auto* entry : session.childrenOf (playlist, entryType))
            {
                if (! midi && session.holds (*entry, entry->begin + fadeFlagAt, 1) && session.bytes[entry->begin + fadeFlagAt] == 1)
                {
                    ++leftOut.fades;
                    continue;
                }
                for (const auto* point : session.childrenOf (entry, content::placementPoint))
                {
                    const auto placement = placementAt (session, *point);
                    if (! placement)
                        ++leftOut.unclearPositions;
                    else if (placement->region >= regionCount)
                        ++leftOut.invalidReferences;
                    else
                        track.placements.push_back (*placement);
                }
            }
            tracks.push_back (std::move (track));
        }
    return tracks;
}

/** Each channel of an audio track has a playlist of its own: the track comes in once, where its
    first playlist stands, with its name (a track named after its audio file leaves its playlists
    unnamed) and the placements of every channel, each marked with its channel. A playlist no
    track claims stays a track. */
std::vector<ProToolsTrack> joinChannels (std::vector<ProToolsTrack> playlists, const std::vector<AudioTrack>& tracks)
{
    constexpr auto unclaimed = SIZE_MAX;
    std::vector<std::size_t> owner (playlists.size(), unclaimed);
    for (std::size_t t = 0; t < tracks.size(); ++t)
        for (const auto p : tracks[t].playlists)
            if (p < owner.size() && owner[p] == unclaimed)
                owner[p] = t;

    std::vector<ProToolsTrack> joined;
    std::vector<bool> placed (tracks.size()), taken (playlists.size());
    for (std::size_t p = 0; p < playlists.size(); ++p)
    {
        if (owner[p] == unclaimed)
        {
            joined.push_back (std::move (playlists[p]));
            continue;
        }
        const auto t = owner[p];
        if (placed[t])
            continue;
        placed[t] = true;
        ProToolsTrack track;
        track.name = tracks[t].name;
        track.channels = static_cast<std::uint32_t> (tracks[t].playlists.size());
        for (std::uint32_t c = 0; c < track.channels; ++c)
            if (const auto playlist = tracks[t].playlists[c]; playlist < owner.size() && owner[playlist] == t && ! taken[playlist])
            {
                taken[playlist] = true;
                for (auto placement : playlists[playlist].placements)
                {
                    placement.channel = c;
                    track.placements.push_back (placement);
                }
            }
        joined.push_back (std::move (track));
    }
    return joined;
}

/** The session's list of all tracks gives the order of audio and MIDI tracks together. */
void putInSessionOrder (const Session& session, std::vector<ProToolsTrack>& tracks)
{
    std::map<std::string, std::size_t> places;
    for (const auto* list : session.childrenOf (nullptr, content::trackOrder))
        for (const auto* entry : session.childrenOf (list, content::trackOrderEntry))
            if (const auto name = session.text (*entry, entry->begin + 2))
                places.emplace (nameText (name->first), places.size());
    const auto placeOf = [&] (const ProToolsTrack& track)
    {
        const auto found = places.find (track.name);
        return found != places.end() ? found->second : places.size();
    };
    std::stable_sort (tracks.begin(), tracks.end(), [&] (const ProToolsTrack& a, const ProToolsTrack& b) { return placeOf (a) < placeOf (b); });
}

std::int64_t childCount (const Session& session, std::uint16_t listType, std::uint16_t childType)
{
    std::int64_t count = 0;
    for (const auto* list : session.childrenOf (nullptr, listType))
        count += static_cast<std::int64_t> (session.childrenOf (list, childType).size());
    return count;
}

/** A session may keep a copy of its marker list; only the first counts. */
std::int64_t markerCount (const Session& session)
{
    const auto lists = session.childrenOf (nullptr, content::markerList);
    return lists.empty() ? 0 : static_cast<std::int64_t> (session.childrenOf (lists.front(), content::marker).size());
}
} // namespace

ProToolsReadResult readProTools (const std::uint8_t* bytes, std::size_t size)
{
    ProToolsReadResult result;
    std::string error;
    const auto session = decodeSession (bytes, size, error);
    if (! session)
    {
        result.error = proToolsReaderPrefix + error;
        return result;
    }

    ProToolsDocument document;
    document.version = sessionVersion (*session);
    document.sampleRate = sampleRate (*session);
    document.audioFiles = audioFiles (*session);
    document.regions = audioRegions (*session);
    document.midiRegions = midiRegions (*session, document.leftOut);
    document.tracks = joinChannels (readPlaylists (*session, content::playlists, content::playlist, content::placement, false,
                                                   document.regions.size(), document.leftOut),
                                    audioTracks (*session));
    for (auto& track : readPlaylists (*session, content::midiPlaylists, content::midiPlaylist, content::midiPlacement, true,
                                      document.midiRegions.size(), document.leftOut))
        document.tracks.push_back (std::move (track));
    putInSessionOrder (*session, document.tracks);
    document.leftOut.clipGroups = childCount (*session, content::compoundList, content::compoundGroup);
    readInserts (*session, document);
    document.leftOut.markers = markerCount (*session);
    readConductor (*session, document);

    if (const auto damage = sessionDamage (*session, document); ! damage.reason.empty())
    {
        if (! damage.timelineWhole)
        {
            result.error = proToolsReaderPrefix + damage.reason;
            return result;
        }
        document.damage = damage.reason;
    }
    result.document = std::move (document);
    return result;
}
} // namespace tonvik
