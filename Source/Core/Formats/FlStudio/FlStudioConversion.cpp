#include "Core/Formats/FlStudio/FlStudioConversion.h"

#include "Core/Formats/FlStudio/FlCurves.h"
#include "Core/Formats/FlStudio/FlDevices.h"
#include "Core/Formats/FlStudio/FlFields.h"
#include "Core/Formats/FlStudio/FlGathering.h"
#include "Core/Formats/FlStudio/FlLimits.h"
#include "Core/Formats/FlStudio/FlMixer.h"
#include "Core/MidiValues.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>

namespace tonvik
{
namespace
{
using namespace flstudio;

/** What one pattern plays on one of its channels, built once however often it is placed. */
struct ChannelContent
{
    std::uint32_t channel = 0;

    /** "Notes" whose first attribute, the id, each use fills in. */
    XmlNode notes;
    std::vector<XmlNode> curves;
};

struct PatternContent
{
    std::vector<ChannelContent> channels;

    /** Notes and curve points that one placement copies. */
    std::int64_t copied = 0;
};

XmlNode element (std::string name, AttributeList attributes = {})
{
    return { std::move (name), std::move (attributes), {}, {} };
}

std::string trackId (std::int64_t channel)
{
    return "fl_track_" + std::to_string (channel);
}

/** The notes of each channel of a pattern with their curves; empty with `error` set when a
    note has a time that cannot be written. */
std::optional<PatternContent> contentOf (const FlGathered& gathered, const FlPattern& pattern, std::int32_t ppq, std::string& error)
{
    PatternContent content;
    const auto channels = noteChannels (pattern);
    for (const auto channel : channels)
        content.channels.push_back ({ channel, element ("Notes", { { "id", {} } }), {} });

    for (const auto& note : pattern.notes)
    {
        auto time = flTicksToBeats (note.position, ppq);
        auto duration = flTicksToBeats (note.length, ppq);
        if (! time || ! duration)
        {
            error = "Muster " + std::to_string (pattern.number) + ": Zeit oder Dauer nicht schreibbar";
            return std::nullopt;
        }
        auto node = element ("Note", { { "time", std::move (*time) }, { "duration", std::move (*duration) }, { "channel", "0" },
                                       { "key", std::to_string (note.key) } });
        if (auto velocity = flVelocityText (static_cast<int> (std::min<std::uint32_t> (note.velocity, 255))))
            node.attributes.emplace_back ("vel", std::move (*velocity));
        if (note.release)
            if (auto release = flVelocityText (static_cast<int> (std::min<std::uint32_t> (*note.release, 255))))
                node.attributes.emplace_back ("rel", std::move (*release));
        const auto at = std::lower_bound (channels.begin(), channels.end(), note.channel) - channels.begin();
        content.channels[static_cast<std::size_t> (at)].notes.children.push_back (std::move (node));
    }

    auto curves = patternCurves (gathered, pattern, channels, ppq);
    content.copied = static_cast<std::int64_t> (pattern.notes.size());
    for (std::size_t i = 0; i < channels.size(); ++i)
    {
        for (const auto& curve : curves.curves[i])
            content.copied += static_cast<std::int64_t> (curve.children.size()) - 1;
        content.channels[i].curves = std::move (curves.curves[i]);
    }
    return content;
}

/** Puts a channel's notes into a clip, inside "Lanes" beside its curves when it has any. */
void addContent (XmlNode& clip, const ChannelContent& content, std::string notesId)
{
    auto notes = content.notes;
    notes.attributes.front().second = std::move (notesId);
    if (content.curves.empty())
    {
        clip.children.push_back (std::move (notes));
        return;
    }
    auto lanes = element ("Lanes");
    lanes.children.push_back (std::move (notes));
    lanes.children.insert (lanes.children.end(), content.curves.begin(), content.curves.end());
    clip.children.push_back (std::move (lanes));
}

/** The patterns by number, and their content once asked for. */
class Patterns
{
public:
    Patterns (const FlGathered& gathered, std::int32_t ppq) : gathered (gathered), ppq (ppq)
    {
        for (std::size_t i = 0; i < gathered.patterns.size(); ++i)
            index.try_emplace (gathered.patterns[i].number, i);
        contents.resize (gathered.patterns.size());
    }

    const FlPattern* find (std::int32_t number) const
    {
        const auto found = index.find (number);
        return found == index.end() ? nullptr : &gathered.patterns[found->second];
    }

    const PatternContent* content (const FlPattern& pattern, std::string& error)
    {
        auto& cached = contents[static_cast<std::size_t> (&pattern - gathered.patterns.data())];
        if (! cached)
        {
            auto built = contentOf (gathered, pattern, ppq, error);
            if (! built)
                return nullptr;
            cached = std::make_unique<PatternContent> (std::move (*built));
        }
        return cached.get();
    }

private:
    const FlGathered& gathered;
    std::int32_t ppq;
    std::unordered_map<std::int32_t, std::size_t> index;
    std::vector<std::unique_ptr<PatternContent>> contents;
};

using Lanes = std::map<std::int32_t, std::vector<XmlNode>>;

/** The arrangement's lanes by channel: pattern clips in playlist order, then audio clips. */
std::optional<Lanes> arrangementLanes (const FlGathered& gathered, Patterns& patterns, std::int32_t ppq,
                                       std::vector<std::pair<std::int32_t, XmlNode>>& audio,
                                       std::vector<ImportFinding>& findings, std::string& error)
{
    Lanes lanes;
    Tally skipped;
    std::int64_t copied = 0;
    bool full = false;

    for (std::size_t entry = 0; entry < gathered.patternClips.size(); ++entry)
    {
        const auto& placement = gathered.patternClips[entry];
        const auto* pattern = patterns.find (placement.pattern);
        if (pattern == nullptr)
        {
            countUp (skipped, "kein solches Muster");
            continue;
        }
        if (pattern->notes.empty())
        {
            countUp (skipped, "Muster ohne Noten");
            continue;
        }
        auto time = flTicksToBeats (placement.position, ppq);
        auto duration = flTicksToBeats (placement.length, ppq);
        if (! time || ! duration)
        {
            error = "Playlist-Eintrag " + std::to_string (entry) + ": Zeit oder Dauer nicht schreibbar";
            return std::nullopt;
        }
        const auto* content = patterns.content (*pattern, error);
        if (content == nullptr)
            return std::nullopt;
        full = full || copied + content->copied > maxArrangementNotes;
        if (full)
        {
            countUp (skipped, "zu viele Noten");
            continue;
        }
        copied += content->copied;

        for (const auto& channel : content->channels)
        {
            auto clip = element ("Clip", { { "time", *time }, { "duration", *duration } });
            if (! pattern->name.empty())
                clip.attributes.emplace_back ("name", pattern->name);
            if (placement.muted)
                clip.attributes.emplace_back ("enable", "false");
            addContent (clip, channel, "fl_arr_notes_" + std::to_string (entry) + "_" + std::to_string (channel.channel));
            lanes[static_cast<std::int32_t> (channel.channel)].push_back (std::move (clip));
        }
    }

    for (auto& [channel, clip] : audio)
        lanes[channel].push_back (std::move (clip));

    for (const auto& [reason, count] : skipped.entries)
        findings.push_back ({ "playlist_zeigt_ins_leere", reason + ": " + std::to_string (count) + " Eintraege", count });
    return lanes;
}

FlConversion failed (std::string error)
{
    FlConversion result;
    result.error = std::move (error);
    return result;
}
} // namespace

std::optional<std::string> flVelocityText (int value)
{
    if (value < 0 || value > 128)
        return std::nullopt;
    return midi7ToNormalized (std::min (value, 127));
}

FlConversion convertFlStudio (const FlDocument& document, const std::uint8_t* bytes, std::size_t size,
                              const std::string& projectFolder, const SampleLookup& sampleLookup,
                              const PlaceholderRoots& placeholderRoots)
{
    FlConversion result;
    FlGathered gathered;
    if (auto error = gatherFlStudio (document, bytes, size, gathered, result.findings); ! error.empty())
        return failed (std::move (error));

    result.devices = readFlStudioDevices (document, bytes, size, nullptr);

    const auto ppq = static_cast<std::int32_t> (document.ppq);
    if (ppq < 1)
        return failed ("der Dateikopf nennt " + std::to_string (ppq) + " Ticks je Viertelnote; damit ist keine Zeit zu rechnen");

    XmlNode project = element ("Project", { { "version", "1.0" } });
    project.children.push_back (element ("Application", { { "name", "FL Studio" }, { "version", document.version.text } }));
    auto transport = element ("Transport");
    if (gathered.tempoText)
        transport.children.push_back (element ("Tempo", { { "unit", "bpm" }, { "value", *gathered.tempoText } }));
    if (gathered.numerator && gathered.denominator)
        transport.children.push_back (element ("TimeSignature", { { "numerator", std::to_string (*gathered.numerator) },
                                                                  { "denominator", std::to_string (*gathered.denominator) } }));
    if (! transport.children.empty())
        project.children.push_back (std::move (transport));

    auto audio = audioClips (gathered, ppq, projectFolder, placeholderRoots, sampleLookup, result.missing, result.findings);
    std::set<std::int32_t> audioChannels;
    for (const auto& [channel, clip] : audio)
        audioChannels.insert (channel);

    auto structure = element ("Structure");
    for (const auto& channel : gathered.channels)
    {
        auto track = element ("Track", { { "id", trackId (channel.number) } });
        if (! channel.name.empty())
            track.attributes.emplace_back ("name", channel.name);
        track.attributes.emplace_back ("contentType",
                                       audioChannels.contains (static_cast<std::int32_t> (channel.number)) ? "audio" : "notes");
        addFlTrackLevels (track, channel, gathered);
        structure.children.push_back (std::move (track));
    }
    for (auto& insert : flInsertNodes (gathered))
        structure.children.push_back (std::move (insert));
    project.children.push_back (std::move (structure));

    samplerSamples (gathered, projectFolder, placeholderRoots, sampleLookup, result.instrumentSamples, result.missing,
                    result.findings);

    Patterns patterns (gathered, ppq);
    std::string error;
    auto lanes = arrangementLanes (gathered, patterns, ppq, audio, result.findings, error);
    if (! lanes)
        return failed (std::move (error));

    auto markers = element ("Markers");
    for (const auto& marker : gathered.markers)
    {
        auto time = flTicksToBeats (marker.position, ppq);
        if (! time)
            return failed ("Marker: Zeit nicht schreibbar");
        auto node = element ("Marker", { { "time", std::move (*time) } });
        if (! marker.name.empty())
            node.attributes.emplace_back ("name", marker.name);
        markers.children.push_back (std::move (node));
    }

    if (! lanes->empty() || ! markers.children.empty())
    {
        auto arrangement = element ("Arrangement");
        if (! lanes->empty())
        {
            auto clipLanes = element ("Lanes");
            for (auto& [channel, clips] : *lanes)
            {
                auto lane = element ("Clips", { { "track", trackId (channel) } });
                lane.children = std::move (clips);
                clipLanes.children.push_back (std::move (lane));
            }
            arrangement.children.push_back (std::move (clipLanes));
        }
        if (! markers.children.empty())
            arrangement.children.push_back (std::move (markers));
        project.children.push_back (std::move (arrangement));
    }

    auto scenes = element ("Scenes");
    std::size_t withoutNotes = 0;
    for (const auto& pattern : gathered.patterns)
    {
        if (pattern.notes.empty())
        {
            ++withoutNotes;
            continue;
        }
        const auto* content = patterns.content (pattern, error);
        if (content == nullptr)
            return failed (std::move (error));
        const auto number = std::to_string (pattern.number);
        auto scene = element ("Scene", { { "id", "fl_scene_" + number } });
        if (! pattern.name.empty())
            scene.attributes.emplace_back ("name", pattern.name);
        auto slots = element ("Lanes");
        for (const auto& channel : content->channels)
        {
            const auto suffix = number + "_" + std::to_string (channel.channel);
            auto clip = element ("Clip", { { "time", "0" } });
            addContent (clip, channel, "fl_notes_" + suffix);
            auto slot = element ("ClipSlot", { { "id", "fl_scene_" + suffix }, { "track", trackId (channel.channel) } });
            slot.children.push_back (std::move (clip));
            slots.children.push_back (std::move (slot));
        }
        scene.children.push_back (std::move (slots));
        scenes.children.push_back (std::move (scene));
    }
    if (! scenes.children.empty())
        project.children.push_back (std::move (scenes));

    if (withoutNotes > 0)
        result.findings.push_back ({ "muster_ohne_noten",
                                     std::to_string (withoutNotes) + " von " + std::to_string (gathered.patterns.size())
                                         + " Mustern haben keine Note; sie werden keine Szene",
                                     static_cast<std::int64_t> (withoutNotes) });
    countCurveLosses (gathered, ppq, result.findings);

    result.project = std::move (project);
    return result;
}
} // namespace tonvik
