/*
 * Helpers for song formats that hold MIDI only: one fetches the first bytes and the length of a
 * file without loading it, the other takes a converted tree through the check to a finished
 * project with its findings.
 */
#include "Scan/EarlySequencerSteps.h"

#include "Core/DawProjectCheck.h"
#include "Core/ModelConversion.h"
#include "Scan/ReaderSteps.h"
#include "Scan/RegularFile.h"

namespace ProjectScan
{
// No value means that the file could not be opened. A short file still gives a head, with fewer
// bytes than asked for, so callers must test bytes.size() before they index.
std::optional<FileHead> readFileHead (const juce::File& file, std::size_t count)
{
    auto opened = tonvik::openRegularFile (file);
    if (opened.stream == nullptr)
        return std::nullopt;
    FileHead head;
    head.length = opened.stream->getTotalLength();
    head.bytes.resize (count);
    const auto read = opened.stream->read (head.bytes.data(), static_cast<int> (count));
    // A failed read may be negative; without the clamp to 0 the cast would ask for an enormous
    // size.
    head.bytes.resize (static_cast<std::size_t> (std::max (read, 0)));
    return head;
}

FileResult midiOnlyProject (const juce::File& file, std::optional<tonvik::XmlNode> tree, const std::vector<tonvik::ImportFinding>& findings,
                            const std::string& format, const std::string& checksum, const std::string& noTreeText,
                            tonvik::XmlNode* convertedTree)
{
    if (! tree)
        return FileResult::failure (noTreeText);
    // Copied out before the check, so the caller has the tree even when the check then fails.
    if (convertedTree != nullptr)
        *convertedTree = *tree;

    const auto checked = tonvik::readDawProject (*tree);
    if (! checked.errors.empty())
        return FileResult::failure (checkFailure ("Umgewandeltes Projekt nicht lesbar: ", checked.errors, FurtherProblems::unsaid));

    FileResult result;
    result.project = tonvik::toProjectModel (*checked.project, nullptr, fileFacts (file, format, checksum));
    result.project.importFindings = mergedFindings (findings, result.project.importFindings);
    return result;
}
} // namespace ProjectScan
