#pragma once

#include "Core/Findings/ImportFinding.h"
#include "Core/Data/XmlNode.h"
#include "Scan/Road/ProjectFile.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ProjectScan
{
/** Up to `count` bytes from the start of a regular file (fewer when it is shorter), and the
    file's length; none when it cannot be opened. */
struct FileHead
{
    std::vector<std::uint8_t> bytes;
    std::int64_t length = 0;
};
std::optional<FileHead> readFileHead (const juce::File& file, std::size_t count);

/** The steps after a MIDI-only converter: without a tree the read fails with `noTreeText`;
    otherwise the check (its first problem only), the model under `format` with the file's
    facts, and the findings. */
FileResult midiOnlyProject (const juce::File& file, std::optional<tonvik::XmlNode> tree, const std::vector<tonvik::ImportFinding>& findings,
                            const std::string& format, const std::string& checksum, const std::string& noTreeText,
                            tonvik::XmlNode* convertedTree);
} // namespace ProjectScan
