#pragma once

#include "Core/Formats/Audition/AuditionAudio.h"
#include "Core/Formats/Audition/AuditionSession.h"
#include "Core/Findings/ImportFinding.h"
#include "Core/Music/ProjectDevice.h"
#include "Core/Data/XmlNode.h"

#include <optional>
#include <vector>

namespace tonvik
{
/** A converted Audition session. A plain value, moved rather than shared. */
struct AuditionConversion
{
    /** The DAWproject-shaped "Project"; always present after convertAudition. */
    std::optional<XmlNode> project;

    /** In the byte order of their codes; applyAuditionAudio appends its own after them. */
    std::vector<ImportFinding> findings;

    /** One per distinct source file a clip plays, in order of first use. */
    std::vector<AuditionAudioReference> audioReferences;

    /** Exactly auditionDevices of the session. */
    std::vector<ProjectDevice> devices;
};

/** Converts a read session of either form: transport, tracks with their levels and routing,
    buses and the master, clips on the timeline (or, where their placement is invalid, one
    scene each), markers, the audio references of the clips and the devices. Positions are beats
    when the session has a tempo, else seconds. Never fails. */
AuditionConversion convertAudition (const AuditionSession& session);
} // namespace tonvik
