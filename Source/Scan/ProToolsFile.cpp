/*
 * Reads a Pro Tools session in one straight run: load the bytes, parse, convert to a tree, find
 * the audio, apply it, check the tree and complete the model. A stage that fails ends the run with
 * its own opening text before the error. The audio references of the conversion and their
 * resolutions are matched by index, so neither list may be reordered between the stages.
 */
#include "Scan/ProToolsFile.h"

#include "Scan/MissingSamples.h"
#include "Scan/OwnFolderFiles.h"
#include "Scan/ReaderSteps.h"
#include "Scan/SampleFolderSearch.h"
#include "Scan/SampleHead.h"

#include <map>

namespace ProjectScan
{
namespace
{
const std::string audioFolderName = "Audio Files";

/** The name of the audio file a reference plays, when the session gives one. */
const std::string* audioFileName (const tonvik::ProToolsAudioReference& reference, const std::vector<tonvik::ProToolsAudioFile>& audioFiles)
{
    // Covers both an index beyond the table and an entry whose name is not set; callers treat the
    // two alike.
    if (reference.audioFile >= audioFiles.size() || ! audioFiles[reference.audioFile].name)
        return nullptr;
    // Points into the vector passed in, so the document must outlive its use.
    return &*audioFiles[reference.audioFile].name;
}
} // namespace

FileResult readProToolsFile (const juce::File& file, SampleFolders* sampleFolders, const SampleChoiceTable* sampleChoices,
                             const std::string& projectUid, tonvik::XmlNode* convertedTree, const tonvik::ProToolsImporter& importer)
{
    const auto path = slashPath (file);
    FileResult result;
    juce::MemoryBlock bytes;
    // The opening text is passed in here, so the error is returned as it comes, without a further
    // prefix.
    if (result.error = loadProjectBytes (file, "File not readable: ", bytes); ! result.error.empty())
        return result;
    // Must be taken before the bytes are released below; fileFacts needs it only near the end.
    const auto checksum = checksumOf (bytes);

    auto read = importer.read (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize());
    // Only the parsed result is used from here on, so the raw session does not take up memory
    // during the conversion.
    bytes.reset();
    // A missing document counts as a failure even without an error text, because it is
    // dereferenced next.
    if (! read.error.empty() || ! read.document)
        return FileResult::failure ("Pro Tools file not readable: " + read.error);
    const auto& document = *read.document;

    auto conversion = importer.convert (document);
    if (! conversion.error.empty() || ! conversion.project)
        return FileResult::failure ("Pro Tools cannot be converted: " + conversion.error);
    // A reference into conversion, which therefore has to live until the check is done.
    auto& tree = *conversion.project;

    const auto sessionFolder = file.getParentDirectory();
    std::vector<tonvik::ProToolsDiskFile> diskFiles;
    for (auto& found : ownFolderFiles (sessionFolder, audioFolderName))
        diskFiles.push_back ({ std::move (found.name), std::move (found.path) });
    auto resolutions = tonvik::resolveProToolsAudio (conversion.audio, document.audioFiles, diskFiles);

    SampleFolderSearch search (sampleFolders, sampleChoices, projectUid);
    // Only names the session's own folder did not settle are asked for, so a file found there
    // takes precedence over the user's choices and sample folders.
    for (std::size_t i = 0; i < resolutions.size(); ++i)
        if (const auto* name = audioFileName (conversion.audio[i], document.audioFiles); name != nullptr && resolutions[i].path.empty())
            resolutions[i].path = search.ask (*name, std::nullopt, SampleChoiceKey::inProject (*name, ""));

    std::map<std::string, tonvik::AudioHeader> headers;
    // References still without a path keep the header they came with; the others share one map
    // entry per path.
    for (auto& resolution : resolutions)
        if (! resolution.path.empty())
            resolution.header = headerReadOnce (headers, resolution.path);

    std::vector<MissingCandidate> missing;
    const auto audioFolder = sessionFolder.getChildFile (audioFolderName);
    for (std::size_t i = 0; i < resolutions.size(); ++i)
    {
        const auto& reference = conversion.audio[i];
        const auto* name = audioFileName (reference, document.audioFiles);
        // Leaves named references without a file. If of three references the first was found and
        // the second has no name, only the third can become a candidate.
        if (name == nullptr || ! resolutions[i].path.empty())
            continue;
        const auto key = SampleChoiceKey::inProject (*name, "");
        MissingCandidate candidate;
        // The place is worked out while the tree is at hand and kept with the candidate, since the
        // missing samples are added to the model only at the end.
        candidate.place = clipPlace (tree, laneClipSteps (tree, static_cast<std::size_t> (reference.lane), static_cast<std::size_t> (reference.clip)));
        candidate.file = audioFolder.getChildFile (juce::String::fromUTF8 (name->c_str()));
        const auto matches = search.matches (*name, std::nullopt);
        candidate.folderMatches = matches.count;
        candidate.folderSearched = matches.searched;
        candidate.lookup = search.lookupFor (key);
        candidate.goneChoice = search.goneChoice (key);
        missing.push_back (std::move (candidate));
    }

    // Comes after the searches because it takes their paths and headers, and before the check so
    // that the check sees the tree with its audio applied.
    if (auto error = importer.applyAudio (conversion.audio, resolutions, document.audioFiles, document.sampleRate, tree, conversion.findings);
        ! error.empty())
        return FileResult::failure ("Pro Tools audio: " + error);

    auto facts = fileFacts (file, "protools", checksum);
    // Sets the path in the slashPath form, whatever fileFacts entered.
    facts.path = path;
    const auto checked = checkAndModel (tree, convertedTree, facts, result.project);
    if (! checked.problems.empty())
        return FileResult::failure (checkFailure ("Converted project not readable: ", checked.problems, FurtherProblems::german));
    auto& project = result.project;
    project.devices = std::move (conversion.devices);
    // Joins the findings of the conversion with those already in the project, which an assignment
    // would lose.
    project.importFindings = mergedFindings (conversion.findings, project.importFindings);
    search.addFinds (project);
    // Uses the headers gathered during the audio search, so the map must still be filled here.
    addSampleHeaders (project, cachedHeaderSource (headers, "kein gelesener Pro-Tools-Audiokopf"));
    addMissingSamples (project, missing, sessionFolder);
    return result;
}
} // namespace ProjectScan
