#include "Core/Formats/ProTools/ProToolsConversion.h"

#include "Core/Findings/FindingCodes.h"
#include "Core/Findings/FindingTally.h"
#include "Core/Formats/ProTools/ProToolsTime.h"
#include "Core/Music/MidiValues.h"
#include "Core/Bytes/NumberText.h"
#include "Core/Music/ProjectTree.h"

namespace tonvik
{
namespace
{
std::string beatsText (double ticks)
{
    return numberAttributeText (ticks / proToolsTicksPerBeat);
}

class Converter
{
public:
    explicit Converter (const ProToolsDocument& d) : document (d), time (d.tempo) {}

    ProToolsConversion run()
    {
        ProToolsConversion conversion;
        std::vector<XmlNode> structure, lanes;
        for (std::size_t t = 0; t < document.tracks.size(); ++t)
        {
            const auto& track = document.tracks[t];
            const auto id = "protools_track_" + std::to_string (t);
            structure.push_back (xmlElement ("Track", { { "id", id }, { "name", track.name }, { "contentType", track.midi ? "notes" : "audio" } }));

            auto clips = xmlElement ("Clips", { { "track", id }, { "timeUnit", track.midi ? "beats" : "seconds" } });
            std::vector<ProToolsAudioReference> references;
            for (const auto& placement : track.placements)
            {
                if (placement.region >= (track.midi ? document.midiRegions.size() : document.regions.size()))
                {
                    ++tally[tonvik::finding ("protools_rel_ungueltig")];
                    continue;
                }
                auto clip = track.midi ? midiClip (placement) : audioClip (placement);
                if (! clip)
                {
                    ++tally[tonvik::finding ("protools_lage_unklar")];
                    continue;
                }
                if (! track.midi)
                    references.push_back ({ lanes.size(), clips.children.size(), document.regions[placement.region].audioFile });
                clips.children.push_back (std::move (*clip));
            }
            if (clips.children.empty())
                continue;
            conversion.audio.insert (conversion.audio.end(), references.begin(), references.end());
            lanes.push_back (std::move (clips));
        }

        std::vector<XmlNode> arrangement;
        if (! lanes.empty())
            arrangement.push_back (xmlElement ("Lanes", {}, std::move (lanes)));
        auto transport = conductor (arrangement);
        countLeftOut();
        conversion.findings = tallyFindings (tally);
        conversion.project = projectTree ("Pro Tools", document.version > 0 ? std::to_string (document.version) : "", std::move (transport),
                                          std::move (structure), std::move (arrangement), {});
        return conversion;
    }

private:
    const ProToolsDocument& document;
    const protools::TempoTime time;
    FindingTally tally;

    std::optional<XmlNode> audioClip (const ProToolsPlacement& placement) const
    {
        if (! document.sampleRate)
            return std::nullopt;
        const auto rate = *document.sampleRate;
        const auto start = placement.inTicks ? time.secondsAt (static_cast<double> (placement.position))
                                             : std::optional (static_cast<double> (placement.position) / rate);
        if (! start)
            return std::nullopt;
        const auto& region = document.regions[placement.region];
        if (region.length == 0)
            return std::nullopt;
        AttributeList attributes { { "time", numberAttributeText (*start) },
                                   { "duration", numberAttributeText (static_cast<double> (region.length) / rate) },
                                   { "contentTimeUnit", "seconds" },
                                   { "playStart", numberAttributeText (static_cast<double> (region.offset) / rate) } };
        if (! region.name.empty())
            attributes.emplace_back ("name", region.name);
        return xmlElement ("Clip", std::move (attributes));
    }

    std::optional<XmlNode> midiClip (const ProToolsPlacement& placement)
    {
        std::optional<double> start;
        if (placement.inTicks)
            start = static_cast<double> (placement.position);
        else if (document.sampleRate)
            start = time.ticksAt (static_cast<double> (placement.position) / *document.sampleRate);
        if (! start)
            return std::nullopt;
        const auto& region = document.midiRegions[placement.region];
        AttributeList attributes { { "time", beatsText (*start) } };
        if (region.length > 0)
            attributes.emplace_back ("duration", beatsText (static_cast<double> (region.length)));
        if (! region.name.empty())
            attributes.emplace_back ("name", region.name);
        auto notes = xmlElement ("Notes");
        for (const auto& note : region.notes)
            notes.children.push_back (xmlElement ("Note", { { "time", beatsText (static_cast<double> (note.start)) },
                                                            { "duration", beatsText (static_cast<double> (note.length)) },
                                                            { "key", std::to_string (note.key) },
                                                            { "vel", midi7ToNormalized (note.velocity).value_or ("") } }));
        if (region.notes.empty())
            ++tally[tonvik::finding ("protools_regionen_ohne_noten")];
        return xmlElement ("Clip", std::move (attributes), { std::move (notes) });
    }

    /** The transport's tempo and time signature, and their changes into the arrangement. */
    std::vector<XmlNode> conductor (std::vector<XmlNode>& arrangement)
    {
        std::vector<XmlNode> transport;
        const auto& tempo = document.tempo;
        if (! tempo.empty())
        {
            transport.push_back (xmlElement ("Tempo", { { "unit", "bpm" }, { "value", numberAttributeText (tempo.front().bpm) } }));
            if (tempo.size() > 1)
            {
                std::vector<XmlNode> points;
                for (const auto& change : tempo)
                    points.push_back (xmlElement ("RealPoint", { { "time", beatsText (static_cast<double> (change.tick)) },
                                                                 { "value", numberAttributeText (change.bpm) },
                                                                 { "interpolation", "hold" } }));
                arrangement.push_back (xmlElement ("TempoAutomation", { { "timeUnit", "beats" } }, std::move (points)));
            }
        }
        else if (document.leftOut.tempoUnreadable)
            ++tally[tonvik::finding ("protools_tempo_unklar")];

        const auto& meter = document.meter;
        if (document.leftOut.meterUnreadable)
        {
            ++tally[tonvik::finding ("protools_taktart_unklar")];
            return transport;
        }
        const auto signature = [] (const ProToolsMeter& m) {
            return AttributeList { { "numerator", std::to_string (m.numerator) }, { "denominator", std::to_string (m.denominator) } };
        };
        if (meter.empty())
        {
            ++tally[tonvik::finding ("protools_taktart_vorgabe")];
            transport.push_back (xmlElement ("TimeSignature", signature ({ 0, 4, 4 })));
            return transport;
        }
        transport.push_back (xmlElement ("TimeSignature", signature (meter.front())));
        if (meter.size() > 1)
        {
            std::vector<XmlNode> points;
            for (const auto& change : meter)
            {
                auto attributes = signature (change);
                attributes.insert (attributes.begin(), { "time", beatsText (static_cast<double> (change.tick)) });
                points.push_back (xmlElement ("TimeSignaturePoint", std::move (attributes)));
            }
            arrangement.push_back (xmlElement ("TimeSignatureAutomation", { { "timeUnit", "beats" } }, std::move (points)));
        }
        return transport;
    }

    void countLeftOut()
    {
        const auto& leftOut = document.leftOut;
        const std::pair<const char*, std::int64_t> counts[] {
            { tonvik::finding ("protools_audio_blenden"), leftOut.fades },
            { tonvik::finding ("protools_rel_ungueltig"), leftOut.invalidReferences },
            { tonvik::finding ("protools_lage_unklar"), leftOut.unclearPositions },
            { tonvik::finding ("protools_clipgruppen_weggelassen"), leftOut.clipGroups },
            { tonvik::finding ("protools_noten_ungueltig"), leftOut.invalidNotes },
            { tonvik::finding ("protools_plugins_ausgelassen"), leftOut.plugins },
            { tonvik::finding ("protools_marker_nicht_uebernommen"), leftOut.markers },
        };
        for (const auto& [code, count] : counts)
            if (count > 0)
                tally[code] += count;
    }
};
} // namespace

ProToolsConversion convertProTools (const ProToolsDocument& document)
{
    return Converter (document).run();
}
} // namespace tonvik
