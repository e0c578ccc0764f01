/*
 * Turns decoded Sidplayer voices into a project tree with a track, a lane and a clip for each
 * voice that has notes. One pass over the voices collects tempos, markers, findings and note
 * records; the tree is put together afterwards, when it is known whether there are notes and
 * whether the tempo can be trusted. The order of the voices matters: the first three fill the
 * tempo map from which the later ones get their beats. Findings are tallied by code, apart from
 * the list of voices that end early, which carries its own text.
 */
#include "Core/Formats/C64/SidplayerConversion.h"

#include "Core/Findings/FindingCodes.h"
#include "Core/Findings/FindingTally.h"
#include "Core/Formats/C64/SidplayerSchedule.h"
#include "Core/Bytes/NumberText.h"
#include "Core/Music/CourseChanges.h"
#include "Core/Music/ProjectTree.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>

namespace tonvik
{
namespace
{
// Voices below this index supply the song's tempos and already carry beats that fit them.
constexpr std::size_t monoVoices = 3;
// Equals the bpm of the scheduler's starting tempo byte: 14400 / 144 = 100.
constexpr double defaultBpm = 100.0;

std::string numberText (double x)
{
    return shortestNumberText (x, true).value_or ("0");
}
} // namespace

SidplayerConversion convertSidplayer (const std::vector<SidplayerVoice>& voices)
{
    SidplayerConversion conversion;
    // Tempo byte by jiffy, used to place the later voices; beatTempos holds the same changes by
    // beat, as bpm, for the project.
    std::map<std::uint64_t, std::uint8_t> jiffyTempos;
    std::map<double, double> beatTempos;
    // The beat at which each measure number was first seen, to notice voices that disagree about
    // it.
    std::map<std::uint16_t, double> measures;
    // A set, so that a marker repeated at the same beat by several voices appears once, and the
    // list comes out in order of beat.
    std::set<std::pair<double, std::uint16_t>> markers;
    FindingTally findings;
    std::vector<std::string> early;
    bool tempoUndetermined = false;
    std::vector<XmlNode> tracks;
    auto lanes = xmlElement ("Lanes");

    // Reads the map by reference at the time of the call. It is called for the fourth voice and
    // later, when the first three have already put in their tempos.
    const auto beatOf = [&jiffyTempos] (std::uint64_t jiffy) {
        return sidplayer_detail::beatAt (jiffyTempos, jiffy, [] (std::uint8_t value) { return value; });
    };

    for (std::size_t i = 0; i < voices.size(); ++i)
    {
        const auto& voice = voices[i];
        // Comes before the check for readability, since the tempos of an unreadable voice still
        // apply to the song.
        if (i < monoVoices)
            for (const auto& tempo : voice.tempos)
            {
                jiffyTempos[tempo.jiffy] = tempo.value;
                beatTempos[tempo.beat] = tempo.bpm;
            }

        if (! voice.readable)
        {
            findings[tonvik::finding ("sidplayer_stimme_unlesbar")] += 1;
            if (voice.problems > 0)
                findings[tonvik::finding ("sidplayer_befehl_nicht_unterstuetzt")] += 1;
            // A voice that ended early keeps the music before its end, so it goes on to become a
            // track despite the findings.
            if (! voice.endedEarly)
                continue;
        }
        if (voice.endedEarly)
            early.push_back ("Voice " + std::to_string (i + 1) + " at jiffy " + std::to_string (voice.endJiffy));
        if (voice.usesJif)
        {
            findings[tonvik::finding ("sidplayer_jif_tempo_unbekannt")] += 1;
            tempoUndetermined = true;
        }
        if (voice.tempoUnreadable)
            tempoUndetermined = true;
        if (voice.soundCommandsIgnored)
            findings[tonvik::finding ("sidplayer_klangbefehle_ignoriert")] += 1;

        for (const auto& marker : voice.markers)
        {
            const auto beat = i < monoVoices ? marker.beat : beatOf (marker.jiffy);
            const auto known = measures.find (marker.number);
            // The first beat stays the reference and the finding is set to 1, not counted up. If
            // MS# 5 falls on beat 16 in one voice and beat 18 in another, both markers are still
            // written.
            if (known != measures.end() && known->second != beat)
                findings[tonvik::finding ("sidplayer_taktmarken_nicht_ausgerichtet")] = 1;
            else
                measures[marker.number] = beat;
            markers.insert ({ beat, marker.number });
        }

        // Tempos, markers and findings of a voice without notes have been taken by now; it just
        // gets no track.
        if (voice.notes.empty())
            continue;
        // Written to both the track and its Clips element, which is what ties the two together.
        const auto id = "sidplayer_voice_" + std::to_string (i + 1);
        tracks.push_back (xmlElement ("Track", { { "id", id }, { "name", "SID " + std::to_string (i + 1) }, { "contentType", "notes" } }));
        auto records = std::make_shared<NoteRecords>();
        records->notes.reserve (voice.notes.size());
        double clipEnd = 0.0;
        for (const auto& note : voice.notes)
        {
            const auto start = i < monoVoices ? note.beat : beatOf (note.startJiffy);
            const auto end = i < monoVoices ? note.beat + note.length : beatOf (note.endJiffy);
            // The clip starts at 0, so its duration is the latest end of a note.
            clipEnd = std::max (clipEnd, end);
            // Beats count whole jiffies, so they are finite and print as numberText prints them.
            auto& record = records->notes.emplace_back();
            record.setNumber (NoteField::time, start);
            record.setNumber (NoteField::duration, end - start);
            record.setWhole (NoteField::key, note.key);
            record.setWhole (NoteField::vel, 1);
        }
        auto notes = xmlElement ("Notes");
        notes.noteRecords.list = std::move (records);
        // Children are moved in one by one: a braced list would copy the subtree below it.
        auto clip = xmlElement ("Clip", { { "time", "0" }, { "duration", numberText (clipEnd) } });
        clip.children.push_back (std::move (notes));
        auto clips = xmlElement ("Clips", { { "track", id } });
        clips.children.push_back (std::move (clip));
        lanes.children.push_back (std::move (clips));
    }

    // The findings gathered so far are dropped here, as they would describe a project that does
    // not exist.
    if (lanes.children.empty())
        return conversion;

    // Covers the stretch before the first tempo command: if that comes at beat 4, beats 0 to 4 run
    // at 100. It also makes sure that the map has a first entry to read below.
    if (beatTempos.empty() || beatTempos.begin()->first > 0.0)
        beatTempos[0.0] = defaultBpm;

    auto transport = xmlElement ("Transport");
    auto arrangement = xmlElement ("Arrangement");
    arrangement.children.push_back (std::move (lanes));
    // A tempo read from the other commands could be wrong, so no Tempo element is written and the
    // finding takes its place.
    if (tempoUndetermined)
        findings[tonvik::finding ("sidplayer_tempo_unbekannt")] = 1;
    else
    {
        transport.children.push_back (xmlElement ("Tempo", { { "unit", "bpm" }, { "value", numberText (beatTempos.begin()->second) } }));
        // Later tempo changes are not carried over as points: the empty curve says that the
        // tempo changes, the finding that those changes were left out.
        if (beatTempos.size() > 1)
        {
            arrangement.children.push_back (xmlElement ("TempoAutomation"));
            // The curve depends on the number of entries, the finding on the changes that
            // courseChanges counts among them.
            if (const auto changes = courseChanges (beatTempos, [] (const auto& entry) { return entry.second; }); changes > 0)
                findings[tonvik::finding ("tempowechsel_nicht_uebernommen")] = changes;
        }
    }
    if (! markers.empty())
    {
        auto list = xmlElement ("Markers");
        for (const auto& [beat, number] : markers)
            list.children.push_back (xmlElement ("Marker", { { "time", numberText (beat) }, { "name", "MS# " + std::to_string (number) } }));
        arrangement.children.push_back (std::move (list));
    }

    std::vector<XmlNode> parts;
    parts.push_back (std::move (transport));
    parts.push_back (xmlElement ("Structure", {}, std::move (tracks)));
    parts.push_back (std::move (arrangement));
    conversion.project = projectRoot ("Compute! Sidplayer", "", std::move (parts));
    conversion.findings = tallyFindings (findings);
    // Added after the tally because it needs a text of its own, such as "Voice 2 at jiffy 4800",
    // beside the number of voices.
    if (! early.empty())
    {
        std::string detail;
        for (const auto& text : early)
            detail += (detail.empty() ? "" : ", ") + text;
        conversion.findings.push_back ({ tonvik::finding ("sidplayer_voices_end_early"), detail, static_cast<std::int64_t> (early.size()) });
    }
    return conversion;
}
} // namespace tonvik
