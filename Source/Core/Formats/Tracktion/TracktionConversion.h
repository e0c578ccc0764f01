#pragma once

#include "Core/Formats/Tracktion/TracktionAudioClips.h"
#include "Core/Formats/Tracktion/TracktionEdit.h"
#include "Core/Findings/ImportFinding.h"
#include "Core/Data/XmlNode.h"

#include <optional>
#include <vector>

namespace tonvik
{
/** A converted edit. A plain value, moved rather than shared. */
struct TracktionConversion
{
    /** The DAWproject-shaped "Project"; always present after convertTracktion. */
    std::optional<XmlNode> project;

    /** One per code, in the byte order of the codes, the count as detail. */
    std::vector<ImportFinding> findings;

    /** One per placed audio clip, in clip order. */
    std::vector<TracktionAudioReference> audio;
};

/** Converts a read edit: application, tempo and time signature, the structure of tracks,
    folders and channels, markers, MIDI and audio clips on their lanes in quarter notes or, where
    their placement is uncertain, as scenes. What cannot be carried over exactly is counted.
    Never fails. */
TracktionConversion convertTracktion (const TracktionEdit& edit);
} // namespace tonvik
