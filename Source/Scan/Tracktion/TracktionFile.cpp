/*
 * Reads a Tracktion edit by handing readOnRoad a set of steps for this format. The steps pass
 * their results on through members: read fills `parsed`, convert turns that into `conversion`,
 * findAudio creates `search` and writes the found audio into the tree, and complete moves the rest
 * into the project. Each step dereferences what an earlier one left, so they work only in that
 * order and only after the earlier ones succeeded.
 */
#include "Scan/Tracktion/TracktionFile.h"

#include "Core/Findings/FindingCodes.h"
#include "Core/Findings/FindingTally.h"
#include "Core/Formats/Tracktion/TracktionConversion.h"
#include "Core/Formats/Tracktion/TracktionEditReader.h"
#include "Scan/Road/FormatEntries.h"
#include "Scan/Walk/SearchResults.h"
#include "Scan/Tracktion/TracktionAudioFiles.h"

namespace ProjectScan
{
namespace
{
// An aggregate: readTracktionFile fills the first three members by position, so their order
// matters. `projectUid` is a reference, so the steps must not outlive the caller's string.
struct TracktionSteps
{
    static constexpr std::size_t headBytes = 4096;
    StepFailure checkHead (const std::uint8_t* head, std::size_t size, std::int64_t)
    {
        return std::memcmp (head, "EDIT\0", 5) == 0 || mayBeginXml (head, size) ? StepFailure()
                                                                                 : StepFailure (tonvik::tracktionEditUnreadable);
    }

    // The audio is written into the tree before the check; later steps read the edit and the search.
    static constexpr bool treeUnusedAfterCheck = true;
    // The edit is parsed from the loaded bytes without writing into them.
    static constexpr bool readLeavesBytesAlone = true;

    SampleFolders* sampleFolders;
    const SampleChoiceTable* sampleChoices;
    const std::string& projectUid;
    // The calls inside decltype are never run; they only name the result types, so the null
    // pointer and the empty edit do no harm.
    decltype (tonvik::readTracktionEdit (nullptr, 0)) parsed {};
    decltype (tonvik::convertTracktion (*parsed.edit)) conversion {};
    // Optional because the search needs the edit's file, which is first at hand in findAudio.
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
    // Valid only once convert has succeeded, since `project` is empty before that.
    tonvik::XmlNode& tree() { return *conversion.project; }
    StepFailure findAudio (const juce::File& file, tonvik::XmlNode& tree)
    {
        search.emplace (file, sampleFolders, sampleChoices, projectUid);
        std::vector<tonvik::TracktionAudioResolution> resolutions;
        resolutions.reserve (conversion.audio.size());
        // Gives one resolution per reference in the same order, including those without a file, so
        // the two lists passed to applyTracktionAudio match by index.
        for (const auto& reference : conversion.audio)
            resolutions.push_back (search->resolve (reference));
        // Must come after the loop, because resolve is what raises the count.
        tonvik::appendCountFinding (conversion.findings, tonvik::finding ("tracktion_projektdatei_fehlt"), search->catalogueMissing());
        return failureOf (tonvik::applyTracktionAudio (conversion.audio, resolutions, tree, conversion.findings));
    }
    std::string formatWord() const { return "tracktion"; }
    void complete (const juce::File& file, tonvik::Project& project, const CheckedModel&)
    {
        // Moves the devices out of the parsed edit, so nothing may read them from `parsed`
        // afterwards.
        project.devices = std::move (parsed.edit->devices);
        project.importFindings = mergedFindings (conversion.findings, project.importFindings);
        addSearchResults (project, *search, file.getParentDirectory());
    }
};
} // namespace

FileResult readTracktionFile (const juce::File& file, SampleFolders* sampleFolders, const SampleChoiceTable* sampleChoices,
                              const std::string& projectUid, tonvik::XmlNode* convertedTree)
{
    TracktionSteps steps { sampleFolders, sampleChoices, projectUid };
    // Both extensions share one FormatRead, so a ".trkedit" file gets these texts as well.
    return readOnRoad (file, tracktionFormat().textsFor ("tracktionedit"), steps, convertedTree);
}
} // namespace ProjectScan
