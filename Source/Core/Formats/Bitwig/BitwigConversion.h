#pragma once

#include "Core/Formats/Bitwig/AudioFiles.h"
#include "Core/Formats/Bitwig/BwDocument.h"
#include "Core/Findings/ImportFinding.h"
#include "Core/Music/ProjectDevice.h"
#include "Core/Music/ProjectSamples.h"
#include "Core/Data/XmlNode.h"

#include <optional>
#include <string>
#include <vector>

namespace tonvik
{
/** A converted Bitwig Studio project. A failed conversion has no project and its German error;
    findings made before the failure stay. */
struct BitwigConversion
{
    /** The DAWproject-shaped "Project" element; absent when the conversion failed. */
    std::optional<XmlNode> project;

    std::vector<ImportFinding> findings;

    /** The Bitwig version that saved the project. */
    std::string applicationVersion;

    /** Audio files referenced and not found. */
    std::vector<MissingSampleRef> missingSamples;

    /** Samples played by samplers and drum machines. */
    std::vector<InstrumentSample> instrumentSamples;

    std::vector<ProjectDevice> devices;

    /** Empty on success. */
    std::string error;
};

/** Converts a read Bitwig project into the DAWproject-shaped tree: application, transport,
    track structure, arrangement (transport automation, clip lanes, markers) and scenes, with
    findings, devices and samples. `projectFolder` is the project file's folder with "/"
    separators; only `sampleLookup` (may be empty) touches the disk, and each path is asked at
    most once; `packageRoots` are the folders of installed Bitwig packages. Pure otherwise;
    never throws for bad input. */
BitwigConversion convertBitwig (const BwDocument& document, const std::string& projectFolder, bitwig::SampleLookup sampleLookup,
                                std::vector<std::string> packageRoots);
} // namespace tonvik
