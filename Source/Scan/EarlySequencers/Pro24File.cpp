#include "Core/Bytes/BigEndian.h"
#include "Core/Formats/EarlySequencers/Pro24Conversion.h"
#include "Core/Formats/EarlySequencers/Pro24Reader.h"
#include "Scan/EarlySequencers/EarlySequencerFiles.h"
#include "Scan/EarlySequencers/EarlySequencerSteps.h"
#include "Scan/Road/ReaderSteps.h"

namespace ProjectScan
{
FileResult readPro24File (const juce::File& file, tonvik::XmlNode* convertedTree)
{
    const auto head = readFileHead (file, 8);
    const auto headSize = head && head->bytes.size() == 8 ? head->length - static_cast<std::int64_t> (tonvik::readBe32 (head->bytes.data() + 4)) : 0;
    if (headSize != 752 && headSize != 2946)
        return FileResult::failure ("Pro-24-.sng-Datei nicht lesbar: kein Pro-24-Kopf");

    juce::MemoryBlock bytes;
    if (auto error = loadProjectBytes (file, "Datei nicht lesbar: ", bytes); ! error.empty())
        return FileResult::failure (std::move (error));
    const auto checksum = checksumOf (bytes);

    const auto read = tonvik::readPro24 (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize());
    if (! read.ok)
        return FileResult::failure ("Pro-24-.sng-Datei nicht lesbar: " + read.error);
    bytes.reset();

    auto conversion = tonvik::convertPro24 (read.document);
    return midiOnlyProject (file, std::move (conversion.project), conversion.findings, "cubase", checksum,
                            "Pro-24-.sng-Datei ohne lesbare Note", convertedTree);
}
} // namespace ProjectScan
