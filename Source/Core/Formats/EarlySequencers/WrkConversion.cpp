/*
 * Builds the project tree from a decoded Cakewalk document. Time offsets are settled first,
 * because every clip needs its track's offset. Streams, segments and copies of segments then pass
 * through one lambda, which has makeClip apply the track's settings and files the clip under its
 * track number. Tracks, tempo and meter follow, and losses along the way go into one tally that is
 * turned into findings at the very end. Unlike a song without notes elsewhere, an empty document
 * still gets a project.
 */
#include "Core/Formats/EarlySequencers/WrkConversion.h"

#include "Core/Findings/FindingCodes.h"
#include "Core/Formats/EarlySequencers/EarlyFindings.h"
#include "Core/Formats/EarlySequencers/EarlyTree.h"
#include "Core/Bytes/NumberText.h"
#include "Core/Music/CourseChanges.h"
#include "Core/Music/ProjectTree.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace tonvik
{
namespace
{
using early::raise;

// The first record wins when a number occurs twice. The pointer refers into the document and is
// null when no record has the number.
const WrkTrack* trackRecord (const WrkDocument& document, std::uint16_t number)
{
    for (const auto& track : document.tracks)
        if (track.number == number)
            return &track;
    return nullptr;
}

std::string beats (std::int64_t ticks, double ticksPerQuarter)
{
    return numberAttributeText (static_cast<double> (ticks) / ticksPerQuarter);
}

// Shifts the notes by the track's offset and cuts at time 0. With clipStart 480, offset -600 and
// 120 ticks per quarter, the clip begins at 0; a note at 720 lasting 240 lands on tick 120 and
// ends at 360, giving time 1 and a clip duration of 3. A note at 480 would land on -120 and is
// dropped. `track` may be null; the notes then keep their own key, velocity and channel.
XmlNode makeClip (std::uint32_t clipStart, const std::vector<WrkNote>& notes, const WrkTrack* track, std::int32_t offset,
                  double ticksPerQuarter, FindingTally& findings)
{
    const std::int64_t shiftedStart = static_cast<std::int64_t> (clipStart) + offset;
    const std::int64_t begin = std::max<std::int64_t> (shiftedStart, 0);
    std::int64_t end = shiftedStart;
    // Dropped notes count here too, so the clip can last longer than the notes left in it.
    for (const auto& note : notes)
        end = std::max (end, static_cast<std::int64_t> (note.time) + offset + note.duration);

    auto records = std::make_shared<NoteRecords>();
    records->notes.reserve (notes.size());
    for (const auto& note : notes)
    {
        const std::int64_t time = static_cast<std::int64_t> (note.time) + offset;
        // Together with the test for negative times, this ensures that a kept note never lies
        // before `begin`, so its time within the clip can't be negative.
        if (note.time < clipStart)
        {
            raise (findings, tonvik::finding ("wrk_bloecke_unlesbar"), 1);
            continue;
        }
        if (time < 0)
        {
            raise (findings, tonvik::finding ("wrk_zeitversatz_vor_anfang"), 1);
            continue;
        }
        int key = std::min<int> (note.key, 127);
        int velocity = std::min<int> (note.velocity, 127);
        // Tested before the offset is added, so a positive offset can't make a silent note sound.
        if (velocity == 0)
        {
            raise (findings, tonvik::finding ("wrk_anschlag_null"), 1);
            continue;
        }
        if (track != nullptr)
        {
            // Read as a signed byte: 0xF4 lowers the key by 12. Keys leaving 0 to 127 are dropped,
            // not clamped: 120 raised by 12 is gone.
            key += static_cast<std::int8_t> (track->transpose);
            if (key < 0 || key > 127)
            {
                raise (findings, tonvik::finding ("wrk_ton_ausserhalb"), 1);
                continue;
            }
            velocity += static_cast<std::int8_t> (track->velocityOffset);
        }
        if (velocity <= 0)
        {
            raise (findings, tonvik::finding ("wrk_anschlag_null"), 1);
            continue;
        }
        // An offset that pushes the velocity above 127 is clamped without a finding; the finding
        // below is for values already too large in the file.
        velocity = std::min (velocity, 127);
        if (note.key >= 128 || note.velocity >= 128)
            raise (findings, tonvik::finding ("wrk_werte_gekuerzt"), 1);
        // Only reported: the note stays, with duration 0.
        if (note.duration == 0)
            raise (findings, tonvik::finding ("wrk_dauer_null"), 1);
        const int channel = track != nullptr && track->hasChannel ? track->channel : note.channel;

        auto& record = records->notes.emplace_back();
        record.setNumber (NoteField::time, static_cast<double> (time - begin) / ticksPerQuarter);
        record.setNumber (NoteField::duration, static_cast<double> (note.duration) / ticksPerQuarter);
        record.setWhole (NoteField::key, key);
        record.setNumber (NoteField::vel, velocity / 127.0);
        record.setWhole (NoteField::channel, channel);
    }

    return xmlElement ("Clip", { { "time", beats (begin, ticksPerQuarter) }, { "duration", beats (std::max<std::int64_t> (end - begin, 0), ticksPerQuarter) } },
                       early::nodes (early::notesElement (std::move (records))));
}

bool hasNotes (const XmlNode& clip)
{
    // Relies on makeClip giving the clip its notes element as first child, even when every note
    // was dropped.
    return ! clip.children.front().noteRecords.empty();
}
} // namespace

WrkConversion convertWrk (const WrkDocument& document)
{
    FindingTally findings;
    const double ticksPerQuarter = document.ticksPerQuarter;

    std::map<std::uint16_t, std::int32_t> offsets;
    std::set<std::uint16_t> disagreeing;
    for (const auto& entry : document.timeOffsets)
    {
        const auto [known, added] = offsets.emplace (entry.track, entry.offset);
        if (! added && known->second != entry.offset)
            disagreeing.insert (entry.track);
    }
    // Erased only after all entries are seen. With offsets 10, 20, 10 for one track, erasing at
    // once would let the third entry back in. Such a track plays unshifted.
    for (const auto track : disagreeing)
        offsets.erase (track);
    raise (findings, tonvik::finding ("wrk_bloecke_unlesbar"), static_cast<std::int64_t> (disagreeing.size()));

    const auto offsetOf = [&offsets] (std::uint16_t track)
    {
        const auto found = offsets.find (track);
        return found != offsets.end() ? found->second : 0;
    };

    std::map<std::uint16_t, std::vector<XmlNode>> clips;
    const auto keep = [&] (std::uint16_t trackNumber, std::uint32_t clipStart, const std::vector<WrkNote>& notes)
    {
        const auto* track = trackRecord (document, trackNumber);
        // The notes are counted but not lost: they still get a clip, and later a track element
        // without a name.
        if (track == nullptr)
            raise (findings, tonvik::finding ("wrk_strom_ohne_spur"), static_cast<std::int64_t> (notes.size()));
        auto clip = makeClip (clipStart, notes, track, offsetOf (trackNumber), ticksPerQuarter, findings);
        // A clip whose notes were all dropped is left out here, but the findings it raised remain.
        if (hasNotes (clip))
            clips[trackNumber].push_back (std::move (clip));
    };

    for (const auto& stream : document.streams)
    {
        if (! stream.complete || stream.notes.empty())
            continue;
        // The guard above ensures there is a first note to find. An earlier firstTime pulls the
        // start forward, and the notes then begin later inside the clip.
        auto clipStart = std::min_element (stream.notes.begin(), stream.notes.end(), [] (const WrkNote& a, const WrkNote& b) { return a.time < b.time; })->time;
        if (stream.hasFirstTime)
            clipStart = std::min (clipStart, stream.firstTime);
        keep (stream.track, clipStart, stream.notes);
    }

    for (const auto& segment : document.segments)
        if (segment.complete && ! segment.notes.empty())
            keep (segment.track, segment.start, segment.notes);

    for (const auto& copy : document.copies)
    {
        // Incomplete segments are passed over, so a copy of one counts as having no segment.
        const auto segment = std::find_if (document.segments.begin(), document.segments.end(),
                                           [&copy] (const WrkSegment& s) { return s.segmentId == copy.segmentId && s.complete; });
        if (segment == document.segments.end())
        {
            raise (findings, tonvik::finding ("wrk_kopie_ohne_abschnitt"), 1);
            continue;
        }
        std::vector<WrkNote> notes;
        for (const auto& note : segment->notes)
        {
            // Such a note has no place in the copy, and the subtraction below needs a time at or
            // after the segment start. It is counted again for every copy.
            if (note.time < segment->start)
            {
                raise (findings, tonvik::finding ("wrk_bloecke_unlesbar"), 1);
                continue;
            }
            auto moved = note;
            // A note at 960 in a segment starting at 480 moves to 2400 in a copy starting at 1920.
            // The time offset applied afterwards is that of the copy's track, not the segment's.
            moved.time = note.time - segment->start + copy.start;
            notes.push_back (moved);
        }
        keep (copy.track, copy.start, notes);
    }

    std::vector<XmlNode> trackElements, lanes;
    std::size_t index = 0;
    // The map yields ascending track numbers, while the ids count from 0 without gaps: tracks 3
    // and 7 become 0 and 1.
    for (auto& [number, trackClips] : clips)
    {
        const auto id = "wrk_track_" + std::to_string (index++);
        XmlNode track = xmlElement ("Track", { { "id", id }, { "contentType", "notes" } });
        if (const auto* record = trackRecord (document, number))
        {
            track.attributes.emplace_back ("name", record->name);
            if (record->muted)
                track.children.push_back (xmlElement ("Channel", {}, { xmlElement ("Mute", { { "value", "true" } }) }));
        }
        trackElements.push_back (std::move (track));
        lanes.push_back (xmlElement ("Clips", { { "track", id } }, std::move (trackClips)));
    }

    std::vector<XmlNode> transport, arrangement;
    if (! lanes.empty())
        arrangement.push_back (xmlElement ("Lanes", {}, std::move (lanes)));

    const auto& tempos = document.tempos;
    // The first entry sets the tempo, 12050 giving 120.5; if it is 0, later entries aren't tried.
    if (! tempos.empty() && tempos.front().hundredthsBpm != 0)
    {
        transport.push_back (xmlElement ("Tempo", { { "unit", "bpm" }, { "value", numberAttributeText (tempos.front().hundredthsBpm / 100.0) } }));
        // The changes are not carried: the empty curve says that they happen, the finding that
        // they were left out.
        if (const auto changes = courseChanges (tempos, [] (const WrkTempo& t) { return t.hundredthsBpm; }); changes > 0)
        {
            arrangement.push_back (xmlElement ("TempoAutomation"));
            raise (findings, tonvik::finding ("tempowechsel_nicht_uebernommen"), changes);
        }
    }
    else
    {
        raise (findings, tonvik::finding ("wrk_tempo_unbekannt"), 1);
    }

    const auto& meters = document.meters;
    // The denominator is stored as a power of two: 3 gives 8, and the limit makes 64 the largest.
    if (! meters.empty() && meters.front().numerator != 0 && meters.front().denominatorPower < 7)
    {
        const auto& first = meters.front();
        transport.push_back (xmlElement ("TimeSignature", { { "numerator", std::to_string (first.numerator) },
                                                            { "denominator", std::to_string (1 << first.denominatorPower) } }));
        const auto meter = [] (const WrkMeter& m) { return std::pair { m.numerator, m.denominatorPower }; };
        if (const auto others = valuesBesidesStart (meters, meter); others > 0)
        {
            arrangement.push_back (xmlElement ("TimeSignatureAutomation"));
            raise (findings, tonvik::finding ("taktart_wechsel_nicht_uebernommen"), others);
        }
    }
    else
    {
        raise (findings, tonvik::finding ("wrk_taktart_unbekannt"), 1);
    }

    raise (findings, tonvik::finding ("wrk_aufloesung_angenommen"), document.ticksPerQuarterAssumed ? 1 : 0);
    raise (findings, tonvik::finding ("wrk_wiederholung_nicht_angewendet"), static_cast<std::int64_t> (document.repeats.size()));
    raise (findings, tonvik::finding ("wrk_schleife_nicht_angewendet"), std::count_if (document.tracks.begin(), document.tracks.end(), [] (const WrkTrack& t) { return t.looped; }));
    // Shares its code with the notes before their clip's start and the disagreeing offsets above.
    raise (findings, tonvik::finding ("wrk_bloecke_unlesbar"), static_cast<std::int64_t> (document.unreadableParts));
    raise (findings, tonvik::finding ("wrk_marker_nicht_uebernommen"), static_cast<std::int64_t> (document.markerBlocks));
    raise (findings, tonvik::finding ("wrk_liedtexte_nicht_uebernommen"), static_cast<std::int64_t> (document.lyricEvents));
    raise (findings, tonvik::finding ("wrk_sysex_nicht_uebernommen"), static_cast<std::int64_t> (document.sysexBlocks));

    WrkConversion conversion;
    conversion.project = projectTree ("Cakewalk", document.softwareVersion, std::move (transport), std::move (trackElements),
                                      std::move (arrangement), {});
    // Has to follow the last raise, or later findings would be missing from the result.
    conversion.findings = tallyFindings (findings);
    return conversion;
}
} // namespace tonvik
