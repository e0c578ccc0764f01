#pragma once

#include "Core/AudioFiles/AudioHeader.h"
#include "Core/Formats/Logic/LogicDocument.h"
#include "Core/Findings/ImportFinding.h"
#include "Core/Music/ProjectDevice.h"
#include "Core/Music/Value.h"
#include "Core/Data/XmlNode.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tonvik::logic
{
/** The file behind one audio region of the converted tree. */
struct AudioReference
{
    /** Paths to try, in order (UTF-8). */
    std::vector<std::string> candidates;

    /** The region's clip: its lane under "Arrangement"/"Lanes" and its place in that lane. */
    std::uint64_t lane = 0;
    std::uint64_t clip = 0;

    /** Non-empty when the file is not to be looked for, and why. */
    std::string reason;

    /** The file's properties as the project data stores them, when it does. */
    std::optional<AudioHeader> header;
};

struct Conversion
{
    /** Absent when the document cannot be converted. */
    std::optional<XmlNode> project;
    std::vector<ImportFinding> findings;
    std::vector<AudioReference> audio;
    std::vector<ProjectDevice> devices;
    Value<std::string> declaredKey;
    /** Empty on success. */
    std::string error;
};

/** The document as a DAWproject-shaped tree: the instrument, MIDI and audio tracks in track list
    order with their levels, a clip per region (notes in beats, a MIDI clip beginning at the
    notes Logic keeps before its region; audio clips timed in seconds inside, with one audio
    reference each; a looped region as long as its loop, repeating the region; a take cut where
    its folder ends; no MIDI region without notes on an audio track), markers, tempo and time signatures with their
    changes, the plug-ins as devices, and findings for what was left out. Track stacks are not
    carried; their members stay at the top level. The declared key is not in the project data.
    `bundleFolder` (slash path) is where the package's own audio files are looked for. Pure. */
Conversion convert (const Document& document, const std::string& applicationName, const std::string& applicationVersion,
                    const std::string& bundleFolder);
} // namespace tonvik::logic
