/*
 * Holds the shared end of the MIDI-only steps: the converter's result is kept here, and its
 * findings join the project's own at the close.
 */
#include "Scan/EarlySequencers/EarlySequencerSteps.h"

#include "Scan/Road/ReaderSteps.h"

namespace ProjectScan
{
StepFailure MidiOnlySteps::took (std::optional<tonvik::XmlNode> tree, std::vector<tonvik::ImportFinding> converterFindings)
{
    converted = std::move (tree);
    findings = std::move (converterFindings);
    // Asks the member and not the parameter, because an optional that was moved from still counts
    // as holding a value.
    return converted ? StepFailure() : failedWithoutReason();
}

void MidiOnlySteps::complete (const juce::File&, tonvik::Project& project, const CheckedModel&)
{
    project.importFindings = mergedFindings (findings, project.importFindings);
}
} // namespace ProjectScan
