#include "Core/Formats/EarlySequencers/WrkConversion.h"
#include "Core/Formats/EarlySequencers/WrkReader.h"
#include "Scan/EarlySequencers/EarlySequencerFiles.h"
#include "Scan/EarlySequencers/EarlySequencerSteps.h"
#include "Scan/Road/ReaderSteps.h"

#include <cstring>

namespace ProjectScan
{
FileResult readCakewalkWrkFile (const juce::File& file, tonvik::XmlNode* convertedTree)
{
    const auto head = readFileHead (file, 9);
    if (! head || head->bytes.size() < 9 || std::memcmp (head->bytes.data(), "CAKEWALK", 8) != 0 || head->bytes[8] != 0x1A)
        return FileResult::failure ("Cakewalk-.wrk-Datei nicht lesbar: kein Cakewalk-Kopf");

    juce::MemoryBlock bytes;
    if (auto error = loadProjectBytes (file, "Datei nicht lesbar: ", bytes); ! error.empty())
        return FileResult::failure (std::move (error));
    const auto checksum = checksumOf (bytes);

    const auto read = tonvik::readWrk (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize());
    if (! read.ok)
        return FileResult::failure ("Cakewalk-.wrk-Datei nicht lesbar: " + read.error);
    bytes.reset();

    auto conversion = tonvik::convertWrk (read.document);
    return midiOnlyProject (file, std::move (conversion.project), conversion.findings, "sonar", checksum,
                            "Cakewalk-.wrk-Datei nicht umwandelbar", convertedTree);
}
} // namespace ProjectScan
