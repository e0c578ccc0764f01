/*
 * Turns a parsed song into a project tree plus counted findings. Tracks become clips in the
 * arrangement and sequences become scenes; both use the same clip builder and add to one track
 * list. The tempo is settled afterwards, from the first track's events or else the timing block,
 * and losses gather in a tally that becomes the findings at the end. When no part gives a clip,
 * the result is empty and the tally is dropped.
 */
#include "Core/Formats/EarlySequencers/KcsConversion.h"

#include "Core/Findings/FindingCodes.h"
#include "Core/Formats/EarlySequencers/EarlyFindings.h"
#include "Core/Formats/EarlySequencers/EarlyTree.h"
#include "Core/Bytes/NumberText.h"
#include "Core/Music/ProjectTree.h"

#include <cmath>

namespace tonvik
{
namespace
{
using early::raise;

// Indices count from 0, so 47 is the last track converted; from 48 on a track only adds its note
// count to a finding.
constexpr std::uint8_t firstLeftOutTrack = 48;

XmlNode track (const std::string& id, const std::string& name)
{
    AttributeList attributes { { "id", id }, { "contentType", "notes" } };
    if (! name.empty())
        attributes.emplace_back ("name", name);
    return xmlElement ("Track", std::move (attributes));
}

// Ticks become beats by division: at 24 ticks per beat, a note at 36 lasting 12 is written as time
// 1.5, duration 0.5, and the clip reaches at least beat 2.
XmlNode makeClip (const KcsPart& part, double ticksPerBeat)
{
    auto notes = std::make_shared<NoteRecords>();
    notes->order = { NoteField::time, NoteField::duration, NoteField::channel, NoteField::key, NoteField::vel, NoteField::rel };
    notes->notes.reserve (part.events.notes.size());
    std::int64_t end = 0;
    for (const auto& note : part.events.notes)
    {
        auto& record = notes->notes.emplace_back();
        record.setNumber (NoteField::time, static_cast<double> (note.time) / ticksPerBeat);
        record.setNumber (NoteField::duration, static_cast<double> (note.duration) / ticksPerBeat);
        record.setWhole (NoteField::channel, note.channel);
        record.setWhole (NoteField::key, note.pitch);
        record.setNumber (NoteField::vel, note.velocity / 127.0);
        // Notes are ordered by start, so an early long note can outlast the last one; the clip
        // needs the largest end.
        end = std::max (end, static_cast<std::int64_t> (note.time + note.duration));
    }
    return xmlElement ("Clip", { { "time", "0" }, { "duration", numberAttributeText (static_cast<double> (end) / ticksPerBeat) } },
                       early::nodes (early::notesElement (std::move (notes))));
}

// The timing block's tempo is a raw float that may be NaN or infinite, hence the finiteness test
// besides the range.
bool usable (double tempo)
{
    return std::isfinite (tempo) && tempo > 0 && tempo <= 999;
}
} // namespace

KcsConversion convertKcs (const KcsDocument& document)
{
    FindingTally findings;
    const double ticksPerBeat = document.resolution;
    std::vector<XmlNode> structure, lanes, scenes;

    for (const auto& part : document.tracks)
    {
        if (part.index >= firstLeftOutTrack)
        {
            raise (findings, tonvik::finding ("kcs_spuren_ab_48"), static_cast<std::int64_t> (part.events.notes.size()));
            continue;
        }
        // Raised before the empty test, so a part with nothing but unfinished notes is still
        // counted.
        raise (findings, tonvik::finding ("kcs_noten_ohne_ende"), static_cast<std::int64_t> (part.events.notesWithoutEnd));
        if (part.events.notes.empty())
            continue;
        const auto id = "kcs_track_" + std::to_string (part.index);
        structure.push_back (track (id, part.name));
        lanes.push_back (xmlElement ("Clips", { { "track", id } }, { makeClip (part, ticksPerBeat) }));
    }

    for (const auto& part : document.sequences)
    {
        raise (findings, tonvik::finding ("kcs_noten_ohne_ende"), static_cast<std::int64_t> (part.events.notesWithoutEnd));
        if (part.events.notes.empty())
            continue;
        const auto index = std::to_string (part.index);
        const auto id = "kcs_seq_" + index;
        structure.push_back (track (id, part.name));
        scenes.push_back (xmlElement ("Scene", { { "id", "kcs_scene_" + index }, { "name", part.name } },
                                      early::nodes (xmlElement ("Lanes", {}, early::nodes (xmlElement ("ClipSlot", { { "id", "kcs_slot_" + index }, { "track", id } },
                                                                                                   early::nodes (makeClip (part, ticksPerBeat))))))));
        raise (findings, tonvik::finding ("kcs_sequenzen_als_szenen"), 1);
    }

    if (structure.empty())
        return {};

    // Parts come in index order and empty slots give none, so the front track may be a later one;
    // tempo events count only from index 0.
    const KcsPart* firstTrack = ! document.tracks.empty() && document.tracks.front().index == 0 ? &document.tracks.front() : nullptr;
    std::optional<double> tempo;
    bool startFromTrack = false;
    if (firstTrack != nullptr)
        for (const auto& event : firstTrack->events.tempos)
            if (event.time == 0)
            {
                tempo = event.value / 10.0;
                startFromTrack = true;
            }
    // An event at time 0 outranks the timing block even when its value is unusable: a value of 0
    // leaves the tempo unknown instead of falling back.
    if (startFromTrack)
    {
        if (! usable (*tempo))
            tempo.reset();
    }
    else if (document.hasTiming)
    {
        // Kept to tenths, the unit of the tempo events it is compared with below: 119.96 becomes
        // 1199.6, then 1200, then 120.
        const auto rounded = roundHalfAway (static_cast<double> (document.tempo) * 10);
        tempo = rounded ? std::optional<double> (*rounded / 10) : std::nullopt;
        if (tempo && ! usable (*tempo))
            tempo.reset();
    }

    if (firstTrack != nullptr)
    {
        // A copy follows the current tempo so that repeats are not counted: from 120, the events
        // 120, 130, 130 and 120 raise two changes.
        auto running = tempo;
        for (const auto& event : firstTrack->events.tempos)
        {
            if (event.time == 0)
                continue;
            const double value = event.value / 10.0;
            if (! running || *running != value)
            {
                raise (findings, tonvik::finding ("kcs_tempowechsel"), 1);
                running = value;
            }
        }
    }

    std::vector<XmlNode> transport;
    if (tempo)
        transport.push_back (xmlElement ("Tempo", { { "unit", "bpm" }, { "value", shortestNumberText (*tempo, false).value_or ("0") } }));
    else
        raise (findings, tonvik::finding ("kcs_tempo_unbekannt"), 1);
    raise (findings, tonvik::finding ("kcs_taktart_unbekannt"), 1);

    KcsConversion conversion;
    conversion.project = projectTree (document.inContainer ? "Tiger Cub" : "KCS", "", std::move (transport), std::move (structure),
                                      early::lanesArrangement (std::move (lanes)), std::move (scenes));
    conversion.findings = tallyFindings (findings);
    return conversion;
}
} // namespace tonvik
