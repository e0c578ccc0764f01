/*
 * Reads FL Studio projects, finding their samples along the way. The path placeholders come from
 * an installed FL Studio, and the conversion asks for samples through a lookup that goes through
 * the sample search and a cache of probed files. If the search turns up missing samples, the
 * conversion runs a second time. The file's bytes, the parsed document, the search and the probes
 * stay in the steps object until the close, because the late steps still use them.
 */
#include "Scan/FlStudio/FlStudioFile.h"

#include "Core/Model/AnalysisSlots.h"
#include "Core/Formats/FlStudio/FlCreatedDate.h"
#include "Core/Formats/FlStudio/FlEventStream.h"
#include "Core/Formats/FlStudio/FlStudioConversion.h"
#include "Scan/Samples/MissingSamples.h"
#include "Scan/Road/FormatEntries.h"
#include "Scan/Samples/SampleFolderSearch.h"
#include "Scan/Samples/SampleHead.h"

#include <limits>

namespace ProjectScan
{
namespace
{
/** The number at the end of a bundle's name, 0 without one. */
std::int64_t bundleNumber (const juce::File& bundle)
{
    const auto name = bundle.getFileNameWithoutExtension().toStdString();
    // Walks back over the digits at the end, so "FL Studio 21" gives 21, while a name without
    // digits at its end leaves nothing to add up and gives 0.
    auto start = name.size();
    while (start > 0 && name[start - 1] >= '0' && name[start - 1] <= '9')
        --start;
    std::int64_t number = 0;
    // The cap is applied after each digit and not at the end, so even a very long run of digits
    // cannot overflow the 64-bit number.
    for (auto i = start; i < name.size(); ++i)
        number = std::min<std::int64_t> (number * 10 + (name[i] - '0'), std::numeric_limits<std::int32_t>::max());
    return number;
}
} // namespace

// Gives the roots of the highest-numbered bundle that has a "Data" folder, or none at all. An
// empty innerPath means that the bundle itself is the root.
tonvik::flstudio::PlaceholderRoots flStudioRootsIn (const std::vector<juce::File>& folders, const juce::String& bundlePattern,
                                                    const juce::String& innerPath)
{
    // Below 0, so a bundle without a number can still be chosen.
    std::int64_t best = -1;
    std::optional<juce::File> chosen;
    for (const auto& folder : folders)
        for (const auto& bundle : folder.findChildFiles (juce::File::findDirectories, false, bundlePattern))
        {
            const auto candidate = innerPath.isEmpty() ? bundle : bundle.getChildFile (innerPath);
            const auto number = bundleNumber (bundle);
            // A bundle without "Data" does not raise the best number: with 20 complete and 21
            // lacking the folder, 20 is chosen. Between equal numbers the first one found stays.
            if (number > best && candidate.getChildFile ("Data").isDirectory())
            {
                best = number;
                chosen = candidate;
            }
        }
    if (! chosen)
        return {};
    return { { "%FLStudioData%", slashPath (chosen->getChildFile ("Data")) }, { "%FLStudioFactoryData%", slashPath (*chosen) } };
}

const tonvik::flstudio::PlaceholderRoots& flStudioPlaceholderRoots()
{
    // An FL Studio installed while the program runs is seen after a restart.
    static const auto roots = flStudioRootsIn ({ juce::File ("/Applications") }, "FL Studio*.app", "Contents/Resources/FL");
    return roots;
}

namespace
{
struct FlStudioSteps
{
    // The samples were renamed in the tree before the check; later steps read the document and the bytes.
    static constexpr bool treeUnusedAfterCheck = true;

    SampleFolderSearch search;
    // The converter reads plugin and sample data from the file's bytes too.
    juce::MemoryBlock bytes {};
    // decltype takes just the return type; the call inside it is never carried out.
    decltype (tonvik::readFlStudio (nullptr, 0)) parsed {};
    tonvik::FlConversion conversion {};
    // Filled by the lookup during conversion and used again at the close, where the sample headers
    // are taken from it.
    ProbeCache probes {};

    const std::uint8_t* data() const { return static_cast<const std::uint8_t*> (bytes.getData()); }

    // Must not be smaller than flHeaderTag, since the comparison reads as many bytes as the tag
    // has.
    static constexpr std::size_t headBytes = 4;
    StepFailure checkHead (const std::uint8_t* head, std::size_t, std::int64_t)
    {
        const auto& tag = tonvik::flHeaderTag;
        return std::memcmp (head, tag.data(), tag.size()) == 0 ? StepFailure() : StepFailure (tonvik::flNoHeaderTag);
    }

    StepFailure read (juce::MemoryBlock& loaded)
    {
        // Swapped and not copied, so the data is held once and the caller's block is left with the
        // former, empty content. The bytes have to stay, as convert and complete read from them
        // again.
        bytes.swapWith (loaded);
        parsed = tonvik::readFlStudio (data(), bytes.getSize());
        return parsed.document ? StepFailure() : parsed.error;
    }
    // The conversion asks for every sample as it goes, so most audio is found while converting.
    StepFailure convert (const juce::File& file)
    {
        const auto& document = *parsed.document;
        const auto& roots = flStudioPlaceholderRoots();
        const auto projectFolder = slashPath (file.getParentDirectory());
        const tonvik::SampleLookup lookup = [this] (const std::string& path) { return probeSample (search.redirected (path), probes); };

        // A second run starts again from the same document, and its result replaces the first one
        // whole, so findings and missing samples are not doubled.
        conversion = tonvik::convertFlStudio (document, data(), bytes.getSize(), projectFolder, lookup, roots);
        // What the search found is asked for again; the probes of the first run stay.
        if (conversion.error.empty() && search.askAll (conversion.missing))
            conversion = tonvik::convertFlStudio (document, data(), bytes.getSize(), projectFolder, lookup, roots);
        return failureOf (conversion.error);
    }
    tonvik::XmlNode& tree() { return *conversion.project; }
    StepFailure findAudio (const juce::File&, tonvik::XmlNode& tree)
    {
        // The lookup redirected paths just for probing; here the file names in the tree follow.
        search.renameFiles (tree);
        return {};
    }
    std::string formatWord() const { return "flstudio"; }
    void complete (const juce::File& file, tonvik::Project& project, const CheckedModel&)
    {
        // Milliseconds become seconds, plus one day: a file changed at 1700000000000 ms gives
        // 1700086400 as the bound for the date.
        const auto latest = file.getLastModificationTime().toMilliseconds() / 1000 + 86400;
        project.dateInFile = tonvik::flCreatedDate (*parsed.document, data(), bytes.getSize(), latest);
        project.importFindings = mergedFindings (conversion.findings, project.importFindings);
        // Has to happen before the list is moved into the project; after that it must not be read.
        for (auto& sample : conversion.instrumentSamples)
            sample.path = search.redirected (sample.path);
        tonvik::addInstrumentSamples (project, std::move (conversion.instrumentSamples));
        project.devices = std::move (conversion.devices);
        search.addFinds (project);
        // Comes after the instrument samples and the finds are added, so they can get headers as
        // well.
        addSampleHeaders (project, [this] (const std::string& path, tonvik::AudioHeader& header)
                          { return headerFromProbe (probes, path, header); });
        addMissingSamples (project, missingCandidates (conversion.missing, search), file.getParentDirectory());
    }
};
} // namespace

FileResult readFlStudioFile (const juce::File& file, SampleFolders* sampleFolders, const SampleChoiceTable* sampleChoices,
                             const std::string& projectUid, tonvik::XmlNode* convertedTree)
{
    FlStudioSteps steps { SampleFolderSearch (sampleFolders, sampleChoices, projectUid) };
    return readOnRoad (file, flStudioFormat().textsFor ("flp"), steps, convertedTree);
}
} // namespace ProjectScan
