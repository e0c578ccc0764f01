/*
 * Turns a read session into a project tree, together with its audio references, devices and
 * findings. The tempo is settled first, because it decides whether positions are written in beats
 * or seconds. Tracks and buses then form the structure, and an empty clip container is set up for
 * each track. Clips are placed into those containers, or into scenes when their placement is
 * invalid, while the references record where each clip went. The arrangement is built last, as it
 * moves the filled containers out of the working state. Problems are counted in one shared tally
 * that becomes the findings.
 */
#include "Core/Formats/Audition/AuditionConversion.h"

#include "Core/Findings/FindingCodes.h"
#include "Core/Findings/FindingTally.h"
#include "Core/Formats/Audition/AuditionDevices.h"
#include "Core/Formats/Audition/AuditionMarkers.h"
#include "Core/Bytes/NumberText.h"
#include "Core/Music/ProjectTree.h"

#include <cmath>
#include <string_view>

namespace tonvik
{
namespace
{
constexpr const char* clipEffectsNotCarried = tonvik::finding ("audition_clip_effekte_nicht_uebernommen");
constexpr const char* clipWithoutFile = tonvik::finding ("audition_clip_ohne_datei");
constexpr const char* stretchUnchecked = tonvik::finding ("audition_audio_dehnung_ungeprueft");
constexpr const char* clipInvalid = tonvik::finding ("audition_clip_ungueltig");
constexpr const char* markersUnreadable = tonvik::finding ("audition_marker_nicht_lesbar");
constexpr const char* markerUnitUnknown = tonvik::finding ("audition_marker_einheit_unbekannt");
constexpr const char* rangesNotCarried = tonvik::finding ("audition_bereich_nicht_uebernommen");

// This text links a track element to its clip container and its scene slots. The audio placement
// and the device list build the same text on their own, so a change here has to be made there too.
std::string trackId (std::size_t position)
{
    return "audition_track_" + std::to_string (position);
}

// The first entry with the name decides; if its value is not a finite number the result is empty,
// even when a later entry has the same name.
std::optional<double> field (const AuditionSession& session, std::string_view name)
{
    for (const auto& [key, value] : session.timeFormat)
        if (key == name)
            return readFiniteDouble (value);
    return std::nullopt;
}

bool whole (double value)
{
    return std::floor (value) == value;
}

/** The time signature when its note length is a whole power of two from 1 to 32. */
std::optional<std::pair<double, double>> timeSignature (const AuditionSession& session)
{
    const auto beatsPerBar = field (session, "beatsPerBar");
    const auto noteLength = field (session, "noteLength");
    // The range test comes before the cast below, so the note length is known to fit an int.
    if (! beatsPerBar || ! noteLength || *beatsPerBar < 1 || ! whole (*beatsPerBar) || *noteLength < 1 || *noteLength > 32
        || ! whole (*noteLength))
        return std::nullopt;
    const auto note = static_cast<int> (*noteLength);
    // A power of two has a single bit set: 8 & 7 is 0 and passes, while 6 & 5 is 4 and is refused.
    if ((note & (note - 1)) != 0)
        return std::nullopt;
    return std::pair { *beatsPerBar, *noteLength };
}

// A missing or out-of-range level is left out rather than clamped, so the result may be empty.
std::vector<XmlNode> channelLevels (std::optional<double> volume, std::optional<double> balance)
{
    std::vector<XmlNode> levels;
    if (volume && *volume >= 0)
        levels.push_back (xmlElement ("Volume", { { "unit", "linear" }, { "value", numberAttributeText (*volume) } }));
    // Maps -100 to 100 onto 0 to 1: -100 gives 0, 0 gives 0.5 and 50 gives 0.75.
    if (balance && std::abs (*balance) <= 100)
        levels.push_back (xmlElement ("Pan", { { "unit", "normalized" }, { "value", numberAttributeText ((*balance + 100) / 200) } }));
    return levels;
}

/** A route is written only when it names exactly one track or bus and never leads back to the
    element itself through the buses. */
bool usableTarget (const AuditionSession& session, const std::string& ownId, const std::string& targetId)
{
    if (targetId.empty() || targetId == ownId)
        return false;
    std::size_t named = 0;
    for (const auto& track : session.tracks)
        named += track.id == targetId ? 1 : 0;
    for (const auto& channel : session.channels)
        named += channel.id == targetId ? 1 : 0;
    // Tracks and buses are counted together, so an id shared by a track and a bus is ambiguous and
    // gives no route.
    if (named != 1)
        return false;
    auto current = targetId;
    std::size_t steps = 0;
    for (;;)
    {
        const AuditionChannel* bus = nullptr;
        for (const auto& channel : session.channels)
            if (channel.id == current)
            {
                bus = &channel;
                break;
            }
        // The chain ends well at a bus without an output or at an id that is not a bus.
        if (bus == nullptr || bus->output.empty())
            return true;
        if (bus->output == ownId)
            return false;
        current = bus->output;
        // Stops a loop among other buses that does not pass through the element itself. With two
        // buses feeding each other, the third step exceeds the count of 2 and the route is
        // refused.
        if (++steps > session.channels.size())
            return false;
    }
}

std::string fileNameOf (const std::string& path)
{
    // Accepts both separators, whatever the platform. A path that ends in a separator gives an
    // empty name.
    const auto cut = path.find_last_of ("/\\");
    return cut == std::string::npos ? path : path.substr (cut + 1);
}

/** The working state of one conversion. */
struct Conversion
{
    // Held by reference, so the session must outlive the conversion.
    const AuditionSession& session;
    FindingTally tally;
    bool tempoKnown = false;
    double bpm = 0;
    // One container per track, at the same index as the track in the session; placeClip relies on
    // this.
    std::vector<XmlNode> clipContainers;
    std::vector<XmlNode> scenes;
    std::vector<AuditionAudioReference> references;

    /** Seconds without a tempo, beats with one. */
    double timeline (std::int64_t samples) const
    {
        // At 48000 Hz, 96000 samples are 2 seconds, or 4 beats at 120 bpm. Works for lengths as
        // well as positions, since a single tempo covers the whole timeline.
        const auto seconds = static_cast<double> (samples) / static_cast<double> (session.sampleRate);
        return tempoKnown ? seconds * bpm / 60 : seconds;
    }

    // Finds the reference by file id or appends a new one, which keeps them in order of first use.
    // The returned reference is valid until the next append to the list.
    AuditionAudioReference& referenceFor (const AuditionFile& file)
    {
        for (auto& reference : references)
            if (reference.fileId == file.id)
                return reference;
        auto& reference = references.emplace_back();
        reference.fileId = file.id;
        reference.relativePath = file.relativePath;
        reference.absolutePath = file.absolutePath;
        reference.fileName = fileNameOf (file.relativePath.empty() ? file.absolutePath : file.relativePath);
        reference.sampleRate = session.sampleRate;
        return reference;
    }

    // Requires that the track's container already exists. A clip whose file is known ends up with
    // exactly one location, on the timeline or in a scene, so use count and locations stay in
    // step.
    void placeClip (const AuditionClip& clip, std::size_t track)
    {
        const AuditionFile* file = nullptr;
        for (const auto& candidate : session.files)
            if (candidate.id == clip.fileId)
            {
                file = &candidate;
                break;
            }
        if (file == nullptr)
        {
            // Without a file there is nothing to play, so the clip is counted and left out of the
            // tree.
            ++tally[clipWithoutFile];
            return;
        }
        auto& reference = referenceFor (*file);
        ++reference.useCount;

        const bool placeable = clip.startPoint && clip.endPoint && *clip.startPoint >= 0 && *clip.endPoint > *clip.startPoint;
        const bool plain = ! clip.looped && ! clip.stretched;
        // Source and timeline lengths must agree to the sample for the play start to be kept.
        // Source 1000 to 5000 on timeline 8000 to 12000 qualifies, as both span 4000.
        const bool unchanged = placeable && plain && clip.sourceInPoint && clip.sourceOutPoint && *clip.sourceInPoint >= 0
                            && *clip.sourceOutPoint >= *clip.sourceInPoint
                            && *clip.sourceOutPoint - *clip.sourceInPoint == *clip.endPoint - *clip.startPoint;
        // Keeps the largest end point over all plain clips of the file, including those with an
        // invalid placement. Looped and stretched clips are left out, as their source range does
        // not count as plain playback.
        if (plain && clip.sourceOutPoint && *clip.sourceOutPoint > reference.neededSamples)
            reference.neededSamples = *clip.sourceOutPoint;

        if (! placeable)
        {
            ++tally[clipInvalid];
            // Taken before the scene is appended, so it is both the number in the ids and the
            // index stored in the location.
            const auto scene = scenes.size();
            const auto sceneId = "audition_audio_scene_" + std::to_string (scene);
            auto slot = xmlElement ("ClipSlot", { { "id", sceneId + "_slot" }, { "track", trackId (track) }, { "timeUnit", "seconds" } },
                                    { xmlElement ("Clip", { { "time", "0" } }) });
            scenes.push_back (xmlElement ("Scene", { { "id", sceneId } }, { xmlElement ("Lanes", {}, { std::move (slot) }) }));
            reference.locations.push_back ({ track, 0, scene, true });
            return;
        }

        AttributeList attributes { { "time", numberAttributeText (timeline (*clip.startPoint)) },
                                   { "duration", numberAttributeText (timeline (*clip.endPoint - *clip.startPoint)) } };
        if (! clip.name.empty())
            attributes.emplace_back ("name", clip.name);
        if (clip.muted)
            attributes.emplace_back ("enable", "false");
        if (unchanged)
        {
            // The unit is written out because the play start is in seconds even when the timeline
            // itself is in beats. With a source start of 24000 at 48000 Hz the value is 0.5.
            attributes.emplace_back ("contentTimeUnit", "seconds");
            attributes.emplace_back ("playStart", numberAttributeText (static_cast<double> (*clip.sourceInPoint)
                                                                       / static_cast<double> (session.sampleRate)));
        }
        else
        {
            // The content keeps no verified timing; on a beats timeline it plays in beats already.
            ++tally[stretchUnchecked];
            if (! tempoKnown)
                attributes.emplace_back ("contentTimeUnit", "beats");
        }
        auto& container = clipContainers[track];
        // The size before the append is the index the new clip is about to get, so the location
        // has to be recorded first.
        reference.locations.push_back ({ track, container.children.size(), 0, false });
        container.children.push_back (xmlElement ("Clip", std::move (attributes)));
    }

    // Call once, after the last clip is placed: it moves the containers away and leaves them
    // unusable for placeClip.
    std::vector<XmlNode> arrangement()
    {
        std::vector<XmlNode> children;
        std::vector<XmlNode> lanes;
        // Dropping empty containers shifts the positions of those that remain, so a container has
        // to be found by its track attribute, not by its place among the lanes.
        for (auto& container : clipContainers)
            if (! container.children.empty())
                lanes.push_back (std::move (container));
        AttributeList timeUnit;
        if (! tempoKnown)
            timeUnit.emplace_back ("timeUnit", "seconds");
        if (! lanes.empty())
            children.push_back (xmlElement ("Lanes", timeUnit, std::move (lanes)));

        const auto xmp = readAuditionMarkers (session.xmpMetadata);
        // Empty metadata means there was nothing to read and is not counted. Unreadable metadata
        // and unreadable cues count separately, so one session can add 2.
        if (! xmp.read && ! session.xmpMetadata.empty())
            ++tally[markersUnreadable];
        if (! session.cuesRead)
            ++tally[markersUnreadable];
        if (xmp.unknownUnits > 0)
            tally[markerUnitUnknown] += xmp.unknownUnits;
        if (session.rangeCues + xmp.ranges > 0)
            tally[rangesNotCarried] += session.rangeCues + xmp.ranges;

        std::vector<XmlNode> markers;
        // Markers from the metadata come before the session's own; the two lists are neither
        // merged nor sorted by time.
        for (const auto* list : { &xmp.markers, &session.markers })
            for (const auto& marker : *list)
            {
                // Marker times are already in seconds, so they need the tempo factor but not the
                // sample rate that clip positions go through.
                AttributeList attributes { { "time", numberAttributeText (tempoKnown ? marker.seconds * bpm / 60 : marker.seconds) } };
                if (! marker.name.empty())
                    attributes.emplace_back ("name", marker.name);
                markers.push_back (xmlElement ("Marker", std::move (attributes)));
            }
        if (! markers.empty())
            children.push_back (xmlElement ("Markers", timeUnit, std::move (markers)));
        return children;
    }
};
} // namespace

AuditionConversion convertAudition (const AuditionSession& session)
{
    // The values are matched to the fields by position, so the order of the fields matters. The
    // tally starts from the session's own findings, and the conversion adds its counts to them.
    Conversion conversion { session, session.findings, false, 0, {}, {}, {} };
    auto& tally = conversion.tally;
    if (session.clipEffects > 0)
        tally[clipEffectsNotCarried] += session.clipEffects;

    // Has to happen before any clip or marker is written, since both read the tempo to choose
    // their unit. A tempo of zero or below counts as none.
    if (const auto bpm = field (session, "beatsPerMinute"); bpm && *bpm > 0)
    {
        conversion.tempoKnown = true;
        conversion.bpm = *bpm;
    }
    std::vector<XmlNode> transport;
    if (conversion.tempoKnown)
        transport.push_back (xmlElement ("Tempo", { { "unit", "bpm" }, { "value", numberAttributeText (conversion.bpm) } }));
    if (const auto signature = timeSignature (session))
        transport.push_back (xmlElement ("TimeSignature", { { "numerator", numberAttributeText (signature->first) },
                                                            { "denominator", numberAttributeText (signature->second) } }));

    std::vector<XmlNode> structure;
    // The position n names the track, and it is also the index under which its clip container is
    // stored.
    for (std::size_t n = 0; n < session.tracks.size(); ++n)
    {
        const auto& track = session.tracks[n];
        const auto id = trackId (n);
        auto element = xmlElement ("Track", { { "id", id }, { "contentType", "audio" } });
        if (track.name)
            element.attributes.emplace_back ("name", *track.name);
        auto channel = xmlElement ("Channel", {}, channelLevels (track.volume, track.pan));
        if (usableTarget (session, track.id, track.output))
            channel.attributes.emplace_back ("destination", "audition_channel_" + track.output);
        // A channel element with neither levels nor a destination would say nothing, so it is
        // omitted.
        if (! channel.children.empty() || ! channel.attributes.empty())
            element.children.push_back (std::move (channel));
        structure.push_back (std::move (element));
        conversion.clipContainers.push_back (xmlElement ("Clips", { { "track", id } }));
    }
    for (const auto& channel : session.channels)
    {
        // A bus without an id cannot be the target of a route, and its element id would be the
        // bare prefix.
        if (channel.id.empty())
            continue;
        auto element = xmlElement ("Channel", { { "id", "audition_channel_" + channel.id }, { "name", channel.name }, { "role", channel.role } },
                                   channelLevels (channel.volume, channel.pan));
        if (usableTarget (session, channel.id, channel.output))
            element.attributes.emplace_back ("destination", "audition_channel_" + channel.output);
        structure.push_back (std::move (element));
    }

    for (std::size_t n = 0; n < session.tracks.size(); ++n)
        for (const auto& clip : session.tracks[n].clips)
            conversion.placeClip (clip, n);
    // By now all clips are placed, so the containers, scenes and references are complete and can
    // be moved out.
    auto arrangement = conversion.arrangement();

    AuditionConversion result;
    // The version is written even when empty: the project check requires the attribute, and a
    // Cool Edit session often names no version.
    result.project = projectTree (session.application, session.version, std::move (transport), std::move (structure),
                                  std::move (arrangement), std::move (conversion.scenes));
    result.audioReferences = std::move (conversion.references);
    result.devices = auditionDevices (session);
    result.findings = tallyFindings (tally);
    return result;
}
} // namespace tonvik
