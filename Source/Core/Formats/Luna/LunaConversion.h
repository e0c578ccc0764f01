#pragma once

#include "Core/Findings/FindingTally.h"
#include "Core/Formats/Luna/LunaAudio.h"
#include "Core/Formats/Luna/LunaSession.h"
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
/** A converted LUNA session. A plain value, moved rather than shared. */
struct LunaConversion
{
    std::string name;
    std::string packageName;

    /** The DAWproject-shaped "Project"; always present after convertLuna. */
    std::optional<XmlNode> project;

    /** The plugins without a place first, then one finding per code in code order;
        applyLunaAudio appends its own after them. */
    std::vector<ImportFinding> findings;

    /** Every audio descriptor of the package with a valid uid, then the other files clips play. */
    std::vector<LunaAudioReference> audioReferences;
    std::vector<ProjectDevice> devices;

    /** The sample files AUSampler instruments on the tracks name. */
    std::vector<InstrumentSample> instrumentSamples;
};

/** Converts a session read from a LUNA package: tempo and meter, its audio and MIDI tracks in
    their order with their main output's levels, MIDI and audio clips, markers, devices and the
    samples of its sampler instruments. Never fails; an empty session still gives a tree. */
LunaConversion convertLuna (const LunaSession& session);
} // namespace tonvik

namespace tonvik::luna
{
/** Adds `count` to the code's entry, creating it, when `count` is above 0; else does nothing. */
void add (FindingTally& tally, const std::string& code, std::int64_t count);

/** The "Volume" and "Pan" of a track's main output; only a pan hard left (-1, -1) or the
    default (-1, 1) is carried over. */
std::vector<XmlNode> trackLevels (const LunaSession& session, const LunaTrack& track, FindingTally& tally);
} // namespace tonvik::luna
