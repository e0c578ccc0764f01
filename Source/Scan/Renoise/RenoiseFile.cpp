#include "Scan/Renoise/RenoiseFile.h"

#include "Core/Model/AnalysisSlots.h"
#include "Core/Formats/Renoise/RenoiseConversion.h"
#include "Core/Formats/Renoise/RenoiseSong.h"
#include "Scan/Road/FormatEntries.h"
#include "Scan/Samples/SampleHead.h"

namespace ProjectScan
{
namespace
{
struct RenoiseSteps
{
    static constexpr std::size_t headBytes = 4;
    StepFailure checkHead (const std::uint8_t* head, std::size_t size, std::int64_t)
    {
        return startsAsZip (head, size) ? StepFailure() : StepFailure (tonvik::renoiseNotASong);
    }

    // The sample headers are read from the song's zip entries.
    static constexpr bool treeUnusedAfterCheck = true;

    // The song is a zip whose entries the header step reads.
    juce::MemoryBlock song {};
    decltype (tonvik::readRenoiseSong (nullptr, 0)) parsed {};
    decltype (tonvik::convertRenoise (*parsed.song)) conversion {};

    StepFailure read (juce::MemoryBlock& bytes)
    {
        song.swapWith (bytes);
        parsed = tonvik::readRenoiseSong (static_cast<const std::uint8_t*> (song.getData()), song.getSize());
        return parsed.song ? StepFailure() : parsed.error;
    }
    StepFailure convert (const juce::File&)
    {
        conversion = tonvik::convertRenoise (*parsed.song);
        return conversion.project ? StepFailure() : conversion.error;
    }
    tonvik::XmlNode& tree() { return *conversion.project; }
    StepFailure findAudio (const juce::File&, tonvik::XmlNode&) { return {}; }
    std::string formatWord() const { return "renoise"; }
    void complete (const juce::File&, tonvik::Project& project, const CheckedModel&)
    {
        project.devices = std::move (conversion.devices);
        project.importFindings = mergedFindings (parsed.findings, project.importFindings);
        project.importFindings = mergedFindings (conversion.findings, project.importFindings);

        // The samples are entries of the song itself, which the stored path already names.
        for (auto& sample : conversion.instrumentSamples)
            sample.archive.reset();
        tonvik::addInstrumentSamples (project, std::move (conversion.instrumentSamples));

        // One reader for all the headers, so that the archive's total holds across them.
        const tonvik::ZipArchiveReader zip (song.getData(), song.getSize());
        addSampleHeaders (project, [&zip] (const std::string& path, tonvik::AudioHeader& header)
                          { return readHeadFromZipEntry (zip, path, header); });
    }
};
} // namespace

FileResult readRenoiseFile (const juce::File& file, SampleFolders*, const SampleChoiceTable*, const std::string&,
                            tonvik::XmlNode* convertedTree)
{
    RenoiseSteps steps;
    return readOnRoad (file, renoiseFormat().textsFor ("xrns"), steps, convertedTree);
}
} // namespace ProjectScan
