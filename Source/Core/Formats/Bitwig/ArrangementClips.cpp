/*
 * Walks the tracks in order and turns the items of each arrangement into XML, sending note clips
 * and audio clips to separate builders. The clips are collected first; whether the track has
 * curves then decides which element goes around them. Losses from notes and curves gather in one
 * Counters for all tracks and are reported once at the end, while audio losses are counted in the
 * AudioContext for addAudioFindings.
 */
#include "Core/Formats/Bitwig/ArrangementClips.h"

#include "Core/Formats/Bitwig/AudioClips.h"
#include "Core/Formats/Bitwig/BitwigIds.h"
#include "Core/Formats/Bitwig/NoteClips.h"
#include "Core/Formats/Bitwig/ObjectNavigation.h"
#include "Core/Formats/Bitwig/TrackCurves.h"

namespace tonvik::bitwig
{
std::vector<XmlNode> buildArrangementClips (const BwDocument& document, const std::vector<TrackEntry>& entries,
                                            AudioContext& context, std::vector<ImportFinding>& findings)
{
    std::vector<XmlNode> tracks;
    Counters counters;

    for (const auto& entry : entries)
    {
        const auto* holder = throughWrapper (document, entry.track, cls::arrangementClips, { cls::trackWrapper, cls::trackWrapperOther });

        if (holder == nullptr)
            continue;

        auto clips = xmlElement ("Clips");

        for (const auto* clip : document.childList (*holder, key::items))
        {
            if (clip == nullptr)
                continue;

            // Stays empty for items of other classes, which are skipped.
            std::optional<XmlNode> node;

            if (clip->classId == cls::noteClip)
                node = clipNode (document, *clip, counters);
            else if (clip->classId == cls::audioClip)
                node = audioClipNode (document, *clip, entry.id, {}, context);

            if (node)
                clips.children.push_back (std::move (*node));
        }

        auto curves = readTrackCurves (document, *entry.track, counters.trackCurvesNotTaken);

        if (! curves.empty())
        {
            auto lanes = xmlElement ("Lanes", { { "track", entry.id } });
            lanes.children.reserve (curves.size() + 1);
            // Clips goes first and is kept even when empty: no clips and two curves give three
            // children.
            lanes.children.push_back (std::move (clips));

            for (auto& curve : curves)
                lanes.children.push_back (std::move (curve));

            tracks.push_back (std::move (lanes));
        }
        else if (! clips.children.empty())
        {
            // Only the outermost element names the track, so Clips gets the attribute here but not
            // inside Lanes.
            clips.attributes.emplace_back ("track", entry.id);
            tracks.push_back (std::move (clips));
        }
    }

    addCounterFindings (counters, findings, "Arrangement");
    return tracks;
}
} // namespace tonvik::bitwig
