#include "Scan/Tracktion/TracktionFile.h"

#include "Core/Findings/FindingCodes.h"
#include "Core/Findings/FindingTally.h"
#include "Core/Formats/Tracktion/TracktionConversion.h"
#include "Core/Formats/Tracktion/TracktionEditReader.h"
#include "Scan/Road/FormatEntries.h"
#include "Scan/Walk/SearchResults.h"
#include "Scan/Tracktion/TracktionAudioFiles.h"

#include <future>
#include <system_error>

namespace ProjectScan
{
namespace
{
struct TracktionSteps
{
    // The audio is written into the tree before the check; later steps read the edit and the search.
    static constexpr bool treeUnusedAfterCheck = true;

    SampleFolders* sampleFolders;
    const SampleChoiceTable* sampleChoices;
    const std::string& projectUid;
    decltype (tonvik::readTracktionEdit (nullptr, 0)) parsed {};
    decltype (tonvik::convertTracktion (*parsed.edit)) conversion {};
    std::optional<TracktionAudioSearch> search {};

    StepFailure read (juce::MemoryBlock& bytes)
    {
        parsed = tonvik::readTracktionEdit (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize());
        return parsed.edit ? StepFailure() : parsed.error;
    }
    StepFailure convert (const juce::File&)
    {
        conversion = tonvik::convertTracktion (*parsed.edit);
        return conversion.project ? StepFailure() : TRANS ("the Tracktion edit could not be converted").toStdString();
    }
    tonvik::XmlNode& tree() { return *conversion.project; }
    StepFailure findAudio (const juce::File& file, tonvik::XmlNode& tree)
    {
        search.emplace (file, sampleFolders, sampleChoices, projectUid);
        std::vector<tonvik::TracktionAudioResolution> resolutions;
        resolutions.reserve (conversion.audio.size());
        for (const auto& reference : conversion.audio)
            resolutions.push_back (search->resolve (reference));
        tonvik::appendCountFinding (conversion.findings, tonvik::finding ("tracktion_projektdatei_fehlt"), search->catalogueMissing());
        return failureOf (tonvik::applyTracktionAudio (conversion.audio, resolutions, tree, conversion.findings));
    }
    std::string formatWord() const { return "tracktion"; }
    void complete (const juce::File& file, tonvik::Project& project, const CheckedModel&)
    {
        project.devices = std::move (parsed.edit->devices);
        project.importFindings = mergedFindings (conversion.findings, project.importFindings);
        addSearchResults (project, *search, file.getParentDirectory());
    }
};
} // namespace

FileResult readTracktionFile (const juce::File& file, SampleFolders* sampleFolders, const SampleChoiceTable* sampleChoices,
                              const std::string& projectUid, tonvik::XmlNode* convertedTree)
{
    // The road's load, checksum and read, with the checksum of a large edit taken on a thread
    // of its own while the edit is read: the two take about as long, and each only reads the
    // bytes. Below this size a thread costs more than it gains.
    constexpr std::size_t besideFrom = 1 << 20;
    const auto& texts = tracktionFormat().textsFor ("tracktionedit");
    TracktionSteps steps { sampleFolders, sampleChoices, projectUid };

    juce::MemoryBlock bytes;
    PathStatus loaded;
    if (auto notLoaded = loadProjectBytes (file, std::string (texts.notLoaded), bytes, loaded); ! notLoaded.empty())
        return FileResult::failure (std::move (notLoaded));

    std::future<std::string> beside;
    if (bytes.getSize() >= besideFrom)
    {
        try
        {
            beside = std::async (std::launch::async, [&bytes] { return checksumOf (bytes); });
        }
        catch (const std::system_error&)
        {
            // No thread to be had: the checksum is taken here instead.
        }
    }
    auto checksum = beside.valid() ? std::string() : checksumOf (bytes);
    auto notRead = steps.read (bytes);
    if (beside.valid())
        checksum = beside.get();
    if (notRead)
        return FileResult::failure (std::string (texts.notRead) + std::move (*notRead));
    bytes.reset();
    return convertOnRoad (file, texts, steps, checksum, convertedTree, &loaded);
}
} // namespace ProjectScan
