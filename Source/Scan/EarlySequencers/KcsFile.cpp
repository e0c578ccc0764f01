#include "Core/Formats/EarlySequencers/KcsConversion.h"
#include "Core/Formats/EarlySequencers/KcsReader.h"
#include "Scan/EarlySequencers/EarlySequencerFiles.h"
#include "Scan/EarlySequencers/EarlySequencerSteps.h"
#include "Scan/Road/FileExtension.h"
#include "Scan/Road/ReaderSteps.h"
#include "Scan/Road/RegularFile.h"

namespace ProjectScan
{
namespace
{
constexpr std::size_t kcsHeadBytes = 1544;
constexpr int tailBytes = 8;

tonvik::KcsContainer containerOf (const juce::File& file)
{
    return lowerExtension (file) == "cub" ? tonvik::KcsContainer::tigerCub : tonvik::KcsContainer::bare;
}
} // namespace

bool looksLikeKcsFile (const juce::File& file)
{
    auto opened = tonvik::openRegularFile (file);
    if (opened.stream == nullptr)
        return false;
    auto& stream = *opened.stream;
    std::vector<std::uint8_t> head (kcsHeadBytes);
    const auto headLength = std::max (stream.read (head.data(), static_cast<int> (head.size())), 0);

    const auto total = stream.getTotalLength();
    std::uint8_t tail[tailBytes] = {};
    const bool hasTail = total >= tailBytes && stream.setPosition (total - tailBytes) && stream.read (tail, tailBytes) == tailBytes;
    return tonvik::looksLikeKcs (head.data(), static_cast<std::size_t> (headLength), static_cast<std::uint64_t> (std::max<std::int64_t> (total, 0)),
                                 hasTail ? tail : nullptr, containerOf (file));
}

FileResult readKcsFile (const juce::File& file, tonvik::XmlNode* convertedTree)
{
    if (! looksLikeKcsFile (file))
        return FileResult::failure ("KCS-Datei nicht lesbar: keine KCS-Datei");

    juce::MemoryBlock bytes;
    if (auto error = loadProjectBytes (file, "Datei nicht lesbar: ", bytes); ! error.empty())
        return FileResult::failure (std::move (error));
    const auto checksum = checksumOf (bytes);

    const auto read = tonvik::readKcs (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize(), containerOf (file));
    if (! read.document)
        return FileResult::failure ("KCS-Datei nicht lesbar: " + read.error);
    bytes.reset();

    auto conversion = tonvik::convertKcs (*read.document);
    return midiOnlyProject (file, std::move (conversion.project), conversion.findings, "kcs", checksum, "KCS-Datei ohne lesbare Note", convertedTree);
}
} // namespace ProjectScan
