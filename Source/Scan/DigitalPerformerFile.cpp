/*
 * Recognises Digital Performer documents and reads them in one straight run: head check, loading,
 * checksum, parsing, conversion, audio search, check and model, and last the devices and findings.
 * Big intermediate data is released as soon as the next stage has what it needs, so the order of
 * the lines matters. A failing stage returns at once with its own text in front of the reason.
 */
#include "Scan/DigitalPerformerFile.h"

#include "Scan/ReaderSteps.h"
#include "Scan/RegularFile.h"
#include "Scan/SampleHead.h"

#include <array>

namespace ProjectScan
{
namespace
{
const juce::String audioFolderName = "Audio Files";

/** The first location that is a file with a readable header; an empty resolution when none. */
tonvik::DpAudioResolution resolved (const std::vector<juce::File>& locations)
{
    for (const auto& location : locations)
    {
        tonvik::AudioHeader header;
        // readHeadFromFile answers with an empty value on success, so a file that exists but has
        // no usable header is passed over and the next location gets its turn.
        if (location.existsAsFile() && readHeadFromFile (location, header).empty())
            return { location.getFullPathName().toStdString(), header };
    }
    return {};
}

/** Where the file of a reference may be, in the order they are tried. */
std::vector<juce::File> locationsOf (const tonvik::DpConversion::AudioReference& reference, const juce::File& projectFolder)
{
    std::vector<juce::File> locations;
    const auto name = juce::String::fromUTF8 (reference.fileName.c_str());
    // An empty name would point at the audio folder itself and not at a file in it.
    if (name.isNotEmpty())
    {
        locations.push_back (projectFolder.getChildFile (audioFolderName).getChildFile (name));
        // An autosave keeps using the audio of the project it belongs to.
        if (projectFolder.getFileName() == "Autosaves")
            locations.push_back (projectFolder.getParentDirectory().getChildFile (audioFolderName).getChildFile (name));
    }
    if (! reference.storedPath.empty() && ! reference.storedBaseFolder.empty())
    {
        auto stored = reference.storedPath;
        // Without its leading slashes the stored path counts as relative and lands below the base:
        // base "/Volumes/A" and "/Takes/kick.wav" give "/Volumes/A/Takes/kick.wav".
        stored.erase (0, stored.find_first_not_of ('/'));
        const auto base = juce::String::fromUTF8 (reference.storedBaseFolder.c_str());
        // juce::File expects an absolute path; a relative base would be resolved against the
        // current working directory, so it adds no location.
        if (juce::File::isAbsolutePath (base))
            locations.push_back (juce::File (base).getChildFile (juce::String::fromUTF8 (stored.c_str())));
    }
    return locations;
}
} // namespace

bool looksLikeDigitalPerformerFile (const juce::File& file)
{
    auto opened = tonvik::openRegularFile (file);
    if (opened.stream == nullptr)
        return false;
    // Just long enough to reach the end of the signature. A shorter file leaves zeros at the end,
    // and the count passed on tells the test how many bytes were really read.
    std::array<std::uint8_t, tonvik::dpSignature.offset + tonvik::dpSignature.size> head {};
    const auto count = opened.stream->read (head.data(), static_cast<int> (head.size()));
    return count > 0 && tonvik::looksLikeDigitalPerformer (head.data(), static_cast<std::size_t> (count));
}

FileResult readDigitalPerformerFile (const juce::File& file, tonvik::XmlNode* convertedTree, const tonvik::DpImporter& importer)
{
    // Asked before loading, so a foreign file is turned away after a few bytes.
    if (! looksLikeDigitalPerformerFile (file))
        return FileResult::failure ("Digital Performer file not readable: Not a Digital Performer project");

    FileResult result;
    juce::MemoryBlock bytes;
    if (result.error = loadProjectBytes (file, "File not readable: ", bytes); ! result.error.empty())
        return result;
    // Has to be taken before the bytes are released below.
    const auto checksum = checksumOf (bytes);

    auto read = importer.read (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize());
    bytes.reset();
    if (! read.document)
        return FileResult::failure ("Digital Performer file not readable: " + read.error);

    const auto conversion = importer.convert (*read.document);
    read.document.reset();
    if (! conversion.project)
        return FileResult::failure ("Digital Performer cannot be converted: the project has no readable notes or audio clips");
    // The conversion is const, so the tree and the findings are copied into variables that
    // applyAudio can change.
    auto tree = *conversion.project;
    auto findings = conversion.findings;

    const auto projectFolder = file.getParentDirectory();
    std::vector<tonvik::DpAudioResolution> resolutions;
    // Kept parallel to conversion.audio: a reference without a file still adds an empty
    // resolution.
    resolutions.reserve (conversion.audio.size());
    for (const auto& reference : conversion.audio)
        resolutions.push_back (resolved (locationsOf (reference, projectFolder)));
    // Runs before the check, so the model is built from the tree that already has its audio.
    if (auto error = importer.applyAudio (conversion.audio, resolutions, tree, findings); ! error.empty())
        return FileResult::failure ("Converted project not readable: " + error);

    const auto checked = checkAndModel (tree, convertedTree, fileFacts (file, "digitalperformer", checksum), result.project);
    // A failed check returns a fresh result, so nothing of the project worked on so far gets out.
    if (! checked.problems.empty())
        return FileResult::failure (checkFailure ("Converted project not readable: ", checked.problems, FurtherProblems::unsaid));
    auto& project = result.project;
    project.devices = conversion.devices;
    // Set after checkAndModel, which is given this project to fill; the findings it already holds
    // are merged in, not replaced.
    project.importFindings = mergedFindings (findings, project.importFindings);
    return result;
}
} // namespace ProjectScan
