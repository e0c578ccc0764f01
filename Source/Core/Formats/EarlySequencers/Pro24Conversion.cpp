/*
 * Builds the project tree from a decoded Pro-24 song, turning ticks into quarter notes and
 * tallying whatever can't be carried over. Patterns with notes become clips, and a track enters
 * the tree only when it has at least one clip. Track elements and their lanes are collected side
 * by side and linked by id. Tempo and meter come last, because a song without notes returns early
 * with neither project nor findings.
 */
#include "Core/Formats/EarlySequencers/Pro24Conversion.h"

#include "Core/Findings/FindingCodes.h"
#include "Core/Formats/EarlySequencers/EarlyFindings.h"
#include "Core/Formats/EarlySequencers/EarlyTree.h"
#include "Core/Bytes/NumberText.h"
#include "Core/Music/ProjectTree.h"

namespace tonvik
{
namespace
{
using early::raise;

constexpr double ticksPerQuarter = 96.0;

// 144 ticks become 1.5 quarter notes.
std::string beats (std::uint32_t ticks)
{
    return numberAttributeText (ticks / ticksPerQuarter);
}
} // namespace

Pro24Conversion convertPro24 (const Pro24Document& document)
{
    FindingTally findings;
    std::vector<XmlNode> tracks, lanes;
    for (const auto& track : document.tracks)
    {
        std::vector<XmlNode> clips;
        bool foreignChannel = false;
        std::int64_t withoutLength = 0;
        for (const auto& pattern : track.patterns)
        {
            if (! pattern.eventsEnded)
            {
                // Skipped before the settings test, so an unreadable pattern raises this finding
                // alone.
                raise (findings, tonvik::finding ("pro24_muster_unlesbar"), 1);
                continue;
            }
            if (pattern.hasSettings)
                raise (findings, tonvik::finding ("pro24_einstellungen_nicht_angewendet"), 1);
            if (pattern.notes.empty())
                continue;

            auto notes = std::make_shared<NoteRecords>();
            notes->notes.reserve (pattern.notes.size());
            for (const auto& note : pattern.notes)
            {
                auto& record = notes->notes.emplace_back();
                record.setNumber (NoteField::time, note.time / ticksPerQuarter);
                record.setNumber (NoteField::duration, note.length / ticksPerQuarter);
                record.setWhole (NoteField::key, note.key);
                record.setNumber (NoteField::vel, note.velocity / 127.0);
                // A note on another channel than its track's is kept without a channel; the track
                // then raises one finding, however many such notes it has.
                if (note.channel == track.channel)
                    record.setWhole (NoteField::channel, track.channel);
                else
                    foreignChannel = true;
            }
            XmlNode clip = xmlElement ("Clip", { { "time", beats (pattern.start) } }, early::nodes (early::notesElement (std::move (notes))));
            // A length of 0 counts as unknown: the clip gets no duration attribute rather than an
            // empty span.
            if (pattern.length != 0)
                clip.attributes.emplace_back ("duration", beats (pattern.length));
            else
                ++withoutLength;
            clips.push_back (std::move (clip));
        }
        raise (findings, tonvik::finding ("pro24_kanal_unbekannt"), foreignChannel ? 1 : 0);
        raise (findings, tonvik::finding ("pro24_musterlaenge_unbekannt"), withoutLength);
        if (clips.empty())
            continue;

        // Numbered by the tracks kept so far: when only the first and third track have clips,
        // their ids end in 0 and 1. The id must be taken before the element is pushed.
        const auto id = "pro24_track_" + std::to_string (tracks.size());
        XmlNode element = xmlElement ("Track", { { "id", id }, { "contentType", "notes" } });
        if (! track.name.empty())
            element.attributes.emplace_back ("name", track.name);
        tracks.push_back (std::move (element));
        lanes.push_back (xmlElement ("Clips", { { "track", id } }, std::move (clips)));
    }

    Pro24Conversion conversion;
    if (tracks.empty())
        return conversion;

    std::vector<XmlNode> transport;
    // The value comes from the head's tempo, not from the tempo event. The event only shows that
    // nothing changes later: there must be exactly one, at time 0.
    if (document.tempos.size() == 1 && document.tempos.front().time == 0 && document.tempoBpm != 0)
        transport.push_back (xmlElement ("Tempo", { { "unit", "bpm" }, { "value", std::to_string (document.tempoBpm) } }));
    else
        raise (findings, tonvik::finding ("pro24_tempo_unbekannt"), 1);
    raise (findings, tonvik::finding ("pro24_taktart_unbekannt"), 1);

    conversion.findings = tallyFindings (findings);
    conversion.project = projectTree ("Steinberg Pro-24", document.headSize == 2946 ? "III" : "", std::move (transport), std::move (tracks),
                                      early::nodes (xmlElement ("Lanes", {}, std::move (lanes))), {});
    return conversion;
}
} // namespace tonvik
