#pragma once

#include "Core/Formats/MorningDaw/MdDocument.h"
#include "Core/Findings/ImportFinding.h"
#include "Core/Music/ProjectDevice.h"
#include "Core/Data/XmlNode.h"

#include <optional>
#include <string>
#include <vector>

namespace tonvik
{
/** One song of a MorningDAW project as a DAWproject-shaped tree, with what goes beside it. */
struct MdConversion
{
    /** The "Project" element; none when no song has a track. */
    std::optional<XmlNode> project;

    std::string title;
    std::string author;
    std::string description;

    /** One per code with a count, in the byte order of the codes. */
    std::vector<ImportFinding> findings;

    /** One per asset (same path and factory) that a placed audio clip plays, in order of first use. */
    std::vector<MdAudioReference> audio;

    /** The song's devices on a converted track or on the master chain, in the song's order. */
    std::vector<ProjectDevice> devices;

    /** Each device's saved state text as stored; parallel to `devices`. */
    std::vector<std::string> deviceStates;
};

/** Converts the active song, or the first song with a track when the active one has none.
    Positions in lines become beats; tempo, time signature, further songs, left-out parts,
    invalid notes, audio playback values, solo and routing the tree cannot carry are counted
    as findings. Every other field stays empty when no song has a track. Pure. */
MdConversion convertMorningDaw (const MdDocument& document);
} // namespace tonvik
