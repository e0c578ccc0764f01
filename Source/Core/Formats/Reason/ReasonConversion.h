#pragma once

#include "Core/Formats/Reason/ReasonDocument.h"
#include "Core/Findings/ImportFinding.h"
#include "Core/Music/ProjectDevice.h"
#include "Core/Data/XmlNode.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tonvik
{
/** A Reason song as a DAWproject-shaped tree, or the reason it cannot be one. */
struct ReasonConversion
{
    /** Present exactly when `error` is empty. */
    std::optional<XmlNode> project;

    std::vector<ImportFinding> findings;

    /** The rack's devices; `devicePlaces` holds the DEVI chunk of each, in the same order. */
    std::vector<ProjectDevice> devices;
    std::vector<std::uint64_t> devicePlaces;

    /** "note value cannot be written" or "tempo cannot be written"; nothing else is then set. */
    std::string error;
};

/** Converts a read song: its sequencer's tracks with note and audio clips (ids
    "reason_track_" and the track's position, so gaps stay), the transport's start tempo and time
    signature, each track's levels, the rack's devices, and findings for what is not carried
    over. Never throws. */
ReasonConversion convertReason (const ReasonDocument& document);
} // namespace tonvik
