/*
 * Turns a LUNA session into a project tree, together with the audio references, instrument
 * samples, devices and findings that belong to it. Trouble met on the way is mostly counted by
 * code in one tally that the helpers share, and becomes findings at the end. Audio clips leave
 * here without their files: the references record where each clip sits, and applyLunaAudio uses
 * them to add the files later.
 */
#include "Core/Formats/Luna/LunaConversion.h"

#include "Core/Findings/FindingCodes.h"
#include "Core/Formats/Luna/LunaDevices.h"
#include "Core/Formats/Luna/LunaMidiNotes.h"
#include "Core/Formats/Luna/LunaTempo.h"
#include "Core/Bytes/NumberText.h"
#include "Core/Music/ProjectTree.h"

#include <algorithm>
#include <cmath>

namespace tonvik::luna
{
// A count of zero or less leaves the tally untouched.
void add (FindingTally& tally, const std::string& code, std::int64_t count)
{
    if (count > 0)
        tally[code] += count;
}

// Volume and pan are judged separately, so the result may hold both, one or neither. A track
// without an output entry is counted once, as an unknown pan.
std::vector<XmlNode> trackLevels (const LunaSession& session, const LunaTrack& track, FindingTally& tally)
{
    std::vector<XmlNode> levels;
    const auto output = std::find_if (session.outputs.begin(), session.outputs.end(), [&] (const auto& o) { return o.track == track.uid; });
    if (output == session.outputs.end())
    {
        add (tally, tonvik::finding ("luna_pan_unknown"), 1);
        return levels;
    }
    if (output->volumeDb)
    {
        const auto decibels = readFiniteDouble (*output->volumeDb);
        // 0 dB gives a gain of 1 and -20 dB gives 0.1. Unreadable text becomes 0, so it ends in
        // the same finding as a value whose gain overflows or vanishes.
        const auto gain = decibels ? std::pow (10.0, *decibels / 20.0) : 0.0;
        if (std::isfinite (gain) && gain > 0)
            levels.push_back (xmlElement ("Volume", { { "unit", "linear" }, { "value", numberAttributeText (gain) } }));
        else
            add (tally, tonvik::finding ("luna_volume_invalid"), 1);
    }
    // Edges of -1 and 1 write a pan of 0.5, and -1 twice writes 0. Any other pair, such as 0 and
    // 1, or a missing edge writes no pan and is counted.
    const auto left = output->panLeft ? readFiniteDouble (*output->panLeft) : std::nullopt;
    const auto right = output->panRight ? readFiniteDouble (*output->panRight) : std::nullopt;
    // LUNA pans a stereo track by its two edges; only the centre and hard left map to one pan.
    if (! left || ! right || *left != -1.0 || (*right != -1.0 && *right != 1.0))
        add (tally, tonvik::finding ("luna_pan_unknown"), 1);
    else
        levels.push_back (xmlElement ("Pan", { { "unit", "normalized" }, { "value", *right == -1.0 ? "0" : "0.5" } }));
    return levels;
}
} // namespace tonvik::luna

namespace tonvik
{
namespace
{
void addMidiClips (const LunaSession& session, const LunaTrack& track, XmlNode& clips, FindingTally& tally)
{
    // An empty playlist would otherwise match the clips that name none.
    if (track.playlist.empty())
        return;
    for (const auto& clip : session.clips)
    {
        if (clip.playlist != track.playlist || clip.clipType != 1)
            continue;
        if (clip.start < 0)
        {
            luna::add (tally, tonvik::finding ("luna_clip_invalid_length"), 1);
            continue;
        }
        // A clip that does not stop after its start keeps its place but gets no duration and an
        // empty "Notes". audioClips drops such a clip instead.
        const bool hasLength = clip.stop > clip.start;
        auto element = xmlElement ("Clip", { { "time", luna::beatsText (clip.start) } });
        if (hasLength)
            element.attributes.emplace_back ("duration", luna::beatsText (clip.stop - clip.start));
        else
            luna::add (tally, tonvik::finding ("luna_clip_invalid_length"), 1);
        if (! clip.name.empty())
            element.attributes.emplace_back ("name", clip.name);
        if (clip.mute != 0)
            element.attributes.emplace_back ("enable", "false");
        element.children.push_back (hasLength ? luna::midiNotes (session, clip, tally) : xmlElement ("Notes"));
        clips.children.push_back (std::move (element));
    }
}
} // namespace

LunaConversion convertLuna (const LunaSession& session)
{
    LunaConversion conversion;
    conversion.name = session.name;
    conversion.packageName = session.packageName;
    FindingTally tally;
    std::vector<XmlNode> transport;
    std::vector<XmlNode> arrangement;
    // Runs before the tracks because audioClips needs the answer. Lanes and markers are appended
    // after whatever it puts into the arrangement.
    const bool tempoUsable = luna::transportNodes (session, tally, transport, arrangement);

    std::vector<const LunaTrack*> tracks;
    // The cast turns a negative type into a huge number, so one comparison lets through just 0
    // (audio) and 1 (notes).
    for (const auto& track : session.tracks)
        if (static_cast<std::uint64_t> (track.trackType) <= 1)
            tracks.push_back (&track);
    // Tracks with equal order keep the sequence they have in the session. Only pointers are
    // sorted, and the session itself stays unchanged.
    std::stable_sort (tracks.begin(), tracks.end(), [] (const LunaTrack* a, const LunaTrack* b) { return a->order < b->order; });

    // Has to precede the track loop: audioClips looks its files up in this list and would
    // otherwise add them itself with rate 0. Files that no clip plays are listed too, with no
    // locations.
    for (const auto& descriptor : session.audioDescriptors)
    {
        if (! isLunaSourceUid (descriptor.uid))
        {
            luna::add (tally, tonvik::finding ("luna_source_uid_invalid"), 1);
            continue;
        }
        conversion.audioReferences.push_back ({ descriptor.uid, "audio/" + descriptor.uid + ".wav", descriptor.uid + ".wav",
                                                descriptor.sampleRate, {} });
    }

    std::vector<XmlNode> structure;
    std::vector<XmlNode> lanes;
    for (const auto* track : tracks)
    {
        // The same text must stand in the track's "id", in the "track" of its "Clips" and in the
        // clip locations, since applyLunaAudio finds the container by it.
        const auto id = "luna_track_" + track->uid;
        const bool midi = track->trackType == 1;
        auto element = xmlElement ("Track", { { "id", id }, { "name", track->name }, { "contentType", midi ? "notes" : "audio" } });
        if (auto levels = luna::trackLevels (session, *track, tally); ! levels.empty())
            element.children.push_back (xmlElement ("Channel", {}, std::move (levels)));
        structure.push_back (std::move (element));

        auto clips = xmlElement ("Clips", { { "track", id } });
        if (midi)
            addMidiClips (session, *track, clips, tally);
        else
            luna::audioClips (session, *track, id, tempoUsable, clips, conversion.audioReferences, tally);
        // Leaving out an empty container loses no location, because audioClips records one only
        // together with a clip.
        if (! clips.children.empty())
            lanes.push_back (std::move (clips));
    }
    if (! lanes.empty())
        arrangement.push_back (xmlElement ("Lanes", {}, std::move (lanes)));

    std::vector<XmlNode> markers;
    for (const auto& marker : session.markers)
    {
        if (marker.location < 0)
        {
            luna::add (tally, tonvik::finding ("luna_marker_invalid"), 1);
            continue;
        }
        markers.push_back (xmlElement ("Marker", { { "time", luna::beatsText (marker.location) }, { "name", marker.name } }));
    }
    if (! markers.empty())
        arrangement.push_back (xmlElement ("Markers", {}, std::move (markers)));

    conversion.project = projectTree ("LUNA", session.version, std::move (transport), std::move (structure), std::move (arrangement), {});
    conversion.devices = luna::devices (session);

    std::int64_t unplaced = 0;
    for (const auto& effect : session.effects)
    {
        const auto device = luna::deviceFor (session, effect);
        // The samples carry the id of a track, so an instrument whose device sits on none is not
        // searched.
        if (effect.type == luna::instrumentEffectType && device && device->trackDawId)
        {
            auto samples = luna::auSamplerFiles (effect, *device->trackDawId);
            conversion.instrumentSamples.insert (conversion.instrumentSamples.end(), samples.begin(), samples.end());
        }
        // Counts named plugins that have neither a track nor a device, apart from the console
        // plugin. An effect that names a track is not counted here, even if no device was found
        // for it.
        if (! effect.pluginName.empty() && effect.track.empty() && effect.pluginId != luna::consolePluginId && ! device)
            ++unplaced;
    }
    // This finding brings its own text and bypasses the tally, so it stands ahead of the counted
    // ones.
    if (unplaced > 0)
        conversion.findings.push_back ({ tonvik::finding ("luna_plugins_not_on_track"),
                                         "Some plugins are not on a track, a user bus or the main output (for example on a cue bus) and are not read yet: "
                                             + std::to_string (unplaced),
                                         unplaced });
    const auto counted = tallyFindings (tally);
    conversion.findings.insert (conversion.findings.end(), counted.begin(), counted.end());
    return conversion;
}
} // namespace tonvik
