/*
 * Supplies the steps that readOnRoad needs to turn a project file into a result: head check,
 * parsing, conversion, audio search and completion. The steps object carries each result to the
 * next one: the parsed document feeds the conversion, whose tree and audio references feed the
 * search, and the completion draws on all three. The reader for the older format opens nothing and
 * returns a fixed failure.
 */
#include "Scan/Mixcraft/MixcraftFile.h"

#include "Core/Findings/FindingCodes.h"
#include "Core/Findings/FindingTally.h"
#include "Core/Formats/Mixcraft/MixcraftAudio.h"
#include "Core/Formats/Mixcraft/MixcraftConversion.h"
#include "Core/Formats/Mixcraft/MixcraftDocument.h"
#include "Core/Formats/Mixcraft/MixcraftReader.h"
#include "Scan/Road/FormatEntries.h"
#include "Scan/Mixcraft/MixcraftAudioFiles.h"
#include "Scan/Walk/SearchResults.h"

namespace ProjectScan
{
namespace
{
// Order matters: convert() dereferences what read() set, tree() and findAudio() need the converted
// project, and complete() needs the search that findAudio() creates.
struct MixcraftSteps
{
    // The check compares bytes 0 to 3 and 8 to 11, so twelve must be present; bytes 4 to 7, the
    // RIFF size, are not compared.
    static constexpr std::size_t headBytes = 12;
    StepFailure checkHead (const std::uint8_t* head, std::size_t, std::int64_t)
    {
        return std::memcmp (head, tonvik::mixcraftRiffTag, 4) == 0 && std::memcmp (head + 8, tonvik::mixcraft::names::form, 4) == 0
                   ? StepFailure()
                   : StepFailure (tonvik::mixcraftNotAProject);
    }

    // The audio is written into the tree before the check; later steps read the document and the search.
    static constexpr bool treeUnusedAfterCheck = true;

    SampleFolders* sampleFolders;
    const SampleChoiceTable* sampleChoices;
    // Held as a reference, so the caller's string must outlive the steps.
    const std::string& projectUid;
    // decltype only takes the result types; neither call is run, so the null pointer and the empty
    // document are never touched.
    decltype (tonvik::readMixcraft (nullptr, 0)) parsed {};
    decltype (tonvik::convertMixcraft (*parsed.document)) conversion {};
    std::optional<MixcraftAudioSearch> search {};

    StepFailure read (juce::MemoryBlock& bytes)
    {
        parsed = tonvik::readMixcraft (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize());
        return parsed.document ? StepFailure() : parsed.error;
    }
    StepFailure convert (const juce::File&)
    {
        conversion = tonvik::convertMixcraft (*parsed.document);
        return conversion.project ? StepFailure() : "no project";
    }
    tonvik::XmlNode& tree() { return *conversion.project; }
    StepFailure findAudio (const juce::File& file, tonvik::XmlNode& tree)
    {
        // Created only now because the search starts from the project's folder, which it derives
        // from `file`.
        search.emplace (file, sampleFolders, sampleChoices, projectUid);
        std::vector<tonvik::MixcraftAudioResolution> resolutions;
        // One resolution per reference, in the same order, because the two lists are handed on
        // side by side.
        resolutions.reserve (conversion.audioReferences.size());
        for (const auto& reference : conversion.audioReferences)
            resolutions.push_back (search->resolve (reference, tree));
        // Placed after the loop, when the count is final.
        tonvik::appendCountFinding (conversion.findings, tonvik::finding ("mixcraft_audio_wahl_laenge_abweichend"), search->choiceLengthDiffers());
        return failureOf (tonvik::applyMixcraftAudio (conversion.audioReferences, resolutions, tree, conversion.findings));
    }
    std::string formatWord() const { return "mixcraft"; }
    void complete (const juce::File& file, tonvik::Project& project, const CheckedModel&)
    {
        // Moves the devices out of the document, so this step can run only once per read.
        project.devices = std::move (parsed.document->devices);
        project.importFindings = mergedFindings (conversion.findings, project.importFindings);
        addSearchResults (project, *search, file.getParentDirectory());
    }
};
} // namespace

FileResult readMixcraftFile (const juce::File& file, SampleFolders* sampleFolders, const SampleChoiceTable* sampleChoices,
                             const std::string& projectUid, tonvik::XmlNode* convertedTree)
{
    MixcraftSteps steps { sampleFolders, sampleChoices, projectUid };
    // "mx8" picks the entry whose texts also serve .mx9 and .mx10.
    return readOnRoad (file, mixcraftFormat().textsFor ("mx8"), steps, convertedTree);
}

FileResult readOlderMixcraftFile (const juce::File&, tonvik::XmlNode*)
{
    return FileResult::failure (olderMixcraftProjects);
}
} // namespace ProjectScan
