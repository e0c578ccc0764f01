#pragma once

#include "Core/Findings/FindingTally.h"
#include "Core/Formats/Tracktion/TracktionEdit.h"
#include "Core/Formats/Tracktion/TracktionTimeMap.h"
#include "Core/Data/XmlNode.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tonvik
{
/** One placed audio clip and how its "source" names the file. Exactly one of three holds: both
    catalogue ids, a path, or an unrecognised source. */
struct TracktionAudioReference
{
    /** Timeline: the track index (its lane) and the clip's index in that lane. Scene: the
        scene's index in the scene list, and 0. */
    std::size_t laneIndex = 0;
    std::size_t clipIndex = 0;
    bool inScene = false;

    /** As the edit wrote it, and its part after the last "/" or backslash. */
    std::string source;
    std::string fileName;

    /** A catalogue id "project/item" in hexadecimal. */
    std::optional<std::uint32_t> projectId;
    std::optional<std::uint32_t> itemId;

    /** The source, when it is an absolute path (a drive letter and ":", or a leading "/" or
        backslash). */
    std::optional<std::string> path;

    bool unrecognisedSource = false;

    bool operator== (const TracktionAudioReference&) const = default;
};

/** Places the audio ("wave") clips of an edit after the MIDI clips: on the track's lane when
    the map gives both ends in quarter notes and the offset reads, else as a "Scene" in seconds.
    The clip's content stays in seconds; a stretched, looped or repitched clip keeps its place
    without its play start. Appends to the lanes (sized by convertTracktionClips), the scenes,
    one reference per placed clip, and counts in `tally`. */
void convertTracktionAudio (const TracktionEdit& edit, const TracktionTimeMap& timeMap, bool useTimeMap,
                            std::vector<XmlNode>& lanes, std::vector<XmlNode>& scenes,
                            std::vector<TracktionAudioReference>& references, FindingTally& tally);
} // namespace tonvik
