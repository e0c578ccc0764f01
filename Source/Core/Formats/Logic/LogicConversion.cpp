/*
 * Turns a read Logic document into a project tree, with plug-in devices, audio file references, a
 * declared key and findings beside it. Tracks are converted first, as they give out the ids and
 * the object numbers by which regions find their track. MIDI and audio regions then gather as
 * clips per track, are sorted by start and become one lane for each track that holds clips. Audio
 * references follow their clips through that sort, so that lane and clip numbers match the
 * finished tree. What could not be carried over is counted on the way and reported at the end,
 * once the counts are complete.
 */
#include "Core/Formats/Logic/LogicConversion.h"

#include "Core/Analysis/Notes/KeyNames.h"
#include "Core/AudioFiles/ResolvedAudio.h"
#include "Core/Bytes/FourCharacters.h"
#include "Core/Bytes/NumberText.h"
#include "Core/Findings/FindingCodes.h"
#include "Core/Formats/Logic/LogicEventLayout.h"
#include "Core/Formats/Logic/LogicRegionLoops.h"
#include "Core/Music/MidiValues.h"
#include "Core/Music/ProjectTree.h"
#include "Core/Music/TempoMap.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>

namespace tonvik::logic
{
namespace
{
constexpr const char* trackPrefix = "logic_track_";
// Held as a double so that dividing whole ticks by it keeps the fraction of a beat.
constexpr double ticksPerBeat = logicTicksPerBeat;

std::string beats (double ticks)
{
    return numberAttributeText (ticks / ticksPerBeat);
}

// Audio clips need this map to turn seconds into beats. Without a tempo at position 0 the later
// points are ignored too and 120 bpm holds throughout; addFindings reports the tempo under the
// same condition.
TempoMap tempoMapOf (const Document& document)
{
    if (document.tempo.empty() || document.tempo.front().position != 0)
        return TempoMap (120.0, {});
    std::vector<TempoChange> changes;
    for (const auto& point : document.tempo)
    {
        TempoChange change;
        change.time = numberAttributeText (point.position / ticksPerBeat);
        change.kind = "tempo";
        change.tempo = numberAttributeText (point.bpm);
        change.form = "jump";
        change.origin = "logic";
        changes.push_back (std::move (change));
    }
    return TempoMap (document.tempo.front().bpm, changes);
}

// The name is appended to several folders, so a separator or ".." would lead out of them, and a
// zero byte would cut the path short in system calls.
bool plainName (const std::string& name)
{
    return ! name.empty() && name != "." && name != ".." && name.find ('/') == std::string::npos && name.find ('\\') == std::string::npos
        && name.find ('\0') == std::string::npos;
}

// "/a/b" gives "/a", while "/b" and "b" give an empty text, on which the caller leaves the
// parent's candidate out.
std::string parentOf (const std::string& folder)
{
    const auto slash = folder.rfind ('/');
    return slash == std::string::npos || slash == 0 ? std::string() : folder.substr (0, slash);
}

// Lists the paths where the file may lie without looking at the disk: the folder the project
// recorded, two folders in the bundle, then one beside it. A reference that leaves early carries a
// reason and no candidates.
AudioReference audioReference (const AudioRegion& region, const std::string& bundleFolder)
{
    AudioReference reference;
    if (! region.file)
    {
        reference.reason = "Audiodatei in den Projektdaten nicht beschrieben";
        return reference;
    }
    const auto& file = *region.file;
    if (! plainName (file.name))
    {
        reference.reason = "Dateiname der Audiodatei ist kein einfacher Name";
        return reference;
    }
    // A relative folder is left out, as there is nothing here to resolve it against.
    if (! file.folder.empty() && file.folder.front() == '/')
        reference.candidates.push_back (file.folder + "/" + file.name);
    if (! bundleFolder.empty())
    {
        reference.candidates.push_back (bundleFolder + "/Media/Audio Files/" + file.name);
        reference.candidates.push_back (bundleFolder + "/Audio Files/" + file.name);
        if (const auto parent = parentOf (bundleFolder); ! parent.empty())
            reference.candidates.push_back (parent + "/Audio Files/" + file.name);
    }
    AudioHeader header;
    header.format = file.container;
    header.frames = file.frames;
    header.channels = file.channels;
    header.sampleRate = file.sampleRate;
    header.bitsPerSample = file.bitsPerSample;
    // The described format goes along only when its values are usable; the candidates stay either
    // way.
    if (usableAudioHeader (header))
        reference.header = std::move (header);
    return reference;
}

// A track's clips while regions are still being gathered. The places in `audio` count in the order
// of adding, so whoever sorts `clips` has to translate them, as convert does.
struct TrackClips
{
    std::string id;
    /** Position and clip, to be sorted by position. */
    std::vector<std::pair<std::int64_t, XmlNode>> clips;
    /** For each audio clip: its place in `clips` before sorting, and its reference. */
    std::vector<std::pair<std::size_t, AudioReference>> audio;
};

/** A take ends where its folder does. */
std::int64_t clipEnd (std::int64_t position, std::int64_t length, const std::optional<std::int64_t>& folderEnd)
{
    // A region at 3840 with length 1920 ends at 5760, but at 4800 when its folder ends there.
    return folderEnd ? std::min (position + length, *folderEnd) : position + length;
}

/** Where a MIDI region's clip begins: at its earliest note when Logic keeps notes before the
    region's start (Drummer writes a region's first hits ahead of its bar), never before the
    project's start. */
std::int64_t midiClipStart (const MidiRegion& region)
{
    // Note positions count from the region's start. Beginning at 0 means notes that all come later
    // do not shift the clip: a region at 3840 with its first note at -240 starts at 3600, with its
    // first note at 100 it stays at 3840.
    std::int64_t earliest = 0;
    for (const auto& note : region.notes)
        earliest = std::min (earliest, note.position);
    return std::max (std::int64_t { 0 }, region.position + earliest);
}

/** start: midiClipStart (region). */
XmlNode midiClip (const MidiRegion& region, std::int64_t start, std::optional<std::uint32_t> loop)
{
    // The ticks by which the clip starts ahead of its region; added to a note's position they give
    // its time in the clip. A region at 100 with a note at -240 starts at 0 with a lead of 100,
    // and the note, at -140, is moved up to 0.
    const auto lead = region.position - start;
    std::vector<XmlNode> notes;
    notes.reserve (region.notes.size());
    for (const auto& note : region.notes)
        notes.push_back (xmlElement ("Note", { { "time", beats (static_cast<double> (std::max (std::int64_t { 0 }, note.position + lead))) },
                                               { "duration", beats (note.length) },
                                               { "key", std::to_string (note.pitch) },
                                               { "vel", midi7NormalizedText (note.velocity) },
                                               { "channel", std::to_string (note.channel) } }));
    // The loop's extent replaces the region's length and counts from the region's start, not from
    // the clip's earlier one.
    const auto end = clipEnd (region.position, loop ? *loop : region.length, region.folderEnd);
    AttributeList attributes { { "time", beats (static_cast<double> (start)) }, { "duration", beats (static_cast<double> (end - start)) } };
    // The loop repeats the region, not the notes before it.
    if (loop)
    {
        // With a lead of 240 and a length of 3840 ticks, the loop runs from 240 to 4080 within the
        // clip.
        attributes.emplace_back ("loopStart", beats (static_cast<double> (lead)));
        attributes.emplace_back ("loopEnd", beats (static_cast<double> (lead + region.length)));
    }
    if (! region.name.empty())
        attributes.emplace_back ("name", region.name);
    // Moved in, as a braced list would copy every note.
    std::vector<XmlNode> children;
    children.push_back (xmlElement ("Notes", {}, std::move (notes)));
    return xmlElement ("Clip", std::move (attributes), std::move (children));
}

// Audio lasts a number of seconds whatever the tempo, so its end in beats comes from the tempo
// map: 88200 frames at 44100 Hz are 2 seconds, which is 4 beats at a steady 120 bpm. Gives nothing
// when no time remains, and the caller counts that region.
std::optional<XmlNode> audioClip (const AudioRegion& region, const TempoMap& tempo, std::optional<std::int64_t> next, std::int64_t& loopsRefused)
{
    // Also divides the source positions below, so a region without a described file still gets
    // times, reckoned at 44100 Hz.
    const double rate = region.file && region.file->sampleRate > 0 ? region.file->sampleRate : 44100.0;
    const double start = static_cast<double> (region.position) / ticksPerBeat;
    const double seconds = region.sourceLength / rate;
    auto end = tempo.beatAtSeconds (tempo.secondsAtBeat (start) + seconds);
    if (! std::isfinite (end) || end <= start)
        return std::nullopt;
    // keptLoop works in ticks, hence the conversion there and back. The loop it returns is the
    // whole sounding length from the region's start, not the end of one pass.
    const auto loop = keptLoop (region.loop, (end - start) * ticksPerBeat, region.position, next, loopsRefused);
    if (loop)
        end = start + *loop / ticksPerBeat;
    if (region.folderEnd)
        end = std::min (end, static_cast<double> (*region.folderEnd) / ticksPerBeat);
    // Tested again, as the folder's end may lie at or before the region's start.
    if (end <= start)
        return std::nullopt;
    // Place and length on the track are in beats, while positions inside the audio are in seconds.
    // playStart, loopStart and loopEnd below rely on that unit.
    AttributeList attributes { { "time", numberAttributeText (start) }, { "duration", numberAttributeText (end - start) },
                               { "contentTimeUnit", "seconds" } };
    if (region.sourceStart > 0)
        attributes.emplace_back ("playStart", numberAttributeText (region.sourceStart / rate));
    if (loop)
    {
        attributes.emplace_back ("loopStart", numberAttributeText (region.sourceStart / rate));
        // With a source start of 22050 and a length of 88200 frames at 44100 Hz, the loop covers
        // 0.5 to 2.5 seconds of the file.
        attributes.emplace_back ("loopEnd", numberAttributeText ((static_cast<double> (region.sourceStart) + region.sourceLength) / rate));
    }
    if (! region.name.empty())
        attributes.emplace_back ("name", region.name);
    if (region.muted)
        attributes.emplace_back ("enable", "false");
    return xmlElement ("Clip", std::move (attributes));
}

XmlNode level (const char* name, const char* unit, double value)
{
    return xmlElement (name, { { "unit", unit }, { "value", numberAttributeText (value) } });
}

// Devices go into one flat list for the whole project and are tied to their track by its id alone,
// so it must be the id written to the Track element.
void addDevices (const Track& track, const std::string& id, std::vector<ProjectDevice>& devices)
{
    for (const auto& slot : track.plugins)
    {
        ProjectDevice device;
        device.trackDawId = id;
        device.slot = static_cast<std::int32_t> (slot.slot);
        device.role = slot.instrument ? "instrument" : "audioFX";
        device.enabled = slot.enabled;
        device.name = slot.name;
        if (slot.builtIn)
            device.format = "builtin";
        else
        {
            device.format = "au";
            device.pluginId = "au:" + fourCharacters (slot.type) + ":" + fourCharacters (slot.subtype) + ":" + fourCharacters (slot.manufacturer);
        }
        devices.push_back (std::move (device));
    }
}

// Only values standing at position 0 count as the project's start; a first entry further on leaves
// its element out, and addFindings reports it.
std::vector<XmlNode> transportOf (const Document& document)
{
    std::vector<XmlNode> transport;
    if (! document.tempo.empty() && document.tempo.front().position == 0)
        transport.push_back (xmlElement ("Tempo", { { "unit", "bpm" }, { "value", numberAttributeText (document.tempo.front().bpm) } }));
    if (! document.signatures.empty() && document.signatures.front().position == 0)
        transport.push_back (xmlElement ("TimeSignature", { { "numerator", std::to_string (document.signatures.front().numerator) },
                                                            { "denominator", std::to_string (document.signatures.front().denominator) } }));
    return transport;
}

void addTimeline (const Document& document, std::vector<XmlNode>& arrangement)
{
    std::vector<XmlNode> markers;
    for (const auto& marker : document.markers)
    {
        AttributeList attributes { { "time", beats (marker.position) } };
        if (! marker.name.empty())
            attributes.emplace_back ("name", marker.name);
        markers.push_back (xmlElement ("Marker", std::move (attributes)));
    }
    if (! markers.empty())
        arrangement.push_back (xmlElement ("Markers", {}, std::move (markers)));

    // A single tempo is already told by the transport, so points are written only from the second
    // on, the first one included. "hold" keeps each value until the next point, in step with the
    // jumps of tempoMapOf.
    if (document.tempo.size() > 1 && document.tempo.front().position == 0)
    {
        std::vector<XmlNode> points;
        for (const auto& point : document.tempo)
            points.push_back (xmlElement ("RealPoint", { { "time", beats (point.position) },
                                                         { "value", numberAttributeText (point.bpm) },
                                                         { "interpolation", "hold" } }));
        arrangement.push_back (xmlElement ("TempoAutomation", { { "timeUnit", "beats" } }, std::move (points)));
    }
    // As with the tempo, one signature alone needs no list of changes.
    if (document.signatures.size() > 1)
    {
        std::vector<XmlNode> points;
        for (const auto& signature : document.signatures)
            points.push_back (xmlElement ("TimeSignaturePoint", { { "time", beats (signature.position) },
                                                                  { "numerator", std::to_string (signature.numerator) },
                                                                  { "denominator", std::to_string (signature.denominator) } }));
        arrangement.push_back (xmlElement ("TimeSignatureAutomation", { { "timeUnit", "beats" } }, std::move (points)));
    }
}

/** Tracks kept by what they hold although their strip's kind is unknown, with those kinds. */
void addUnknownKinds (const Document& document, std::vector<ImportFinding>& findings)
{
    // Sorted by kind, so the same document gives the same text: two tracks of kind "a" and one of
    // "b" read "a 2, b 1" with a count of 3.
    std::map<std::string, std::int64_t> kinds;
    for (const auto& track : document.tracks)
        if (! track.unknownKind.empty())
            ++kinds[track.unknownKind];
    if (kinds.empty())
        return;
    std::string detail;
    std::int64_t count = 0;
    for (const auto& [kind, n] : kinds)
    {
        detail += (detail.empty() ? "" : ", ") + kind + " " + std::to_string (n);
        count += n;
    }
    findings.push_back ({ tonvik::finding ("spurart_unbekannt"), std::to_string (count) + " Spuren nach ihren Regionen übernommen: " + detail, count });
}

// Gathers the counts of the reader and those of the conversion into one list. The four numbers
// passed in must be final, so it runs after both region loops.
void addFindings (const Document& document, std::int64_t stacks, std::int64_t clipsWithoutTrack, std::int64_t clipsWithoutTime,
                  std::int64_t loopsRefused, std::vector<ImportFinding>& findings)
{
    if (! document.unknownTags.empty())
    {
        std::string detail;
        std::int64_t count = 0;
        for (const auto& [tag, n] : document.unknownTags)
        {
            detail += (detail.empty() ? "" : ", ") + tag + " " + std::to_string (n);
            count += n;
        }
        findings.push_back ({ tonvik::finding ("logic_block_unbekannt"), detail, count });
    }
    countedFinding (findings, tonvik::finding ("logic_ordner_nicht_gelesen"), "Spurstapel", stacks);
    countedFinding (findings, tonvik::finding ("spurart_unbekannt"), "Spuren", document.tracksUnreadable);
    addUnknownKinds (document, findings);
    countedFinding (findings, tonvik::finding ("take_clips_ausgeschlossen"), "Takes", document.midiTakesSilent);
    countedFinding (findings, tonvik::finding ("audio_take_clips_ausgeschlossen"), "Takes", document.audioTakesSilent);
    countedFinding (findings, tonvik::finding ("logic_midi_quelle_fehlt"), "Regionen", document.regionsWithoutData);
    countedFinding (findings, tonvik::finding ("logic_region_ohne_laenge"), "Regionen", document.regionsWithoutLength);
    // Joins loops refused during conversion with folder loops the reader had already left out.
    countedFinding (findings, tonvik::finding ("logic_schleife_nicht_uebernommen"), "Regionen", loopsRefused + document.folderLoopsNotRead);
    countedFinding (findings, tonvik::finding ("note_ohne_pflichtangabe"), "Noten", document.notesUnreadable);
    countedFinding (findings, tonvik::finding ("logic_ereignisse_nicht_uebernommen"), "Ereignisse", document.eventsNotRead);
    countedFinding (findings, tonvik::finding ("clip_ohne_spur"), "Regionen", clipsWithoutTrack);
    countedFinding (findings, tonvik::finding ("clip_ohne_zeit"), "Regionen", clipsWithoutTime);
    if (document.tempo.empty() || document.tempo.front().position != 0)
        findings.push_back ({ tonvik::finding ("tempo_nicht_lesbar"), {}, 1 });
    if (document.signatures.empty() || document.signatures.front().position != 0)
        findings.push_back ({ tonvik::finding ("taktart_nicht_lesbar"), {}, 1 });
}

Value<std::string> declaredKeyOf (const Document& document)
{
    if (! document.key)
        return Value<std::string>::none ("Tonart nicht in den Projektdaten");
    // Each sharp moves the major tonic a fifth up; the minor tonic lies a minor third below.
    const int major = ((document.key->fifths * 7) % 12 + 12) % 12;
    return Value<std::string>::of (keyNameText ({ document.key->minor ? (major + 9) % 12 : major, document.key->minor }), Origin::file);
}
} // namespace

Conversion convert (const Document& document, const std::string& applicationName, const std::string& applicationVersion,
                    const std::string& bundleFolder)
{
    Conversion conversion;
    const auto tempo = tempoMapOf (document);

    std::vector<XmlNode> structure;
    std::vector<TrackClips> tracks;
    // Holds places instead of pointers, as `tracks` still grows in the loop below and would move
    // its elements.
    std::map<std::uint32_t, std::size_t> trackOfObject;
    std::set<std::uint32_t> audioTracks;
    std::int64_t stacks = 0, clipsWithoutTrack = 0, clipsWithoutTime = 0, loopsRefused = 0;
    for (const auto& track : document.tracks)
    {
        // A stack gets no entry in the object map, so a region lying directly on one is later
        // counted as being without a track.
        if (track.kind == TrackKind::stack)
        {
            ++stacks;
            continue;
        }
        const auto id = trackPrefix + std::to_string (tracks.size());
        // Id and place are both taken before the track is appended, so they agree, and skipped
        // stacks leave no gap in the numbering. If two tracks share an object number, the first
        // keeps its regions.
        trackOfObject.try_emplace (track.object, tracks.size());
        if (track.kind == TrackKind::audio)
            audioTracks.insert (track.object);
        tracks.push_back ({ id, {}, {} });

        std::vector<XmlNode> levels;
        if (track.volume)
            levels.push_back (level ("Volume", "linear", *track.volume));
        if (track.pan)
            levels.push_back (level ("Pan", "normalized", *track.pan));
        auto element = xmlElement ("Track", { { "id", id },
                                              { "name", track.name },
                                              { "contentType", track.kind == TrackKind::audio ? "audio" : "notes" } });
        if (! levels.empty())
            element.children.push_back (xmlElement ("Channel", {}, std::move (levels)));
        structure.push_back (std::move (element));
        addDevices (track, id, conversion.devices);
    }

    // The pointers it gives stay valid because `tracks` no longer grows from here on.
    const auto trackFor = [&] (std::uint32_t object) -> TrackClips* {
        const auto found = trackOfObject.find (object);
        return found == trackOfObject.end() ? nullptr : &tracks[found->second];
    };
    const RegionStarts starts (document);
    for (const auto& region : document.midiRegions)
    {
        auto* track = trackFor (region.trackObject);
        // What an audio track holds as a MIDI region without notes is no music of its own.
        if (track != nullptr && region.notes.empty() && audioTracks.count (region.trackObject) != 0)
            continue;
        // The missing track is asked for first, so a region that also has a negative position is
        // counted once.
        if (track == nullptr)
            ++clipsWithoutTrack;
        else if (region.position < 0)
            ++clipsWithoutTime;
        else
        {
            // loopsRefused is handed on by reference and runs on through the audio regions below.
            const auto loop = keptLoop (region.loop, region.length, region.position, starts.next (region.trackObject, region.position), loopsRefused);
            const auto start = midiClipStart (region);
            // Filed under the clip's start, which may lie before the region's; sorting by the
            // region's position could put clips out of order.
            track->clips.emplace_back (start, midiClip (region, start, loop));
        }
    }
    for (const auto& region : document.audioRegions)
    {
        auto* track = trackFor (region.trackObject);
        // A negative position ends up as no clip, just like a region without length, and both fall
        // into the same count below.
        auto clip = track != nullptr && region.position >= 0
                      ? audioClip (region, tempo, starts.next (region.trackObject, region.position), loopsRefused)
                      : std::nullopt;
        if (track == nullptr)
            ++clipsWithoutTrack;
        else if (! clip)
            ++clipsWithoutTime;
        else
        {
            // Comes before the clip is added, as the list's size is then the place the clip is
            // about to take.
            track->audio.emplace_back (track->clips.size(), audioReference (region, bundleFolder));
            track->clips.emplace_back (region.position, std::move (*clip));
        }
    }

    std::vector<XmlNode> lanes;
    for (auto& track : tracks)
    {
        // A track without clips gets no lane, so lane numbers can differ from track numbers.
        if (track.clips.empty())
            continue;
        std::vector<std::size_t> order (track.clips.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        // Sorts places instead of the clips, which keeps the old places known. Being stable, it
        // leaves clips with equal starts as they were added, MIDI before audio.
        std::stable_sort (order.begin(), order.end(), [&] (std::size_t a, std::size_t b) { return track.clips[a].first < track.clips[b].first; });
        std::vector<std::size_t> placeOf (order.size());
        std::vector<XmlNode> clips;
        for (std::size_t i = 0; i < order.size(); ++i)
        {
            // The inverse of `order`, from old place to new. Starts of 8, 0 and 4 give the order
            // 1, 2, 0, so the clip first added has its new place at 2.
            placeOf[order[i]] = i;
            clips.push_back (std::move (track.clips[order[i]].second));
        }
        for (auto& [place, reference] : track.audio)
        {
            // Read before this track's lane is appended, so it is the number that lane will have.
            reference.lane = lanes.size();
            reference.clip = placeOf[place];
            conversion.audio.push_back (std::move (reference));
        }
        lanes.push_back (xmlElement ("Clips", { { "track", track.id }, { "timeUnit", "beats" } }, std::move (clips)));
    }

    std::vector<XmlNode> arrangement;
    if (! lanes.empty())
        arrangement.push_back (xmlElement ("Lanes", { { "timeUnit", "beats" } }, std::move (lanes)));
    addTimeline (document, arrangement);
    addFindings (document, stacks, clipsWithoutTrack, clipsWithoutTime, loopsRefused, conversion.findings);

    conversion.project = projectTree (applicationName, applicationVersion, transportOf (document), std::move (structure),
                                      std::move (arrangement), {});
    conversion.declaredKey = declaredKeyOf (document);
    return conversion;
}
} // namespace tonvik::logic
