/*
 * Reads a .cwp project by handing a set of steps to the shared readOnRoad routine. The steps pass
 * their results on through members: the parsed document feeds the conversion, whose tree and audio
 * references feed the search, and the search feeds the closing results. They rely on that order,
 * since later steps dereference what earlier ones stored.
 */
#include "Scan/Sonar/SonarFile.h"

#include "Core/Formats/Sonar/SonarAudio.h"
#include "Core/Formats/Sonar/SonarConversion.h"
#include "Core/Formats/Sonar/SonarReader.h"
#include "Scan/Road/FormatEntries.h"
#include "Scan/Walk/SearchResults.h"
#include "Scan/Sonar/SonarAudioFiles.h"

namespace ProjectScan
{
namespace
{
struct SonarSteps
{
    // The audio search takes the clips' places from the tree before the check.
    static constexpr bool treeUnusedAfterCheck = true;

    SampleFolders* sampleFolders;
    const SampleChoiceTable* sampleChoices;
    const std::string& projectUid;
    // decltype names the reader's return type without calling it.
    decltype (tonvik::readSonar (nullptr, 0)) parsed {};
    tonvik::SonarConversion conversion {};
    // Empty until findAudio, because the search needs the sample rate from the parsed document;
    // complete dereferences it without a test.
    std::optional<SonarAudioSearch> search {};

    StepFailure read (juce::MemoryBlock& bytes)
    {
        parsed = tonvik::readSonar (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize());
        return parsed.document ? StepFailure() : parsed.error;
    }
    StepFailure convert (const juce::File&)
    {
        conversion = tonvik::convertSonar (*parsed.document);
        return conversion.project ? StepFailure() : "no project was built";
    }
    tonvik::XmlNode& tree() { return *conversion.project; }
    StepFailure findAudio (const juce::File& file, tonvik::XmlNode& tree)
    {
        search.emplace (file, sampleFolders, sampleChoices, projectUid, parsed.document->sampleRate);
        std::vector<tonvik::SonarAudioResolution> resolutions;
        resolutions.reserve (conversion.audio.size());
        // Resolutions stay in the order of the references, one for one, as applySonarAudio is
        // given both lists.
        for (const auto& reference : conversion.audio)
            resolutions.push_back (search->resolve (reference, tree));
        return failureOf (tonvik::applySonarAudio (conversion.audio, resolutions, tree, conversion.findings));
    }
    std::string formatWord() const { return "sonar"; }
    void complete (const juce::File& file, tonvik::Project& project, const CheckedModel&)
    {
        // Moved out of the document, whose devices must not be read after this.
        project.devices = std::move (parsed.document->devices);
        project.importFindings = mergedFindings (conversion.findings, project.importFindings);
        addSearchResults (project, *search, file.getParentDirectory());
    }
};
} // namespace

FileResult readSonarFile (const juce::File& file, SampleFolders* sampleFolders, const SampleChoiceTable* sampleChoices,
                          const std::string& projectUid, tonvik::XmlNode* convertedTree)
{
    SonarSteps steps { sampleFolders, sampleChoices, projectUid };
    return readOnRoad (file, sonarFormat().textsFor ("cwp"), steps, convertedTree);
}
} // namespace ProjectScan
