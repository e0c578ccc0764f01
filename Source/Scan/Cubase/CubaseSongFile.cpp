#include "Core/Formats/EarlySequencers/CubaseSong.h"
#include "Scan/EarlySequencers/EarlySequencerFiles.h"
#include "Scan/EarlySequencers/EarlySequencerSteps.h"
#include "Scan/Road/FileExtension.h"
#include "Scan/Road/ReaderSteps.h"

namespace ProjectScan
{
FileResult readCubaseSongFile (const juce::File& file, SampleFolders*, const SampleChoiceTable*, const std::string&, tonvik::XmlNode* convertedTree)
{
    juce::MemoryBlock bytes;
    if (auto error = loadProjectBytes (file, "Datei nicht lesbar: ", bytes); ! error.empty())
        return FileResult::failure (std::move (error));
    const auto checksum = checksumOf (bytes);

    const auto* data = static_cast<const std::uint8_t*> (bytes.getData());
    const auto read = lowerExtension (file) == "arr" ? tonvik::readCubaseArrangement (data, bytes.getSize()) : tonvik::readCubaseSong (data, bytes.getSize());
    if (! read.song)
        return FileResult::failure ("Cubase-Songdatei nicht lesbar: " + read.error);
    bytes.reset();

    auto conversion = tonvik::convertCubaseSong (*read.song);
    return midiOnlyProject (file, std::move (conversion.project), conversion.findings, "cubase", checksum, {}, convertedTree);
}
} // namespace ProjectScan
