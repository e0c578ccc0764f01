#pragma once

#include "Core/Formats/FlStudio/FlAudio.h"
#include "Core/Formats/FlStudio/FlEventStream.h"
#include "Core/Findings/ImportFinding.h"
#include "Core/Music/ProjectDevice.h"
#include "Core/Music/ProjectSamples.h"
#include "Core/AudioFiles/SampleFile.h"
#include "Core/Data/XmlNode.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tonvik
{
/** A converted FL Studio project. A failed conversion carries its reason and nothing else. */
struct FlConversion
{
    /** The DAWproject-shaped "Project" element; absent when the conversion failed. */
    std::optional<XmlNode> project;

    /** In the order raised. */
    std::vector<ImportFinding> findings;

    /** Sample references the lookup did not find. */
    std::vector<MissingSampleRef> missing;

    /** Samples played by sampler channels. */
    std::vector<InstrumentSample> instrumentSamples;

    std::vector<ProjectDevice> devices;

    /** Empty on success; the German reason otherwise. */
    std::string error;
};

/** Converts a read project into the tree: one track per channel ("fl_track_" + number) with
    its levels, the mixer inserts it reaches, pattern clips and audio clips on per-channel
    lanes, markers, one scene per pattern with notes, tempo and time signature, with the
    devices, sampler samples and findings. `bytes` are the whole file the document was read
    from; `projectFolder` is the project file's folder with forward slashes; `sampleLookup`
    answers whether a sample path exists (and its header) and may be empty;
    `placeholderRoots` maps FL's path placeholders to folders here. Pure but for the lookup. */
FlConversion convertFlStudio (const FlDocument& document, const std::uint8_t* bytes, std::size_t size,
                              const std::string& projectFolder, const SampleLookup& sampleLookup,
                              const flstudio::PlaceholderRoots& placeholderRoots);

/** A note velocity 0..128 as 0..1, 128 counting as 127; none outside. */
std::optional<std::string> flVelocityText (int value);
} // namespace tonvik
