/*
 * Builds project trees from a whole song or from a lone list of tracks; both paths end in the same
 * assembly step. For a song, the arrangement is matched against one known form, its pattern
 * becomes clips on the timeline, and the other patterns with notes become scenes. Track ids come
 * from slot numbers, so clips of different patterns in the same slot share a track. Helpers add
 * losses to one tally while they build, so clips must exist before the tally is turned into
 * findings.
 */
#include "Core/Formats/EarlySequencers/NotatorConversion.h"

#include "Core/Findings/FindingCodes.h"
#include "Core/Formats/EarlySequencers/EarlyFindings.h"
#include "Core/Formats/EarlySequencers/EarlyTree.h"
#include "Core/Bytes/NumberText.h"
#include "Core/Music/ProjectTree.h"

#include <algorithm>
#include <set>

namespace tonvik
{
namespace
{
using early::raise;

constexpr double ticksPerQuarter = 192.0;
// A song whose bar has this length gets neither a tempo nor a time signature, only findings.
constexpr std::uint16_t ambiguousBar = 1536;

std::string beats (std::uint32_t ticks)
{
    return numberAttributeText (ticks / ticksPerQuarter);
}

std::string trackId (std::size_t slot)
{
    return "notator_track_" + std::to_string (slot);
}

bool patternHasNotes (const NotatorPattern& pattern)
{
    return std::any_of (pattern.slots.begin(), pattern.slots.end(), [] (const auto& slot) { return slot && hasNotes (*slot); });
}

/** The pattern the arrangement plays and where it stops, when the arrangement has the one form
    understood: that pattern at 0, and only stops (pattern 0) after it. */
std::optional<std::pair<std::size_t, std::uint32_t>> arrangedPattern (const NotatorSong& song)
{
    if (! song.arrangementEnded || song.arrangement.empty())
        return std::nullopt;
    std::optional<std::size_t> played;
    std::uint32_t stop = notatorNoStop;
    // Entries for pattern 3 at 0 and stops at 3072 and 6144 give pattern 3 and the earliest stop,
    // 3072. Without a stop, notatorNoStop remains. Other forms return nothing, so that no guess
    // reaches the timeline.
    for (const auto& entry : song.arrangement)
    {
        if (entry.flags != 0)
            return std::nullopt;
        if (entry.pattern == 0)
        {
            if (entry.position <= 0)
                return std::nullopt;
            stop = std::min (stop, static_cast<std::uint32_t> (entry.position));
            continue;
        }
        // A second playing entry is refused even when it names the same pattern; so are a late
        // start, an index out of range and a pattern without notes.
        if (played || entry.position != 0 || entry.pattern >= song.patterns.size() || ! patternHasNotes (song.patterns[entry.pattern]))
            return std::nullopt;
        played = entry.pattern;
    }
    if (! played)
        return std::nullopt;
    return std::make_pair (*played, stop);
}
} // namespace

bool hasNotes (const NotatorTrack& track)
{
    return track.valid && ! track.events.notes.empty();
}

XmlNode notatorClip (const NotatorTrack& track, std::uint32_t stop, FindingTally& findings)
{
    auto notes = std::make_shared<NoteRecords>();
    notes->notes.reserve (track.events.notes.size());
    std::uint32_t end = 0;
    for (const auto& note : track.events.notes)
    {
        // The stop is exclusive: with a stop at 768, a note at 768 is dropped and one at 767
        // stays.
        if (note.start >= stop)
        {
            raise (findings, tonvik::finding ("notator_noten_nach_stopp"), 1);
            continue;
        }
        // Notes keep their full length past the stop, while the clip is cut: start 700, length 200
        // and stop 768 give a clip of 4 beats around a note that would run to 900.
        end = std::max (end, note.start + note.length);
        auto& record = notes->notes.emplace_back();
        record.setNumber (NoteField::time, note.start / ticksPerQuarter);
        record.setNumber (NoteField::duration, note.length / ticksPerQuarter);
        record.setWhole (NoteField::key, note.pitch);
        record.setNumber (NoteField::vel, note.velocity / 127.0);
        // The track's channel counts from 1, with 0 accepting whatever the note has, and the
        // note's counts from 0: track channel 3 agrees with note channel 2. On a mismatch the note
        // is kept but its channel is left out.
        if (track.channel == 0 || track.channel == note.channel + 1)
            record.setWhole (NoteField::channel, note.channel);
        else
            raise (findings, tonvik::finding ("notator_kanal_unbekannt"), 1);
    }
    if (track.hasSettings)
        raise (findings, tonvik::finding ("notator_spureinstellungen_nicht_angewendet"), 1);

    AttributeList attributes { { "time", "0" }, { "duration", beats (std::min (end, stop)) } };
    if (! track.name.empty())
        attributes.emplace_back ("name", track.name);
    return xmlElement ("Clip", std::move (attributes), early::nodes (early::notesElement (std::move (notes))));
}

void countDroppedNotes (const NotatorTrack& track, FindingTally& findings)
{
    if (! track.valid)
        return;
    raise (findings, tonvik::finding ("notator_noten_vor_anfang"), static_cast<std::int64_t> (track.events.notesBeforeStart));
    raise (findings, tonvik::finding ("notator_noten_ohne_ende"), static_cast<std::int64_t> (track.events.notesWithoutEnd));
}

NotatorConversion notatorProject (std::vector<XmlNode> transport, std::vector<XmlNode> structure, std::vector<XmlNode> lanes,
                                  std::vector<XmlNode> scenes, const FindingTally& findings)
{
    NotatorConversion conversion;
    conversion.project = projectTree ("C-Lab Notator", "", std::move (transport), std::move (structure),
                                      early::lanesArrangement (std::move (lanes)), std::move (scenes));
    conversion.findings = tallyFindings (findings);
    return conversion;
}

NotatorConversion convertNotatorSong (const NotatorSong& song)
{
    FindingTally findings;
    std::vector<std::size_t> notePatterns;
    for (std::size_t p = 0; p < song.patterns.size(); ++p)
    {
        for (const auto& slot : song.patterns[p].slots)
        {
            if (! slot)
                continue;
            if (! slot->valid)
                raise (findings, tonvik::finding ("notator_spuren_unlesbar"), 1);
            countDroppedNotes (*slot, findings);
        }
        if (patternHasNotes (song.patterns[p]))
            notePatterns.push_back (p);
    }
    // The tally is dropped here, so a song without notes returns neither project nor findings.
    if (notePatterns.empty())
        return {};

    const auto arranged = arrangedPattern (song);
    if (! arranged)
        raise (findings, tonvik::finding ("notator_arrangement_unbekannt"), 1);

    std::vector<XmlNode> lanes;
    if (arranged)
    {
        const auto& pattern = song.patterns[arranged->first];
        for (std::size_t s = 0; s < pattern.slots.size(); ++s)
            if (pattern.slots[s] && hasNotes (*pattern.slots[s]))
                lanes.push_back (xmlElement ("Clips", { { "track", trackId (s) } }, { notatorClip (*pattern.slots[s], arranged->second, findings) }));
    }

    std::vector<XmlNode> scenes;
    for (const auto p : notePatterns)
    {
        // The arranged pattern is already on the timeline; a scene as well would double its notes
        // and their findings.
        if (arranged && p == arranged->first)
            continue;
        const auto sceneId = "notator_pattern_" + std::to_string (p);
        std::vector<XmlNode> slots;
        const auto& pattern = song.patterns[p];
        for (std::size_t s = 0; s < pattern.slots.size(); ++s)
            if (pattern.slots[s] && hasNotes (*pattern.slots[s]))
                slots.push_back (xmlElement ("ClipSlot", { { "id", sceneId + "_" + std::to_string (s) }, { "track", trackId (s) } },
                                              { notatorClip (*pattern.slots[s], notatorNoStop, findings) }));
        scenes.push_back (xmlElement ("Scene", { { "id", sceneId }, { "name", std::to_string (p) } }, early::nodes (xmlElement ("Lanes", {}, std::move (slots)))));
    }
    if (arranged && ! scenes.empty())
        raise (findings, tonvik::finding ("notator_muster_als_szenen"), static_cast<std::int64_t> (scenes.size()));

    const bool ambiguous = song.barTicks == ambiguousBar;
    raise (findings, tonvik::finding ("notator_aufloesung_unbekannt"), ambiguous ? 1 : 0);

    // An unreadable track may hide a tempo event, and one at or before 0 competes with the song's
    // own tempo; both leave the tempo out. Later events only count as changes.
    bool untrusted = false;
    bool changes = false;
    for (const auto& pattern : song.patterns)
    {
        for (const auto& slot : pattern.slots)
        {
            if (! slot)
                continue;
            if (! slot->valid)
            {
                untrusted = true;
                continue;
            }
            for (const auto& tempo : slot->events.tempos)
                (tempo.position <= 0 ? untrusted : changes) = true;
        }
    }
    std::vector<XmlNode> transport;
    // song.tempo is in ten-thousandths of a beat per minute: 1200000 is written as 120.
    if (ambiguous || song.tempo == 0 || untrusted)
        raise (findings, tonvik::finding ("notator_tempo_unbekannt"), 1);
    else
        transport.push_back (xmlElement ("Tempo", { { "unit", "bpm" }, { "value", numberAttributeText (song.tempo / 10000.0) } }));
    raise (findings, tonvik::finding ("notator_tempowechsel"), changes ? 1 : 0);

    // A whole note is 768 ticks, so a bar has numerator * 768 / denominator. Numerator 3 with 576
    // ticks gives 2304 / 576 = 4, and 6 with the same bar gives 8. A bar length of 0 or a
    // remainder gives 0, which is refused below.
    const std::uint32_t product = static_cast<std::uint32_t> (song.numerator) * 768;
    const std::uint32_t denominator = song.barTicks != 0 && product % song.barTicks == 0 ? product / song.barTicks : 0;
    const bool knownDenominator = denominator == 1 || denominator == 2 || denominator == 4 || denominator == 8 || denominator == 16 || denominator == 32;
    if (ambiguous || song.numerator == 0 || ! knownDenominator)
        raise (findings, tonvik::finding ("notator_taktart_unbekannt"), 1);
    else
        transport.push_back (xmlElement ("TimeSignature", { { "numerator", std::to_string (song.numerator) }, { "denominator", std::to_string (denominator) } }));

    std::vector<XmlNode> structure;
    // Goes by the same patterns and the same test as the clips above, so that each track id they
    // use has its Track element.
    for (std::size_t s = 0; s < 16; ++s)
    {
        // An empty name counts as a name too: "Bass" in one pattern and none in another make two
        // entries, and the track stays unnamed, as it does for "Bass" and "Lead".
        std::set<std::string> names;
        for (const auto p : notePatterns)
            if (const auto& slot = song.patterns[p].slots[s]; slot && hasNotes (*slot))
                names.insert (slot->name);
        if (names.empty())
            continue;
        auto track = xmlElement ("Track", { { "id", trackId (s) }, { "contentType", "notes" } });
        if (names.size() == 1 && ! names.begin()->empty())
            track.attributes.emplace_back ("name", *names.begin());
        structure.push_back (std::move (track));
    }

    return notatorProject (std::move (transport), std::move (structure), std::move (lanes), std::move (scenes), findings);
}

// The position in the list serves as the slot number. Tracks without notes are skipped but keep
// their number, so tracks 0 and 2 stay notator_track_0 and notator_track_2 when 1 is empty.
NotatorConversion convertNotatorPattern (const std::vector<NotatorTrack>& tracks)
{
    FindingTally findings;
    std::vector<XmlNode> structure, lanes;
    for (std::size_t i = 0; i < tracks.size(); ++i)
    {
        countDroppedNotes (tracks[i], findings);
        if (! hasNotes (tracks[i]))
            continue;
        auto track = xmlElement ("Track", { { "id", trackId (i) }, { "contentType", "notes" } });
        if (! tracks[i].name.empty())
            track.attributes.emplace_back ("name", tracks[i].name);
        structure.push_back (std::move (track));
        lanes.push_back (xmlElement ("Clips", { { "track", trackId (i) } }, { notatorClip (tracks[i], notatorNoStop, findings) }));
    }
    if (structure.empty())
        return {};

    // The list of tracks brings no tempo or bar length, so both findings go with every project
    // made here.
    raise (findings, tonvik::finding ("notator_tempo_unbekannt"), 1);
    raise (findings, tonvik::finding ("notator_taktart_unbekannt"), 1);
    return notatorProject ({}, std::move (structure), std::move (lanes), {}, findings);
}
} // namespace tonvik
