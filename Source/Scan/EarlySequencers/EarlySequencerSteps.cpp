#include "Scan/EarlySequencers/EarlySequencerSteps.h"

#include "Scan/Road/ReaderSteps.h"
#include "Scan/Road/RegularFile.h"

namespace ProjectScan
{
std::optional<FileHead> readFileHead (const juce::File& file, std::size_t count)
{
    auto opened = tonvik::openRegularFile (file);
    if (opened.stream == nullptr)
        return std::nullopt;
    FileHead head;
    head.length = opened.stream->getTotalLength();
    head.bytes.resize (count);
    const auto read = opened.stream->read (head.bytes.data(), static_cast<int> (count));
    head.bytes.resize (static_cast<std::size_t> (std::max (read, 0)));
    return head;
}

StepFailure MidiOnlySteps::took (std::optional<tonvik::XmlNode> tree, std::vector<tonvik::ImportFinding> converterFindings)
{
    converted = std::move (tree);
    findings = std::move (converterFindings);
    return converted ? StepFailure() : failedWithoutReason();
}

void MidiOnlySteps::complete (const juce::File&, tonvik::Project& project, const CheckedModel&)
{
    project.importFindings = mergedFindings (findings, project.importFindings);
}
} // namespace ProjectScan
