/*
 * Builds a StudioOneDocument from the bytes of a song archive. readStudioOne checks that the song
 * entry exists, then readSong fills one SongRead in steps: time context, clip pool, channels,
 * folders, tracks, remaining channels and devices. Data fixes this order: parts look up clips,
 * tracks look up folders and levels, and the closing channel list needs to know the folders'
 * channels. A step that fails returns false with its text in SongRead::error, which becomes the
 * result. Much of what is not carried over is counted by key in the document instead.
 */
#include "Core/Formats/StudioOne/StudioOneReader.h"

#include "Core/Formats/StudioOne/StudioOneAudioClips.h"
#include "Core/Formats/StudioOne/StudioOneDevices.h"
#include "Core/Formats/StudioOne/StudioOneMix.h"
#include "Core/Formats/StudioOne/StudioOneNotes.h"
#include "Core/Formats/StudioOne/StudioOneXml.h"
#include "Core/Data/XmlReader.h"
#include "Core/Bytes/ZipReader.h"

#include <cmath>
#include <set>

namespace tonvik
{
namespace
{
using namespace studioone_internal;

// What a track's channel contributes to the counts. solo is the raw attribute text, compared with
// "1" later; a missing or unreadable transpose is 0.
struct ChannelInfo
{
    std::string solo;
    std::int64_t transpose = 0;
};

// A folder's references as written in the file. Entries run parallel to document.folders by index
// and are resolved later, because a parent may follow its child.
struct RawFolder
{
    std::string trackId;
    std::optional<std::string> parent;
};

/** The working state of one read; nothing of it survives the call. */
struct SongRead
{
    SongRead (const std::uint8_t* bytes, std::size_t length) : archive (bytes, length) {}

    // Members are initialised in this order: directory is a reference obtained from archive, and
    // entries is built from directory, so these three must not be rearranged.
    ZipArchiveReader archive;
    const ZipDirectory& directory = archive.directory();
    ZipEntryIndex entries { directory };
    StudioOneDocument document;
    // From a clip's mediaID to the url of its note data.
    std::map<std::string, std::string> musicClips;
    std::map<std::string, std::size_t> clipIndexes;
    std::map<std::string, ChannelInfo> channelInfos;
    StudioOneMix mix;
    // From a folder's trackID to its index in document.folders.
    std::map<std::string, std::int32_t> folderIndexes;
    std::vector<RawFolder> rawFolders;
    std::set<std::string> folderChannels;
    std::string error;

    // Asking for a key creates it, so it can appear with 0 when a callee gets the reference and
    // adds nothing. readMusicPart passes on two of these references at once, so adding a key must
    // not invalidate an earlier reference.
    std::int64_t& count (const char* key) { return document.counts[key]; }
};

// The generator is optional: a missing or unreadable entry does not stop the read. If the
// attribute occurs more than once, the last one wins.
void readGenerator (SongRead& read)
{
    if (read.directory.find ("metainfo.xml") == nullptr)
        return;
    const auto meta = readEntryXml (read.archive, "metainfo.xml");
    if (! meta)
        return;
    for (const auto& child : meta->children)
        if (child.name == "Attribute" && attrText (child, "id") == "Document:Generator")
            if (const auto* value = child.findAttribute ("value"))
                read.document.generator = *value;
}

// Returns an empty string on success and the problem otherwise. points can already hold segments
// when a problem is returned; the caller clears them. A tempo problem does not fail the song.
std::string readTempoMap (const XmlNode& timeContext, std::vector<StudioOneTempoPoint>& points)
{
    const auto* tempoMap = findChildByXid (timeContext, "tempoMap");
    if (tempoMap == nullptr)
        return "kein tempoMap";
    for (const auto& segment : tempoMap->children)
    {
        if (segment.name != "TempoMapSegment")
            continue;
        const auto start = attrDoubleOr (segment, "start", 0.0);
        if (! start)
            return "Lage einer Tempo-Stufe ungueltig";
        const auto tempo = attrDouble (segment, "tempo");
        if (! tempo || *tempo <= 0)
            return "Tempo nicht endlich oder nicht positiv";
        const bool constant = attrText (segment, "curveType") == "0" && segment.findAttribute ("curveType") != nullptr;
        // Only the first segment must lie at 0 and be constant; one at position 4, or at 0 with
        // curveType 1, ends the reading. Later segments may have another curve type and are taken
        // in file order, without a check that positions rise.
        if (points.empty() && (*start != 0 || ! constant))
            return "erste Tempo-Stufe nicht bei Lage 0 oder curveType ungleich 0";
        points.push_back ({ *start, *tempo, constant });
    }
    return points.empty() ? "keine Tempo-Stufen" : "";
}

// A missing map is accepted, but one malformed signature fails the whole song, which is stricter
// than the treatment of tempo and keys.
bool readSignatures (const XmlNode& timeContext, SongRead& read)
{
    const auto* map = findChildByXid (timeContext, "timeSignatureMap");
    if (map == nullptr)
        return true;
    std::vector<StudioOneSignature> signatures;
    bool startsAtZero = false;
    for (const auto& segment : map->children)
    {
        if (segment.name != "TimeSignatureMapSegment")
            continue;
        const auto start = attrDoubleOr (segment, "start", 0.0);
        if (! start)
        {
            read.error = "Studio One: a time signature has an invalid position";
            return false;
        }
        const auto* numeratorText = segment.findAttribute ("numerator");
        const auto* denominatorText = segment.findAttribute ("denominator");
        const auto numerator = numeratorText != nullptr ? readIntegerText (*numeratorText) : std::nullopt;
        const auto denominator = denominatorText != nullptr ? readIntegerText (*denominatorText) : std::nullopt;
        // The upper bound is tested on the 64-bit numbers, because the casts below would change a
        // larger value.
        if (! numerator || ! denominator || *numerator <= 0 || *denominator <= 0 || *numerator > INT32_MAX || *denominator > INT32_MAX)
        {
            read.error = "Studio One: a time signature has a numerator or denominator that is zero or invalid";
            return false;
        }
        signatures.push_back ({ *start, static_cast<std::int32_t> (*numerator), static_cast<std::int32_t> (*denominator) });
        startsAtZero = startsAtZero || *start == 0;
    }
    // Kept only when some signature lies at position 0. A map with entries at 4 and 8 alone is
    // dropped without an error or a count.
    if (startsAtZero)
        read.document.signatures = std::move (signatures);
    return true;
}

void readKeys (const XmlNode& timeContext, std::vector<StudioOneKey>& keys)
{
    const auto* map = findChildByXid (timeContext, "keySignatureMap");
    if (map == nullptr)
        return;
    for (const auto& entry : map->children)
    {
        const auto scale = attrText (entry, "scale");
        const auto* rootText = entry.findAttribute ("root");
        // INT64_MAX stands for a missing or unreadable root. It lies above the int32 range, so the
        // range test below drops that entry too. Dropped keys are not counted.
        const auto root = rootText != nullptr ? readIntegerText (*rootText).value_or (INT64_MAX) : INT64_MAX;
        const auto start = attrDoubleOr (entry, "start", 0.0);
        if (scale.empty() || ! start || root < INT32_MIN || root > INT32_MAX)
            continue;
        keys.push_back ({ *start, static_cast<std::int32_t> (root), scale });
    }
}

// Walks the whole tree, so a clip may sit at any depth. A clip without mediaID, data path or url
// is left out, and parts that refer to it end up with noteFileMissing. For a repeated mediaID the
// later url wins.
void collectMusicClips (const XmlNode& node, std::map<std::string, std::string>& clips)
{
    if (node.name == "MusicClip")
        if (const auto* mediaId = node.findAttribute ("mediaID"))
            if (const auto* dataPath = findChildByXid (node, "dataPath"))
                if (const auto* url = dataPath->findAttribute ("url"))
                    clips[*mediaId] = *url;
    for (const auto& child : node.children)
        collectMusicClips (child, clips);
}

// Runs once for each device document into the same map, so a uid met again overwrites the earlier
// entry. Channels of other kinds are searched for children but not recorded.
void collectChannels (const XmlNode& node, std::map<std::string, ChannelInfo>& infos)
{
    if (node.name == "MusicTrackChannel" || node.name == "AudioTrackChannel")
        if (const auto* uid = childUid (node, "uniqueID"))
        {
            const auto* transposeText = node.findAttribute ("transpose");
            const auto transpose = transposeText != nullptr ? readIntegerText (*transposeText) : std::nullopt;
            infos[*uid] = { attrText (node, "solo"), transpose.value_or (0) };
        }
    for (const auto& child : node.children)
        collectChannels (child, infos);
}

// False ends the read of the whole song, so it is kept for invalid values and failing note files.
// A part that merely cannot give notes is still added, with a flag that says why.
bool readMusicPart (const XmlNode& element, SongRead& read, StudioOneTrack& track)
{
    StudioOnePart part;
    part.name = attrText (element, "name");
    const auto start = attrDoubleOr (element, "start", 0.0);
    const auto offset = attrDoubleOr (element, "offset", 0.0);
    const auto transpose = attrDoubleOr (element, "transpose", 0.0);
    // transpose is read as a double and must be whole: -12.0 passes, 0.5 fails. The bound keeps
    // the cast below within int32.
    if (! start || ! offset || ! transpose || *transpose != std::floor (*transpose) || std::abs (*transpose) > INT32_MAX)
    {
        read.error = "Studio One: a MusicPart has an invalid start, offset or transpose";
        return false;
    }
    part.start = *start;
    part.offset = *offset;
    part.transpose = static_cast<std::int32_t> (*transpose);
    part.mute = attrIsOne (element, "mute");
    // A missing length is only flagged, while a length that is present but unreadable, zero or
    // negative fails the song.
    if (element.findAttribute ("length") == nullptr)
        part.lengthMissing = true;
    else if (const auto length = attrDouble (element, "length"); length && *length > 0)
        part.length = *length;
    else
    {
        read.error = "Studio One: a MusicPart has no valid length";
        return false;
    }
    // Set from the part's own attribute here; readNotes may set it later from the note file, so
    // either source can mark the part.
    part.timeNotMusical = attrText (element, "timeFormat") != "2";

    const auto* clipId = element.findAttribute ("clipID");
    // end() stands for a missing clipID as well as for an unknown one, so one test below handles
    // both.
    const auto clip = clipId != nullptr ? read.musicClips.find (*clipId) : read.musicClips.end();
    const auto* entry = clip != read.musicClips.end() ? findMediaEntry (read.entries, clip->second) : nullptr;
    // The note file is opened only for a part in musical time that has a length. In the other
    // cases the part goes in without notes, and a fault in its note file goes unnoticed.
    if (entry == nullptr)
        part.noteFileMissing = true;
    else if (! part.timeNotMusical && ! part.lengthMissing
             && ! readNotes (read.archive, entry->name, part.notes, part.curves, read.count ("kurven_nicht_uebernommen"),
                             part.timeNotMusical, read.count ("ungueltige_noten"), read.error))
        return false;
    track.parts.push_back (std::move (part));
    return true;
}

// Works in three passes: collect the folders, turn parent ids into indexes once every folder is
// known, then look for loops. It must run before readTracks, which finds its parents in
// folderIndexes.
bool readFolders (const XmlNode& tracks, SongRead& read)
{
    auto& folders = read.document.folders;
    for (const auto& child : tracks.children)
    {
        if (child.name != "FolderTrack")
            continue;
        StudioOneFolder folder;
        folder.name = attrText (child, "name");
        folder.mute = attrIsOne (child, "mute");
        if (const auto* uid = childUid (child, "channelID"))
        {
            std::tie (folder.volume, folder.pan) = levelsOfChannel (read.mix, *uid);
            folder.destination = destinationOfChannel (read.mix, *uid);
            folder.channelId = *uid;
            read.folderChannels.insert (*uid);
        }
        const auto trackId = attrText (child, "trackID");
        // The size before the push is the index this folder will get. If two folders share a
        // trackID, references go to the later one.
        read.folderIndexes[trackId] = static_cast<std::int32_t> (folders.size());
        folders.push_back (std::move (folder));
        const auto* parent = child.findAttribute ("parentFolder");
        read.rawFolders.push_back ({ trackId, parent != nullptr ? std::optional<std::string> (*parent) : std::nullopt });
    }
    for (std::size_t i = 0; i < folders.size(); ++i)
    {
        const auto& parent = read.rawFolders[i].parent;
        if (! parent)
            continue;
        if (const auto found = read.folderIndexes.find (*parent); found != read.folderIndexes.end())
            folders[i].parentFolder = found->second;
        else
            ++read.count ("ordner_verweis_fehlt");
    }
    // Following parents without a loop can never take more steps than there are folders, so a
    // higher count proves a loop. With two folders naming each other, the third step exceeds 2 and
    // ends the read. A negative index marks the top level.
    for (std::size_t i = 0; i < folders.size(); ++i)
    {
        std::size_t steps = 0;
        for (auto at = folders[i].parentFolder; at >= 0; at = folders[static_cast<std::size_t> (at)].parentFolder)
            if (++steps > folders.size())
            {
                read.error = "Studio One: parentFolder forms a loop";
                return false;
            }
    }
    return true;
}

// Sorts events by element name. A MusicPart on an audio track is only counted, and an AudioEvent
// on a music track is passed over without a count. Only a failing MusicPart stops the read.
bool readTrackEvents (const std::vector<const XmlNode*>& events, SongRead& read, StudioOneTrack& track)
{
    for (const auto* event : events)
    {
        const auto& name = event->name;
        if (name == "MusicPart")
        {
            if (track.audio)
                ++read.count ("andere");
            else if (! readMusicPart (*event, read, track))
                return false;
        }
        else if (name == "MusicPatternPart")
            ++read.count ("pattern");
        else if (name == "AudioEvent")
        {
            if (track.audio)
                readAudioEvent (*event, read.clipIndexes, track, read.count ("ungueltige_audioereignisse"));
        }
        else if (name == "AudioPartEvent")
            ++read.count ("audioteile");
        else
            ++read.count ("andere");
    }
    return true;
}

bool readTracks (const XmlNode& tracks, SongRead& read)
{
    for (const auto& child : tracks.children)
    {
        const auto* channelUid = childUid (child, "channelID");
        // Stands before the filter on element and media type, so solo is counted for any child
        // whose channel was recorded. The channel's transpose is counted for music tracks only and
        // is not applied to their notes.
        if (channelUid != nullptr)
            if (const auto info = read.channelInfos.find (*channelUid); info != read.channelInfos.end())
            {
                if (info->second.solo == "1")
                    ++read.count ("solo");
                if (child.name == "MediaTrack" && info->second.transpose != 0 && attrText (child, "mediaType") == "Music")
                    ++read.count ("spurtransponierung");
            }
        const auto mediaType = attrText (child, "mediaType");
        if (child.name != "MediaTrack" || (mediaType != "Music" && mediaType != "Audio"))
            continue;

        // Pointers into the parsed song tree, which readSong keeps alive during this call. The
        // track's own events come first, then those of the active layer.
        std::vector<const XmlNode*> events;
        if (const auto* own = findChildByXid (child, "Events"))
            for (const auto& event : own->children)
                events.push_back (&event);
        const auto* activeText = child.findAttribute ("activeLayer");
        // Without the attribute, the layer whose id is "0" is the active one.
        const std::string activeLayer = activeText != nullptr ? *activeText : "0";
        if (const auto* layers = findChildByXid (child, "Layers"))
            for (const auto& layer : layers->children)
                if (const auto* layerEvents = findChildByXid (layer, "Events"))
                {
                    if (const auto* id = layer.findAttribute ("id"); id != nullptr && *id == activeLayer)
                        for (const auto& event : layerEvents->children)
                            events.push_back (&event);
                    else
                        read.count ("ebenen_inaktiv") += static_cast<std::int64_t> (layerEvents->children.size());
                }

        StudioOneTrack track;
        track.channelId = channelUid != nullptr ? *channelUid : std::string();
        track.audio = mediaType == "Audio";
        track.name = attrText (child, "name");
        track.mute = attrIsOne (child, "mute");
        if (track.audio)
            track.tempoFollow = attrText (child, "tempoFollow");
        if (const auto* parent = child.findAttribute ("parentFolder"))
        {
            // A reference to an unknown folder is counted under the same key that readFolders
            // uses, and the track is still kept.
            if (const auto found = read.folderIndexes.find (*parent); found != read.folderIndexes.end())
                track.parentFolder = found->second;
            else
                ++read.count ("ordner_verweis_fehlt");
        }
        // Without a channel uid there is nothing to look up, so volume, pan and destination keep
        // their defaults.
        if (! track.channelId.empty())
        {
            std::tie (track.volume, track.pan) = levelsOfChannel (read.mix, track.channelId);
            track.destination = destinationOfChannel (read.mix, track.channelId);
        }
        if (! readTrackEvents (events, read, track))
            return false;
        read.document.tracks.push_back (std::move (track));
    }
    return true;
}

// A cell is counted only when its content element has children, so empty cells add nothing.
void countLauncherCells (const XmlNode& root, SongRead& read)
{
    const auto* launcher = findChildByXid (root, "launcher");
    if (launcher == nullptr)
        return;
    std::vector<const XmlNode*> cells;
    collectByName (*launcher, "LauncherCell", cells);
    for (const auto* cell : cells)
        if (const auto* content = findChildByXid (*cell, "content"); content != nullptr && ! content->children.empty())
            ++read.count ("clipstarter");
}

StudioOneReadResult failed (std::string error)
{
    StudioOneReadResult result;
    result.error = std::move (error);
    return result;
}

// Song/song.xml, its Root element and Song/mediapool.xml are required. The time context, the
// device documents and the Tracks element may be missing without failing the song.
bool readSong (SongRead& read)
{
    const auto songBytes = read.archive.read ("Song/song.xml");
    if (! songBytes.bytes)
    {
        read.error = "Studio One: Song/song.xml not readable (" + songBytes.error + ")";
        return false;
    }
    const auto parsed = readXml (preprocessXml (songBytes.bytes->data(), songBytes.bytes->size()));
    if (! parsed.root)
    {
        read.error = "Studio One: Song/song.xml not readable (" + (parsed.errors.empty() ? std::string() : parsed.errors.front()) + ")";
        return false;
    }
    const auto& song = *parsed.root;
    const auto* root = findChildByXid (song, "Root");
    if (root == nullptr)
    {
        read.error = "Studio One: Attributes x:id=Root is missing";
        return false;
    }

    auto& document = read.document;
    if (const auto* timeContext = findChildByXid (*root, "timeContext"))
    {
        document.tempoProblem = readTempoMap (*timeContext, document.tempoPoints);
        // Drops a partly read map, so the document holds either a problem text or the complete
        // list, never both.
        if (! document.tempoProblem.empty())
            document.tempoPoints.clear();
        if (! readSignatures (*timeContext, read))
            return false;
        readKeys (*timeContext, document.keys);
    }
    else
        document.tempoProblem = "kein timeContext";

    const auto poolBytes = read.archive.read ("Song/mediapool.xml");
    if (! poolBytes.bytes)
    {
        read.error = "Studio One: Song/mediapool.xml not readable (" + poolBytes.error + ")";
        return false;
    }
    const auto pool = readXml (preprocessXml (poolBytes.bytes->data(), poolBytes.bytes->size()));
    if (! pool.root)
    {
        read.error = "Studio One: Song/mediapool.xml not readable";
        return false;
    }
    collectMusicClips (*pool.root, read.musicClips);
    // Also fills clipIndexes, which readAudioEvent is given later for the events on audio tracks.
    if (! readAudioClips (*pool.root, read.archive, document, read.clipIndexes, read.error))
        return false;

    // The order decides between duplicates: the mix keeps the first channel of a uid, so the music
    // track device goes before the mixer, while channelInfos keeps the last.
    for (const char* name : { "Devices/musictrackdevice.xml", "Devices/audiomixer.xml" })
        if (read.directory.find (name) != nullptr)
            if (const auto devices = readEntryXml (read.archive, name))
            {
                collectChannels (*devices, read.channelInfos);
                collectMixChannels (*devices, read.mix);
            }
    readMixExtras (read.archive, song, read.mix);

    if (const auto* tracks = findChildByXid (*root, "Tracks"))
    {
        // Folders go first because tracks resolve their parentFolder through the indexes collected
        // there.
        if (! readFolders (*tracks, read) || ! readTracks (*tracks, read))
            return false;
        countLauncherCells (*root, read);
    }
    // Has to follow readFolders, which fills folderChannels; before that, channels already
    // represented by a folder would be listed again.
    collectMixerChannels (read.mix, read.folderChannels, document.channels);
    readStudioOneDevices (read.archive, document.tracks, document.devices, document.devicePresetPaths);
    return true;
}
} // namespace

StudioOneReadResult readStudioOne (const std::uint8_t* bytes, std::size_t length)
{
    SongRead read (bytes, length);
    // Turns away bytes that are no readable archive, and archives of another kind, with one plain
    // message before any XML is parsed.
    if (! read.directory.error.empty() || read.directory.find ("Song/song.xml") == nullptr)
        return failed ("Studio One: not a Studio One song");
    readGenerator (read);
    if (! readSong (read))
        return failed (std::move (read.error));
    StudioOneReadResult result;
    result.document = std::move (read.document);
    return result;
}
} // namespace tonvik
