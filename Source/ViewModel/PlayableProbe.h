#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>

/** Finds a project's master, its mixdown audio file, from file names alone: it lists the
    project's folder and its usual bounce folders and applies a fixed ladder of name rules,
    refusing to guess when more than one file fits a rule.

    The object owns one worker thread, "PlayableProbe", that looks up the submitted projects
    one at a time in submission order. Look-ups belong to a generation: `reload` starts a new
    one and drops every queued request, every result and the folder cache, so that no stale
    answer is handed out. Within a generation each folder is listed once. The owner (on the
    message thread) submits and polls. */
class PlayableProbe
{
public:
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

    /** A queued look-up. */
    struct Request
    {
        std::int32_t generation = 0;
        juce::String uid;
        /** Full path of the project file or bundle. */
        juce::String projectFile;
        /** Full path of the master the user chose; empty when none. */
        juce::String chosenFile;
    };

    /** Starts the worker. */
    PlayableProbe();

    /** Stops the worker and waits, without a time limit, for the look-up in hand to end. */
    ~PlayableProbe();

    /** Makes `generation` current; forgets the queue, the results and the folder cache. A
        look-up being processed still counts as open for its own generation until it ends, but
        its result is not kept. */
    void reload (int generation);

    /** Queues a look-up; false (and nothing queued) when `generation` is not current or the uid
        is already open or answered in it. */
    bool submit (int generation, const juce::String& uid, const juce::File& projectFile, const juce::String& chosenFile);

    std::optional<Result> resultFor (int generation, const juce::String& uid) const;

    /** Whether a look-up of the generation is queued or being processed. */
    bool hasOpen (int generation) const;

    /** Folders actually listed (cache misses) since construction. */
    int folderReadCount() const;

    /** The whole ladder run at once on the calling thread, listing every folder directly:
        a chosen file that still exists wins; otherwise the rules below run over the project
        folder and its mix folders. */
    static Result lookUp (const juce::File& projectFile, const juce::String& chosenFile);

    /** Lists a folder, not recursively; links are followed to tell files from folders, hidden
        entries count, entries of unknown type are left out. */
    static FolderListing readFolder (const juce::File& folder);

    /** The listed sub-folders named, in any letter case, "Bounces", "Export", "Exports",
        "Mixdown", "Render", "Renders", "Output" or "Masters", spelled as on disk, in order. */
    static juce::StringArray mixFolders (const FolderListing& listing);

    /** The rule ladder over the project folder's listing and the listings of its mix folders
        (by folder name): a file of the project's name beside it, then in a mix folder; then a
        file that starts with the project's name and carries a mix word after it beside it, then a
        numbered or mixed one in a mix folder; then, for the only project of a folder, its only
        mix file. Within a rule, only one base name may fit (the preferred audio extension of
        it wins). Names of other projects of the folder claim the files that start with them. */
    static Result findMaster (const FolderListing& projectFolder, const std::map<juce::String, FolderListing>& mixFolderListings,
                              const juce::File& projectFile);

private:
    class Worker;
    using Key = std::pair<std::int32_t, juce::String>;
    using FolderReader = std::function<FolderListing (const juce::File&)>;

    static Result lookUp (const juce::File& projectFile, const juce::String& chosenFile, const FolderReader& read);
    FolderListing cachedListing (const juce::File& folder);
    /** Takes the next request and marks it active; false when the queue is empty. */
    bool takeNext (Request& request);
    void finish (const Request& request, const Result& result);

    mutable juce::CriticalSection lock;
    std::deque<Request> queue;
    std::set<Key> open;
    std::map<Key, Result> results;
    std::map<juce::String, FolderListing> folderCache;
    std::optional<Key> active;
    std::int32_t generation = 0;
    int folderReads = 0;

    juce::WaitableEvent wake;
    std::unique_ptr<Worker> worker;

    JUCE_DECLARE_NON_COPYABLE (PlayableProbe)
};
