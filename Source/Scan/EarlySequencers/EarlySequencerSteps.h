#pragma once

#include "Core/Findings/ImportFinding.h"
#include "Core/Data/XmlNode.h"
#include "Scan/Road/ProjectFile.h"
#include "Scan/Road/ReadingRoad.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ProjectScan
{
/** The road of a song that holds MIDI only: no audio, devices or samples; the model, then
    the converter's findings. A format adds its `read` and `convert` steps (and `checkHead`
    where it has one); its convert step ends with `took`. */
struct MidiOnlySteps
{
    // The closing step reads only the converter's findings.
    static constexpr bool treeUnusedAfterCheck = true;

    /** The word the project is stored under. */
    std::string_view format;
    std::optional<tonvik::XmlNode> converted {};
    std::vector<tonvik::ImportFinding> findings {};

    /** Keeps the converter's result; without a tree the convert step fails with the family's
        text alone. */
    StepFailure took (std::optional<tonvik::XmlNode> tree, std::vector<tonvik::ImportFinding> converterFindings);

    tonvik::XmlNode& tree() { return *converted; }
    std::string formatWord() const { return std::string (format); }
    void complete (const juce::File&, tonvik::Project& project, const CheckedModel&);
};
} // namespace ProjectScan
