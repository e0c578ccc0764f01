/*
 * Builds the launcher's scenes and the arranger's cue markers as XML nodes. Both functions find a
 * holder object below the top group, directly or through one wrapper, and return an empty list
 * without one. Scenes are assembled row by row from slot lists gathered once per track, while clip
 * contents come from the note and audio clip builders. Losses are not errors: they are counted on
 * the way and added to the findings at the end.
 */
#include "Core/Formats/Bitwig/ScenesAndMarkers.h"

#include "Core/Findings/FindingCodes.h"
#include "Core/Formats/Bitwig/AudioClips.h"
#include "Core/Formats/Bitwig/BitwigIds.h"
#include "Core/Formats/Bitwig/NoteClips.h"
#include "Core/Formats/Bitwig/ObjectNavigation.h"
#include "Core/Formats/Bitwig/ValueTexts.h"

#include <string>
#include <utility>

namespace tonvik::bitwig
{
std::vector<XmlNode> buildScenes (const BwDocument& document, const BwObject& topGroup, const std::vector<TrackEntry>& entries,
                                  AudioContext& context, std::vector<ImportFinding>& findings)
{
    std::vector<XmlNode> scenes;
    const auto* holder = throughWrapper (document, &topGroup, cls::sceneHolder, { cls::sceneHolderWrapper });

    if (holder == nullptr)
        return scenes;

    const auto sceneObjects = listOfClass (document, *holder, key::scenes, cls::scene);

    if (sceneObjects.empty())
        return scenes;

    // Gathered before the scene loop, so that each track's slots are looked up once and not again
    // for every scene. The entry pointers stay valid because the entry list is not changed here.
    std::vector<std::pair<const TrackEntry*, std::vector<const BwObject*>>> slotsOfTracks;

    for (const auto& entry : entries)
        if (const auto* slots = throughWrapper (document, entry.track, cls::launcherSlots, { cls::trackWrapper, cls::trackWrapperOther }))
            slotsOfTracks.emplace_back (&entry, listOfClass (document, *slots, key::slots, cls::launcherSlot));

    // Shared by all scenes, so that losses are reported once for the whole launcher.
    Counters counters;

    for (std::size_t i = 0; i < sceneObjects.size(); ++i)
    {
        const auto index = std::to_string (i);
        auto lanes = xmlElement ("Lanes");

        for (const auto& [entry, slots] : slotsOfTracks)
        {
            // A track may hold fewer slots than there are scenes: with 3 slots it adds nothing
            // from scene index 3 on.
            if (i >= slots.size())
                continue;

            const auto* clip = referenceOf (document, *slots[i], key::slotClip);

            if (clip == nullptr)
                continue;

            // Scene index 2 and track id "bw_track_5" give "bw_slot_2_bw_track_5". The row and the
            // track together keep the id unique.
            const auto slotId = "bw_slot_" + index + "_" + entry->id;
            std::optional<XmlNode> node;

            if (clip->classId == cls::noteClip)
                node = clipNode (document, *clip, counters);
            else if (clip->classId == cls::audioClip)
                node = audioClipNode (document, *clip, entry->id, slotId, context);

            // A clip of another class, or one its builder gives nothing for, leaves no ClipSlot
            // behind.
            if (! node)
                continue;

            auto slot = xmlElement ("ClipSlot", { { "id", slotId }, { "track", entry->id } });
            slot.children.push_back (std::move (*node));
            lanes.children.push_back (std::move (slot));
        }

        const auto& sceneObject = *sceneObjects[i];
        auto scene = xmlElement ("Scene", { { "id", "bw_scene_" + index } });

        if (const auto name = textOf (document, sceneObject, key::sceneName))
            scene.attributes.emplace_back ("name", std::string (*name));

        if (auto colour = colourText (document, sceneObject, key::sceneColour); ! colour.empty())
            scene.attributes.emplace_back ("color", std::move (colour));

        // Added even when no lane was filled, so that an empty scene keeps its place and its
        // index.
        scene.children.push_back (std::move (lanes));
        scenes.push_back (std::move (scene));
    }

    addCounterFindings (counters, findings, "Clip-Ansicht");
    return scenes;
}

std::vector<XmlNode> buildMarkers (const BwDocument& document, const BwObject& topGroup, const BwObject* transport,
                                   std::vector<ImportFinding>& findings)
{
    std::vector<XmlNode> markers;
    const auto* holder = throughWrapper (document, &topGroup, cls::markerHolder, { cls::markerHolderWrapper });

    // childWithClass accepts a null transport and then gives nullptr, which the next check
    // handles.
    if (holder == nullptr)
        holder = childWithClass (document, transport, cls::markerHolder);

    if (holder == nullptr)
        return markers;

    std::int32_t withoutTime = 0;

    for (const auto* stored : listOfClass (document, *holder, key::items, cls::cueMarker))
    {
        auto marker = xmlElement ("Marker");
        addNumber (marker, "time", numberOf (document, *stored, key::position));

        // No attribute after addNumber means no time was written. The test works only while time
        // is the first attribute, so name and colour must come later.
        if (marker.attributes.empty())
        {
            ++withoutTime;
            continue;
        }

        if (const auto name = textOf (document, *stored, key::markerName))
            marker.attributes.emplace_back ("name", std::string (*name));

        if (auto colour = colourText (document, *stored, key::markerColour); ! colour.empty())
            marker.attributes.emplace_back ("color", std::move (colour));

        markers.push_back (std::move (marker));
    }

    // One finding carries the count for all markers left out.
    if (withoutTime > 0)
        findings.push_back ({ tonvik::finding ("marker_ohne_zeit"), std::to_string (withoutTime) + " Cue-Marker ohne Zeit ausgelassen", withoutTime });

    return markers;
}
} // namespace tonvik::bitwig
