/*
 * Builds the project tree, the findings and the list of audio references from a parsed document.
 * Clips are converted first and gathered per track; then each track is written, and those with
 * clips get a lane. The audio references tie the result to the later file search: they name lane
 * and clip by index, so neither order may change before applySonarAudio has run. What cannot be
 * carried over is counted and reported as findings.
 */
#include "Core/Formats/Sonar/SonarConversion.h"

#include "Core/Findings/FindingCodes.h"
#include "Core/Formats/Sonar/SonarBlocks.h"
#include "Core/Formats/Sonar/SonarClips.h"
#include "Core/Formats/Sonar/SonarLevels.h"
#include "Core/Formats/Sonar/SonarLimits.h"
#include "Core/Bytes/LittleEndian.h"
#include "Core/Bytes/NumberText.h"
#include "Core/Music/ProjectTree.h"

#include <cstring>

namespace tonvik
{
namespace
{
std::string text (double value)
{
    return shortestNumberText (value, false).value_or ("");
}

void addFinding (std::vector<ImportFinding>& findings, std::string code, std::int64_t count, std::string detail = {})
{
    findings.push_back ({ std::move (code), std::move (detail), count });
}

// With a single tempo in the map, a nonzero header tempo has to agree with it; with any other
// count the header is not compared.
bool tempoUsable (const SonarDocument& d)
{
    return d.tempoMapFound && d.firstTempo != 0 && (d.tempoCount != 1 || d.headerTempo == 0 || d.headerTempo == d.firstTempo);
}

// What one track collects before its lane exists. The references in audio hold indexes into clips,
// so clips may only grow at its end.
struct TrackWork
{
    std::vector<XmlNode> clips;
    std::vector<SonarAudioReference> audio;
    bool notes = false;
    bool hasAudio = false;
};

// Sums over the whole document that become findings at the end, except pieceClips, which limits
// how many clips piece lists may create.
struct Totals
{
    std::uint64_t controllers = 0;
    std::uint64_t pitchBends = 0;
    std::uint64_t aftertouch = 0;
    std::uint64_t programChanges = 0;
    std::uint64_t unreadable = 0;
    std::uint64_t shifted = 0;
    std::uint64_t beforeZero = 0;
    std::uint64_t groove = 0;
    std::uint64_t notesOutside = 0;
    std::uint64_t pieceClips = 0;
};

/** Completes one audio clip: its length in beats from the source's length in seconds, and one
    reference, or one copy and reference per piece of its piece list. False when the length
    cannot be known. */
bool placeAudioClip (const SonarDocument& d, const SonarClip& record, XmlNode element, std::uint32_t versionNumber, bool tempoKnown,
                     TrackWork& track, Totals& totals)
{
    const auto& data = record.data;
    double seconds = 0;
    // The 8 bytes from 32 on hold the length in seconds. They cover bytes 34 to 37, which
    // convertClip read as a tick length, so the duration it wrote means nothing for audio and is
    // replaced below.
    if (data.size() >= 40)
    {
        const auto word = readLe64 (data.data() + 32);
        std::memcpy (&seconds, &word, sizeof seconds);
    }
    // Tempo is in hundredths of a bpm: 2 s at 12000 are 2 * 12000 / 6000 = 4 beats.
    const auto beats = text (seconds * d.firstTempo / 6000.0);
    // With tempo changes a length in seconds has no single length in beats.
    if (! tempoKnown || d.tempoChanges || ! (seconds > 0) || data.size() < 40 || beats.empty())
        return false;
    // The old duration goes first, or the element would carry two. Inserting at position 1 relies
    // on the time attribute that convertClip always writes.
    eraseAttributes (element, "duration");
    // The attributes keep their order: time, duration, name.
    element.attributes.insert (element.attributes.begin() + 1, { "duration", beats });

    const std::string tag (reinterpret_cast<const char*> (data.data() + data.size() - 5), 4);
    std::string path;
    // The last fitting entry wins, since the loop does not stop. File indexes count from 1, so
    // index 1 names audioFiles[0].
    for (const auto& entry : d.audioTags)
        if (entry.tag == tag && entry.firstFileIndex >= 1 && entry.firstFileIndex <= d.audioFiles.size())
            path = d.audioFiles[entry.firstFileIndex - 1];
    const auto offset = sonar::audioOffset (record, versionNumber);

    SonarAudioReference reference;
    reference.path = path;
    reference.seconds = seconds;
    reference.offset = offset.value_or (0);
    reference.hasOffset = offset.has_value();

    const SonarPieceList* pieces = nullptr;
    for (const auto& list : d.audioPieces)
    {
        if (list.tag == tag)
        {
            pieces = &list;
            break;
        }
    }
    // A list with fewer than two pieces is treated like no list: the clip stays whole and takes
    // its file from the tag.
    if (pieces != nullptr && pieces->pieces.size() >= 2)
    {
        const auto first = track.clips.size();
        for (const auto& piece : pieces->pieces)
        {
            // The limit holds for the document, not for one clip; each piece beyond it is counted
            // as unreadable.
            if (totals.pieceClips >= sonar::maxPieceClips)
            {
                ++totals.unreadable;
                continue;
            }
            ++totals.pieceClips;
            auto copy = reference;
            copy.clip = track.clips.size();
            // All copies share the index of the first one, by which applySonarAudio knows which
            // copy to keep when the offset is unknown.
            copy.firstClip = first;
            // An index outside the file list leaves the path empty, and applySonarAudio then
            // removes the piece.
            copy.path = piece.fileIndex >= 1 && piece.fileIndex <= d.audioFiles.size() ? d.audioFiles[piece.fileIndex - 1] : std::string();
            // Read as unsigned without harm, because convertClip has already turned away audio
            // clips with a negative start.
            copy.clipStart = readLe32 (data.data() + 10) / 960.0;
            copy.windowSeconds = seconds;
            copy.bpm = d.firstTempo / 100.0;
            copy.pieceMode = true;
            copy.piece = piece;
            // Each copy still has the time and duration of the whole clip. The file's sample rate
            // is needed to narrow them, so placePiece does that later.
            track.clips.push_back (element);
            track.audio.push_back (std::move (copy));
        }
        return true;
    }
    reference.clip = reference.firstClip = track.clips.size();
    track.clips.push_back (std::move (element));
    track.audio.push_back (std::move (reference));
    return true;
}
} // namespace

namespace sonar
{
// A number outside this set does not stop the conversion; convertSonar just adds a finding with
// the version text.
bool versionChecked (std::uint32_t n)
{
    return n == 12 || n == 13 || n == 16 || n == 22 || n == 23 || n == 26 || n == 32;
}
} // namespace sonar

SonarConversion convertSonar (const SonarDocument& d)
{
    SonarConversion conversion;
    auto& findings = conversion.findings;
    // Only the part before the first dot counts, so "8.5" gives 8. A version without digits gives
    // 0 and is handled like an old one.
    const auto versionNumber = sonar::leadingNumber (d.version.substr (0, d.version.find ('.')));
    const bool tempoKnown = tempoUsable (d);

    auto transport = xmlElement ("Transport");
    if (tempoKnown)
        transport.children.push_back (xmlElement ("Tempo", { { "unit", "bpm" }, { "value", text (d.firstTempo / 100.0) } }));
    // The denominator is stored as a power of two: 3 stands for 8, and the largest one accepted is
    // 128.
    const bool meterKnown = d.meterMapFound && d.meterNumerator != 0 && d.meterPower <= 7;
    if (meterKnown)
        transport.children.push_back (xmlElement (
            "TimeSignature", { { "numerator", std::to_string (d.meterNumerator) }, { "denominator", std::to_string (1u << d.meterPower) } }));

    if (d.tickBase != 960)
        addFinding (findings, tonvik::finding ("sonar_zeitbasis_unbekannt"), 1);
    if (d.markersUnreadable != 0)
        addFinding (findings, tonvik::finding ("sonar_markers_unlesbar"), d.markersUnreadable);

    std::optional<XmlNode> markers;
    // Dividing ticks by 960 gives beats only for this tick base. With any other, markers and clips
    // are left out, while tracks are still written.
    if (d.tickBase == 960 && ! d.markers.empty())
    {
        markers = xmlElement ("Markers");
        for (const auto& marker : d.markers)
            markers->children.push_back (xmlElement ("Marker", { { "time", text (marker.tick / 960.0) }, { "name", marker.name } }));
    }

    std::vector<TrackWork> tracks (d.tracks.size());
    Totals totals;
    for (const auto& record : d.clips)
    {
        if (record.track >= d.tracks.size())
            continue;
        auto result = sonar::convertClip (record, versionNumber >= 22);
        // These clips are reported by their cause alone; the events counted in them are not added.
        if (result.groove || result.beforeZero || result.shifted)
        {
            totals.groove += result.groove ? 1 : 0;
            totals.beforeZero += result.beforeZero ? 1 : 0;
            totals.shifted += result.shifted ? 1 : 0;
            continue;
        }
        // Added before the test for an empty name, so that a clip given up at a program change
        // still reports the events read up to there.
        totals.controllers += result.controllers;
        totals.pitchBends += result.pitchBends;
        totals.aftertouch += result.aftertouch;
        totals.programChanges += result.programChanges;
        if (result.clip.name.empty())
        {
            ++totals.unreadable;
            continue;
        }
        if (d.tickBase != 960)
            continue;
        if (result.audio && versionNumber < 22)
        {
            addFinding (findings, tonvik::finding ("sonar_audio_ungeprueft"), 1);
            continue;
        }
        auto& track = tracks[record.track];
        // Set for a fully read MIDI clip even when it holds no note, so its track still gets the
        // content type "notes".
        track.notes = track.notes || result.complete;
        // Set before the clip is placed, so a track whose audio clip has no known length still
        // counts as an audio track.
        track.hasAudio = track.hasAudio || result.audio;
        totals.notesOutside += result.notesOutside;
        if (! result.audio)
            track.clips.push_back (std::move (result.clip));
        else if (! placeAudioClip (d, record, std::move (result.clip), versionNumber, tempoKnown, track, totals))
            addFinding (findings, tonvik::finding ("sonar_audio_laenge_unbekannt"), 1);
    }

    auto structure = xmlElement ("Structure");
    auto lanes = xmlElement ("Lanes");
    for (std::size_t i = 0; i < d.tracks.size(); ++i)
    {
        // The same id goes into the "Clips" element below and ties the lane to its track.
        const auto id = "sonar_track_" + std::to_string (i);
        auto& work = tracks[i];
        auto track = xmlElement ("Track", { { "id", id }, { "name", d.tracks[i].name } });
        if (work.notes || work.hasAudio)
            track.attributes.emplace_back ("contentType", work.notes && work.hasAudio ? "notes audio" : work.notes ? "notes" : "audio");
        auto channel = xmlElement ("Channel");
        if (const auto& volume = d.tracks[i].volume)
            if (const auto value = sonarFaderLinear (*volume); value && ! value->empty())
                channel.children.push_back (xmlElement ("Volume", { { "unit", "linear" }, { "value", *value } }));
        if (const auto& pan = d.tracks[i].pan)
            if (const auto value = sonarPanNormalized (*pan); value && ! value->empty())
                channel.children.push_back (xmlElement ("Pan", { { "unit", "normalized" }, { "value", *value } }));
        if (! channel.children.empty())
            track.children.push_back (std::move (channel));
        structure.children.push_back (std::move (track));

        // Tracks without clips get no lane, so lane and track numbers can differ: if only tracks 0
        // and 2 have clips, their lanes are 0 and 1.
        if (work.clips.empty())
            continue;
        for (auto& reference : work.audio)
        {
            // The size before the lane is added is the index it will get, so this has to come
            // before the push_back below.
            reference.lane = lanes.children.size();
            conversion.audio.push_back (std::move (reference));
        }
        lanes.children.push_back (xmlElement ("Clips", { { "track", id }, { "timeUnit", "beats" } }, std::move (work.clips)));
    }

    auto arrangement = xmlElement ("Arrangement");
    if (! lanes.children.empty())
        arrangement.children.push_back (std::move (lanes));
    if (markers)
        arrangement.children.push_back (std::move (*markers));
    // An empty element: it shows that the tempo changes, without any points. The time signature is
    // handled the same way.
    if (d.tempoChanges)
        arrangement.children.push_back (xmlElement ("TempoAutomation"));
    if (d.meterChanges)
        arrangement.children.push_back (xmlElement ("TimeSignatureAutomation"));

    if (! sonar::versionChecked (versionNumber))
        addFinding (findings, tonvik::finding ("sonar_version_ungeprueft"), 1, d.version);
    if (! tempoKnown)
        addFinding (findings, tonvik::finding ("sonar_tempo_unbekannt"), 1);
    if (d.tempoChanges)
        addFinding (findings, tonvik::finding ("sonar_tempowechsel"), d.tempoCount);
    if (! meterKnown)
        addFinding (findings, tonvik::finding ("sonar_taktart_unbekannt"), 1);
    if (d.meterChanges)
        addFinding (findings, tonvik::finding ("sonar_taktwechsel"), 1);
    if (d.unreadableTrackBlocks != 0)
        addFinding (findings, tonvik::finding ("sonar_spurobjekt_unbekannt"), d.unreadableTrackBlocks);
    const std::pair<const char*, std::uint64_t> counted[] = {
        { tonvik::finding ("sonar_ereignis_unbekannt"), totals.unreadable },
        { tonvik::finding ("sonar_controller_nicht_gelesen"), totals.controllers },
        { tonvik::finding ("sonar_pitchbend_nicht_gelesen"), totals.pitchBends },
        { tonvik::finding ("sonar_aftertouch_nicht_gelesen"), totals.aftertouch },
        { tonvik::finding ("sonar_programmwechsel_nicht_gelesen"), totals.programChanges },
        { tonvik::finding ("sonar_clip_verschoben"), totals.shifted },
        { tonvik::finding ("sonar_clip_vor_null"), totals.beforeZero },
        { tonvik::finding ("sonar_noten_hinter_clipende"), totals.notesOutside },
        { tonvik::finding ("sonar_groove_clip"), totals.groove },
    };
    // Each total gives one finding for the document, and a total of zero gives none.
    for (const auto& [code, count] : counted)
        if (count != 0)
            addFinding (findings, code, static_cast<std::int64_t> (count));

    conversion.project = projectTree ("Cakewalk Sonar", d.version, std::move (transport.children), std::move (structure.children),
                                      std::move (arrangement.children), {});
    return conversion;
}
} // namespace tonvik
