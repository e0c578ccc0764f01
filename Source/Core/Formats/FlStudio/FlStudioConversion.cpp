/*
 * Builds the project tree from a parsed document in one pass from top to bottom. The events are
 * first gathered into one shared structure, from which tracks, audio clips, pattern clips, markers
 * and scenes are then derived. Channel numbers tie the parts together: tracks, arrangement lanes
 * and clip slots refer to each other through the same id text. Losses that leave the rest usable
 * become findings, while an error from a step that cannot go on discards the whole result. The
 * project is set only at the very end.
 */
#include "Core/Formats/FlStudio/FlStudioConversion.h"

#include "Core/Findings/FindingCodes.h"
#include "Core/Formats/FlStudio/FlArrangement.h"
#include "Core/Formats/FlStudio/FlCurves.h"
#include "Core/Formats/FlStudio/FlDevices.h"
#include "Core/Formats/FlStudio/FlFields.h"
#include "Core/Formats/FlStudio/FlGathering.h"
#include "Core/Formats/FlStudio/FlMixer.h"
#include "Core/Formats/FlStudio/FlPatternContent.h"
#include "Core/Music/MidiValues.h"
#include "Core/Music/ProjectTree.h"

#include <algorithm>
#include <set>

namespace tonvik
{
namespace
{
using namespace flstudio;

XmlNode element (std::string name, AttributeList attributes = {})
{
    return { std::move (name), std::move (attributes), {}, {} };
}

// Tracks, arrangement lanes and clip slots all take their id from here; a differently built id
// would leave a lane or slot pointing at no track.
std::string trackId (std::int64_t channel)
{
    return "fl_track_" + std::to_string (channel);
}

// Starts from a fresh result, so findings, devices and samples collected before the failure are
// dropped.
FlConversion failed (std::string error)
{
    FlConversion result;
    result.error = std::move (error);
    return result;
}
} // namespace

// The range test comes before the cap, so 128 is written as 127 but 129 gives none instead of
// being capped as well.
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
    // Everything below except the devices and the document's own fields is derived from what this
    // call puts into gathered, so it has to come first.
    if (auto error = gatherFlStudio (document, bytes, size, gathered, result.findings); ! error.empty())
        return failed (std::move (error));

    // A data length that does not match the file is reported but does not stop the conversion. The
    // text carries the number of bytes and the count is 1.
    if (const auto n = document.streamLengthShortBy; n > 0)
        result.findings.push_back ({ tonvik::finding ("fl_datenlaenge_zu_kurz"), std::to_string (n), 1 });
    if (const auto n = document.bytesAfterStream; n > 0)
        result.findings.push_back ({ tonvik::finding ("fl_daten_nach_dem_ende"), std::to_string (n), 1 });

    // Devices are read from the document and raw bytes, independently of gathered. What could not
    // be used comes back in deviceLosses and is turned into findings here.
    FlDeviceLosses deviceLosses;
    result.devices = readFlStudioDevices (document, bytes, size, nullptr, &deviceLosses);
    if (const auto n = deviceLosses.unusableSlots; n > 0)
        result.findings.push_back ({ tonvik::finding ("fl_effektplatz_ungueltig"), std::to_string (n) + " Effekte", n });
    for (auto& damaged : deviceLosses.damagedPlugins)
        result.findings.push_back ({ tonvik::finding ("fl_plugin_daten_beschaedigt"), std::move (damaged), 1 });

    // All times below are computed from ppq, so a value below 1 has to end the conversion before
    // the first clip is built.
    const auto ppq = static_cast<std::int32_t> (document.ppq);
    if (ppq < 1)
        return failed ("der Dateikopf nennt " + std::to_string (ppq) + " Ticks je Viertelnote; damit ist keine Zeit zu rechnen");

    // Top-level children in output order: Transport, Structure, Arrangement, Scenes. Structure is
    // written in every successful conversion, the others only when they have something to hold.
    std::vector<XmlNode> parts;
    auto transport = element ("Transport");
    if (gathered.tempoText)
        transport.children.push_back (element ("Tempo", { { "unit", "bpm" }, { "value", *gathered.tempoText } }));
    // Half a time signature is left out: both numbers must have been found.
    if (gathered.numerator && gathered.denominator)
        transport.children.push_back (element ("TimeSignature", { { "numerator", std::to_string (*gathered.numerator) },
                                                                  { "denominator", std::to_string (*gathered.denominator) } }));
    if (! transport.children.empty())
        parts.push_back (std::move (transport));

    // The audio clips are needed before the tracks, because a track's content type depends on
    // whether its channel has a clip here. The same clips go into the arrangement lanes further
    // down.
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
        // Decided by placed clips, not by the kind of channel: one without an audio clip in the
        // arrangement is written as notes.
        track.attributes.emplace_back ("contentType",
                                       audioChannels.contains (static_cast<std::int32_t> (channel.number)) ? "audio" : "notes");
        addFlTrackLevels (track, channel, gathered);
        structure.children.push_back (std::move (track));
    }
    // The mixer inserts follow the channel tracks in the same Structure element.
    for (auto& insert : flInsertNodes (gathered))
        structure.children.push_back (std::move (insert));
    parts.push_back (std::move (structure));

    // This call and the next are given the same list of missing samples as the audio clips above,
    // so references not found in any of the three places end up together.
    samplerSamples (gathered, projectFolder, placeholderRoots, sampleLookup, result.instrumentSamples, result.missing,
                    result.findings);
    unplacedAudioSamples (gathered, projectFolder, placeholderRoots, sampleLookup, result.missing);

    // One object supplies the pattern contents to both the arrangement lanes and the scenes.
    PatternContents patterns (gathered, ppq);
    std::string error;
    // No value means failure, with the reason in error. An empty list is a valid result and just
    // means that no clip is placed.
    auto lanes = arrangementLanes (gathered, patterns, ppq, audio, result.findings, error);
    if (! lanes)
        return failed (std::move (error));

    auto markers = element ("Markers");
    for (const auto& marker : gathered.markers)
    {
        // A single marker time that cannot be written fails the whole conversion; the marker is
        // not skipped.
        auto time = flTicksToBeats (marker.position, ppq);
        if (! time)
            return failed ("Marker: Zeit nicht schreibbar");
        auto node = element ("Marker", { { "time", std::move (*time) } });
        if (! marker.name.empty())
            node.attributes.emplace_back ("name", marker.name);
        markers.children.push_back (std::move (node));
    }

    // Any one of the three is enough for an Arrangement element. A project with only a linked
    // tempo still gets one, holding just the TempoAutomation child.
    if (! lanes->empty() || ! markers.children.empty() || gathered.tempoLinks > 0)
    {
        auto arrangement = element ("Arrangement");
        if (! lanes->empty())
        {
            auto clipLanes = element ("Lanes");
            // The clips are moved out of the lanes, which are not read again after this loop.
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
        // Automation clips are not read; the empty element still says that the tempo changes.
        if (gathered.tempoLinks > 0)
        {
            arrangement.children.push_back (element ("TempoAutomation"));
            result.findings.push_back ({ tonvik::finding ("fl_tempoautomation_nicht_uebernommen"), std::to_string (gathered.tempoLinks) + " Automationsclips",
                                         gathered.tempoLinks });
        }
        parts.push_back (std::move (arrangement));
    }

    auto scenes = element ("Scenes");
    std::size_t withoutNotes = 0;
    for (const auto& pattern : gathered.patterns)
    {
        // Patterns without notes are skipped before their content is asked for and reported as one
        // finding after the loop.
        if (pattern.notes.empty())
        {
            ++withoutNotes;
            continue;
        }
        // A null content is an error rather than an empty pattern, as those were skipped above.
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
            // Pattern and channel number together keep the ids apart: pattern 3 with channel 7
            // gives the notes id fl_notes_3_7 and the slot id fl_scene_3_7, inside the scene
            // fl_scene_3.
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
        parts.push_back (std::move (scenes));

    // One finding covers all of them: with 2 empty patterns out of 5 the text begins "2 von 5" and
    // the count is 2.
    if (withoutNotes > 0)
        result.findings.push_back ({ tonvik::finding ("muster_ohne_noten"),
                                     std::to_string (withoutNotes) + " von " + std::to_string (gathered.patterns.size())
                                         + " Mustern haben keine Note; sie werden keine Szene",
                                     static_cast<std::int64_t> (withoutNotes) });
    countCurveLosses (gathered, ppq, result.findings);

    // Reached only when no step failed, so a result never has both a project and an error.
    result.project = projectRoot ("FL Studio", document.version.text, std::move (parts));
    return result;
}
} // namespace tonvik
