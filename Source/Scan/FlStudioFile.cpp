/*
 * Turns an FL Studio project into the scanner's project model. The bytes are loaded, parsed into a
 * document and converted to a tree, with sample paths going through the user's choices and a probe
 * cache on the way. The tree is then checked and modelled, and what the tree does not hold (date,
 * devices, instrument samples, missing samples) is added to the model afterwards. The other half
 * finds the installed FL Studio bundle whose folders stand in for the path placeholders.
 */
#include "Scan/FlStudioFile.h"

#include "Core/AnalysisSlots.h"
#include "Core/Formats/FlStudio/FlCreatedDate.h"
#include "Core/Formats/FlStudio/FlStudioConversion.h"
#include "Scan/MissingSamples.h"
#include "Scan/ReaderSteps.h"
#include "Scan/SampleFolderSearch.h"
#include "Scan/SampleHead.h"

#include <limits>

namespace ProjectScan
{
namespace
{
/** The number at the end of a bundle's name, 0 without one. */
std::int64_t bundleNumber (const juce::File& bundle)
{
    // Digits are counted back from the end of the name: "FL Studio 21.app" gives "FL Studio 21",
    // start stops before the "2", and the result is 21.
    const auto name = bundle.getFileNameWithoutExtension().toStdString();
    auto start = name.size();
    while (start > 0 && name[start - 1] >= '0' && name[start - 1] <= '9')
        --start;
    std::int64_t number = 0;
    // Capping after every digit keeps the next multiplication by ten inside 64 bits, however long
    // the run of digits is.
    for (auto i = start; i < name.size(); ++i)
        number = std::min<std::int64_t> (number * 10 + (name[i] - '0'), std::numeric_limits<std::int32_t>::max());
    return number;
}
} // namespace

tonvik::flstudio::PlaceholderRoots flStudioRootsIn (const std::vector<juce::File>& folders, const juce::String& bundlePattern,
                                                    const juce::String& innerPath)
{
    // Starting below zero lets a bundle without a number, which counts as 0, still be chosen when
    // it is the only one that fits.
    std::int64_t best = -1;
    std::optional<juce::File> chosen;
    for (const auto& folder : folders)
        for (const auto& bundle : folder.findChildFiles (juce::File::findDirectories, false, bundlePattern))
        {
            const auto candidate = innerPath.isEmpty() ? bundle : bundle.getChildFile (innerPath);
            const auto number = bundleNumber (bundle);
            // The "Data" test belongs to the same condition, so a newer bundle without that folder
            // does not shut out an older complete one.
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

FileResult readFlStudioFile (const juce::File& file, SampleFolders* sampleFolders, const SampleChoiceTable* sampleChoices,
                             const std::string& projectUid, tonvik::XmlNode* convertedTree)
{
    FileResult result;
    juce::MemoryBlock bytes;
    if (result.error = loadProjectBytes (file, "Datei nicht lesbar: ", bytes); ! result.error.empty())
        return result;
    const auto checksum = checksumOf (bytes);
    const auto* data = static_cast<const std::uint8_t*> (bytes.getData());
    const auto size = bytes.getSize();

    const auto read = tonvik::readFlStudio (data, size);
    if (! read.document)
    {
        result.error = "FL-Studio-Datei nicht lesbar: " + read.error;
        return result;
    }
    const auto& document = *read.document;

    // The cache is shared by both conversion runs and is read once more for the sample headers, so
    // it has to outlive the lookup, which holds it by reference.
    ProbeCache probes;
    SampleFolderSearch search (sampleFolders, sampleChoices, projectUid);
    const auto& roots = flStudioPlaceholderRoots();
    const auto projectFolder = slashPath (file.getParentDirectory());
    // Redirecting comes before probing, so a path the user or the search has replaced is probed at
    // its new place.
    const tonvik::SampleLookup lookup = [&] (const std::string& path) { return probeSample (search.redirected (path), probes); };

    auto conversion = tonvik::convertFlStudio (document, data, size, projectFolder, lookup, roots);
    // What the search found is asked for again; the probes of the first run stay.
    if (conversion.error.empty() && search.askAll (conversion.missing))
        conversion = tonvik::convertFlStudio (document, data, size, projectFolder, lookup, roots);
    if (! conversion.error.empty())
    {
        result.error = "FL Studio nicht umwandelbar: " + conversion.error;
        return result;
    }

    // The files are renamed in the tree before the check, because the check fills result.project
    // from it.
    search.renameFiles (*conversion.project);
    const auto checked = checkAndModel (*conversion.project, convertedTree, fileFacts (file, "flstudio", checksum), result.project);
    if (! checked.problems.empty())
    {
        result.error = checkFailure ("Umgewandeltes Projekt nicht lesbar: ", checked.problems, FurtherProblems::german);
        return result;
    }
    auto& project = result.project;
    // Milliseconds become seconds, plus one day: a file last changed at 1700000000 s gives
    // 1700086400 as the latest time passed on.
    const auto latest = file.getLastModificationTime().toMilliseconds() / 1000 + 86400;
    project.dateInFile = tonvik::flCreatedDate (document, data, size, latest);
    project.importFindings = mergedFindings (conversion.findings, project.importFindings);
    // Instrument samples are held beside the tree, so their paths are redirected here, before they
    // are moved into the project.
    for (auto& sample : conversion.instrumentSamples)
        sample.path = search.redirected (sample.path);
    tonvik::addInstrumentSamples (project, std::move (conversion.instrumentSamples));
    project.devices = std::move (conversion.devices);
    search.addFinds (project);
    addSampleHeaders (project, [&] (const std::string& path, tonvik::AudioHeader& header)
                      { return headerFromProbe (probes, path, header); });
    addMissingSamples (project, missingCandidates (conversion.missing, search), file.getParentDirectory());
    return result;
}
} // namespace ProjectScan
