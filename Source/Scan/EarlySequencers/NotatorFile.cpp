#include "Core/Formats/EarlySequencers/NotatorConversion.h"
#include "Core/Formats/EarlySequencers/NotatorReader.h"
#include "Scan/EarlySequencers/EarlySequencerFiles.h"
#include "Scan/EarlySequencers/EarlySequencerSteps.h"
#include "Scan/Road/FileExtension.h"
#include "Scan/Road/ReaderSteps.h"

namespace ProjectScan
{
namespace
{
bool hasNotatorHead (const juce::File& file, bool patternFile)
{
    const auto head = readFileHead (file, patternFile ? 44 : 6);
    if (! head)
        return false;
    const auto& b = head->bytes;
    if (patternFile)
        return b.size() == 44 && b[2] == 0x2C;
    return b.size() == 6 && b[0] == 0x3B && b[1] == 0x9E && b[4] == 0x06 && b[5] == 0x50;
}
} // namespace

FileResult readNotatorFile (const juce::File& file, tonvik::XmlNode* convertedTree)
{
    const bool patternFile = lowerExtension (file) == "pat";
    if (! hasNotatorHead (file, patternFile))
        return FileResult::failure ("Notator-Datei nicht lesbar: kein Notator-Kopf");

    juce::MemoryBlock bytes;
    if (auto error = loadProjectBytes (file, "Datei nicht lesbar: ", bytes); ! error.empty())
        return FileResult::failure (std::move (error));
    const auto checksum = checksumOf (bytes);
    const auto* data = static_cast<const std::uint8_t*> (bytes.getData());

    tonvik::NotatorConversion conversion;
    if (patternFile)
    {
        const auto read = tonvik::readNotatorPatternFile (data, bytes.getSize());
        if (! read.tracks)
            return FileResult::failure ("Notator-Datei nicht lesbar: " + read.error);
        conversion = tonvik::convertNotatorPattern (*read.tracks);
    }
    else
    {
        const auto read = tonvik::readNotatorSong (data, bytes.getSize());
        if (! read.song)
            return FileResult::failure ("Notator-Datei nicht lesbar: " + read.error);
        conversion = tonvik::convertNotatorSong (*read.song);
    }
    bytes.reset();

    return midiOnlyProject (file, std::move (conversion.project), conversion.findings, "logic", checksum,
                            "Notator-Datei ohne lesbare Note", convertedTree);
}
} // namespace ProjectScan
