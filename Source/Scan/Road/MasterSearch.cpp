/*
 * Looks for the finished mix of a project by comparing names; no audio is opened. lookUp takes an
 * existing chosen file first, otherwise it lists the project's folder and the subfolders with mix
 * names. digestOf reduces each listing to audio files, project names and mix folders, and
 * findMaster applies its rules to those digests, from the strictest to the loosest. A rule that
 * points at more than one mix gives no answer and the next one is tried.
 */
#include "Scan/Road/MasterSearch.h"

#include "Scan/Road/FormatTable.h"
#include "Scan/Road/ProjectBundle.h"

#include <filesystem>
#include <system_error>

namespace MasterSearch
{
namespace
{
// The order is the preference: extensionRank returns the index, so ".wav" (0) beats ".mp3" (3).
const char* const audioExtensions[] = { ".wav", ".aiff", ".aif", ".mp3", ".flac", ".m4a", ".ogg" };

// Compared with the whole folder name in any letter case: "exports" counts, "Old Exports" does
// not.
const char* const mixFolderNames[] = { "Bounces", "Export", "Exports", "Mixdown", "Render", "Renders", "Output", "Masters" };

// Searched for anywhere in a name, so "Remix" and "Mixdown" both count through "mix".
const char* const mixWords[] = { "master", "mix", "bounce", "render", "export", "final" };

/** The name's extension with its dot; empty when there is no dot after the first character. */
juce::String extensionOf (const juce::String& name)
{
    const auto dot = name.lastIndexOfChar ('.');
    return dot > 0 ? name.substring (dot) : juce::String();
}

// Cuts at the last dot only: "Song.v2.wav" gives "Song.v2". A name whose only dot comes first,
// such as ".wav", is kept whole.
juce::String baseOf (const juce::String& name)
{
    const auto dot = name.lastIndexOfChar ('.');
    return dot > 0 ? name.substring (0, dot) : name;
}

/** Position in the audio extension list (lower is preferred), -1 when not an audio file. */
int extensionRank (const juce::String& name)
{
    const auto extension = extensionOf (name);
    if (extension.isEmpty())
        return -1;
    for (int i = 0; i < static_cast<int> (std::size (audioExtensions)); ++i)
        if (extension.equalsIgnoreCase (audioExtensions[i]))
            return i;
    return -1;
}

bool isProjectFileName (const juce::String& name)
{
    const auto extension = extensionOf (name);
    if (extension.isEmpty())
        return false;
    // The table holds extensions in lower case without the dot, hence substring (1) and the
    // conversion.
    return ProjectScan::FormatTable::program().namesMaster (extension.substring (1).toLowerCase().toStdString());
}

bool hasMixWord (const juce::String& text)
{
    for (const auto* word : mixWords)
        if (text.containsIgnoreCase (word))
            return true;
    return false;
}

bool hasStem (const juce::String& text)
{
    return text.containsIgnoreCase ("stem");
}

/** The base name starts with the name and does not run on into a longer word or number. */
bool belongsTo (const juce::String& base, const juce::String& name)
{
    if (! base.startsWith (name))
        return false;
    // For the project "Song", "Song" and "Song-mix" belong to it, while "Songbird" and "Song2" do
    // not.
    return base.length() == name.length() || ! juce::CharacterFunctions::isLetterOrDigit (base[name.length()]);
}

/** A mix word in what follows the project's name, so that a project named "Final Cut" does
    not take "Final Cut vocals" for its mix; a name that does not start with the project's
    is searched whole. */
bool hasMixWordAfter (const juce::String& base, const juce::String& project)
{
    // For "Final Cut", the base "Final Cut vocals" leaves " vocals" and fails, and "Final Cut mix"
    // leaves " mix" and passes.
    return hasMixWord (belongsTo (base, project) ? base.substring (project.length()) : base);
}

// Keeps a project from taking its neighbour's mix: with the projects "Song" and "Song 2" in one
// folder, "Song 2 mix" belongs to both names and is left to the longer one.
bool claimedByLonger (const juce::String& base, const juce::String& project, const juce::StringArray& projectNames)
{
    for (const auto& other : projectNames)
        if (other.length() > project.length() && belongsTo (base, other))
            return true;
    return false;
}

// Expects the text after the separator. "03" and "2 - 1" pass as plain numbering, "2 vocals" fails
// because of its letters, and an empty suffix fails for want of a digit.
bool qualifiesAsSuffix (const juce::String& suffix)
{
    if (hasMixWord (suffix))
        return true;
    return suffix.containsAnyOf ("0123456789") && suffix.containsOnly ("0123456789 -_.");
}

/** The one file a rule points at: every entry must share the first one's base name (folder
    included), and of those the preferred extension wins; empty when the rule is ambiguous. */
juce::String onlyOne (const juce::StringArray& entries)
{
    juce::String best;
    for (const auto& entry : entries)
    {
        if (best.isEmpty())
        {
            best = entry;
            continue;
        }
        // "Song.wav" and "Song.mp3" are one mix in two formats, and the first is returned.
        // "Bounces/Song.wav" and "Export/Song.wav" differ in their folder, so neither is.
        if (baseOf (entry) != baseOf (best))
            return {};
        if (extensionRank (entry) < extensionRank (best))
            best = entry;
    }
    return best;
}
} // namespace

Result lookUp (const juce::File& projectFile, const juce::String& chosenFile)
{
    return lookUp (projectFile, chosenFile, [] (const juce::File& folder) { return readFolder (folder); });
}

Result lookUp (const juce::File& projectFile, const juce::String& chosenFile, const FolderReader& read)
{
    // A choice that is empty, relative or no longer on disk is passed over, and the search by name
    // runs instead.
    if (chosenFile.isNotEmpty() && juce::File::isAbsolutePath (chosenFile))
        if (const juce::File chosenMaster (chosenFile); chosenMaster.existsAsFile())
        {
            Result result;
            result.status = found;
            result.label = chosenMaster.getFileName();
            result.file = chosenMaster.getFullPathName();
            result.match = chosen;
            return result;
        }

    const auto folder = projectFile.getParentDirectory();
    const auto listing = read (folder);
    // Only direct subfolders with a mix name are read, so the cost stays at one listing for the
    // project's folder and one for each of them.
    std::map<juce::String, FolderListing> subListings;
    for (const auto& name : mixFolders (listing))
        subListings[name] = read (folder.getChildFile (name));
    return findMaster (listing, subListings, projectFile);
}

FolderListing readFolder (const juce::File& folder)
{
    namespace fs = std::filesystem;
    FolderListing listing;
    std::error_code error;
    fs::directory_iterator entries (fs::path (folder.getFullPathName().toStdString()), error);
    // Leaves readable false, which findMaster reports as unreadable instead of as a folder without
    // a mix.
    if (error)
        return listing;
    listing.readable = true;
    for (; entries != fs::directory_iterator(); entries.increment (error))
    {
        if (error)
            break;
        // The entry's own type comes with the listing; only a link costs a look at its target.
        std::error_code typeError;
        const bool file = entries->is_regular_file (typeError);
        const bool folder = ! typeError && ! file && entries->is_directory (typeError);
        // Skips just this entry. Anything that is neither a regular file nor a folder, such as a
        // FIFO, ends up in neither list.
        if (typeError)
            continue;
        const auto name = juce::String::fromUTF8 (entries->path().filename().string().c_str());
        if (file)
            listing.files.add (name);
        else if (folder)
            listing.folders.add (name);
    }
    return listing;
}

juce::StringArray mixFolders (const FolderListing& listing)
{
    juce::StringArray names;
    for (const auto& folder : listing.folders)
        for (const auto* mixName : mixFolderNames)
            if (folder.equalsIgnoreCase (mixName))
            {
                // Keeps the spelling found on disk, because lookUp opens the folder by this name
                // and findMaster puts it into the label.
                names.add (folder);
                break;
            }
    return names;
}

FolderDigest digestOf (const FolderListing& listing, const juce::File& folder)
{
    FolderDigest digest;
    digest.readable = listing.readable;
    for (const auto& name : listing.files)
    {
        if (const auto rank = extensionRank (name); rank >= 0)
            digest.audio.push_back ({ name, baseOf (name), rank });
        if (isProjectFileName (name))
            digest.projectNames.add (baseOf (name));
    }
    // Some projects are folders on disk, and their names must count as well when neighbouring
    // projects are compared.
    for (const auto& name : listing.folders)
        if (ProjectScan::isProjectBundle (folder.getChildFile (name)))
            digest.projectNames.add (baseOf (name));
    digest.mixFolders = mixFolders (listing);
    return digest;
}

Result findMaster (const FolderListing& projectFolder, const std::map<juce::String, FolderListing>& mixFolderListings,
                   const juce::File& projectFile)
{
    const auto folder = projectFile.getParentDirectory();
    // Owns the digests while mixDigests points into it. A std::map does not move its elements as
    // it grows, so the addresses taken in the loop stay valid until findMaster returns.
    std::map<juce::String, FolderDigest> digests;
    std::map<juce::String, const FolderDigest*> mixDigests;
    for (const auto& [name, listing] : mixFolderListings)
        mixDigests[name] = &(digests[name] = digestOf (listing, folder.getChildFile (name)));
    return findMaster (digestOf (projectFolder, folder), mixDigests, projectFile);
}

Result findMaster (const FolderDigest& projectFolder, const std::map<juce::String, const FolderDigest*>& mixFolderDigests,
                   const juce::File& projectFile)
{
    Result result;
    // Only the project's own folder decides this; a mix folder that could not be read just adds no
    // audio.
    if (! projectFolder.readable)
    {
        result.status = unreadable;
        return result;
    }

    const auto folder = projectFile.getParentDirectory();
    const auto project = projectFile.getFileNameWithoutExtension();
    const auto& projectNames = projectFolder.projectNames;

    juce::StringArray exact, withMixWord;
    for (const auto& [name, base, rank] : projectFolder.audio)
    {
        // Exact names are kept apart because they need no mix word: "Song.wav" is enough for
        // "Song.xrns". The comparison respects letter case.
        if (base == project)
            exact.add (name);
        else if (belongsTo (base, project) && ! claimedByLonger (base, project, projectNames) && hasMixWordAfter (base, project)
                 && ! hasStem (base))
            withMixWord.add (name);
    }

    // Inside a mix folder a number after the project's name is enough: "Bounces/Song 03.wav"
    // qualifies, while "Song 03.wav" beside the project would need a mix word.
    juce::StringArray exactInMixFolder, numberedInMixFolder;
    for (const auto& [mixFolder, digest] : mixFolderDigests)
        for (const auto& [name, base, rank] : digest->audio)
        {
            const auto label = mixFolder + "/" + name;
            // In the second branch the base is longer than the project's name and a separator
            // follows it, so length + 1 skips that one character: "Song_03" leaves "03".
            if (base == project)
                exactInMixFolder.add (label);
            else if (belongsTo (base, project) && ! claimedByLonger (base, project, projectNames)
                     && qualifiesAsSuffix (base.substring (project.length() + 1)) && ! hasStem (base))
                numberedInMixFolder.add (label);
        }

    // The order is the priority: an exact name beside the project, an exact name in a mix folder,
    // then the name with a mix word, then the numbered or worded files of the mix folders.
    const std::pair<const juce::StringArray*, Match> rules[] = {
        { &exact, sameName }, { &exactInMixFolder, sameName }, { &withMixWord, startsWithName }, { &numberedInMixFolder, startsWithName }
    };
    // An empty label means no candidate or several different ones, and in both cases the next rule
    // gets its turn.
    for (const auto& [list, match] : rules)
        if (const auto label = onlyOne (*list); label.isNotEmpty())
        {
            result.status = found;
            result.label = label;
            result.file = folder.getChildFile (label).getFullPathName();
            result.match = match;
            return result;
        }

    // The last rule also accepts files that do not carry the project's name, such as "Rough
    // mix.wav", so it runs only when the folder holds a single project that could own them. Two
    // project files sharing a base name add it twice and count as two.
    if (projectNames.size() == 1)
    {
        juce::StringArray mixFiles;
        const auto consider = [&] (const FolderDigest::Audio& audio, const juce::String& label)
        {
            if (hasMixWordAfter (audio.base, project) && ! hasStem (audio.name))
                mixFiles.add (label);
        };
        for (const auto& audio : projectFolder.audio)
            consider (audio, audio.name);
        for (const auto& [mixFolder, digest] : mixFolderDigests)
            for (const auto& audio : digest->audio)
                consider (audio, mixFolder + "/" + audio.name);
        // Counts files, not base names as onlyOne does: "Rough mix.wav" beside "Rough mix.mp3"
        // makes two, and neither is taken.
        if (mixFiles.size() == 1)
        {
            result.status = found;
            result.label = mixFiles[0];
            result.file = folder.getChildFile (mixFiles[0]).getFullPathName();
            result.match = onlyMixFile;
        }
    }
    return result;
}
} // namespace MasterSearch
