/*
 * Reads an ACID project, either a plain ".acd" or an ".acd-zip" that holds exactly one, into a
 * checked project model. readAcidFile fills an AcidSteps with the caller's arguments and hands it
 * to readOnRoad, which works through its steps. The steps share state and depend on their order:
 * read fills `parsed`, convert turns that into `conversion`, findAudio builds `search` from it,
 * and complete empties what is left into the project. AcidAudioSearch keeps the headers and
 * missing clips gathered while resolving, so complete needs no second search.
 */
#include "Scan/Acid/AcidFile.h"

#include "Core/Formats/Acid/AcidAudio.h"
#include "Core/Formats/Acid/AcidConversion.h"
#include "Core/Formats/Acid/AcidReader.h"
#include "Core/Bytes/ZipReader.h"
#include "Scan/Road/FileExtension.h"
#include "Scan/Samples/MissingSamples.h"
#include "Scan/Road/FormatEntries.h"
#include "Scan/Road/RegularFile.h"
#include "Scan/Samples/SampleFolderSearch.h"
#include "Scan/Samples/SampleHead.h"

#include <map>
#include <memory>

namespace ProjectScan
{
namespace
{
bool endsWithAcd (const std::string& name)
{
    // Without this guard, size() - 4 would wrap around for a short name and substr would throw.
    if (name.size() < 4)
        return false;
    auto ending = name.substr (name.size() - 4);
    for (auto& c : ending)
        c = static_cast<char> (std::tolower (static_cast<unsigned char> (c)));
    return ending == ".acd";
}

std::string baseNameOf (const std::string& path)
{
    // Both separators count on every platform, so "C:\Loops\kick.wav" and "Loops/kick.wav" both
    // give "kick.wav". A path that ends in a separator gives an empty name.
    const auto cut = path.find_last_of ("/\\");
    return cut == std::string::npos ? path : path.substr (cut + 1);
}

/** The audio search of one read; headers are read once per path. */
class AcidAudioSearch
{
public:
    // `directory` is kept as a bare pointer, so it must outlive the search. When it is null,
    // resolve skips the archive and looks on disk, whether or not `archive` was given.
    AcidAudioSearch (const juce::File& project, const juce::MemoryBlock* archive, const tonvik::ZipDirectory* directory,
                     SampleFolders* sampleFolders, const SampleChoiceTable* sampleChoices, const std::string& scope)
        : folder (slashPath (project.getParentDirectory())), directory (directory),
          search (sampleFolders, sampleChoices, scope)
    {
        if (archive != nullptr)
            zip = std::make_unique<tonvik::ZipArchiveReader> (archive->getData(), archive->getSize());
    }

    // Tries the archive, then the candidate paths on disk, then the user's choices and sample
    // folders, and stops at the first hit. A reference that fails everywhere comes back with an
    // empty path and is noted in `missing`.
    tonvik::AcidAudioResolution resolve (const tonvik::AcidAudioReference& reference, const tonvik::XmlNode& tree)
    {
        tonvik::AcidAudioResolution resolution;
        const auto base = baseNameOf (reference.path);
        // The archive is matched by file name alone; the folders of the stored path play no part.
        // A hit ends the search even if its header cannot be read: the path is then returned
        // without a header and nothing is noted as missing.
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
        // The order of the candidates is their priority, as the first regular file wins.
        for (const auto& candidate : candidates)
        {
            if (tonvik::isRegularFile (fileAtPathText (candidate)))
            {
                resolution.path = candidate;
                break;
            }
        }
        const auto key = SampleChoiceKey::of (reference.path, "");
        // With no candidates at all, the user's choices and the sample folders are not asked, and
        // the block at the end reports nothing missing either.
        if (resolution.path.empty() && ! candidates.empty())
            resolution.path = search.ask (reference.path, std::nullopt, key);

        if (! resolution.path.empty())
        {
            // Several clips often play the same file, so a header already read is reused. A failed
            // read is not remembered: the path stays set without a header, and the next reference
            // to it tries again.
            if (const auto known = headers.find (resolution.path); known != headers.end())
                resolution.header = known->second;
            else if (tonvik::AudioHeader header; readHeadFromFile (fileAtPathText (resolution.path), header).empty())
            {
                resolution.header = header;
                headers.emplace (resolution.path, header);
            }
            return resolution;
        }
        if (! candidates.empty())
        {
            MissingCandidate candidate;
            candidate.place = clipPlace (tree, laneClipSteps (tree, reference.lane, reference.clip));
            // Of all the places tried, the last candidate is the one named in the missing-sample
            // report.
            candidate.file = fileAtPathText (candidates.back());
            const auto matches = search.matches (reference.path, std::nullopt);
            candidate.folderMatches = matches.count;
            candidate.folderSearched = matches.searched;
            candidate.lookup = search.lookupFor (key);
            candidate.goneChoice = search.goneChoice (key);
            missing.push_back (std::move (candidate));
        }
        return resolution;
    }

    // Answers from the headers resolve has gathered and does not touch the disk. An empty string
    // means success; `header` is left alone on failure.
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
    // Keyed by the resolution's path: the bare file name for an archive entry, the full path text
    // for a file on disk. A lookup must use the same spelling.
    std::map<std::string, tonvik::AudioHeader> headers;
    std::vector<MissingCandidate> missing;
};

struct AcidSteps
{
    // The audio search takes the clips' places from the tree before the check.
    static constexpr bool treeUnusedAfterCheck = true;

    SampleFolders* sampleFolders;
    const SampleChoiceTable* sampleChoices;
    // Held by reference, so the caller's string must live as long as the steps.
    const std::string& projectUid;
    bool isArchive;
    // An archive stays in memory: its audio entries are looked up after the conversion.
    juce::MemoryBlock archive {};
    std::optional<tonvik::ZipDirectory> directory {};
    // decltype does not evaluate its operand: neither the null pointer here nor the empty document
    // on the next line is ever read.
    decltype (tonvik::readAcid (nullptr, 0)) parsed {};
    decltype (tonvik::convertAcid (*parsed.document)) conversion {};
    std::optional<AcidAudioSearch> search {};

    // A project is a RIFF of Sony's own form, whose first tag is "riff"; an archive a zip.
    static constexpr std::size_t headBytes = 4;
    StepFailure checkHead (const std::uint8_t* head, std::size_t size, std::int64_t)
    {
        // The file's extension decides which signature is expected, so a zip named ".acd" is
        // turned away here.
        if (isArchive)
            return startsAsZip (head, size) ? StepFailure() : StepFailure (tonvik::zipUnreadable (tonvik::zipNoEndRecord));
        return std::memcmp (head, tonvik::acid::kRiff.data(), 4) == 0 ? StepFailure() : StepFailure (tonvik::acid::kNotAProject);
    }

    StepFailure read (juce::MemoryBlock& bytes)
    {
        if (! isArchive)
        {
            parsed = tonvik::readAcid (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize());
            return parsed.document ? StepFailure() : parsed.error;
        }
        // Swapping takes over the loaded bytes without a copy and leaves the caller's block with
        // the empty one.
        archive.swapWith (bytes);
        directory = tonvik::readZipDirectory (archive.getData(), archive.getSize());
        if (! directory->error.empty())
            return directory->error;
        // Points into directory->entries, so `directory` must not change while it is in use.
        // Archive folders don't matter: "a/Song.acd" and "b/Old.ACD" count as two projects and
        // fail the read.
        const tonvik::ZipEntry* project = nullptr;
        for (const auto& entry : directory->entries)
        {
            if (! endsWithAcd (entry.name))
                continue;
            if (project != nullptr)
                return "more than one .acd file in the .acd-zip";
            project = &entry;
        }
        if (project == nullptr)
            return ".acd-zip without an .acd file";
        auto content = tonvik::readZipEntry (archive.getData(), archive.getSize(), project->name);
        if (! content.bytes)
            return content.error;
        parsed = tonvik::readAcid (content.bytes->data(), content.bytes->size());
        return parsed.document ? StepFailure() : parsed.error;
    }
    StepFailure convert (const juce::File&)
    {
        // Needs a successful read, since it dereferences the document. The document is dropped
        // right afterwards because the later steps work on `conversion`.
        conversion = tonvik::convertAcid (*parsed.document);
        parsed.document.reset();
        return conversion.project ? StepFailure() : conversion.error;
    }
    tonvik::XmlNode& tree() { return *conversion.project; }
    StepFailure findAudio (const juce::File& file, tonvik::XmlNode& tree)
    {
        search.emplace (file, &archive, directory ? &*directory : nullptr, sampleFolders, sampleChoices, projectUid);
        std::vector<tonvik::AcidAudioResolution> resolutions;
        resolutions.reserve (conversion.audio.size());
        // Yields one resolution per reference in the same order, so entry 3 of one list belongs to
        // entry 3 of the other. Unresolved references must keep their slot as well.
        for (const auto& reference : conversion.audio)
            resolutions.push_back (search->resolve (reference, tree));
        return failureOf (tonvik::applyAcidAudio (conversion.audio, resolutions, tree, conversion.findings));
    }
    std::string formatWord() const { return "acid"; }
    void complete (const juce::File& file, tonvik::Project& project, const CheckedModel&)
    {
        // This empties conversion.devices, so complete can run just once per read.
        project.devices = std::move (conversion.devices);
        project.importFindings = mergedFindings (conversion.findings, project.importFindings);
        search->search.addFinds (project);
        addSampleHeaders (project, [this] (const std::string& path, tonvik::AudioHeader& header) { return search->headerFor (path, header); });
        addMissingSamples (project, search->missing, file.getParentDirectory());
    }
};
} // namespace

FileResult readAcidFile (const juce::File& file, SampleFolders* sampleFolders, const SampleChoiceTable* sampleChoices,
                         const std::string& projectUid, tonvik::XmlNode* convertedTree)
{
    // Aggregate initialisation fills the first four members in the order they are declared;
    // reordering them in AcidSteps would break this line. The remaining members start from their
    // defaults.
    AcidSteps steps { sampleFolders, sampleChoices, projectUid, lowerExtension (file) == "acd-zip" };
    return readOnRoad (file, acidFormat().textsFor ("acd"), steps, convertedTree);
}
} // namespace ProjectScan
