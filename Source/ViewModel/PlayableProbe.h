#pragma once

#include "Scan/Road/MasterSearch.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>

/** Finds the masters of the listed projects in the background, by the rules of
    MasterSearch.

    The object owns one worker thread, "PlayableProbe", that looks up the submitted projects
    one at a time in submission order. Look-ups belong to a generation: `reload` starts a new
    one and drops every queued request, every result and the folder cache, so that no stale
    answer is handed out. Within a generation each folder is listed once. The owner (on the
    message thread) submits and polls. */
class PlayableProbe
{
public:
    using FolderListing = MasterSearch::FolderListing;
    using Status = MasterSearch::Status;
    using enum MasterSearch::Status;
    using Match = MasterSearch::Match;
    using enum MasterSearch::Match;
    using Result = MasterSearch::Result;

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

    /** Asks the worker to end after the look-up in hand; returns at once. Nothing queued is
        looked up any more. */
    void stop();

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

private:
    class Worker;
    using Key = std::pair<std::int32_t, juce::String>;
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
