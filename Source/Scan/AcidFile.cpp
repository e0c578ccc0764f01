/*
 * Reads an ACID project from ".acd" or ".acd-zip" in one straight run, in which the first failure
 * returns at once with a prefixed message. The bytes are loaded and hashed, the project is parsed
 * and converted into a tree, AcidAudioSearch finds the audio, and checkAndModel turns the tree
 * into the project. The devices, findings, headers and missing samples are added last, because
 * they need the finished project. The search object carries what it learned while resolving over
 * to that last stage.
 */
#include "Scan/AcidFile.h"

#include "Core/Formats/Acid/AcidAudio.h"
#include "Core/Formats/Acid/AcidConversion.h"
#include "Core/Formats/Acid/AcidReader.h"
#include "Core/ZipReader.h"
#include "Scan/FileExtension.h"
#include "Scan/MissingSamples.h"
#include "Scan/ReaderSteps.h"
#include "Scan/RegularFile.h"
#include "Scan/SampleFolderSearch.h"
#include "Scan/SampleHead.h"

#include <map>
#include <memory>

namespace ProjectScan
{
namespace
{
bool endsWithAcd (const std::string& name)
{
    // Names shorter than the ending must leave here, as the unsigned subtraction below would wrap
    // around.
    if (name.size() < 4)
        return false;
    auto ending = name.substr (name.size() - 4);
    for (auto& c : ending)
        c = static_cast<char> (std::tolower (static_cast<unsigned char> (c)));
    return ending == ".acd";
}

std::string baseNameOf (const std::string& path)
{
    // Searching for either separator lets Windows paths be cut correctly on other systems too:
    // "D:\Takes\vox.wav" becomes "vox.wav". With no separator the whole text is the name.
    const auto cut = path.find_last_of ("/\\");
    return cut == std::string::npos ? path : path.substr (cut + 1);
}

/** The audio search of one read; headers are read once per path. */
class AcidAudioSearch
{
public:
    // Takes ownership of none of its pointers. `directory` is read again by each resolve call, so
    // it has to stay alive and unchanged until the last one.
    AcidAudioSearch (const juce::File& project, const juce::MemoryBlock* archive, const tonvik::ZipDirectory* directory,
                     SampleFolders* sampleFolders, const SampleChoiceTable* sampleChoices, const std::string& scope)
        : folder (slashPath (project.getParentDirectory())), directory (directory),
          search (sampleFolders, sampleChoices, scope)
    {
        if (archive != nullptr)
            zip = std::make_unique<tonvik::ZipArchiveReader> (archive->getData(), archive->getSize());
    }

    // Returns the first place that has the file. A path without a header is a valid result, while
    // an empty path means that nothing was found.
    tonvik::AcidAudioResolution resolve (const tonvik::AcidAudioReference& reference, const tonvik::XmlNode& tree)
    {
        tonvik::AcidAudioResolution resolution;
        const auto base = baseNameOf (reference.path);
        // An archive entry wins over a file on disk, and only its bare name is compared.
        // References to "a/kick.wav" and "b/kick.wav" therefore share the entry "kick.wav".
        if (zip != nullptr && directory != nullptr && directory->find (base) != nullptr)
        {
            resolution.path = base;
            resolution.inArchive = true;
            tonvik::AudioHeader header;
            if (readHeadFromZipEntry (*zip, base, header).empty())
            {
                resolution.header = header;
                headers.emplace (base, header);
            }
            return resolution;
        }

        const auto candidates = tonvik::acidAudioCandidates (reference.path, folder, false);
        for (const auto& candidate : candidates)
        {
            // storedPathHere comes first so that a juce::File is built only from path text it
            // accepts.
            if (storedPathHere (candidate) && tonvik::isRegularFile (juce::File (pathKey (candidate))))
            {
                resolution.path = candidate;
                break;
            }
        }
        const auto key = SampleChoiceKey::of (reference.path, "");
        // Asked only after the candidate paths have failed, so a file at its expected place takes
        // precedence over the user's choice.
        if (resolution.path.empty() && ! candidates.empty())
            resolution.path = search.ask (reference.path, std::nullopt, key);

        if (! resolution.path.empty())
        {
            // Uses the cached header if there is one. If a fresh read fails, the path is still
            // returned, so the file counts as found and not as missing.
            if (const auto known = headers.find (resolution.path); known != headers.end())
                resolution.header = known->second;
            else if (tonvik::AudioHeader header; readHeadFromFile (juce::File (pathKey (resolution.path)), header).empty())
            {
                resolution.header = header;
                headers.emplace (resolution.path, header);
            }
            return resolution;
        }
        // Reached only when no path was found. An empty candidate list leaves no file to name, so
        // such a reference is passed over without a report.
        if (! candidates.empty())
        {
            MissingCandidate candidate;
            // The lane and clip numbers of the reference are turned into a place in the tree,
            // which tells the user which clip lacks its sample.
            candidate.place = clipPlace (tree, laneClipSteps (tree, reference.lane, reference.clip));
            candidate.file = juce::File (pathKey (candidates.back()));
            const auto matches = search.matches (reference.path, std::nullopt);
            candidate.folderMatches = matches.count;
            candidate.folderSearched = matches.searched;
            candidate.lookup = search.lookupFor (key);
            candidate.goneChoice = search.goneChoice (key);
            missing.push_back (std::move (candidate));
        }
        return resolution;
    }

    // Gives back a header that resolve stored earlier. `path` must be spelled exactly as in the
    // resolution, since the map compares plain text.
    std::string headerFor (const std::string& path, tonvik::AudioHeader& header) const
    {
        const auto known = headers.find (path);
        if (known == headers.end())
            return "no ACID audio header read";
        header = known->second;
        return {};
    }

    std::string folder;
    std::unique_ptr<tonvik::ZipArchiveReader> zip;
    const tonvik::ZipDirectory* directory;
    SampleFolderSearch search;
    // Holds successful reads only. Archive entries are stored under their bare name, disk files
    // under their path text.
    std::map<std::string, tonvik::AudioHeader> headers;
    std::vector<MissingCandidate> missing;
};
} // namespace

FileResult readAcidFile (const juce::File& file, SampleFolders* sampleFolders, const SampleChoiceTable* sampleChoices,
                         const std::string& projectUid, tonvik::XmlNode* convertedTree)
{
    FileResult result;
    juce::MemoryBlock bytes;
    if (result.error = loadProjectBytes (file, "Datei nicht lesbar: ", bytes); ! result.error.empty())
        return result;
    // Taken before the bytes are released further down. For an archive it covers the whole zip and
    // not just the project inside.
    const auto checksum = checksumOf (bytes);

    // An archive stays in memory: its audio entries are looked up after the conversion.
    std::optional<tonvik::ZipDirectory> directory;
    std::vector<std::uint8_t> projectBytes;
    const bool isArchive = lowerExtension (file) == "acd-zip";
    if (isArchive)
    {
        // Engaged for an archive only; the search below uses this to tell the two cases apart.
        directory = tonvik::readZipDirectory (bytes.getData(), bytes.getSize());
        if (! directory->error.empty())
            return FileResult::failure ("ACID file not readable: " + directory->error);
        const tonvik::ZipEntry* project = nullptr;
        for (const auto& entry : directory->entries)
        {
            if (! endsWithAcd (entry.name))
                continue;
            // A second match is an error because nothing here could decide which project was
            // meant. The loop must run to the end to notice it.
            if (project != nullptr)
                return FileResult::failure ("ACID file not readable: more than one .acd file in the .acd-zip");
            project = &entry;
        }
        if (project == nullptr)
            return FileResult::failure ("ACID file not readable: .acd-zip without an .acd file");
        auto content = tonvik::readZipEntry (bytes.getData(), bytes.getSize(), project->name);
        if (! content.bytes)
            return FileResult::failure ("ACID file not readable: " + content.error);
        projectBytes = std::move (*content.bytes);
    }

    // An archive is parsed from its unpacked entry, a plain project straight from the loaded file.
    auto read = isArchive ? tonvik::readAcid (projectBytes.data(), projectBytes.size())
                          : tonvik::readAcid (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize());
    projectBytes = {};
    // A plain project needs its bytes no more. Those of an archive must stay, as the search still
    // reads audio headers from them.
    if (! isArchive)
        bytes.reset();
    if (! read.document)
        return FileResult::failure ("ACID file not readable: " + read.error);

    auto conversion = tonvik::convertAcid (*read.document);
    read.document.reset();
    if (! conversion.project)
        return FileResult::failure ("ACID cannot be converted: " + conversion.error);
    auto& tree = *conversion.project;

    // `bytes` and `directory` are declared earlier in this function and so outlive the search. For
    // a plain project `bytes` is empty by now, but the null directory keeps the archive branch
    // from being taken.
    AcidAudioSearch search (file, &bytes, directory ? &*directory : nullptr, sampleFolders, sampleChoices, projectUid);
    std::vector<tonvik::AcidAudioResolution> resolutions;
    resolutions.reserve (conversion.audio.size());
    // Keeps the resolutions parallel to conversion.audio, one for each reference, found or not.
    for (const auto& reference : conversion.audio)
        resolutions.push_back (search.resolve (reference, tree));
    if (auto error = tonvik::applyAcidAudio (conversion.audio, resolutions, tree, conversion.findings); ! error.empty())
        return FileResult::failure ("ACID audio: " + error);

    // Fills result.project. If the check finds problems, a new failure result is returned and the
    // partly filled one is dropped.
    const auto checked = checkAndModel (tree, convertedTree, fileFacts (file, "acid", checksum), result.project);
    if (! checked.problems.empty())
        return FileResult::failure (checkFailure ("Umgewandeltes Projekt nicht lesbar: ", checked.problems, FurtherProblems::unsaid));
    auto& project = result.project;
    project.devices = std::move (conversion.devices);
    // Joins the conversion's findings with those already in the project; a plain assignment would
    // lose the latter.
    project.importFindings = mergedFindings (conversion.findings, project.importFindings);
    search.search.addFinds (project);
    // The headers come from the search's map, so no audio file is opened again.
    addSampleHeaders (project, [&search] (const std::string& path, tonvik::AudioHeader& header) { return search.headerFor (path, header); });
    addMissingSamples (project, search.missing, file.getParentDirectory());
    return result;
}
} // namespace ProjectScan
