#pragma once

#include "Core/Findings/ImportFinding.h"
#include "Core/Music/ProjectDevice.h"
#include "Core/Music/ProjectSamples.h"
#include "Core/Data/XmlNode.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tonvik
{
/** The result of an MPC project conversion. */
struct MpcConversion
{
    std::optional<XmlNode> project;

    /** In the order raised. */
    std::vector<ImportFinding> findings;

    /** Samples whose files do not exist: those of audio clips first, then those of programs. */
    std::vector<MissingSampleRef> audio;
    std::vector<InstrumentSample> instrumentSamples;
    std::vector<ProjectDevice> devices;

    /** Explains a missing tree. */
    std::string error;
};
} // namespace tonvik
