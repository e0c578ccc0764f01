/*
 * Finds the audio file on disk for each reference of a Tracktion edit. resolve turns a reference
 * into a Wanted, then tries searchPasses, the user's choice and searchFolders in turn, going on
 * only while there is neither a path nor an ambiguity. Every file must pass usableHeader before
 * take accepts it, and take keeps its header so that headerFor can answer later without opening
 * the file. The catalogues and both folder listings are filled on first use and kept in members,
 * so files that appear during the read may go unseen.
 */
#include "Scan/Tracktion/TracktionAudioFiles.h"

#include "Scan/Walk/FilesBelow.h"
#include "Scan/Road/ReaderSteps.h"
#include "Scan/Road/RegularFile.h"
#include "Scan/Samples/SampleChoiceTable.h"
#include "Scan/Samples/SampleFolders.h"
#include "Scan/Samples/SampleHead.h"

#include <algorithm>
#include <cmath>
#include <set>
#include "Scan/Road/LargestFiles.h"

namespace ProjectScan
{
/** What one reference is looked for as. */
struct TracktionAudioSearch::Wanted
{
    /** The file the clip means, and the same with the other of ".wav" and ".ogg". */
    std::optional<juce::File> first;
    // Set only when `first` is set and ends in ".wav" or ".ogg".
    std::optional<juce::File> twin;

    /** The catalogue's length of the file, in seconds. */
    std::optional<double> length;

    // The name the searches compare with. It starts as the reference's own file name and gives way
    // to the one from the catalogue or the stored path when there is one.
    juce::String name;
};

namespace
{
/** A take of a loop is often saved in the other of the two formats under the same name. */
std::optional<juce::String> twinName (const juce::String& name)
{
    // Lower-cased for the comparison only: "Loop.WAV" gives "Loop.ogg", with the stem kept as
    // written. Both endings are four characters long, which is what dropLastCharacters relies on.
    const auto ending = name.fromLastOccurrenceOf (".", true, false).toLowerCase();
    if (ending == ".wav")
        return name.dropLastCharacters (4) + ".ogg";
    if (ending == ".ogg")
        return name.dropLastCharacters (4) + ".wav";
    return std::nullopt;
}

// Letter case is ignored and the two formats stand for each other: with "kick.wav" wanted,
// "Kick.OGG" fits because its twin "Kick.wav" equals it. "Kick.aif" has no twin and does not fit.
bool namesFit (const juce::String& name, const juce::String& wanted)
{
    if (name.equalsIgnoreCase (wanted))
        return true;
    const auto twin = twinName (name);
    return twin && twin->equalsIgnoreCase (wanted) && name.dropLastCharacters (4).equalsIgnoreCase (wanted.dropLastCharacters (4));
}
} // namespace

// `choices` gets no sample folders and `folders` no choice table, so the finds of the two stay
// apart and addFinds can add them in order. `folder` must stay declared before `importFolder`,
// which is initialised from it.
TracktionAudioSearch::TracktionAudioSearch (const juce::File& edit, SampleFolders* sampleFoldersToUse,
                                            const SampleChoiceTable* sampleChoices, const std::string& scope)
    : folder (edit.getParentDirectory()), importFolder (folder.getChildFile ("Imported")), sampleFolders (sampleFoldersToUse),
      choices (nullptr, sampleChoices, scope), folders (sampleFoldersToUse, nullptr, scope)
{
}

tonvik::TracktionAudioResolution TracktionAudioSearch::resolve (const tonvik::TracktionAudioReference& reference)
{
    tonvik::TracktionAudioResolution resolution;
    const auto key = SampleChoiceKey::of (reference.source, "");
    Wanted wanted;
    wanted.name = pathKey (reference.fileName);
    const auto addCandidate = [&] (const juce::File& expected, const SampleFolderSearch::Matches& matches)
    {
        MissingCandidate candidate;
        candidate.file = expected;
        candidate.folderMatches = matches.count;
        candidate.folderSearched = matches.searched;
        candidate.lookup = choices.lookupFor (key);
        candidate.goneChoice = choices.goneChoice (key);
        // True when the expected file is there and still was not taken, for instance because its
        // header could not be read or its length differs from the catalogue's.
        candidate.reportWhenPresent = tonvik::isRegularFile (expected);
        candidates.push_back (std::move (candidate));
    };
    if (reference.unrecognisedSource)
    {
        // No search ran for such a source, so the candidate carries a default Matches.
        addCandidate (folder.getChildFile (wanted.name), {});
        return resolution;
    }

    bool catalogueUnresolved = false;
    // A reference with both ids goes by the catalogue alone: its path is not consulted, even when
    // the catalogue gives no answer.
    if (reference.projectId && reference.itemId)
    {
        const tonvik::TracktionProjectFile* named = nullptr;
        std::size_t naming = 0;
        for (const auto& catalogue : catalogues())
        {
            if (catalogue.projectId == *reference.projectId)
            {
                named = &catalogue;
                ++naming;
            }
        }
        // Exactly one catalogue may carry the project id. With two of the same id `naming` is 2,
        // neither is used, and the source counts as unresolved just as with none.
        const auto found = naming == 1 ? tonvik::resolveTracktionCatalogSource (*named, reference.source) : std::nullopt;
        catalogueUnresolved = ! found;
        // A drive path names a file of another computer: only its name is looked for.
        if (found && foreignAbsolutePath (found->path))
            wanted.name = pathKey (fileNameOfText (found->path));
        else if (found)
            wanted.first = folder.getChildFile (pathKey (found->path));
        if (found)
            wanted.length = found->length;
    }
    else if (reference.path)
    {
        // When the path is refused here, `first` stays unset and the search goes on with the
        // reference's file name alone.
        if (const auto path = withSlashes (*reference.path); storedPathHere (path))
            wanted.first = fileAtPathText (path);
    }
    if (wanted.first)
    {
        wanted.name = wanted.first->getFileName();
        if (const auto twin = twinName (wanted.name))
            wanted.twin = wanted.first->getSiblingFile (*twin);
    }

    searchPasses (wanted, resolution);
    if (resolution.path.empty() && ! resolution.ambiguous)
    {
        // The user's choice has to pass the same header and length check as a found file; one that
        // fails leaves the path empty, and the sample folders are searched next.
        const auto chosen = choices.ask (reference.source, std::nullopt, key);
        if (! chosen.empty() && storedPathHere (chosen))
            if (const auto header = usableHeader (juce::File (pathKey (chosen)), wanted))
                take (chosen, *header, resolution);
    }
    SampleFolderSearch::Matches matches;
    if (resolution.path.empty() && ! resolution.ambiguous && sampleFolders != nullptr)
        searchFolders (wanted, resolution, matches);

    // Counted even when a file was found by name after all, since the catalogue still could not
    // answer.
    if (catalogueUnresolved)
    {
        ++missingCatalogues;
        resolution.catalogueMissing = true;
    }
    // An ambiguous reference has an empty path too, so it also becomes a candidate.
    if (resolution.path.empty())
        addCandidate (wanted.first.value_or (folder.getChildFile (wanted.name)), matches);
    return resolution;
}

// An empty string means success. On failure `header` is left as it was. The lookup builds its key
// with pathKey just as take does; the two must stay alike.
std::string TracktionAudioSearch::headerFor (const std::string& path, tonvik::AudioHeader& header) const
{
    const auto known = headers.find (pathKey (path));
    if (known == headers.end())
        return "no Tracktion audio header was read";
    header = known->second;
    return {};
}

void TracktionAudioSearch::addFinds (tonvik::Project& project) const
{
    choices.addFinds (project);
    folders.addFinds (project);
}

const std::vector<tonvik::TracktionProjectFile>& TracktionAudioSearch::catalogues()
{
    if (! catalogueFiles)
    {
        // Set before the loop, so a folder without catalogues is remembered as an empty list and
        // not searched again for each reference.
        catalogueFiles.emplace();
        for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "*.tracktion", juce::File::FollowSymlinks::yes))
        {
            juce::MemoryBlock bytes;
            // A catalogue that cannot be loaded or parsed is left out without an error; references
            // to its project id then end up in catalogueMissing.
            if (! loadProjectBytes (file, {}, bytes, largest::sideFile).empty())
                continue;
            auto read = tonvik::readTracktionProjectFile (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize());
            if (read.file)
                catalogueFiles->push_back (std::move (*read.file));
        }
    }
    return *catalogueFiles;
}

// Only files directly in the "Imported" folder are listed, not those in its subfolders, which the
// third pass reaches through folderFiles.
const std::vector<juce::File>& TracktionAudioSearch::importFiles()
{
    if (! importListing)
    {
        importListing.emplace();
        for (const auto& file : importFolder.findChildFiles (juce::File::findFiles, false, "*", juce::File::FollowSymlinks::yes))
            importListing->push_back (file);
    }
    return *importListing;
}

// Covers the whole tree below the edit's folder, "Imported" included, so a file can come up in
// both listings; `tried` in searchPasses keeps it from counting twice.
const std::vector<juce::File>& TracktionAudioSearch::folderFiles()
{
    if (! folderListing)
    {
        folderListing.emplace();
        for (const auto& entry : filesBelow (slashPath (folder)))
            folderListing->emplace_back (pathKey (entry.path));
    }
    return *folderListing;
}

std::optional<tonvik::AudioHeader> TracktionAudioSearch::usableHeader (const juce::File& file, const Wanted& wanted) const
{
    tonvik::AudioHeader header;
    if (! readHeadFromFile (file, header).empty())
        return std::nullopt;
    if (wanted.length)
    {
        // With 88200 frames at 44100 Hz the file lasts 2.0 s: a wanted length of 2.001 s accepts
        // it, one of 2.003 s does not. Without a catalogue length, a readable header is enough.
        const auto seconds = static_cast<double> (header.frames) / static_cast<double> (header.sampleRate);
        // Written so that a rate of 0 (an infinite or undefined length) fails too.
        if (! (header.sampleRate > 0 && std::abs (seconds - *wanted.length) <= 0.002))
            return std::nullopt;
    }
    return header;
}

// The map entry has to be made before `path` is moved away. A path taken again for a later
// reference keeps the header stored first.
void TracktionAudioSearch::take (std::string path, const tonvik::AudioHeader& header, tonvik::TracktionAudioResolution& resolution)
{
    headers.emplace (pathKey (path), header);
    resolution.path = std::move (path);
    resolution.header = header;
}

void TracktionAudioSearch::searchPasses (const Wanted& wanted, tonvik::TracktionAudioResolution& resolution)
{
    // Shared by all passes, so a file refused for its header or length in one pass is not opened
    // again in the next.
    std::set<juce::String> tried;
    for (int pass = 1; pass <= 3; ++pass)
    {
        std::vector<std::pair<juce::File, tonvik::AudioHeader>> matching;
        const auto consider = [&] (const juce::File& file, bool storedOrTwin)
        {
            // Pass 1 admits only the stored file and its twin, pass 2 also files lying directly in
            // "Imported", pass 3 everything listed. The insert into `tried` comes last in the
            // condition below; done earlier, it would mark files that a later pass still has to
            // look at.
            const bool inPass = pass == 1 ? storedOrTwin : pass == 3 || file.getParentDirectory() == importFolder;
            if (! inPass || ! namesFit (file.getFileName(), wanted.name) || ! tried.insert (file.getFullPathName()).second)
                return;
            if (const auto header = usableHeader (file, wanted))
                matching.emplace_back (file, *header);
        };
        if (wanted.first)
            consider (*wanted.first, true);
        if (wanted.twin)
            consider (*wanted.twin, true);
        for (const auto& file : importFiles())
            consider (file, false);
        for (const auto& file : folderFiles())
            consider (file, false);
        if (matching.size() == 1)
        {
            take (slashPath (matching.front().first), matching.front().second, resolution);
            return;
        }
        // Ends the whole search, not just this pass: if "Loop.wav" and "Loop.ogg" both qualify in
        // pass 1, the reference is ambiguous and resolve asks neither the user's choice nor the
        // sample folders.
        if (matching.size() > 1)
        {
            resolution.ambiguous = true;
            return;
        }
    }
}

// Needs `sampleFolders` to be non-null, which resolve checks before calling.
void TracktionAudioSearch::searchFolders (const Wanted& wanted, tonvik::TracktionAudioResolution& resolution,
                                          SampleFolderSearch::Matches& matches)
{
    auto found = sampleFolders->candidates (wanted.name.toStdString(), std::nullopt);
    if (const auto twin = twinName (wanted.name))
    {
        auto more = sampleFolders->candidates (twin->toStdString(), std::nullopt);
        found.files.insert (found.files.end(), more.files.begin(), more.files.end());
        // One incomplete lookup makes the joint result incomplete.
        found.complete = found.complete && more.complete;
    }
    std::vector<std::pair<juce::File, tonvik::AudioHeader>> counted;
    for (const auto& candidate : found.files)
    {
        const juce::File file (pathKey (candidate.diskPath));
        // The same file can come back from both lookups and must count once, or a single find
        // would look ambiguous.
        if (std::any_of (counted.begin(), counted.end(), [&] (const auto& known) { return known.first == file; }))
            continue;
        if (const auto header = usableHeader (file, wanted))
            counted.emplace_back (file, *header);
    }
    // An index that did not see everything can neither count nor choose.
    if (found.complete)
    {
        matches.count = static_cast<std::int32_t> (counted.size());
        matches.searched = true;
        if (counted.size() == 1)
        {
            take (slashPath (counted.front().first), counted.front().second, resolution);
            // The answer is not used: this is the one call that gives `folders` a find for
            // addFinds to pass on.
            folders.ask (counted.front().first.getFileName().toStdString(), std::nullopt, SampleChoiceKey());
        }
    }
    // Holds for an incomplete index too, as files it did not see could only add to the two or more
    // already found. A single match from such an index is neither taken nor reported as ambiguous.
    if (counted.size() > 1)
        resolution.ambiguous = true;
}
} // namespace ProjectScan
