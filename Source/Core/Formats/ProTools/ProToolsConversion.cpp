#include "Core/Formats/ProTools/ProToolsConversion.h"

#include "Core/Analysis/Notes/KeyNames.h"
#include "Core/Bytes/FourCharacters.h"
#include "Core/Findings/FindingCodes.h"
#include "Core/Findings/FindingTally.h"
#include "Core/Formats/ProTools/ProToolsTime.h"
#include "Core/Music/MidiValues.h"
#include "Core/Bytes/NumberText.h"
#include "Core/Music/ProjectTree.h"

#include <map>
#include <set>
#include <tuple>

namespace tonvik
{
namespace
{
constexpr const char* trackPrefix = "protools_track_";
// A session always has a tempo; one that states none is read at the program's default.
constexpr double assumedBpm = 120.0;

std::string beatsText (double ticks)
{
    return numberAttributeText (ticks / proToolsTicksPerBeat);
}

std::vector<ProToolsTempo> tempoOf (const ProToolsDocument& document)
{
    if (document.tempo.empty())
        return { { 0, assumedBpm } };
    return document.tempo;
}

double songStartSeconds (const ProToolsDocument& document)
{
    return document.sampleRate ? static_cast<double> (document.songStartFrame) / *document.sampleRate : 0.0;
}

/** The key of `signs` sharps or flats: each sharp a fifth up from C, each flat a fifth down; the
    minor key a minor third below its major. */
std::string keyText (const ProToolsKey& key)
{
    const auto fifths = static_cast<std::int32_t> (key.signs) * (key.sharps ? 7 : 5);
    const auto major = fifths % 12;
    return keyNameText ({ key.major ? major : (major + 9) % 12, ! key.major });
}

/** The placements of one clip: indexes into its track's placements, the first channel's
    first. */
struct ClipPlacements
{
    std::vector<std::size_t> placements;
    std::set<std::uint32_t> channels;
    /** A stereo clip whose channels lie in two mono files. */
    bool twoFiles = false;
};

/** Pro Tools keeps a clip of a track of several channels as one region per channel, each on
    its channel's playlist: the regions of the other channels that lie where a first channel's
    region lies, with its offset and length, are that clip's. They name the interleaved file
    they share, or, on a stereo track, the right channel's own mono file (Pro Tools' "name.L"
    and "name.R"). A channel region edited apart from its partner is a clip of its own, as
    Pro Tools shows it. */
std::vector<ClipPlacements> audioClipPlacements (const ProToolsTrack& track, const std::vector<ProToolsRegion>& regions)
{
    using Place = std::tuple<std::int64_t, bool, std::uint64_t, std::uint64_t>;
    const auto placeOf = [&] (const ProToolsPlacement& p)
    { return Place { p.position, p.inTicks, regions[p.region].offset, regions[p.region].length }; };

    std::vector<ClipPlacements> groups;
    // A playlist holds one region at a place, so each place leads one group at most.
    std::map<Place, std::size_t> leads;
    for (std::size_t i = 0; i < track.placements.size(); ++i)
    {
        const auto& placement = track.placements[i];
        if (placement.region < regions.size())
        {
            const auto place = placeOf (placement);
            if (placement.channel == 0)
                leads.emplace (place, groups.size());
            else if (const auto lead = leads.find (place); lead != leads.end())
            {
                auto& group = groups[lead->second];
                const auto leadFile = regions[track.placements[group.placements.front()].region].audioFile;
                const bool sameFile = leadFile == regions[placement.region].audioFile;
                const bool twoFiles = ! sameFile && track.channels == 2;
                if (! group.channels.contains (placement.channel) && (sameFile || twoFiles))
                {
                    group.placements.push_back (i);
                    group.channels.insert (placement.channel);
                    group.twoFiles = twoFiles;
                    continue;
                }
            }
        }
        groups.push_back ({ { i }, { placement.channel }, false });
    }
    return groups;
}

/** Pro Tools names the region of each channel after the clip with the channel's suffix
    ("Take.L", "Take.R"): the clip of all of them is named without it. Regions named otherwise
    leave the clip the first channel's name. */
std::string clipNameOf (const std::vector<const std::string*>& names)
{
    const auto& first = *names.front();
    const auto dot = first.rfind ('.');
    if (names.size() < 2 || dot == std::string::npos || dot == 0)
        return first;
    const std::string_view stem (first.data(), dot + 1);
    for (const auto* name : names)
        if (! name->starts_with (stem) || name->size() == stem.size() || name->find ('.', stem.size()) != std::string::npos)
            return first;
    return first.substr (0, dot);
}

class Converter
{
public:
    explicit Converter (const ProToolsDocument& d) : document (d), time (tempoOf (d), songStartSeconds (d)), lead (-*time.ticksAt (0)) {}

    ProToolsConversion run()
    {
        ProToolsConversion conversion;
        std::vector<XmlNode> structure, lanes;
        for (std::size_t t = 0; t < document.tracks.size(); ++t)
        {
            const auto& track = document.tracks[t];
            const auto id = trackPrefix + std::to_string (t);
            structure.push_back (xmlElement ("Track", { { "id", id }, { "name", track.name }, { "contentType", track.midi ? "notes" : "audio" } }));

            auto clips = xmlElement ("Clips", { { "track", id }, { "timeUnit", "beats" } });
            std::vector<ProToolsAudioReference> references;
            for (const auto& group : track.midi ? midiClipPlacements (track) : audioClipPlacements (track, document.regions))
            {
                const auto& placement = track.placements[group.placements.front()];
                if (placement.region >= (track.midi ? document.midiRegions.size() : document.regions.size()))
                {
                    ++tally[tonvik::finding ("protools_rel_ungueltig")];
                    continue;
                }
                auto clip = track.midi ? midiClip (placement) : audioClip (placement, clipName (track, group));
                if (! clip)
                {
                    ++tally[tonvik::finding ("protools_lage_unklar")];
                    continue;
                }
                if (group.twoFiles)
                    ++tally[tonvik::finding ("protools_stereo_zwei_dateien")];
                if (! track.midi)
                    references.push_back ({ lanes.size(), clips.children.size(), document.regions[placement.region].audioFile });
                if (group.twoFiles)
                {
                    const auto& right = track.placements[group.placements.back()];
                    references.push_back ({ lanes.size(), clips.children.size(), document.regions[right.region].audioFile, true });
                }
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
        conversion.declaredKey = declaredKey();
        conversion.devices = devices();
        countLeftOut();
        conversion.findings = tallyFindings (tally);
        if (! document.damage.empty())
            conversion.findings.insert (conversion.findings.begin(), { tonvik::finding ("protools_datei_beschaedigt"), document.damage, 1 });
        conversion.project = projectTree ("Pro Tools", document.version > 0 ? std::to_string (document.version) : "", std::move (transport),
                                          std::move (structure), std::move (arrangement), {});
        return conversion;
    }

private:
    const ProToolsDocument& document;
    const protools::TempoTime time;
    /** Ticks from the session's first frame to tick 0: the converted project begins at that
        frame, as the session does, so its beats count from there. */
    const double lead;
    FindingTally tally;

    /** The beats text of a tick of the session. */
    std::string timelineText (double ticks) const { return beatsText (ticks + lead); }

    /** Ticks of the timeline at a position of a placement. */
    std::optional<double> startOf (const ProToolsPlacement& placement) const
    {
        if (placement.inTicks)
            return static_cast<double> (placement.position);
        if (! document.sampleRate)
            return std::nullopt;
        return time.ticksAt (static_cast<double> (placement.position) / *document.sampleRate);
    }

    /** Each MIDI placement is a clip of its own. */
    static std::vector<ClipPlacements> midiClipPlacements (const ProToolsTrack& track)
    {
        std::vector<ClipPlacements> groups (track.placements.size());
        for (std::size_t i = 0; i < groups.size(); ++i)
            groups[i].placements = { i };
        return groups;
    }

    std::string clipName (const ProToolsTrack& track, const ClipPlacements& group) const
    {
        std::vector<const std::string*> names;
        for (const auto i : group.placements)
            names.push_back (&document.regions[track.placements[i].region].name);
        return clipNameOf (names);
    }

    std::optional<XmlNode> audioClip (const ProToolsPlacement& placement, const std::string& name) const
    {
        const auto& region = document.regions[placement.region];
        const auto start = startOf (placement);
        if (! start || ! document.sampleRate || region.length == 0)
            return std::nullopt;
        const auto rate = *document.sampleRate;
        auto from = *time.secondsAt (*start);
        auto playStart = static_cast<double> (region.offset) / rate;
        const auto playStop = playStart + static_cast<double> (region.length) / rate;
        if (from < 0)
        {
            playStart -= from;
            from = 0;
        }
        if (playStart >= playStop)
            return std::nullopt;
        const auto begin = *time.ticksAt (from), end = *time.ticksAt (from + playStop - playStart);
        AttributeList attributes { { "time", timelineText (begin) },
                                   { "duration", beatsText (end - begin) },
                                   { "contentTimeUnit", "seconds" },
                                   { "playStart", numberAttributeText (playStart) },
                                   { "playStop", numberAttributeText (playStop) } };
        if (! name.empty())
            attributes.emplace_back ("name", name);
        return xmlElement ("Clip", std::move (attributes));
    }

    std::optional<XmlNode> midiClip (const ProToolsPlacement& placement)
    {
        const auto& region = document.midiRegions[placement.region];
        auto start = startOf (placement);
        if (! start || (region.inSamples && ! document.sampleRate))
            return std::nullopt;
        // Ticks from the clip's start of a time of the region's source, counted from the region's
        // start; a source in samples meets the tempo map where it lies on the timeline.
        const auto startSeconds = *time.secondsAt (*start);
        const auto ticksFromStart = [&] (double sourceTime)
        {
            if (! region.inSamples)
                return sourceTime;
            return *time.ticksAt (startSeconds + sourceTime / *document.sampleRate) - *start;
        };
        const auto regionStart = static_cast<double> (region.start);
        // The content begins where the source or the region does, whichever is earlier.
        const auto contentZero = ticksFromStart (std::min (0.0, regionStart) - regionStart);
        auto playStart = -contentZero;
        auto duration = ticksFromStart (static_cast<double> (region.length));
        if (const auto sessionStart = -lead; *start < sessionStart)
        {
            playStart += sessionStart - *start;
            duration -= sessionStart - *start;
            start = sessionStart;
            if (duration <= 0)
                return std::nullopt;
        }

        AttributeList attributes { { "time", timelineText (*start) } };
        if (duration > 0)
            attributes.emplace_back ("duration", beatsText (duration));
        if (playStart > 0)
            attributes.emplace_back ("playStart", beatsText (playStart));
        if (! region.name.empty())
            attributes.emplace_back ("name", region.name);
        auto notes = xmlElement ("Notes");
        notes.children.reserve (region.notes.size());
        for (const auto& note : region.notes)
        {
            const auto from = static_cast<double> (note.start) - regionStart;
            const auto noteStart = ticksFromStart (from);
            notes.children.push_back (xmlElement ("Note", { { "time", beatsText (noteStart - contentZero) },
                                                            { "duration", beatsText (ticksFromStart (from + static_cast<double> (note.length)) - noteStart) },
                                                            { "key", std::to_string (note.key) },
                                                            { "vel", midi7NormalizedText (note.velocity) } }));
        }
        if (region.notes.empty())
            ++tally[tonvik::finding ("protools_regionen_ohne_noten")];
        // Moved in: a braced list would copy every note.
        std::vector<XmlNode> children;
        children.push_back (std::move (notes));
        return xmlElement ("Clip", std::move (attributes), std::move (children));
    }

    Value<std::string> declaredKey()
    {
        if (document.keys.empty())
            return Value<std::string>::none (document.leftOut.keysUnreadable ? "Tonartliste nicht lesbar" : "keine Tonart in der Sitzung");
        if (document.keys.size() > 1)
            tally[tonvik::finding ("protools_tonartwechsel")] += static_cast<std::int64_t> (document.keys.size() - 1);
        return Value<std::string>::of (keyText (document.keys.front()), Origin::file);
    }

    /** Each filled insert slot, on the first track not yet taken that has its channel's name. */
    std::vector<ProjectDevice> devices() const
    {
        std::vector<ProjectDevice> found;
        std::vector<bool> taken (document.tracks.size());
        for (const auto& channel : document.channels)
        {
            std::optional<std::string> trackId;
            for (std::size_t t = 0; t < document.tracks.size() && ! channel.inserts.empty(); ++t)
                if (! taken[t] && document.tracks[t].name == channel.name)
                {
                    taken[t] = true;
                    trackId = trackPrefix + std::to_string (t);
                    break;
                }
            for (const auto& insert : channel.inserts)
            {
                const auto& plugin = document.plugins[insert.plugin];
                ProjectDevice device;
                device.trackDawId = trackId;
                // A device names its channel only when it lies on no track.
                if (! trackId)
                    device.channel = channel.name;
                device.slot = static_cast<std::int32_t> (insert.slot);
                // The library knows no AAX format; the id says what the plug-in is.
                device.format = "unknown";
                device.name = plugin.name;
                device.pluginId = "aax:" + fourCharacters (plugin.manufacturer) + ":" + fourCharacters (plugin.product) + ":"
                                + fourCharacters (plugin.type);
                found.push_back (std::move (device));
            }
        }
        return found;
    }

    /** Where a tempo or meter change lies; the first one holds from the session's start. */
    std::string changeTime (std::uint64_t tick) const
    {
        return tick == 0 ? beatsText (0) : timelineText (static_cast<double> (tick));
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
                    points.push_back (xmlElement ("RealPoint", { { "time", changeTime (change.tick) },
                                                                 { "value", numberAttributeText (change.bpm) },
                                                                 { "interpolation", "hold" } }));
                arrangement.push_back (xmlElement ("TempoAutomation", { { "timeUnit", "beats" } }, std::move (points)));
            }
        }
        else
        {
            transport.push_back (xmlElement ("Tempo", { { "unit", "bpm" }, { "value", numberAttributeText (assumedBpm) } }));
            ++tally[document.leftOut.tempoUnreadable ? tonvik::finding ("protools_tempo_unklar") : tonvik::finding ("protools_tempo_vorgabe")];
        }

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
                attributes.insert (attributes.begin(), { "time", changeTime (change.tick) });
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
