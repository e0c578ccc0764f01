/*
 * Turns the wave clips of an edit into clip elements, each paired with a reference that records
 * where the element went and how its source names the file. Start and end go through the time map
 * first; that result and the offset decide between the track's lane and a new scene. Lanes and
 * scenes may already hold other clips, so the recorded indices come from the list sizes at that
 * moment, and neither list may be reordered or thinned out afterwards.
 */
#include "Core/Formats/Tracktion/TracktionAudioClips.h"

#include "Core/Findings/FindingCodes.h"
#include "Core/Formats/Tracktion/TracktionProjectFile.h"
#include "Core/Formats/Tracktion/TracktionStructure.h"
#include "Core/Bytes/NumberText.h"

#include <string_view>

namespace tonvik
{
namespace
{
constexpr const char* clipDropped = tonvik::finding ("tracktion_clip_weg");
constexpr const char* clipAsScene = tonvik::finding ("tracktion_clip_als_szene");
constexpr const char* sourceUnknown = tonvik::finding ("tracktion_audioquelle_unbekannt");
constexpr const char* stretchUnchecked = tonvik::finding ("tracktion_audio_dehnung_ungeprueft");

/** The clip plays its file changed in time or pitch, or looped. */
bool stretched (const TracktionClip& clip)
{
    if (clip.warpTime)
        return true;
    const auto differs = [] (const std::string& value, double expected)
    {
        // Text that is no finite number counts as different, so a garbled speed marks the clip as
        // stretched. An absent attribute never gets here and leaves the clip plain.
        const auto number = readFiniteDouble (value);
        return ! number || *number != expected;
    };
    for (const auto& [name, value] : clip.attributes)
    {
        // Speed is neutral at 1, the pitch and loop values below at 0: speed "1.0" passes as
        // plain, while loopLength "4" makes the clip a looped one.
        if ((name == "speed" && differs (value, 1.0)) || ((name == "autoTempo" || name == "timeStretch") && value == "1"))
            return true;
        if ((name == "transpose" || name == "pitchChange" || name == "loopStart" || name == "loopLength" || name == "loopStartBeats"
             || name == "loopLengthBeats")
            && differs (value, 0.0))
            return true;
    }
    return false;
}

bool asciiLetter (char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Tries a catalogue address first, then an absolute path, and counts whatever is left as unknown.
// "C:\takes\kick.wav" gives the file name "kick.wav" and the whole text as path. A source without
// a separator is its own file name, because npos + 1 wraps to 0.
TracktionAudioReference referenceTo (const std::string& source, FindingTally& tally)
{
    TracktionAudioReference reference;
    reference.source = source;
    reference.fileName = source.substr (source.find_last_of ("/\\") + 1);
    if (const auto address = tracktionCatalogAddress (source))
    {
        reference.projectId = address->first;
        reference.itemId = address->second;
    }
    else if ((source.size() >= 3 && asciiLetter (source[0]) && source[1] == ':') || source.starts_with ('/') || source.starts_with ('\\'))
        reference.path = source;
    else
    {
        ++tally[sourceUnknown];
        reference.unrecognisedSource = true;
    }
    return reference;
}
} // namespace

void convertTracktionAudio (const TracktionEdit& edit, const TracktionTimeMap& timeMap, bool useTimeMap,
                            std::vector<XmlNode>& lanes, std::vector<XmlNode>& scenes,
                            std::vector<TracktionAudioReference>& references, FindingTally& tally)
{
    for (const auto& clip : edit.clips)
    {
        // A clip whose track has no lane is passed over without a count, unlike one with an
        // unusable start or length, which is tallied below.
        if (clip.type != "wave" || clip.track >= lanes.size())
            continue;
        const auto start = readFiniteDouble (clip.start);
        const auto length = readFiniteDouble (clip.length);
        const auto offset = clip.offset ? readFiniteDouble (*clip.offset) : std::nullopt;
        if (! start || ! length || *length <= 0)
        {
            ++tally[clipDropped];
            continue;
        }
        std::optional<double> startQuarters, endQuarters;
        if (useTimeMap)
        {
            if (const auto beat = timeMap.secondsToBeats (*start))
                startQuarters = timeMap.beatsToQuarters (*beat);
            // The end is mapped on its own rather than scaling the length, so a tempo change
            // inside the clip counts. At a steady 120 quarter notes a minute, start 2 s and length
            // 4 s give 4 and 12, hence a duration of 8.
            if (const auto beat = timeMap.secondsToBeats (*start + *length))
                endQuarters = timeMap.beatsToQuarters (*beat);
        }
        const bool stretch = stretched (clip);
        // A missing or unreadable offset is as unusable as a negative one.
        const double offsetSeconds = offset.value_or (-1.0);
        const bool usableOffset = offsetSeconds >= 0;
        // All three are needed: a clip with both ends mapped but no readable offset still becomes
        // a scene.
        const bool onTimeline = startQuarters && endQuarters && usableOffset;

        auto element = onTimeline ? xmlElement ("Clip", { { "time", numberAttributeText (*startQuarters) },
                                                          { "duration", numberAttributeText (*endQuarters - *startQuarters) } })
                                  : xmlElement ("Clip", { { "time", "0" }, { "duration", numberAttributeText (*length) } });
        if (! stretch && usableOffset)
        {
            element.attributes.emplace_back ("contentTimeUnit", "seconds");
            element.attributes.emplace_back ("playStart", numberAttributeText (offsetSeconds));
        }
        if (clip.name)
            element.attributes.emplace_back ("name", *clip.name);
        if (clip.muted)
            element.attributes.emplace_back ("enable", "false");

        auto reference = referenceTo (clip.source, tally);
        if (onTimeline)
        {
            auto& lane = lanes[clip.track];
            reference.laneIndex = clip.track;
            // Must be read before the push below, while the size is still the index the new clip
            // will get.
            reference.clipIndex = lane.children.size();
            lane.children.push_back (std::move (element));
        }
        else
        {
            // The size before the push serves as both id and index: with two scenes present, the
            // new one is "tracktion_audio_scene_2" and its laneIndex is 2.
            const auto id = "tracktion_audio_scene_" + std::to_string (scenes.size());
            auto slot = xmlElement ("ClipSlot", { { "id", id + "_slot" }, { "track", tracktionTrackKey (clip.track) }, { "timeUnit", "seconds" } },
                                    { std::move (element) });
            auto scene = xmlElement ("Scene", { { "id", id } });
            if (clip.name)
                scene.attributes.emplace_back ("name", *clip.name);
            scene.children.push_back (xmlElement ("Lanes", {}, { std::move (slot) }));
            reference.laneIndex = scenes.size();
            reference.inScene = true;
            scenes.push_back (std::move (scene));
            ++tally[clipAsScene];
        }
        references.push_back (std::move (reference));
        if (stretch)
            ++tally[stretchUnchecked];
    }
}
} // namespace tonvik
