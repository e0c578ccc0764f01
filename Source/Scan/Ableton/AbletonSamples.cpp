/*
 * Turns the sample references of a converted set into files on disk, and into the rows, headers
 * and missing entries that later steps need. The clip references go first: candidate files are
 * collected, the references are resolved against them, headers are read, and the user's choices
 * and sample folders are asked for what is left. The instrument references then take the same path
 * with the same, by now longer, file list and the same header cache. The state text on each
 * resolution steers these steps, so missing candidates are built only after the sample folders
 * were asked.
 */
#include "Scan/Ableton/AbletonSamples.h"

#include "Core/Formats/Ableton/Samples/ResolvedSamples.h"
#include "Scan/Ableton/AbletonLibrarySearch.h"
#include "Scan/Walk/FilesBelow.h"
#include "Scan/Road/RegularFile.h"

#include <set>

namespace ProjectScan
{
namespace
{
using References = std::vector<tonvik::SampleReference>;
using Resolutions = std::vector<tonvik::SampleResolution>;
using Entries = std::vector<tonvik::SampleFileEntry>;

juce::File fileOf (const std::string& path)
{
    return fileAtPathText (path);
}

std::optional<std::int64_t> regularFileSize (const juce::File& file)
{
    if (! tonvik::isRegularFile (file))
        return std::nullopt;

    return file.getSize();
}

/** Files a relative path names outside the root (with ".."), which the walk below it cannot see. */
void addFilesAtRelativePaths (const References& references, const std::string& root, Entries& entries)
{
    // Without a root, the "/" put in front of the relative path below would turn it into an
    // absolute one.
    if (root.empty())
        return;

    const auto rootFolder = fileOf (root);

    for (const auto& reference : references)
    {
        const auto& relative = reference.relativePath;

        if (! relative || relative->empty() || relative->front() == '/')
            continue;

        const auto file = fileOf (root + "/" + *relative);

        // "Samples/a.wav" lies below the root and is left to the walk. With the root "/Music/Set",
        // "../Kicks/a.wav" names "/Music/Kicks/a.wav" and goes on to be added.
        if (file == rootFolder || file.isAChildOf (rootFolder))
            continue;

        if (const auto size = regularFileSize (file))
            entries.push_back ({ slashPath (file), *size });
    }
}

/** Files at the absolute paths a reference stores, each once. */
void addFilesAtStoredPaths (const References& references, const tonvik::AbletonLibraries& libraries, Entries& entries)
{
    // Holds full path names and starts with the files already in the list, so a file found by the
    // walk is not added again through a stored path.
    std::set<juce::String> listed;

    for (const auto& entry : entries)
        listed.insert (fileOf (entry.path).getFullPathName());

    for (const auto& reference : references)
    {
        // The order matters when several of these texts name the same file: the first one supplies
        // the path text of the entry, and the others are then skipped as listed.
        const std::optional<std::string> texts[] = { reference.originalPath, tonvik::abletonLibraryPath (reference, libraries),
                                                     reference.pathHint, reference.windowsPath };

        for (const auto& text : texts)
        {
            if (! text || text->empty() || ! storedPathHere (*text))
                continue;

            const auto file = fileOf (*text);

            if (listed.contains (file.getFullPathName()))
                continue;

            if (const auto size = regularFileSize (file))
            {
                entries.push_back ({ *text, *size });
                listed.insert (file.getFullPathName());
            }
        }
    }
}

/** Header reads of one set read: each path is read once, whichever step asks. */
class HeaderReads
{
public:
    // Leaves the resolution with either a header and an empty headerError, or a reason and no
    // header; what it held before is overwritten. The path text is the cache key, so foundPath
    // must be set before the call. Failed reads are kept as well and not tried again.
    void readInto (tonvik::SampleResolution& resolution)
    {
        auto known = reads.find (resolution.foundPath);

        if (known == reads.end())
        {
            Read read;
            read.reason = readHeadFromFile (fileOf (resolution.foundPath), read.header);
            known = reads.emplace (resolution.foundPath, std::move (read)).first;
        }

        resolution.headerError = known->second.reason;
        resolution.header.reset();

        if (known->second.reason.empty())
            resolution.header = known->second.header;
    }

private:
    struct Read
    {
        tonvik::AudioHeader header;
        std::string reason;
    };

    std::map<std::string, Read> reads;
};

// Opens files only for resolutions in the state "zu_pruefen". A file that comes from a choice or a
// sample folder gets its header in askSampleFolders instead.
void readHeaders (Resolutions& resolutions, HeaderReads& reads)
{
    for (auto& resolution : resolutions)
        if (resolution.state == "zu_pruefen")
            reads.readInto (resolution);
}

/** The name the sample folders and the user's choices know a reference by. */
std::string askedName (const tonvik::SampleReference& reference)
{
    if (reference.originalPath && ! reference.originalPath->empty())
        return *reference.originalPath;

    // Empty when neither path is stored; askSampleFolders then has nothing to ask for and skips
    // the reference.
    return reference.relativePath.value_or ("");
}

// Follows the same order as askedName, the original path before the relative one, but each kind
// has its own way of making the key. The size is part of the key as text: empty when none is
// stored, "-1" for one beyond 18 digits.
SampleChoiceKey choiceKey (const tonvik::SampleReference& reference)
{
    const auto size = abletonStoredSize (reference);
    auto sizeText = size ? std::to_string (*size) : std::string();

    if (reference.originalPath && ! reference.originalPath->empty())
        return SampleChoiceKey::of (*reference.originalPath, std::move (sizeText));

    return SampleChoiceKey::inProject (reference.relativePath.value_or (""), std::move (sizeText));
}

// A second chance for references that were not found or are out of reach. A choice made by hand
// goes before a find in the sample folders and gives the state "zu_pruefen", while a folder find
// gives only "kandidat". References with any other state are left as they are.
void askSampleFolders (const References& references, Resolutions& resolutions, SampleFolderSearch& search, HeaderReads& reads)
{
    // The two lists run in parallel: the resolution at an index belongs to the reference at the
    // same index.
    for (std::size_t i = 0; i < references.size() && i < resolutions.size(); ++i)
    {
        auto& resolution = resolutions[i];

        if (resolution.state != "nicht_gefunden" && resolution.state != "nicht_zugaenglich")
            continue;

        const auto name = askedName (references[i]);

        if (name.empty())
            continue;

        const auto size = abletonStoredSize (references[i]);
        const auto key = choiceKey (references[i]);

        // The search is asked before its choices and finds are read below; an empty answer leaves
        // the resolution unchanged.
        if (search.ask (name, size, key).empty())
            continue;

        // A choice whose file no longer exists falls through to the sample folders.
        if (const auto choice = search.choiceFor (key); choice && choice->exists)
        {
            resolution.state = "zu_pruefen";
            resolution.chosenByHand = true;
            resolution.foundPath = choice->path;
            resolution.evidence = "von Hand gewaehlt";
        }
        else if (const auto find = search.folderFindFor (name, size))
        {
            resolution.state = "kandidat";
            resolution.fromSampleFolder = true;
            resolution.foundPath = find->path;
            resolution.evidence = "Sample-Ordner " + find->sampleFolder + ", Regel " + find->folderMatch;
        }
        else
        {
            // No file was chosen, so the header read below must not run for this reference.
            continue;
        }

        reads.readInto (resolution);
    }
}

/** Where a missing sample was expected on this computer; empty when nothing says. */
std::string missingPlace (const tonvik::SampleReference& reference, const std::string& state, const std::string& root,
                          const tonvik::AbletonLibraries& libraries)
{
    // A sample that was not found is expected below the project root: "/Music/Set" and
    // "Samples/a.wav" give "/Music/Set/Samples/a.wav".
    if (state == "nicht_gefunden" && reference.relativePath && ! reference.relativePath->empty())
        return root + "/" + *reference.relativePath;

    // For a library sample out of reach, the stored original path goes first and the path built
    // from the libraries on this computer second. Out of reach but not relative to a library gives
    // no place.
    if (state == "nicht_zugaenglich" && tonvik::abletonRelativeToLibrary (reference))
    {
        if (reference.originalPath && storedPathHere (*reference.originalPath))
            return *reference.originalPath;

        if (const auto library = tonvik::abletonLibraryPath (reference, libraries); storedPathHere (library))
            return library;
    }

    return {};
}

/** The stored path of a sample out of reach that was saved on Windows. */
std::string foreignPlace (const tonvik::SampleReference& reference, const std::string& state, const std::string& place)
{
    // Asked only when there is no place on this computer, so a missing candidate carries either a
    // file or a foreign path, not both.
    if (place.empty() && state == "nicht_zugaenglich" && reference.originalPath && foreignAbsolutePath (*reference.originalPath))
        return *reference.originalPath;

    return {};
}

/** The missing candidate of an unresolved reference, or nothing when it is not missing. */
std::optional<MissingCandidate> missingCandidate (const tonvik::SampleReference& reference, const tonvik::SampleResolution& resolution,
                                                  const std::string& root, const tonvik::AbletonLibraries& libraries,
                                                  const SampleFolderSearch& search, const tonvik::XmlNode* tree)
{
    const auto place = missingPlace (reference, resolution.state, root, libraries);
    const auto foreign = foreignPlace (reference, resolution.state, place);

    // Resolved references end here too: both helpers answer only for "nicht_gefunden" and
    // "nicht_zugaenglich", so "zu_pruefen" and "kandidat" give two empty texts.
    if (place.empty() && foreign.empty())
        return std::nullopt;

    MissingCandidate candidate;

    // Instrument references come with a null tree and so get no clip place.
    if (tree != nullptr)
    {
        for (std::size_t top = 0; top < tree->children.size(); ++top)
        {
            if (tree->children[top].name != reference.container)
                continue;

            // The node path counts from the container, so the container's own index goes in front
            // to make it count from the root: a container at index 3 with the node path 0, 2 gives
            // 3, 0, 2.
            std::vector<std::size_t> steps { top };
            steps.insert (steps.end(), reference.nodePath.begin(), reference.nodePath.end());
            candidate.place = clipPlace (*tree, steps);
            break;
        }
    }

    if (! place.empty())
        candidate.file = fileOf (place);

    // The same key, name and size as in askSampleFolders, so these answers belong to the question
    // asked there.
    const auto key = choiceKey (reference);
    const auto matches = search.matches (askedName (reference), abletonStoredSize (reference));
    candidate.folderMatches = matches.count;
    candidate.folderSearched = matches.searched;
    candidate.lookup = search.lookupFor (key);
    candidate.goneChoice = search.goneChoice (key);
    candidate.foreignPath = foreign;
    return candidate;
}

// A path lands in only one of the two maps, because HeaderReads gives the same outcome to each
// resolution of that path. A resolution with neither a header nor a reason leaves no entry.
void keepHeaders (const Resolutions& resolutions, AbletonSamples& samples)
{
    for (const auto& resolution : resolutions)
    {
        if (resolution.header)
            samples.headers.try_emplace (resolution.foundPath, *resolution.header);
        else if (! resolution.headerError.empty())
            samples.headerReasons.try_emplace (resolution.foundPath, resolution.headerError);
    }
}
} // namespace

std::optional<std::int64_t> abletonStoredSize (const tonvik::SampleReference& reference)
{
    const auto digits = tonvik::abletonWantedSize (reference);

    if (digits.empty() || digits == "0")
        return std::nullopt;

    // Larger than any file; kept apart from "no size" so the choice key still carries one.
    if (digits.size() > 18)
        return -1;

    // At most 18 digits reach this line, so the number fits into 64 bits and stoll cannot fail for
    // its range.
    return std::stoll (digits);
}

HeaderSource AbletonSamples::headerSource() const
{
    // An empty text means the header was filled in; any other text is the reason there is none.
    // The function keeps a pointer to this object, which must therefore stay alive and in place
    // for as long as the source is used.
    return [this] (const std::string& path, tonvik::AudioHeader& header) -> std::string
    {
        if (const auto read = headers.find (path); read != headers.end())
        {
            header = read->second;
            return {};
        }

        if (const auto reason = headerReasons.find (path); reason != headerReasons.end())
            return reason->second;

        return "kein Kopf zu diesem Pfad gelesen";
    };
}

AbletonSamples resolveAbletonSetSamples (tonvik::AbletonConversion& conversion, const std::string& setPath,
                                         SampleFolderSearch& search)
{
    AbletonSamples samples;
    auto& root = samples.projectRoot;
    root = tonvik::abletonProjectRoot (setPath);
    const auto& clipReferences = conversion.samples;
    const auto& instrumentReferences = conversion.instrumentSampleRefs;
    HeaderReads reads;

    Entries entries;

    // With no project folder the list starts empty, and the stored paths are still tried.
    if (! root.empty() && fileOf (root).isDirectory())
        entries = filesBelow (root);

    addFilesAtRelativePaths (clipReferences, root, entries);
    const auto libraries = findAbletonLibraries (conversion.source.creator);
    addFilesAtStoredPaths (clipReferences, libraries, entries);

    auto clipResolutions = tonvik::resolveAbletonSamples (clipReferences, entries, libraries);
    readHeaders (clipResolutions, reads);
    askSampleFolders (clipReferences, clipResolutions, search, reads);

    const auto* tree = conversion.project ? &*conversion.project : nullptr;

    // Needs one resolution for each reference, in the same order. The candidates are built before
    // applyAbletonSamples writes into the tree, so clip places are taken from the tree as it was
    // converted.
    for (std::size_t i = 0; i < clipReferences.size(); ++i)
        if (auto candidate = missingCandidate (clipReferences[i], clipResolutions[i], root, libraries, search, tree))
            samples.missing.push_back (std::move (*candidate));

    // The list still holds the files gathered for the clips, so instrument references are resolved
    // against those as well.
    addFilesAtStoredPaths (instrumentReferences, libraries, entries);
    addFilesAtRelativePaths (instrumentReferences, root, entries);
    auto instrumentResolutions = tonvik::resolveAbletonSamples (instrumentReferences, entries, libraries);
    readHeaders (instrumentResolutions, reads);
    askSampleFolders (instrumentReferences, instrumentResolutions, search, reads);

    for (std::size_t i = 0; i < instrumentReferences.size() && i < conversion.instrumentSamples.size(); ++i)
    {
        const auto& resolution = instrumentResolutions[i];

        // A file that was opened but whose header could not be read still counts as found; its
        // reason is kept for the header source.
        if (resolution.header || ! resolution.headerError.empty())
        {
            auto sample = conversion.instrumentSamples[i];
            sample.path = resolution.foundPath;
            samples.instrumentSamples.push_back (std::move (sample));
        }
        else if (auto candidate = missingCandidate (instrumentReferences[i], resolution, root, libraries, search, nullptr))
        {
            samples.missing.push_back (std::move (*candidate));
        }
    }

    // Only the clip references are written into the tree; the instrument references add nothing
    // but rows, further down.
    if (conversion.project)
        samples.error = tonvik::applyAbletonSamples (clipReferences, clipResolutions, *conversion.project, conversion.findings, samples.rows);

    // On an error the instrument rows and the header maps stay empty; the result carries the error
    // and what was gathered before it.
    if (! samples.error.empty())
        return samples;

    // Comes after applyAbletonSamples so that the clip rows stand first.
    tonvik::abletonInstrumentRows (instrumentReferences, instrumentResolutions, samples.rows);
    keepHeaders (clipResolutions, samples);
    keepHeaders (instrumentResolutions, samples);
    return samples;
}
} // namespace ProjectScan
