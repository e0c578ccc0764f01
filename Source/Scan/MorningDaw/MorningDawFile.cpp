#include "Scan/MorningDaw/MorningDawFile.h"

#include "Core/Formats/MorningDaw/MdAudio.h"
#include "Core/Formats/MorningDaw/MorningDawReader.h"
#include "Core/Formats/MorningDaw/MorningDawRecognition.h"
#include "Scan/Road/ReaderSteps.h"
#include "Scan/Samples/SampleHead.h"

namespace ProjectScan
{
namespace
{
/** The first candidate that is a file here with a readable audio header. */
tonvik::MdAudioResolution resolved (const std::vector<std::string>& candidates)
{
    for (const auto& path : candidates)
    {
        // A drive path of another computer would otherwise be taken as relative to the working folder.
        if (! storedPathHere (path))
            continue;
        const juce::File file (pathKey (path));
        tonvik::AudioHeader header;
        if (file.existsAsFile() && readHeadFromFile (file, header).empty())
            return { file.getFullPathName().toStdString(), header };
    }
    return {};
}
} // namespace

bool looksLikeMorningDawFile (const juce::File& file)
{
    juce::MemoryBlock bytes;
    if (! loadProjectBytes (file, {}, bytes).empty())
        return false;
    return tonvik::looksLikeMorningDaw (static_cast<const char*> (bytes.getData()), bytes.getSize());
}

const std::string& morningDawSamplesFolder()
{
    static const std::string folder = "/Applications/MorningDaw.app/Contents/Resources/assets/samples";
    return folder;
}

FileResult readMorningDawFile (const juce::File& file, tonvik::XmlNode* convertedTree, const std::string& samplesFolder)
{
    FileResult result;
    juce::MemoryBlock bytes;
    if (result.error = loadProjectBytes (file, "File not readable: ", bytes); ! result.error.empty())
        return result;
    const auto checksum = checksumOf (bytes);

    const auto read = tonvik::readMorningDaw (static_cast<const char*> (bytes.getData()), bytes.getSize());
    bytes.reset();
    if (! read.document)
        return FileResult::failure ("MorningDAW file not readable: " + read.error);

    return morningDawProject (file, checksum, tonvik::convertMorningDaw (*read.document), convertedTree, samplesFolder);
}

FileResult morningDawProject (const juce::File& file, const std::string& checksum, tonvik::MdConversion conversion,
                              tonvik::XmlNode* convertedTree, const std::string& samplesFolder)
{
    if (! conversion.project)
        return FileResult::failure ("MorningDAW cannot be converted: the project has no readable notes or audio clips");
    auto& tree = *conversion.project;

    const auto projectFolder = file.getParentDirectory().getFullPathName().toStdString();
    std::vector<tonvik::MdAudioResolution> resolutions;
    for (const auto& reference : conversion.audio)
        resolutions.push_back (resolved (tonvik::mdAssetCandidates (reference.asset, projectFolder, samplesFolder)));
    if (auto error = tonvik::applyMdAudio (conversion.audio, resolutions, tree, conversion.findings); ! error.empty())
        return FileResult::failure ("Converted project not readable: " + error);

    FileResult result;
    const auto checked = checkAndModel (tree, convertedTree, fileFacts (file, "morningdaw", checksum), result.project);
    if (! checked.problems.empty())
        return FileResult::failure (checkFailure ("Converted project not readable: ", checked.problems, FurtherProblems::unsaid));
    auto& project = result.project;
    project.devices = std::move (conversion.devices);
    if (! conversion.title.empty())
        project.title = std::move (conversion.title);
    if (! conversion.author.empty())
        project.artist = std::move (conversion.author);
    if (! conversion.description.empty())
        project.comment = std::move (conversion.description);
    project.importFindings = mergedFindings (conversion.findings, project.importFindings);
    return result;
}
} // namespace ProjectScan
