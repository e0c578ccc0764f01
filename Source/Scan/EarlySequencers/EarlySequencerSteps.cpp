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

FileResult midiOnlyProject (const juce::File& file, std::optional<tonvik::XmlNode> tree, const std::vector<tonvik::ImportFinding>& findings,
                            const std::string& format, const std::string& checksum, const std::string& noTreeText,
                            tonvik::XmlNode* convertedTree)
{
    if (! tree)
        return FileResult::failure (noTreeText);
    FileResult result;
    const auto checked = checkAndModel (*tree, convertedTree, fileFacts (file, format, checksum), result.project);
    if (! checked.problems.empty())
        return FileResult::failure (checkFailure ("Umgewandeltes Projekt nicht lesbar: ", checked.problems, FurtherProblems::unsaid));
    result.project.importFindings = mergedFindings (findings, result.project.importFindings);
    return result;
}
} // namespace ProjectScan
