#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

/** Finds a project's master, its mixdown audio file, from file names alone: it lists the
    project's folder and its usual bounce folders and applies a fixed ladder of name rules,
    refusing to guess when more than one file fits a rule. */
namespace MasterSearch
{
/** One folder's regular files and sub-folders (names, not paths), in directory order. */
struct FolderListing
{
    /** The folder could be listed. */
    bool readable = false;
    juce::StringArray files;
    juce::StringArray folders;
};

enum Status : std::int32_t
{
    found = 0,
    none = 1,
    unreadable = 2
};

enum Match : std::int32_t
{
    chosen = 0,
    sameName = 1,
    startsWithName = 2,
    onlyMixFile = 3
};

struct Result
{
    std::int32_t status = none;

    /** The found file relative to the project folder (a name, or a mix folder, "/" and a
        name); for a chosen file its name; empty otherwise. */
    juce::String label;

    /** Full path of the found file; empty otherwise. */
    juce::String file;

    /** How the file was found; sameName when none was. */
    std::int32_t match = sameName;

    bool operator== (const Result&) const = default;
};

using FolderReader = std::function<FolderListing (const juce::File&)>;

/** The whole ladder run at once on the calling thread, listing every folder directly:
    a chosen file that still exists wins; otherwise the rules below run over the project
    folder and its mix folders. */
Result lookUp (const juce::File& projectFile, const juce::String& chosenFile);

/** The same, listing each folder through `read`. */
Result lookUp (const juce::File& projectFile, const juce::String& chosenFile, const FolderReader& read);

/** Lists a folder, not recursively; links are followed to tell files from folders, hidden
    entries count, entries of unknown type are left out. */
FolderListing readFolder (const juce::File& folder);

/** The listed sub-folders named, in any letter case, "Bounces", "Export", "Exports",
    "Mixdown", "Render", "Renders", "Output" or "Masters", spelled as on disk, in order. */
juce::StringArray mixFolders (const FolderListing& listing);

/** What the rules need of one listed folder, worked out once for every project in it. */
struct FolderDigest
{
    struct Audio
    {
        juce::String name;
        juce::String base;
        /** Lower is preferred. */
        int rank = 0;
    };

    bool readable = false;
    /** The files with an audio extension, in listing order. */
    std::vector<Audio> audio;
    /** The base names of the projects beside each other in the folder. */
    juce::StringArray projectNames;
    /** As mixFolders gives them. */
    juce::StringArray mixFolders;
};

/** The digest of `listing`, the listing of `folder`. */
FolderDigest digestOf (const FolderListing& listing, const juce::File& folder);

/** findMaster over digests: the mix folders' digests by folder name, each needed while it runs. */
Result findMaster (const FolderDigest& projectFolder, const std::map<juce::String, const FolderDigest*>& mixFolderDigests,
                   const juce::File& projectFile);

/** The rule ladder over the project folder's listing and the listings of its mix folders
    (by folder name): a file of the project's name beside it, then in a mix folder; then a
    file that starts with the project's name and carries a mix word after it beside it, then a
    numbered or mixed one in a mix folder; then, for the only project of a folder, its only
    mix file. Within a rule, only one base name may fit (the preferred audio extension of
    it wins). Names of other projects of the folder claim the files that start with them. */
Result findMaster (const FolderListing& projectFolder, const std::map<juce::String, FolderListing>& mixFolderListings,
                   const juce::File& projectFile);
} // namespace MasterSearch
