/*
 * Reads Audition sessions, both XML ones and the ".ses" files of Cool Edit, into a checked
 * project. The two kinds differ only in the head check and the parser; from `parsed` on they share
 * conversion, audio search and completion. readOnRoad drives the steps of AuditionSteps, where
 * each relies on state left by the one before: `parsed`, then `conversion`, then `search`.
 */
#include "Scan/Audition/AuditionFile.h"

#include "Core/Formats/Audition/AuditionConversion.h"
#include "Core/Formats/Audition/AuditionSessionReader.h"
#include "Core/Formats/Audition/CoolEditSession.h"
#include "Scan/Audition/AuditionAudioFiles.h"
#include "Scan/Road/FileExtension.h"
#include "Scan/Road/FormatEntries.h"
#include "Scan/Walk/SearchResults.h"

namespace ProjectScan
{
namespace
{
struct AuditionSteps
{
    // The audio is written into the tree before the check; later steps read the search.
    static constexpr bool treeUnusedAfterCheck = true;

    SampleFolders* sampleFolders;
    const SampleChoiceTable* sampleChoices;
    const std::string& projectUid;
    bool coolEdit;
    // Only the return types are wanted here: decltype does not run the calls, so the null pointer
    // and the empty session are never touched.
    decltype (tonvik::readAuditionSession (nullptr, 0)) parsed {};
    decltype (tonvik::convertAudition (*parsed.session)) conversion {};
    std::optional<AuditionAudioSearch> search {};

    // A session of Audition is XML; a Cool Edit session is left to its read.
    static constexpr std::size_t headBytes = 4096;
    StepFailure checkHead (const std::uint8_t* head, std::size_t size, std::int64_t)
    {
        return coolEdit || mayBeginXml (head, size) ? StepFailure() : StepFailure (tonvik::auditionNotReadable);
    }

    StepFailure read (juce::MemoryBlock& bytes)
    {
        const auto* data = static_cast<const std::uint8_t*> (bytes.getData());
        parsed = coolEdit ? tonvik::readCoolEditSession (data, bytes.getSize()) : tonvik::readAuditionSession (data, bytes.getSize());
        if (parsed.session)
            return {};
        // Two reasons leave this step: that the file is no Audition session, or the general "not
        // readable". Any finer error of the parser is folded into the latter.
        return parsed.error == tonvik::notAuditionSession ? tonvik::notAuditionSession : tonvik::auditionNotReadable;
    }
    StepFailure convert (const juce::File&)
    {
        // Dereferences the session, so it may run only after a read that succeeded.
        conversion = tonvik::convertAudition (*parsed.session);
        return conversion.project ? StepFailure() : tonvik::auditionNotReadable;
    }
    tonvik::XmlNode& tree() { return *conversion.project; }
    StepFailure findAudio (const juce::File& file, tonvik::XmlNode& tree)
    {
        search.emplace (file, sampleFolders, sampleChoices, projectUid);
        std::vector<tonvik::AuditionAudioResolution> resolutions;
        // Pushes a resolution for each reference, even an unresolved one, because
        // applyAuditionAudio receives the two lists side by side.
        for (const auto& reference : conversion.audioReferences)
            resolutions.push_back (search->resolve (reference));
        return failureOf (tonvik::applyAuditionAudio (conversion.audioReferences, resolutions, tree, conversion.findings));
    }
    std::string formatWord() const { return "audition"; }
    void complete (const juce::File& file, tonvik::Project& project, const CheckedModel&)
    {
        // Moves the devices out of `conversion`, so this step is good for one run. The findings
        // are merged so that those already in the project are kept.
        project.devices = std::move (conversion.devices);
        project.importFindings = mergedFindings (conversion.findings, project.importFindings);
        addSearchResults (project, *search, file.getParentDirectory());
    }
};
} // namespace

FileResult readAuditionFile (const juce::File& file, SampleFolders* sampleFolders, const SampleChoiceTable* sampleChoices,
                             const std::string& projectUid, tonvik::XmlNode* convertedTree)
{
    // The extension alone picks the parser. The values follow the order of the first four members
    // of AuditionSteps.
    AuditionSteps steps { sampleFolders, sampleChoices, projectUid, lowerExtension (file) == "ses" };
    // Both kinds of session use the message texts registered for "sesx".
    return readOnRoad (file, auditionFormat().textsFor ("sesx"), steps, convertedTree);
}
} // namespace ProjectScan
