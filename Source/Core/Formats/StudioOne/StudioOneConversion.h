#pragma once

#include "Core/Analysis/Notes/KeyName.h"
#include "Core/Formats/StudioOne/StudioOneDocument.h"
#include "Core/Findings/ImportFinding.h"
#include "Core/Music/Value.h"
#include "Core/Data/XmlNode.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tonvik
{
/** Where the conversion put one audio clip, and the audio event it came from. */
struct StudioOneAudioReference
{
    std::size_t clipsIndex = 0; ///< the track's "Clips" element in the arrangement's "Lanes"
    std::size_t clipIndex = 0;  ///< the clip among that track's clips
    std::size_t trackIndex = 0; ///< in the document's tracks
    std::size_t eventIndex = 0; ///< in the track's audio events
};

/** A converted song. A plain value the caller owns. */
struct StudioOneConversion
{
    /** The "Project" tree; absent after a failure. */
    std::optional<XmlNode> project;

    /** In the order emitted, also after a failure. */
    std::vector<ImportFinding> findings;

    /** The key the song holds at its start, or why there is none. */
    Value<std::string> songKey = Value<std::string>::none ("keine Tonart am Songanfang");

    /** One per audio clip written, in that order; empty after a failure. */
    std::vector<StudioOneAudioReference> audioReferences;

    /** Empty on success. */
    std::string error;
};

/** Turns a read song into the DAWproject-shaped tree: application, tempo, signature, the
    folders, tracks and bus channels, the music parts with notes and curves, and the audio
    events as clips whose audio is attached later. What cannot be carried over is counted. */
StudioOneConversion convertStudioOne (const StudioOneDocument& document);

/** The key of a stored root (fifths upward from C) and scale; only "major" and "minor" name one. */
std::optional<KeyName> studioOneKeyFromRootScale (std::int32_t root, const std::string& scale);
} // namespace tonvik
