/*
 * Converts a song document into a project tree, with findings for what was left behind. Each
 * track's lanes are sorted by kind: note and audio clips become XML elements, tempo and time
 * signature lanes are set aside, and the rest is counted. SongWalk carries the counts, transport
 * lanes and audio file names from track to track, so transportOf and the findings must come after
 * the last track. The loop also records which track belongs to which device, and readDevices uses
 * that at the end. A note or tempo that cannot be written ends the whole conversion, while an
 * unreadable clip is counted and skipped.
 */
#include "Core/Formats/Reason/ReasonConversion.h"

#include "Core/Bytes/BigEndian.h"
#include "Core/Findings/FindingCodes.h"
#include "Core/Formats/Reason/ReasonChunks.h"
#include "Core/Formats/Reason/ReasonClipData.h"
#include "Core/Formats/Reason/ReasonDevices.h"
#include "Core/Formats/Reason/ReasonLevels.h"
#include "Core/Formats/Reason/ReasonProperties.h"
#include "Core/Formats/Reason/ReasonRack.h"
#include "Core/Formats/Reason/ReasonRecordings.h"
#include "Core/Formats/Reason/ReasonTransport.h"
#include "Core/Music/ProjectTree.h"

#include <algorithm>
#include <map>

namespace tonvik
{
namespace
{
using namespace reason;

// Lane kinds, compared with the byte at offset 5 of a LANC payload.
constexpr std::uint8_t noteLane = 0x59;
constexpr std::uint8_t automationLane = 0x5B;
constexpr std::uint8_t audioLane = 0x5C;
constexpr std::uint8_t transportLane = 0x5D;
// Automation targets, compared with the two bytes at offset 1 of a LASC payload. They have this
// meaning only on a track that also has a transport lane.
constexpr std::uint16_t tempoTarget = 0x8000;
constexpr std::uint16_t signatureTarget = 0x8102;

struct Lane
{
    // Stays 0 when the LANC chunk is absent or too short. That matches no known kind, so the
    // lane's clips are counted and not converted.
    std::uint8_t kind = 0;
    std::uint16_t target = 0;
    std::uint64_t chunk = 0;
};

// Totals over the whole song, from which the findings are made. Clips counted here may belong to
// tracks that are not written.
struct Counts
{
    // Shared by note clips, audio clips and the transport lanes.
    std::int64_t unreadable = 0;
    std::int64_t withoutNotes = 0;
    std::int64_t patternClips = 0;
    std::int64_t otherAutomation = 0;
    // Includes clips in audio lanes that have no SASF chunk.
    std::int64_t otherLaneKind = 0;
    std::int64_t unnamedTracks = 0;
    std::int64_t extraPoints = 0;
    std::int64_t audioClips = 0;
    // Clips that are written to the project although audioClip left `attached` false.
    std::int64_t silentAudioClips = 0;
    NoteCounts notes;
};

/** What one track gave. */
struct TrackClips
{
    std::vector<XmlNode> clips;
    bool notes = false;
    bool audio = false;
    // Set by an automation lane even when it has no clips; convertReason then writes no levels for
    // the track.
    bool automation = false;
};

Lane laneOf (const ReasonDocument& document, std::uint64_t chunk)
{
    Lane lane;
    lane.chunk = chunk;
    if (const auto head = childWithId (document, chunk, "LANC"); head && document.payloadSize (*head) > 5)
        lane.kind = document.payload (*head)[5];
    // The target needs bytes 1 and 2, hence a size of at least 3: 0x81 0x02 there reads as 0x8102.
    if (const auto target = childWithId (document, chunk, "LASC"); target && document.payloadSize (*target) >= 3)
        lane.target = readBe16 (document.payload (*target) + 1);
    return lane;
}

// Maps a device's id to its name from the DESC chunk: id at offset 6, name length at 10, text from
// 14. When two devices share an id, the later name replaces the earlier.
std::map<std::uint32_t, std::string> deviceNamesOf (const ReasonDocument& document)
{
    std::map<std::uint32_t, std::string> names;
    for (std::uint64_t i = 1; i < document.chunks.size(); ++i)
    {
        if (! document.is (i, "DEVI"))
            continue;
        const auto description = childWithId (document, i, "DESC");
        if (! description || document.payloadSize (*description) < 14)
            continue;
        const auto* payload = document.payload (*description);
        // Held in 64 bits so that adding 14 cannot wrap, even for a stored length of 0xFFFFFFFF. A
        // length that overruns the payload leaves the device without a name.
        const std::uint64_t length = readBe32 (payload + 10);
        if (length + 14 <= document.payloadSize (*description))
            names[readBe32 (payload + 6)].assign (reinterpret_cast<const char*> (payload + 14), length);
    }
    return names;
}

// Prefers a TTCT chunk anywhere in the song, then the first TSCT directly under an SQCT. With
// neither, the song converts without tracks and is not refused.
std::optional<std::uint64_t> trackContainer (const ReasonDocument& document)
{
    if (const auto container = firstDescendant (document, 0, "TTCT"))
        return container;
    for (const auto sequencer : descendants (document, 0, "SQCT"))
        if (const auto container = childWithId (document, sequencer, "TSCT"))
            return container;
    return std::nullopt;
}

/** The walk of one conversion: the counts, the transport lanes and the embedded audio names. */
class SongWalk
{
public:
    // Keeps a reference, so the document must outlive the walk.
    explicit SongWalk (const ReasonDocument& songDocument) : document (songDocument) {}

    /** The clips of one track; false when a note clip cannot be written. */
    bool readTrack (std::uint64_t track, TrackClips& result)
    {
        const auto laneChunks = descendants (document, track, "LANF");
        std::vector<Lane> lanes;
        lanes.reserve (laneChunks.size());
        for (const auto chunk : laneChunks)
            lanes.push_back (laneOf (document, chunk));
        // Found before any lane is handled, because a tempo lane may be stored ahead of the
        // transport lane that gives it its meaning.
        const bool transportTrack = std::any_of (lanes.begin(), lanes.end(), [] (const Lane& lane) { return lane.kind == transportLane; });

        // Filled at the first audio lane, so tracks without one skip the search.
        std::optional<std::map<std::uint32_t, Recording>> recordings;
        for (const auto& lane : lanes)
        {
            if (lane.kind == transportLane)
                continue;
            if (lane.kind == audioLane)
            {
                // One track's recordings serve all of its audio lanes.
                if (! recordings)
                    recordings = recordingsOf (document, track);
                readAudioLane (lane, *recordings, result);
                continue;
            }
            // On other tracks, a lane with one of these targets falls through and is treated as
            // ordinary automation.
            if (lane.kind == automationLane && transportTrack && (lane.target == tempoTarget || lane.target == signatureTarget))
            {
                readTransport (lane);
                continue;
            }
            if (lane.kind == automationLane)
                result.automation = true;
            if (! readOtherLane (lane, result))
                return false;
        }
        return true;
    }

    Counts counts;
    TransportLanes transportLanes;
    // Passed to audioClip by reference; the names become the detail of the embedded audio finding.
    std::vector<std::string> fileNames;

private:
    void readAudioLane (const Lane& lane, const std::map<std::uint32_t, Recording>& recordings, TrackClips& result)
    {
        for (const auto clip : descendants (document, lane.chunk, "SNIF"))
        {
            if (! childWithId (document, clip, "SASF"))
            {
                ++counts.otherLaneKind;
                continue;
            }
            // An output of audioClip, reset for each clip.
            bool attached = false;
            auto element = audioClip (document, clip, recordings, fileNames, attached);
            if (! element)
            {
                ++counts.unreadable;
                continue;
            }
            ++counts.audioClips;
            if (! attached)
                ++counts.silentAudioClips;
            result.clips.push_back (std::move (*element));
            result.audio = true;
        }
    }

    void readTransport (const Lane& lane)
    {
        if (lane.target == tempoTarget)
        {
            transportLanes.tempoLaneSeen = true;
            // Once false, the flag stays false: one unreadable tempo lane marks them all, whatever
            // later lanes give.
            if (! readTransportLane (document, lane.chunk, transportLanes.tempoClips, counts.unreadable, counts.extraPoints))
                transportLanes.tempoLanesReadable = false;
        }
        else if (! readTransportLane (document, lane.chunk, transportLanes.signatureClips, counts.unreadable, counts.extraPoints))
        {
            transportLanes.signatureLanesReadable = false;
        }
    }

    bool readOtherLane (const Lane& lane, TrackClips& result)
    {
        for (const auto clip : descendants (document, lane.chunk, "SNIF"))
        {
            // Tested before the lane's kind, so a pattern clip in an automation lane counts as a
            // pattern clip and nothing else.
            if (childWithId (document, clip, "SPTN"))
            {
                ++counts.patternClips;
                continue;
            }
            if (lane.kind == automationLane)
            {
                ++counts.otherAutomation;
                continue;
            }
            if (lane.kind != noteLane)
            {
                ++counts.otherLaneKind;
                continue;
            }
            const auto headChunk = childWithId (document, clip, "SNIC");
            const auto notesChunk = childWithId (document, clip, "SNTE");
            std::optional<ClipHead> head;
            std::optional<std::vector<Note>> notes;
            // Both chunks are needed; if either is absent, `head` and `notes` stay empty and the
            // clip counts as unreadable.
            if (headChunk && notesChunk)
            {
                head = readClipHead (document.payload (*headChunk), document.payloadSize (*headChunk));
                notes = readNotes (document.payload (*notesChunk), document.payloadSize (*notesChunk));
            }
            if (! head || ! notes)
            {
                ++counts.unreadable;
                continue;
            }
            auto element = noteClip (*head, *notes, counts.notes);
            // Unlike an unreadable clip, this stops the track and makes convertReason refuse the
            // song.
            if (! element)
                return false;
            // Relies on noteClip putting the Notes element first, even when it is empty. The notes
            // left out are already counted by then: a clip of three muted notes adds 3 to the
            // muted notes and 1 to the clips without notes.
            if (element->children.front().children.empty())
            {
                ++counts.withoutNotes;
                continue;
            }
            result.clips.push_back (std::move (*element));
            result.notes = true;
        }
        return true;
    }

    const ReasonDocument& document;
};

// Leaves `project` empty, since `error` and a project exclude each other.
ReasonConversion refused (std::string error)
{
    ReasonConversion conversion;
    conversion.error = std::move (error);
    return conversion;
}

std::string embeddedAudioDetail (std::vector<std::string> names)
{
    // std::unique drops only neighbouring duplicates, so the names are sorted first: "b.wav",
    // "a.wav", "b.wav" become "a.wav; b.wav".
    std::sort (names.begin(), names.end());
    names.erase (std::unique (names.begin(), names.end()), names.end());
    std::string detail;
    for (std::size_t i = 0; i < names.size(); ++i)
        detail += (i == 0 ? "" : "; ") + names[i];
    return detail;
}
} // namespace

ReasonConversion convertReason (const ReasonDocument& document)
{
    constexpr const char* noteUnwritable = "note value cannot be written";
    const auto deviceNames = deviceNamesOf (document);
    const auto rack = readRack (document);
    SongWalk walk (document);
    std::map<std::uint32_t, std::string> trackByDevice;
    std::vector<XmlNode> tracks, laneClips;

    if (const auto container = trackContainer (document))
    {
        const auto trackChunks = descendants (document, *container, "TRFM");
        for (std::size_t n = 0; n < trackChunks.size(); ++n)
        {
            const auto track = trackChunks[n];
            TrackClips clips;
            if (! walk.readTrack (track, clips))
                return refused (noteUnwritable);
            // Comes after readTrack, so the counts and transport lanes of a track without clips
            // are kept. A transport track often has nothing else to give.
            if (clips.clips.empty())
                continue;

            const auto trackId = "reason_track_" + std::to_string (n);
            std::optional<std::uint32_t> deviceId;
            // The device id is the four bytes from offset 9, hence a size of at least 13.
            if (const auto link = childWithId (document, track, "TRDC"); link && document.payloadSize (*link) >= 13)
                deviceId = readBe32 (document.payload (*link) + 9);
            // A track without a link and one whose device has no readable name both end at end():
            // they get an empty name and are counted. A stored name of zero bytes is found and is
            // not counted.
            const auto name = deviceId ? deviceNames.find (*deviceId) : deviceNames.end();
            if (name == deviceNames.end())
                ++walk.counts.unnamedTracks;

            // With at least one clip present, a track without notes must have audio, so the last
            // case needs no test.
            auto element = xmlElement ("Track", { { "id", trackId }, { "name", name == deviceNames.end() ? std::string() : name->second },
                                                  { "contentType", clips.notes && clips.audio ? "notes audio" : clips.notes ? "notes" : "audio" } });
            // Levels are left out when the track has automation of its own, because that
            // automation is not carried over.
            if (deviceId && ! clips.automation)
                if (auto levels = trackLevels (document, rack, *deviceId); ! levels.empty())
                    element.children.push_back (xmlElement ("Channel", {}, std::move (levels)));
            // When several written tracks link to one device, the first keeps it.
            if (deviceId)
                trackByDevice.try_emplace (*deviceId, trackId);
            tracks.push_back (std::move (element));
            // The clips lie apart from their track in the tree; the shared id ties the two
            // together.
            laneClips.push_back (xmlElement ("Clips", { { "track", trackId }, { "timeUnit", "beats" } }, std::move (clips.clips)));
        }
    }

    // Needs the lanes of all tracks, so it cannot run inside the loop.
    auto transport = transportOf (document, walk.transportLanes);
    if (transport.tempoUnwritable)
        return refused ("tempo cannot be written");

    ReasonConversion conversion;
    conversion.findings = std::move (transport.findings);

    const auto* programVersion = reasonProperty (document.properties, "PROGRAMVERSION");
    std::vector<XmlNode> transportParts;
    if (transport.tempo)
        transportParts.push_back (std::move (*transport.tempo));
    if (transport.timeSignature)
        transportParts.push_back (std::move (*transport.timeSignature));
    std::vector<XmlNode> arrangement;
    if (! laneClips.empty())
        arrangement.push_back (xmlElement ("Lanes", {}, std::move (laneClips)));
    // Written without points: it marks that the tempo changes, while the values are not carried
    // over.
    if (transport.tempoChanges)
        arrangement.push_back (xmlElement ("TempoAutomation"));
    if (transport.signatureChanges)
        arrangement.push_back (xmlElement ("TimeSignatureAutomation"));
    conversion.project = projectTree ("Reason", programVersion ? *programVersion : std::string(), std::move (transportParts), std::move (tracks), std::move (arrangement), {});

    const auto& counts = walk.counts;
    auto& findings = conversion.findings;
    if (document.olderState)
        findings.push_back ({ tonvik::finding ("reason_aelterer_stand"), "", std::nullopt });
    // An unfamiliar version is reported with its text, and the conversion goes on.
    if (document.version != "RS1300" && document.version != "RF1300" && document.version != "RS1250")
        findings.push_back ({ tonvik::finding ("reason_formatfassung_unbekannt"), document.version, std::nullopt });
    // The detail lists distinct file names while the count is of clips, so the two can differ.
    if (counts.silentAudioClips > 0)
        findings.push_back ({ tonvik::finding ("reason_audio_eingebettet"), embeddedAudioDetail (walk.fileNames), counts.silentAudioClips });
    countedFinding (findings, tonvik::finding ("reason_note_aus"), "Noten", static_cast<std::int64_t> (counts.notes.muted));
    countedFinding (findings, tonvik::finding ("reason_note_unbekannt"), "Noten", static_cast<std::int64_t> (counts.notes.otherMarking));
    countedFinding (findings, tonvik::finding ("reason_noten_verdeckt"), "Noten", static_cast<std::int64_t> (counts.notes.beyondEnd));
    countedFinding (findings, tonvik::finding ("reason_clips_unlesbar"), "Clips", counts.unreadable);
    countedFinding (findings, tonvik::finding ("reason_clips_ohne_noten"), "Clips", counts.withoutNotes);
    countedFinding (findings, tonvik::finding ("reason_musterclips"), "Clips", counts.patternClips);
    countedFinding (findings, tonvik::finding ("reason_bahnen_nicht_gelesen"), "Clips", counts.otherAutomation);
    countedFinding (findings, tonvik::finding ("reason_bahn_unbekannt"), "Clips", counts.otherLaneKind);
    countedFinding (findings, tonvik::finding ("reason_spurname_unbekannt"), "Spuren", counts.unnamedTracks);
    countedFinding (findings, tonvik::finding ("reason_tempo_rampe"), "Punkte", counts.extraPoints);

    // `trackByDevice` holds only tracks that were written, so a device whose track had no clips
    // has no entry in it.
    conversion.devices = readDevices (document, rack, trackByDevice, &conversion.devicePlaces);
    return conversion;
}
} // namespace tonvik
