#pragma once

#include "Core/Formats/ProTools/ProToolsDocument.h"
#include "Core/Findings/ImportFinding.h"
#include "Core/Music/ProjectDevice.h"
#include "Core/Music/Value.h"
#include "Core/Data/XmlNode.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tonvik
{
/** One audio clip of the converted tree and the session's audio file it plays. */
struct ProToolsAudioReference
{
    /** The clip's lane under "Arrangement"/"Lanes" and its place in that lane. */
    std::uint64_t lane = 0;
    std::uint64_t clip = 0;

    /** Index into the document's audio files. */
    std::uint32_t audioFile = 0;

    /** The right file of a stereo clip kept in two mono files: looked for like any file and
        kept with the clip, which plays its left file alone. */
    bool keptRightFile = false;
};

struct ProToolsConversion
{
    /** Absent when the session cannot be converted. */
    std::optional<XmlNode> project;
    std::vector<ImportFinding> findings;
    std::vector<ProToolsAudioReference> audio;
    std::vector<ProjectDevice> devices;
    /** Empty on success. */
    std::string error;
    /** The session's first key signature, when it sets one. */
    Value<std::string> declaredKey = Value<std::string>::none ("keine Tonart in der Sitzung");
};

/** The session as a DAWproject-shaped tree: one track per audio or MIDI track, one clip per
    MIDI placement and per audio clip. On a track of several channels an audio clip is the
    placements of its channels that lie at one place with one offset and length, named without
    the channel suffix of their regions: a clip of the interleaved file they share, or, for a
    stereo clip kept in two mono files, a clip of the left file alone (counted in a finding, and
    told by isLeftFileOfSplitStereoClip) whose right file has a reference of its own behind the
    left's, marked `keptRightFile`; a channel's placement apart from its partner is a
    clip of its own. All are timed in beats from
    the session's first frame through its tempo map (120 BPM when it states none), so that a
    song start moved past that frame moves bar 1 and not the clips: audio clips play seconds of
    their file (playStart to playStop), with one audio reference each; MIDI clips hold every note of their source and play the region's part of it.
    The part of a clip before the session start is cut off. A damaged session that still read
    says so in a finding. The tempo and time signature with
    their changes, the first key as the declared key, the plug-ins of the insert slots as devices
    of their channel (and track, where a track has the channel's name), and a finding for each
    kind of thing left out. Pure. */
ProToolsConversion convertProTools (const ProToolsDocument& document);
} // namespace tonvik
